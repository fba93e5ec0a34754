#pragma once
// The handlers the edit loop hands a character key to, by the field under
// the cursor. The commit of a channel-table field is editor/CommitField.h.
#include "core/Next.h"
#include "platform/Console.h"
#include "session/Session.h"

namespace zok {

// Each handler ends with fieldStart, sameCell, beep or moveRight.
// keyCode: the character code with a..z folded to capitals, or 255 for an
// extended key that is neither a function key nor an arrow.
Next handleLeftSideKey(Session& session, Console& console, int keyCode);
Next handleScanKey(Session& session, Console& console, int keyCode);
Next handleFrequencyKey(Session& session, Console& console, int keyCode);
Next handleCodeKey(Session& session, Console& console, int keyCode);

} // namespace zok
