#include "shell/TogglePort.h"

#include "screen/Screen.h"

namespace zok {

void togglePort(State& state, Console& console) {
    state.portName = state.portName == "COM2:" ? "COM1:" : "COM2:";
    state.keyLabel[keySet::mainPage][10] = otherPortLabel(state.portName);
    console.locate(3, 15);
    console.write(state.portName);
    console.lineEnd();
    drawPortKey(state, console);
}

} // namespace zok
