#include "screen/PageDefaults.h"

#include <array>

#include "screen/Screen.h"

namespace zok {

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

} // namespace zok
