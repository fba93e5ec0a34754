#include "session/PageDefaults.h"

namespace zok {

void setPageDefaults(Session& session) {
    // A LOAD's "NAME: " label goes.
    session.fileName.clear();
    // The settings' start values and the flags behind them; the channels and
    // the words are left as they are.
    const Page start = defaultPage();
    for (int i = 1; i <= 14; ++i) session.page.settingText[i] = start.settingText[i];
    session.page.bandFlag = start.bandFlag;
    session.page.channelCountFlag = start.channelCountFlag;
    session.page.batterySaverFlag = start.batterySaverFlag;
    session.page.priKeyLockoutFlag = start.priKeyLockoutFlag;
    session.page.entClrKeyLockoutFlag = start.entClrKeyLockoutFlag;
}

} // namespace zok
