// The worked examples of the word map, one table per rule, in both directions
// where the rule has two.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "image/WordMap.h"

namespace zok {
namespace {

// A word and its text, used by the tables of both directions. The four nibbles of a VHF word are
// the digits after an implied leading 1, so 0x4652 is 146.52. The top bit is no part of the first
// digit but adds 5 kHz: in 0xD162 the first nibble D is 8 + 5, which gives 151.62 + 0.005 =
// 151.625.
struct FrequencyCase {
    std::uint16_t word;
    const char* text;
};

TEST(FrequencyWords, VhfWordsDecodeIntoTheirTexts) {
    // A last nibble from C to F is an offset code instead of a digit: D is 12.5 kHz, F 37.5, E
    // 62.5 and C 87.5, so 0xD16D is 151.6 + 0.0125. Word 0 is the empty channel and not 100.00,
    // while 0x8000 is still a frequency. The blanks that fill a text to eight characters count in
    // the comparison.
    const FrequencyCase cases[] = {
        {0x4652, "146.52  "}, {0x5000, "150.00  "}, {0xD162, "151.625 "}, {0xD16D, "151.6125"},
        {0xD54F, "155.4375"}, {0xD54E, "155.4625"}, {0xD54C, "155.4875"}, {0x8000, "100.005 "},
        // The fraction of an offset code replaces the 5 kHz digit.
        {0xD26C, "152.6875"}, {0x0000, "  0.0   "},
    };
    for (const auto& c : cases) EXPECT_EQ(frequencyText(c.word, Band::vhf), c.text) << std::hex << c.word;
}

TEST(FrequencyWords, VhfTextsEncodeIntoTheirWords) {
    // The encoder must choose the top bit and the last nibble together. 146.525 keeps its digit 2
    // and puts the 5 kHz into the top bit, 4 + 8 = C; 155.4375 has no such digit, so it ends in F,
    // again with the top bit set.
    const FrequencyCase cases[] = {
        {0x4652, "146.52  "}, {0xD162, "151.625 "}, {0xD16D, "151.6125"}, {0xD54F, "155.4375"},
        {0xD54E, "155.4625"}, {0xD54C, "155.4875"}, {0xD26C, "152.6875"}, {0xC652, "146.525 "},
        {0x0000, "  0.0   "},
        // Forms the field commit can leave: a 100 kHz step typed with one decimal,
        // and trailing zeros typed in full.
        {0x4650, "146.5   "}, {0x4650, "146.5000"}, {0x7400, "174.00  "},
    };
    for (const auto& c : cases) EXPECT_EQ(frequencyWord(c.text, Band::vhf), c.word) << '"' << c.text << '"';
}

TEST(FrequencyWords, UhfWordsAndTextsConvertBothWays) {
    // A UHF word holds the tens, units and 100 kHz digits in its upper three nibbles. The low
    // three bits count steps of 12.5 kHz and bit 3 moves the base from 400 to 500 MHz. 0x5015 is
    // 450.1 + 5 x 0.0125 = 450.1625, and 0x1209 is 512.0 + 0.0125 because its last nibble is 8 +
    // 1.
    const FrequencyCase both[] = {
        {0x5015, "450.1625"}, {0x5010, "450.1   "}, {0x1209, "512.0125"}, {0x5014, "450.15  "},
        {0x0000, "  0.0   "}, {0x999F, "599.9875"}, {0x0010, "400.1   "},
    };
    for (const auto& c : both) {
        EXPECT_EQ(frequencyText(c.word, Band::uhf), c.text) << std::hex << c.word;
        EXPECT_EQ(frequencyWord(c.text, Band::uhf), c.word) << '"' << c.text << '"';
    }
    // These stand outside the shared table because they hold in one direction only: the decoder
    // writes the same words as "450.1   " and "450.15  ".
    EXPECT_EQ(frequencyWord("450.1000", Band::uhf), 0x5010);
    EXPECT_EQ(frequencyWord("450.1500", Band::uhf), 0x5014);
}

// A tone word counts tenths in decimal nibbles, so 0x0885 is 88.5. With bit 15 set the word is a
// digital code: its low nine bits are three octal digits, 0x013 being 023, and bit 14 adds the
// minus sign.
struct CodeCase {
    std::uint16_t word;
    const char* text;
};

TEST(CodeWords, WordsDecodeIntoTheirTexts) {
    const CodeCase cases[] = {
        {0x0885, " 88.5"}, {0x1000, "100.0"}, {0x0670, " 67.0"}, {0x0070, "  7.0"}, {0x1005, "100.5"},
        {0x0005, "  0.5"}, {0x0500, " 50.0"}, {0x0100, " 10.0"}, {0x1050, "105.0"}, {0x8813, "D023 "},
        {0xC813, "D023-"}, {0x89EC, "D754 "}, {0x8000, "D000 "}, {0x0000, "  0.0"},
        // Bits 13 to 9 of a digital code are not read.
        {0xBE13, "D023 "},
    };
    for (const auto& c : cases) EXPECT_EQ(codeText(c.word), c.text) << std::hex << c.word;
}

TEST(CodeWords, TextsEncodeIntoTheirWords) {
    // The encoder sets bit 11 in a digital code, which the decoder ignores. "D000 " therefore
    // becomes 0x8800, although 0x8000 decodes into the same text, and such a word changes on its
    // first trip through the page.
    const CodeCase cases[] = {
        {0x0885, " 88.5"}, {0x1000, "100.0"}, {0x0070, "  7.0"}, {0x0005, "  0.5"}, {0x8813, "D023 "},
        {0xC813, "D023-"}, {0x89EC, "D754 "}, {0x8800, "D000 "}, {0x0000, "  0.0"},
        // A tone typed with a leading zero is the same tone.
        {0x0885, "088.5"}, {0x0670, "067.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(codeWord(c.text), c.word) << '"' << c.text << '"';
}

// Seven nibbles make up the ID: the low three of the first word, then the four of the second.
// Nibble F is a blank, which is why an empty ID is 0x0FFF, 0xFFFF and not zero.
struct IdCase {
    std::uint16_t first;
    std::uint16_t second;
    const char* text;
};

TEST(IdWords, WordsDecodeIntoTheIdText) {
    const IdCase cases[] = {
        {0x0FFF, 0xFFFF, "       "}, {0x0123, 0x4567, "1234567"}, {0x0FF1, 0x2345, "  12345"},
        // The top nibble of word 2 is not part of the ID; 10 to 14 show as letters.
        {0xF123, 0x4567, "1234567"}, {0x0ABC, 0xDE01, "ABCDE01"},
    };
    for (const auto& c : cases) EXPECT_EQ(idText(c.first, c.second), c.text) << c.text;
}

TEST(IdWords, TextsEncodeIntoTheIdWords) {
    // The letter F counts among the other characters, since its nibble already means blank. In "F
    // Z-G.?" only the space gives an F, so the first word is 0x00F0.
    const IdCase cases[] = {
        {0x0FFF, 0xFFFF, "       "}, {0x0FFF, 0xFFFF, "        "}, {0x0123, 0x4567, "1234567"},
        {0x0FF1, 0x2345, "  12345"}, {0x0FFF, 0xFFF1, "      1"},
        // Shorter texts are blanks in front; characters after position 7 are ignored.
        {0x0FFF, 0xF123, "123"},     {0x0123, 0x4567, "12345678"},
        // Letters go back to their nibbles, in either case; other characters are 0.
        {0x0ABC, 0xDE01, "ABCDE01"}, {0x0ABC, 0xDE01, "abcde01"}, {0x00F0, 0x0000, "F Z-G.?"},
    };
    for (const auto& c : cases) {
        IdWords id = idWords(c.text);
        EXPECT_EQ(id.first, c.first) << '"' << c.text << '"';
        EXPECT_EQ(id.second, c.second) << '"' << c.text << '"';
    }
}

// The word on the left and what each of its fields must unpack to. From the low end the fields are
// the priority channel (4 bits), the ENT/CLR and PRI lockouts (1 bit each), the mode (2), the
// time-out (4) and the scan hold (4).
struct SettingsCase {
    std::uint16_t word;
    const char* timeOut;
    const char* scanHold;
    const char* priorityChannel;
    const char* priorityMode;
    int entClr;
    int priLockout;
};

TEST(SettingsWord, WordsUnpackIntoTheSettingTexts) {
    // 0x2680 shows the units: scan hold 2 x 0.5 s, time-out 6 x 15 s, and the 8 is mode code 2,
    // which is B. The priority channel is stored less one, so D in 0x002D is channel 14.
    const SettingsCase cases[] = {
        {0x0000, "    OFF", "0.0 SEC", "      1", "      A", 0, 0},
        {0xFFFF, "225 SEC", "7.5 SEC", "     16", "      C", 1, 1},
        {0x1140, " 15 SEC", "0.5 SEC", "      1", "      D", 0, 0},
        {0x2680, " 90 SEC", "1.0 SEC", "      1", "      B", 0, 0},
        {0x5710, "105 SEC", "2.5 SEC", "      1", "      A", 1, 0},
        {0x002D, "    OFF", "0.0 SEC", "     14", "      A", 0, 1},
    };
    for (const auto& c : cases) {
        Settings s = unpackSettings(c.word);
        EXPECT_EQ(timeOutText(s.timeOutUnits), c.timeOut) << std::hex << c.word;
        EXPECT_EQ(scanHoldText(s.scanHoldUnits), c.scanHold) << std::hex << c.word;
        EXPECT_EQ(priorityChannelText(s.priorityChannelBits), c.priorityChannel) << std::hex << c.word;
        EXPECT_EQ(priorityModeText(s.priorityModeCode), c.priorityMode) << std::hex << c.word;
        EXPECT_EQ(s.entClrKeyLockout, c.entClr) << std::hex << c.word;
        EXPECT_EQ(s.priKeyLockout, c.priLockout) << std::hex << c.word;
    }
}

TEST(SettingsWord, PackingPlacesEachFieldInItsBits) {
    EXPECT_EQ(packSettings({}), 0x0000);
    EXPECT_EQ(packSettings({15, 1, 1, 3, 15, 15}), 0xFFFF);
    // From here each call fills a single member, in the order from the lowest bits up, so a
    // swapped member or a wrong shift shows in exactly one line.
    EXPECT_EQ(packSettings({4, 0, 0, 0, 0, 0}), 0x0004);
    EXPECT_EQ(packSettings({0, 1, 0, 0, 0, 0}), 0x0010);
    EXPECT_EQ(packSettings({0, 0, 1, 0, 0, 0}), 0x0020);
    EXPECT_EQ(packSettings({0, 0, 0, 1, 0, 0}), 0x0040);
    EXPECT_EQ(packSettings({0, 0, 0, 0, 7, 0}), 0x0700);
    EXPECT_EQ(packSettings({0, 0, 0, 0, 0, 5}), 0x5000);
    // Out-of-range values stay inside their own field.
    EXPECT_EQ(packSettings({-1, 2, 3, 4, 16, 16}), 0xFFF0);
}

struct ValueCase {
    const char* text;
    int value;
};

TEST(SettingTexts, LegalTextsEncodeIntoTheirFieldValues) {
    // The eight-character texts with a blank behind must give the same value as the
    // seven-character ones.
    const ValueCase timeOuts[] = {{"    OFF", 0}, {"    OFF ", 0}, {" 15 SEC", 1}, {" 90 SEC", 6},
                                  {"105 SEC", 7}, {"225 SEC", 15}};
    for (const auto& c : timeOuts) EXPECT_EQ(timeOutUnits(c.text), c.value) << '"' << c.text << '"';
    const ValueCase holds[] = {{"0.0 SEC", 0}, {"0.0 SEC ", 0}, {"0.5 SEC", 1}, {"1.0 SEC", 2},
                               {"2.5 SEC", 5}, {"7.5 SEC", 15}};
    for (const auto& c : holds) EXPECT_EQ(scanHoldUnits(c.text), c.value) << '"' << c.text << '"';
    const ValueCase channels[] = {{"      1", 0}, {"      1 ", 0}, {"     14", 13}, {"     16", 15},
                                  {" 5", 4},      {"12", 11},       {"1", 0}};
    for (const auto& c : channels) EXPECT_EQ(priorityChannelBits(c.text), c.value) << '"' << c.text << '"';
    // The codes are not in alphabetical order.
    const ValueCase modes[] = {{"      A", 0}, {"      A ", 0}, {"      B", 2},
                               {"      C", 3}, {"      D", 1}, {"D", 1}};
    for (const auto& c : modes) EXPECT_EQ(priorityModeCode(c.text), c.value) << '"' << c.text << '"';
}

TEST(SettingTexts, ValuesWithoutAnEncodingGoToTheNearestLegalValue) {
    // Time-outs round to the nearest 15 s before the limits 0 and 15 apply: 7 s is below half a
    // step and gives 0, 8 s gives 1. Text without a number counts as 0.
    const ValueCase timeOuts[] = {{"  0 SEC", 0}, {"  7 SEC", 0}, {"  8 SEC", 1}, {" 20 SEC", 1},
                                  {" 25 SEC", 2}, {"240 SEC", 15}, {"999 SEC", 15}, {"-15 SEC", 0},
                                  {"", 0},        {"ABC", 0}};
    for (const auto& c : timeOuts) EXPECT_EQ(timeOutUnits(c.text), c.value) << '"' << c.text << '"';
    // The step here is 0.5 s, so 0.7 is 1.4 steps and gives 1, while 0.8 is 1.6 steps and gives 2.
    const ValueCase holds[] = {{"0.2 SEC", 0}, {"0.7 SEC", 1}, {"0.8 SEC", 2}, {"8.0 SEC", 15},
                               {"99 SEC", 15}, {"-1 SEC", 0}};
    for (const auto& c : holds) EXPECT_EQ(scanHoldUnits(c.text), c.value) << '"' << c.text << '"';
    const ValueCase channels[] = {{"      0", 0}, {" 0", 0},  {"00", 0},      {"     17", 15},
                                  {"     99", 15}, {"      ", 0}, {"     -3", 0}, {"99999999", 15}};
    for (const auto& c : channels) EXPECT_EQ(priorityChannelBits(c.text), c.value) << '"' << c.text << '"';
    // Modes have no nearest value, so anything but the capitals A to D falls back to code 0. Lower
    // case is refused here, unlike in the ID.
    const ValueCase modes[] = {{"      E", 0}, {"      Z", 0}, {"      b", 0}, {"      1", 0},
                               {"       ", 0}, {"", 0},        {"      @", 0}};
    for (const auto& c : modes) EXPECT_EQ(priorityModeCode(c.text), c.value) << '"' << c.text << '"';
}

TEST(SettingTexts, FlagTexts) {
    EXPECT_EQ(onOffText(OnOff::on), "     ON");
    EXPECT_EQ(onOffText(OnOff::off), "    OFF");
    EXPECT_EQ(radioTypeText(Band::vhf), "    VHF");
    EXPECT_EQ(radioTypeText(Band::uhf), "    UHF");
    EXPECT_EQ(channelCountText(ChannelCount::fourteen), "     14");
    EXPECT_EQ(channelCountText(ChannelCount::two), "      2");
}

TEST(WordAddresses, ChannelRecordsFollowTheOptionWords) {
    // Each channel takes four words, frequency and code for side 1, then for side 2. Channel ch
    // starts at word 4 x ch + 4, so channel 14 fills words 60 to 63, the end of the image.
    EXPECT_EQ(frequencyWordAt(1, 1), 8);
    EXPECT_EQ(codeWordAt(1, 1), 9);
    EXPECT_EQ(frequencyWordAt(1, 2), 10);
    EXPECT_EQ(codeWordAt(1, 2), 11);
    EXPECT_EQ(frequencyWordAt(2, 1), 12);
    EXPECT_EQ(frequencyWordAt(14, 1), 60);
    EXPECT_EQ(codeWordAt(14, 2), 63);
}

} // namespace
} // namespace zok
