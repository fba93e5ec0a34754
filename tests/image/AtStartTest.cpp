// A page or a text made while the program starts (a constant of a file,
// built before main, as the tests' fixture pages are) is the same as one made
// later: the cleared channel's texts and a frequency's fraction digits exist
// before any file's constants are built, whichever file the linker puts first.
// This file includes no header that defines those texts, so nothing orders
// their start before the constants here, and its name puts it first among the
// image's tests, where the constants of no other file have been built yet.
#include <gtest/gtest.h>

#include <string>

#include "image/Page.h"
#include "image/WordMap.h"

namespace zok {
namespace {

const Page pageMadeAtStart = defaultPage();
const std::string uhfFrequencyMadeAtStart = frequencyText(0x4625, Band::uhf);
const std::string clearedFrequencyMadeAtStart = frequencyText(0, Band::vhf);
const std::string clearedCodeMadeAtStart = codeText(0);

TEST(AtStart, APageAndItsTextsAreThoseMadeLater) {
    const Page later = defaultPage();
    EXPECT_EQ(pageMadeAtStart.freqText[1][receiveSide], "  0.0   ");
    EXPECT_EQ(pageMadeAtStart.codeText[14][transmitSide], "  0.0");
    for (int ch = 1; ch <= channelCount; ++ch)
        for (int side : {receiveSide, transmitSide}) {
            EXPECT_EQ(pageMadeAtStart.freqText[ch][side], later.freqText[ch][side]) << ch;
            EXPECT_EQ(pageMadeAtStart.codeText[ch][side], later.codeText[ch][side]) << ch;
        }
    EXPECT_EQ(uhfFrequencyMadeAtStart, frequencyText(0x4625, Band::uhf));
    EXPECT_EQ(uhfFrequencyMadeAtStart.substr(5), "625");
    EXPECT_EQ(clearedFrequencyMadeAtStart, "  0.0   ");
    EXPECT_EQ(clearedCodeMadeAtStart, "  0.0");
}

} // namespace
} // namespace zok
