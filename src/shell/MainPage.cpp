#include "shell/MainPage.h"

#include "core/Format.h"

namespace zok {

std::string otherPortLabel(const std::string& portName) {
    return portName == "COM2:" ? " COM1: " : " COM2: ";
}

void setPageDefaults(State& state) {
    state.leftLabel[1] = "ZOK EDITOR " + state.versionText;
    state.leftLabel[2] = "RS232 PORT -> " + state.portName;
    state.leftValue[1] = "";
    state.leftValue[2] = "";
    static const std::array<const char*, 15> labels = {
        "", "", "", "", "", "RADIO TYPE", "NUMBER OF CHANNELS", "ID NUMBER", "BATTERY SAVER",
        "TX TIME-OUT TIMER", "SCAN HOLD TIME", "PRIORITY CHANNEL", "PRIORITY MODE",
        "PRI KEY LOCKOUT", "ENT/CLR KEY LOCKOUT"};
    // Start values: the 7-character text shown, then one blank.
    static const std::array<const char*, 15> values = {
        "", "", "", "", "", "    VHF ", "     14 ", "        ", "     ON ", "    OFF ",
        "0.0 SEC ", "      1 ", "      A ", "    OFF ", "    OFF "};
    // Rows 4 and 5 have neither label nor value: a LOAD's "NAME: " label goes.
    for (int i = 3; i <= 14; ++i) {
        state.leftLabel[i] = labels[i];
        state.leftValue[i] = values[i];
    }
    state.bandFlag = 1;
    state.channelCountFlag = 1;
    state.batterySaverFlag = 1;
    state.priKeyLockoutFlag = 0;
    state.entClrKeyLockoutFlag = 0;

    state.keyLabel = {};
    state.keyLabel[1] = {"", "WRITE ", " READ ", " DISK ", "ADVPRG", "TONEGD", "DIGGRD", " HELP ", " EXIT ", "",
                         otherPortLabel(state.portName)};
    state.keyLabel[2] = {"", " READY", " ABORT", " RDYID", "", "", "", "", "", "", ""};
    state.keyLabel[3] = {"", " DIR  ", " LOAD ", " SAVE ", "DELETE", " DRIVE", " EDIT ", " HELP ", "", "", ""};
    state.keyLabel[4] = {"", " PRINT", "OPTION", " INIT ", " EDIT ", " HELP ", "", "", "", "", ""};
    state.keyLabel[5] = {"", " EDIT ", "", "", "", "", "", "", "", "", ""};
}

void drawMainPage(State& state, Console& console) {
    console.normalColours();
    console.locate(1, 1);
    console.clearScreen();
    console.reverseColours();
    console.write(fitText(state.bannerText, 30));
    console.normalColours();
    console.write(" " + channelHeader);
    for (int ch = 1; ch <= channelCount; ++ch) {
        state.leftLabel[2] = "RS232 PORT -> " + state.portName;
        console.locate(ch + 1, 1);
        console.write(pageRowText(state, ch, state.leftLabel[ch]));
    }
    drawKeyBar(state, console, 1, 8);
    console.locate(25, 71);
    console.normalColours();
    console.write("10");
    console.reverseColours();
    console.write(state.keyLabel[1][10]);
    console.normalColours();
}

void redrawMainPage(State& state, Console& console) {
    drawMainPage(state, console);
    state.cursorRow = 2;
    state.cursorField = 2;
    state.cursorColumn = fieldColumn[2];
    state.fieldDirty = 0;
}

void drawKeyBar(const State& state, Console& console, int set, int count) {
    console.locate(25, 1);
    for (int k = 1; k <= count; ++k) {
        console.normalColours();
        console.write(std::to_string(k));
        console.reverseColours();
        console.write(state.keyLabel[set][k]);
        console.normalColours();
        console.write(" ");
    }
}

} // namespace zok
