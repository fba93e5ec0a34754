#pragma once
#include "platform/Console.h"
#include "session/State.h"

namespace zok {

// F10: switches between "COM1:" and "COM2:" and redraws the port name on
// row 3 and the F10 label in place; the port itself is not touched.
void togglePort(State& state, Console& console);

} // namespace zok
