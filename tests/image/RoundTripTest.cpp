// Round trips over the whole grid of legal values: every text the editor can
// produce encodes into the word built here from the value itself and decodes
// back into the same text, and every word the encoder writes decodes into
// texts that encode back into that word, bit for bit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "image/Codec.h"
#include "image/WordMap.h"

namespace zok {
namespace {

// The page text of a frequency given in units of 100 Hz: three digits of MHz,
// the point, the digits below the MHz without trailing zeros, padded to 8
// characters. Decoding shows at least two decimals of a VHF frequency and at
// least one of a UHF frequency.
std::string frequencyTextOf(long hundredHertz, std::size_t decimals) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%03ld.%04ld", hundredHertz / 10000, hundredHertz % 10000);
    std::string text = buffer;
    while (text.size() > 4 + decimals && text.back() == '0') text.pop_back();
    text.resize(8, ' ');
    return text;
}

// The VHF word of a frequency on the 5 kHz or 12.5 kHz grid.
std::uint16_t vhfWordOf(long hundredHertz) {
    long mhz = hundredHertz / 10000;
    long below = hundredHertz % 10000;
    long tens = mhz / 10 % 10, units = mhz % 10, hundredsKhz = below / 1000;
    long withinHundred = below % 1000; // 0..999 in units of 100 Hz
    long nibble = withinHundred / 100;
    long fiveKhz = 0;
    switch (withinHundred % 100) {
    case 0: break;
    case 50: fiveKhz = 1; break;
    default:
        // 12.5, 37.5, 62.5 and 87.5 kHz have their own codes.
        fiveKhz = 1;
        nibble = withinHundred == 125 ? 13 : withinHundred == 375 ? 15 : withinHundred == 625 ? 14 : 12;
        break;
    }
    return static_cast<std::uint16_t>(fiveKhz << 15 | tens << 12 | units << 8 | hundredsKhz << 4 | nibble);
}

std::uint16_t uhfWordOf(long hundredHertz) {
    long mhz = hundredHertz / 10000;
    long below = hundredHertz % 10000;
    long step = below % 1000 / 125;
    long fiveHundred = mhz / 100 == 5 ? 1 : 0;
    long tens = mhz / 10 % 10, units = mhz % 10, hundredsKhz = below / 1000;
    return static_cast<std::uint16_t>(tens << 12 | units << 8 | hundredsKhz << 4 | fiveHundred << 3 | step);
}

TEST(RoundTrips, EveryVhfChannelOnBothGrids) {
    int channels = 0;
    for (long f = 1360000; f <= 1740000; ++f) {
        if (f % 50 != 0 && f % 125 != 0) continue;
        ++channels;
        std::string text = frequencyTextOf(f, 2);
        std::uint16_t word = vhfWordOf(f);
        ASSERT_EQ(frequencyWord(text, Band::vhf), word) << '"' << text << '"';
        ASSERT_EQ(frequencyText(word, Band::vhf), text) << std::hex << word;
    }
    // 7601 channels on the 5 kHz grid and 1520 more on the 12.5 kHz grid.
    EXPECT_EQ(channels, 7601 + 1520);
}

TEST(RoundTrips, EveryUhfChannel) {
    int channels = 0;
    // 400.0000 MHz packs into the word 0, which the word map keeps for "no
    // frequency": it cannot be stored and reads back as not set.
    EXPECT_EQ(frequencyWord("400.00  ", Band::uhf), 0);
    EXPECT_EQ(frequencyText(0, Band::uhf), "  0.0   ");
    for (long f = 4000125; f <= 5999875; f += 125) {
        ++channels;
        std::string text = frequencyTextOf(f, 1);
        std::uint16_t word = uhfWordOf(f);
        // The field commit keeps two decimals of a whole 100 kHz step.
        ASSERT_EQ(frequencyWord(frequencyTextOf(f, 2), Band::uhf), word) << f;
        ASSERT_EQ(frequencyWord(text, Band::uhf), word) << '"' << text << '"';
        ASSERT_EQ(frequencyText(word, Band::uhf), text) << std::hex << word;
    }
    EXPECT_EQ(channels, 16000 - 1);
}

TEST(RoundTrips, FrequencyTextsAsTypedInFullEncodeLikeTheirStoredForm) {
    // Eight typed digits, trailing zeros included, before the commit blanks them.
    for (long f = 1360000; f <= 1740000; f += 25) {
        if (f % 50 != 0 && f % 125 != 0) continue;
        char typed[48];
        std::snprintf(typed, sizeof typed, "%03ld.%04ld", f / 10000, f % 10000);
        ASSERT_EQ(frequencyWord(typed, Band::vhf), vhfWordOf(f)) << typed;
    }
    for (long f = 4000125; f <= 5999875; f += 125) {
        char typed[48];
        std::snprintf(typed, sizeof typed, "%03ld.%04ld", f / 10000, f % 10000);
        ASSERT_EQ(frequencyWord(typed, Band::uhf), uhfWordOf(f)) << typed;
    }
}

TEST(RoundTrips, EveryToneFromATenthTo255Hertz) {
    for (int tenths = 1; tenths <= 2550; ++tenths) {
        char buffer[48];
        std::snprintf(buffer, sizeof buffer, "%5.1f", tenths / 10.0);
        std::string text = buffer;
        int hundreds = tenths / 1000, tens = tenths / 100 % 10, units = tenths / 10 % 10, tenth = tenths % 10;
        auto word = static_cast<std::uint16_t>(hundreds << 12 | tens << 8 | units << 4 | tenth);
        ASSERT_EQ(codeWord(text), word) << '"' << text << '"';
        ASSERT_EQ(codeText(word), text) << std::hex << word;
    }
    EXPECT_EQ(codeWord("  0.0"), 0);
    EXPECT_EQ(codeText(0), "  0.0");
}

TEST(RoundTrips, EveryDigitalCodePlainAndInverted) {
    for (int code = 0; code <= 0777; ++code) {
        for (int inverted = 0; inverted <= 1; ++inverted) {
            char buffer[48];
            std::snprintf(buffer, sizeof buffer, "D%03o%c", code, inverted ? '-' : ' ');
            std::string text = buffer;
            auto word = static_cast<std::uint16_t>(0x8800 | inverted << 14 | code);
            ASSERT_EQ(codeWord(text), word) << '"' << text << '"';
            ASSERT_EQ(codeText(word), text) << std::hex << word;
        }
    }
}

// A page as start-up leaves it, with every channel text set.
Page blankPage() {
    Page state;
    for (int i = 5; i <= 14; ++i) state.settingText[i] = "";
    state.settingText[valueAt::idNumber] = "       ";
    state.settingText[valueAt::txTimeOut] = "    OFF";
    state.settingText[valueAt::scanHoldTime] = "0.0 SEC";
    state.settingText[valueAt::priorityChannel] = "      1";
    state.settingText[valueAt::priorityMode] = "      A";
    for (int ch = 1; ch <= channelCount; ++ch) {
        for (int side : {receiveSide, transmitSide}) {
            state.freqText[ch][side] = "  0.0   ";
            state.codeText[ch][side] = "  0.0";
        }
    }
    return state;
}

TEST(RoundTrips, EveryLegalSettingsCombination) {
    static const char* const modes[] = {"      A", "      D", "      B", "      C"};
    Page state = blankPage();
    for (int word = 0; word <= 0xFFFF; ++word) {
        int channel = (word & 0xF) + 1;
        int entClr = word >> 4 & 1, priLockout = word >> 5 & 1, mode = word >> 6 & 3;
        int timeOut = word >> 8 & 0xF, hold = word >> 12 & 0xF;
        char buffer[48];
        std::snprintf(buffer, sizeof buffer, "%7d", channel);
        std::string channelText = buffer;
        std::string timeOutText = "    OFF";
        if (timeOut != 0) {
            std::snprintf(buffer, sizeof buffer, "%3d SEC", 15 * timeOut);
            timeOutText = buffer;
        }
        std::snprintf(buffer, sizeof buffer, "%d.%d SEC", hold / 2, hold % 2 * 5);
        std::string holdText = buffer;

        state.settingText[valueAt::priorityChannel] = channelText;
        state.settingText[valueAt::priorityMode] = modes[mode];
        state.settingText[valueAt::txTimeOut] = timeOutText;
        state.settingText[valueAt::scanHoldTime] = holdText;
        state.entClrKeyLockoutFlag = static_cast<OnOff>(entClr);
        state.priKeyLockoutFlag = static_cast<OnOff>(priLockout);
        ASSERT_EQ(settingsWord(state), word)
            << channelText << modes[mode] << timeOutText << holdText << entClr << priLockout;

        Page decoded = blankPage();
        decodeSettingsWord(decoded, static_cast<std::uint16_t>(word));
        ASSERT_EQ(static_cast<int>(decoded.entClrKeyLockoutFlag), entClr);
        ASSERT_EQ(static_cast<int>(decoded.priKeyLockoutFlag), priLockout);
        ASSERT_EQ(decoded.settingText[valueAt::priorityChannel], channelText) << std::hex << word;
        ASSERT_EQ(decoded.settingText[valueAt::priorityMode], modes[mode]) << std::hex << word;
        ASSERT_EQ(decoded.settingText[valueAt::txTimeOut], timeOutText) << std::hex << word;
        ASSERT_EQ(decoded.settingText[valueAt::scanHoldTime], holdText) << std::hex << word;
    }
}

TEST(RoundTrips, StartValuesAndTypedPriorityChannelsEncodeLikeTheirSevenCharacterForms) {
    const struct {
        int entry;
        const char* typed;
        const char* decoded;
    } cases[] = {
        {valueAt::txTimeOut, "    OFF ", "    OFF"},      {valueAt::scanHoldTime, "0.0 SEC ", "0.0 SEC"},
        {valueAt::priorityChannel, "      1 ", "      1"}, {valueAt::priorityMode, "      A ", "      A"},
        {valueAt::idNumber, "        ", "       "},
    };
    for (const auto& c : cases) {
        Page state = blankPage();
        state.settingText[c.entry] = c.typed;
        state.imageMemory = encodedImage(state, false);
        decodePageTexts(state, 0, 1);
        EXPECT_EQ(state.settingText[c.entry], c.decoded) << '"' << c.typed << '"';
    }
    // Digit entry keeps a priority channel 2 characters long: " 1" to " 9", "10" to "14".
    for (int channel = 1; channel <= 14; ++channel) {
        char typed[48], decoded[48];
        std::snprintf(typed, sizeof typed, "%2d", channel);
        std::snprintf(decoded, sizeof decoded, "%7d", channel);
        Page state = blankPage();
        state.settingText[valueAt::priorityChannel] = typed;
        state.imageMemory = encodedImage(state, false);
        EXPECT_EQ(state.imageMemory[wordAt::settings], channel - 1) << typed;
        decodePageTexts(state, 0, 1);
        EXPECT_EQ(state.settingText[valueAt::priorityChannel], decoded) << typed;
    }
}

TEST(RoundTrips, EveryScanWordButTheQuietLinkBitWhichIsAskedAgain) {
    Page state = blankPage();
    for (int word = 0; word <= 0xFFFF; ++word) {
        decodeScanWord(state, static_cast<std::uint16_t>(word));
        ASSERT_EQ(static_cast<int>(state.batterySaverFlag), word & 0x8000 ? 0 : 1) << std::hex << word;
        for (int ch = 1; ch <= channelCount; ++ch) ASSERT_EQ(state.scanFlag[ch], word >> (ch - 1) & 1);
        bool quietLink = (word & 0x4000) != 0;
        ASSERT_EQ(scanWord(state, quietLink), word) << std::hex << word;
        ASSERT_EQ(scanWord(state, !quietLink), word ^ 0x4000) << std::hex << word;
    }
}

// The ID text of seven nibbles: digits, "A".."E" for 10..14, a blank for 15.
char idCharacterOf(int nibble) {
    if (nibble < 10) return static_cast<char>('0' + nibble);
    if (nibble < 15) return static_cast<char>('A' + nibble - 10);
    return ' ';
}

std::string idTextOf(unsigned first, unsigned second) {
    std::string text;
    for (int shift = 8; shift >= 0; shift -= 4) text += idCharacterOf(first >> shift & 0xF);
    for (int shift = 12; shift >= 0; shift -= 4) text += idCharacterOf(second >> shift & 0xF);
    return text;
}

TEST(RoundTrips, EveryIdNibbleInEveryPosition) {
    // Word 3 in full beside a few first words, then word 2 in full, its top
    // nibble ignored when decoding and written as 0.
    for (unsigned first : {0x0FFFu, 0x0123u, 0x0ABCu}) {
        for (unsigned second = 0; second <= 0xFFFF; ++second) {
            std::string text = idTextOf(first, second);
            ASSERT_EQ(idText(static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(second)), text);
            IdWords id = idWords(text);
            ASSERT_EQ(id.first, first) << '"' << text << '"';
            ASSERT_EQ(id.second, second) << '"' << text << '"';
        }
    }
    for (unsigned first = 0; first <= 0xFFFF; ++first) {
        for (unsigned second : {0xFFFFu, 0x4567u}) {
            std::string text = idTextOf(first, second);
            ASSERT_EQ(idText(static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(second)), text);
            IdWords id = idWords(text);
            ASSERT_EQ(id.first, first & 0x0FFF) << '"' << text << '"';
            ASSERT_EQ(id.second, second) << '"' << text << '"';
        }
    }
}

} // namespace
} // namespace zok
