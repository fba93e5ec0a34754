// The cleared image and the hexadecimal helpers the codec, the link and the
// option words editor share.
#include <gtest/gtest.h>

#include "image/ImageMemory.h"

namespace zok {
namespace {

// Literal tables pin the two hexadecimal helpers, and a filled page shows what initializeImage
// resets and what it keeps. hexWordText drops everything above the low 16 bits, so 65536 (0x10000)
// gives 0000 and -32768 gives 8000. The page test must fill first, then clear, then compare.
TEST(HexWordText, GivesTheLowSixteenBitsInFourUpperCaseDigits) {
    const struct {
        long value;
        const char* text;
    } cases[] = {{0, "0000"}, {65535, "FFFF"}, {-1, "FFFF"}, {2181, "0885"}, {53613, "D16D"},
                 {65536, "0000"}, {-32768, "8000"}, {0x1A2B, "1A2B"}};
    for (const auto& c : cases) EXPECT_EQ(hexWordText(c.value), c.text) << c.value;
}

TEST(HexDigitValue, LettersAToFAndDigits) {
    const struct {
        char c;
        int value;
    } cases[] = {{'F', 15}, {'9', 9}, {'0', 0}, {'A', 10}, {'C', 12}};
    for (const auto& c : cases) EXPECT_EQ(hexDigitValue(c.c), c.value) << c.c;
}

TEST(InitializeImage, ClearsTheImageTheChannelsAndTheTopRowsOfTheLeftSide) {
    Page s;
    // These entries start out nonblank, so a reset that initializeImage skipped would show.
    for (int i = 1; i <= 4; ++i) s.settingText[i] = "VALUE";
    s.imageMemory.fill(0xBEEF);
    for (int ch = 1; ch <= channelCount; ++ch) {
        s.scanFlag[ch] = 1;
        for (int side : {receiveSide, transmitSide}) {
            s.freqText[ch][side] = "146.52  ";
            s.codeText[ch][side] = "D023-";
        }
    }
    s.settingText[7] = "1234567";

    initializeImage(s);

    for (int w = 0; w < imageWords; ++w) EXPECT_EQ(s.imageMemory[w], 0) << "word " << w;
    for (int ch = 1; ch <= channelCount; ++ch) {
        EXPECT_EQ(s.scanFlag[ch], 0) << ch;
        for (int side : {receiveSide, transmitSide}) {
            // Cleared channel texts keep their field widths, 8 characters for a frequency and 5
            // for a code, whereas settings 1 to 4 become empty.
            EXPECT_EQ(s.freqText[ch][side], "  0.0   ") << ch;
            EXPECT_EQ(s.codeText[ch][side], "  0.0") << ch;
        }
    }
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(s.settingText[i], "") << i;
    // The radio-wide settings are the page defaults' to set again.
    EXPECT_EQ(s.settingText[7], "1234567");
}

} // namespace
} // namespace zok
