#pragma once
// The handlers the edit loop hands a character key to, by the field under
// the cursor. The commit of a channel-table field is editor/CommitField.h.
#include "platform/Console.h"
#include "session/Session.h"

namespace zok {

// How a handler ends: the edit loop goes on with the cursor back at the
// start of its field, on the same cell, with a beep and then on the same
// cell, or with a move right (as the RIGHT arrow does, commit included).
enum class Then { fieldStart, sameCell, beep, moveRight };

// keyCode: the character code with a..z folded to capitals, or 255 for an
// extended key that is neither a function key nor an arrow.
Then handleLeftSideKey(Session& session, Console& console, int keyCode);
Then handleScanKey(Session& session, Console& console, int keyCode);
Then handleFrequencyKey(Session& session, Console& console, int keyCode);
Then handleCodeKey(Session& session, Console& console, int keyCode);

} // namespace zok
