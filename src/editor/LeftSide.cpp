#include "editor/FieldHandlers.h"

namespace zok {

// Until the radio-wide settings can be edited, every key here is refused.
Then handleLeftSideKey(State&, Console&, int) { return Then::beep; }

} // namespace zok
