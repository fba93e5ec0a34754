#pragma once
// The handlers the edit loop hands a character key to, by the field under
// the cursor, and the commit of a channel-table field.
#include "platform/Console.h"
#include "core/State.h"

namespace zok {

// How a handler ends: continue the loop at its field start (step 1), on the
// same cell (step 2), with a beep (then step 2), or with a move right (the
// RIGHT arrow, commit included).
enum class Then { fieldStart, sameCell, beep, moveRight };

// keyCode: the character code with a..z folded to capitals, or 255 for an
// extended key that is neither a function key nor an arrow.
Then handleLeftSideKey(State& state, Console& console, int keyCode);
Then handleScanKey(State& state, Console& console, int keyCode);
Then handleFrequencyKey(State& state, Console& console, int keyCode);
Then handleCodeKey(State& state, Console& console, int keyCode);

} // namespace zok
