#include "editor/FieldHandlers.h"

namespace zok {

// Until the channel table can be edited, every key here is refused.
Then handleScanKey(State&, Console&, int) { return Then::beep; }
Then handleFrequencyKey(State&, Console&, int) { return Then::beep; }
Then handleCodeKey(State&, Console&, int) { return Then::beep; }

} // namespace zok
