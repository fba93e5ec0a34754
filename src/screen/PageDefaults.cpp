#include "screen/PageDefaults.h"

#include <array>

#include "screen/Screen.h"

namespace zok {

void setPageDefaults(State& state) {
    state.leftLabel[1] = "ZOK EDITOR " + state.versionText;
    state.leftLabel[2] = "RS232 PORT -> " + state.portName;
    static const std::array<const char*, 15> labels = {"",
                                                       "",
                                                       "",
                                                       "",
                                                       "",
                                                       "RADIO TYPE",
                                                       "NUMBER OF CHANNELS",
                                                       "ID NUMBER",
                                                       "BATTERY SAVER",
                                                       "TX TIME-OUT TIMER",
                                                       "SCAN HOLD TIME",
                                                       "PRIORITY CHANNEL",
                                                       "PRIORITY MODE",
                                                       "PRI KEY LOCKOUT",
                                                       "ENT/CLR KEY LOCKOUT"};
    // Rows 4 and 5 have neither label nor value: a LOAD's "NAME: " label goes.
    for (int i = 3; i <= 14; ++i) state.leftLabel[i] = labels[i];
    // The settings' start values and the flags behind them; the channels and
    // the words are left as they are.
    const Page start = defaultPage();
    for (int i = 1; i <= 14; ++i) state.page.settingText[i] = start.settingText[i];
    state.page.bandFlag = start.bandFlag;
    state.page.channelCountFlag = start.channelCountFlag;
    state.page.batterySaverFlag = start.batterySaverFlag;
    state.page.priKeyLockoutFlag = start.priKeyLockoutFlag;
    state.page.entClrKeyLockoutFlag = start.entClrKeyLockoutFlag;

    state.keyLabel = {};
    state.keyLabel[1] = {"", "WRITE ", " READ ", " DISK ", "ADVPRG", "TONEGD", "DIGGRD", " HELP ", " EXIT ", "",
                         otherPortLabel(state.portName)};
    state.keyLabel[2] = {"", " READY", " ABORT", " RDYID", "", "", "", "", "", "", ""};
    state.keyLabel[3] = {"", " DIR  ", " LOAD ", " SAVE ", "DELETE", " DRIVE", " EDIT ", " HELP ", "", "", ""};
    state.keyLabel[4] = {"", " PRINT", "OPTION", " INIT ", " EDIT ", " HELP ", "", "", "", "", ""};
    state.keyLabel[5] = {"", " EDIT ", "", "", "", "", "", "", "", "", ""};
}

} // namespace zok
