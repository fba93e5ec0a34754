/*
 * Runs initializeImage on a new page first, then writes the start texts and flags over what it
 * left.
 */
#include "image/Page.h"

#include "image/ImageMemory.h"

namespace zok {

Page defaultPage() {
    Page page;
    initializeImage(page);
    // Start values: the 7-character text shown, then one blank.
    static const std::array<const char*, 15> values = {"",         "",         "",         "",         "",
                                                       "    VHF ", "     14 ", "        ", "     ON ", "    OFF ",
                                                       "0.0 SEC ", "      1 ", "      A ", "    OFF ", "    OFF "};
    for (int i = 1; i <= 14; ++i) page.settingText[i] = values[i];
    // These flags repeat what entries 5, 6, 8, 13 and 14 say as text, so a changed start value
    // must be changed in both.
    page.bandFlag = Band::vhf;
    page.channelCountFlag = ChannelCount::fourteen;
    page.batterySaverFlag = OnOff::on;
    page.priKeyLockoutFlag = OnOff::off;
    page.entClrKeyLockoutFlag = OnOff::off;
    return page;
}

} // namespace zok
