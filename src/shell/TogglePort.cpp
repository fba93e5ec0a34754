#include "shell/TogglePort.h"

#include "shell/MainPage.h"

namespace zok {

void togglePort(State& state, Console& console) {
    if (state.keyLabel[1][10] == " COM2: ") {
        state.keyLabel[1][10] = " COM1: ";
        state.portName = "COM2:";
    } else {
        state.keyLabel[1][10] = " COM2: ";
        state.portName = "COM1:";
    }
    state.leftLabel[2] = "RS232 PORT -> " + state.portName;
    console.locate(3, 15);
    console.write(state.portName);
    console.lineEnd();
    console.locate(25, 71);
    console.write("10");
    console.reverseColours();
    console.write(state.keyLabel[1][10]);
    console.normalColours();
}

} // namespace zok
