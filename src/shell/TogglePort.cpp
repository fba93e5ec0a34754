/*
 * Flips the port name in the session first, then redraws row 3 and the F10 label from it.
 */
#include "shell/TogglePort.h"

#include "screen/Screen.h"

namespace zok {

void togglePort(Session& session, Console& console) {
    session.portName = session.portName == "COM2:" ? "COM1:" : "COM2:";
    console.locate(3, 15);
    console.write(session.portName);
    console.lineEnd();
    drawPortKey(console, session.portName);
}

} // namespace zok
