#pragma once
#include <string>

#include "platform/Console.h"
#include "session/State.h"

namespace zok {

// The text of `count` cells of page row cursorRow from the first cell of
// the field under the cursor; neither screen nor cursor change.
std::string readFieldFromScreen(const State& state, const Console& console, int count);

// Runs the edit loop from the highlight of the current cell (or from the
// field start when `atFieldStart`) until a function key arrives; returns its
// number, 1 to 8 or 10. The highlighted cell is left highlighted.
int editLoop(State& state, Console& console, bool atFieldStart = false);

// The cursor movement of an arrow key (scan code 72, 75, 77 or 80) with the
// corrections that keep the cursor on editable cells, without any commit.
void moveCursor(State& state, int scanCode);

} // namespace zok
