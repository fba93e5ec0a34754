#include "screen/PageDefaults.h"

#include <array>

#include "screen/Screen.h"

namespace zok {

void setPageDefaults(State& state) {
    // A LOAD's "NAME: " label goes.
    state.fileName.clear();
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
