#pragma once
#include "platform/Console.h"
#include "session/Session.h"

namespace zok {

// F10: switches between "COM1:" and "COM2:" and redraws the port name on
// row 3 and the F10 label in place; the port itself is not touched.
void togglePort(Session& session, Console& console);

} // namespace zok
