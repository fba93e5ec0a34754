#pragma once
#include <string>

#include "platform/Console.h"
#include "session/Session.h"

namespace zok {

// Runs the edit loop from the highlight of the current cell (or from the
// field start when `atFieldStart`) until a function key arrives; returns its
// number, 1 to 8 or 10. The highlighted cell is left highlighted.
int editLoop(Session& session, Console& console, bool atFieldStart = false);

// The cursor movement of an arrow key (scan code 72, 75, 77 or 80) with the
// corrections that keep the cursor on editable cells, without any commit.
void moveCursor(Session& session, int scanCode);

} // namespace zok
