/*
 * Shows the three stored error numbers on a cleared screen and stays there until F1 is pressed.
 */
#include "console/Format.h"
#include "link/Transfers.h"
#include "shell/MainPage.h"

namespace zok {

// A first form of the error screen: the error and fault numbers, then F1.
void showLinkErrorScreen(State& state, Platform& platform) {
    Console& console = platform.console;
    console.normalColours();
    console.clearScreen();
    // The clear leaves the cursor at row 1, column 1, so 33 blanks put the word in columns 34 to
    // 38.
    console.writeBlanks(33);
    console.reverseColours();
    console.write("ERROR");
    console.normalColours();
    console.lineEnd();
    console.lineEnd();
    console.write("ERROR NUMBER   :  " + numberText(state.errorNumber));
    console.lineEnd();
    console.write("IBM ERROR NUMBER:  " + numberText(state.faultNumber));
    console.lineEnd();
    console.write("ERROR IN LINE  :  " + numberText(state.faultLocation));
    console.lineEnd();
    drawKeyBar(state, console, 5, 1);
    for (;;) {
        Key key = console.waitKey();
        if (key.extended && key.code == scan::f1) break;
    }
    // Reset only after F1; errorNumber and faultLocation keep their values.
    state.faultNumber = 0;
}

} // namespace zok
