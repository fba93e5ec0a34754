// Decoding whole images into the page and encoding the page into the image,
// through the console's line input and the speaker as the program runs them.
#include <gtest/gtest.h>

#include "formats/PageText.h"

#include <array>
#include <cstdint>
#include <string>

#include "TestRig.h"
#include "core/Format.h"
#include "image/Codec.h"
#include "image/ImageMemory.h"
#include "image/WordMap.h"
#include "link/ImageConversion.h"
#include "shell/MainPage.h"

namespace zok {
namespace {

// The parameter byte of a radio with these band and channel-count codes.
constexpr int parameterByteOf(int bandCode, int channelCountCode) { return bandCode * 4 + channelCountCode; }

using Image = std::array<std::uint16_t, imageWords>;

// The four texts of one channel in the order of its four words in the image, so a row here can be
// read against a row of words.
struct ChannelTexts {
    const char* rxFreq;
    const char* rxCode;
    const char* txFreq;
    const char* txCode;
};

// A 2-channel VHF radio as read: words 16 to 63 are 0.
Image twoChannelVhfRadio() {
    // Cleared first, so the words not set below decode as empty channels.
    Image image{};
    // Bit 0 is channel 1, so 0x0021 sets bits 0 and 5. Bit 15 is inverted: clear means that the
    // battery saver is on.
    image[0] = 0x0021; // channels 1 and 6 scanned, battery saver on
    // Read by fields, 3 is 3 x 0.5 s, 4 is 4 x 15 s, A is mode code 2 with the PRI lockout bit,
    // and 1 is channel 2.
    image[1] = 0x34A1; // priority 2, mode B, PRI lockout, 60 s, 1.5 s
    image[2] = 0x0FF1;
    image[3] = 0x2345;
    // Words 4 to 7 are the option words. No page text comes from them, so their values only serve
    // to show that they survive an encoding.
    image[4] = 0x1234;
    image[5] = 0xFFFF;
    image[6] = 0x0000;
    image[7] = 0x8001;
    // Two records of four words. They mix a plain VHF frequency, offset codes, a 5 kHz top bit, a
    // tone, digital codes with and without the minus sign and an empty code.
    const std::uint16_t channels[] = {0x4652, 0x0885, 0xD16D, 0xC813, 0xD54C, 0x0000, 0xC652, 0x89EC};
    for (int i = 0; i < 8; ++i) image[8 + i] = channels[i];
    return image;
}

// Index 0 is channel 1. The same number can need different widths: 146.525 is filled to eight
// characters, while 151.6125 needs no blank.
const ChannelTexts twoChannelVhfTexts[] = {
    {"146.52  ", " 88.5", "151.6125", "D023-"},
    {"155.4875", "  0.0", "146.525 ", "D754 "},
};

// A 14-channel UHF radio with every scan flag, the QUIETLINK bit and the
// battery saver off.
Image fourteenChannelUhfRadio() {
    Image image{};
    image[0] = 0xFFFF;
    // In the low byte, 5 is mode code 1, which is D, with the ENT/CLR bit set and the PRI bit
    // clear; D is 13, stored for channel 14.
    image[1] = 0xFF5D; // priority 14, mode D, ENT/CLR lockout, 225 s, 7.5 s
    image[2] = 0x0AB1;
    image[3] = 0x2345;
    image[4] = 0xA5A5;
    image[5] = 0x0102;
    image[6] = 0xFFFF;
    image[7] = 0x0000;
    // The digital codes here carry bit 11, as the encoder writes it. A code such as 0x8000 would
    // come back as 0x8800 and break the bit-for-bit test.
    const std::uint16_t channels[14][4] = {
        {0x5001, 0x0670, 0x6255, 0x0670}, {0x5002, 0x0719, 0x6755, 0x8813}, {0x5113, 0xC813, 0x5613, 0xC813},
        {0x5250, 0x1000, 0x5750, 0x0000}, {0x6005, 0x2503, 0x6505, 0x89EC}, {0x6254, 0xC9EC, 0x6754, 0x0885},
        {0x6326, 0x0000, 0x6826, 0x0000}, {0x6997, 0x1072, 0x6497, 0x1072}, {0x1209, 0x8800, 0x1709, 0xC9FF},
        {0x2008, 0x0070, 0x2508, 0x0005}, {0x454B, 0x1230, 0x504B, 0x8909}, {0x999F, 0x1928, 0x0001, 0x898A},
        {0x0610, 0x0100, 0x0610, 0x0100}, {0x0000, 0x0000, 0x0000, 0x0000},
    };
    // The channel number counts from 1 and the rows from 0. Channel 1 goes to words 8 to 11,
    // channel 14 to words 60 to 63.
    for (int ch = 1; ch <= 14; ++ch)
        for (int i = 0; i < 4; ++i) image[4 * ch + 4 + i] = channels[ch - 1][i];
    return image;
}

const ChannelTexts fourteenChannelUhfTexts[] = {
    {"450.0125", " 67.0", "462.5625", " 67.0"}, {"450.025 ", " 71.9", "467.5625", "D023 "},
    {"451.1375", "D023-", "456.1375", "D023-"}, {"452.5   ", "100.0", "457.5   ", "  0.0"},
    {"460.0625", "250.3", "465.0625", "D754 "}, {"462.55  ", "D754-", "467.55  ", " 88.5"},
    {"463.275 ", "  0.0", "468.275 ", "  0.0"}, {"469.9875", "107.2", "464.9875", "107.2"},
    {"512.0125", "D000 ", "517.0125", "D777-"}, {"520.0   ", "  7.0", "525.0   ", "  0.5"},
    {"545.4375", "123.0", "550.4375", "D411 "}, {"599.9875", "192.8", "400.0125", "D612 "},
    {"406.1   ", " 10.0", "406.1   ", " 10.0"}, {"  0.0   ", "  0.0", "  0.0   ", "  0.0"},
};

void expectChannel(const Session& state, int ch, const ChannelTexts& texts) {
    // Names the channel in each failure below, since the checks themselves are the same for every
    // channel.
    SCOPED_TRACE("channel " + std::to_string(ch));
    EXPECT_EQ(state.page.freqText[ch][receiveSide], texts.rxFreq);
    EXPECT_EQ(state.page.codeText[ch][receiveSide], texts.rxCode);
    EXPECT_EQ(state.page.freqText[ch][transmitSide], texts.txFreq);
    EXPECT_EQ(state.page.codeText[ch][transmitSide], texts.txCode);
}

// Encodes through the line input with the given answer.
void encodeAnswering(test::TestRig& rig, const std::string& answer) {
    // The encoder stops to read a line, so the answer must be in the input queue before it is
    // called.
    rig.console.type(answer).enter();
    encodeImage(rig.state, rig.platform);
}

TEST(DecodeImage, ATwoChannelVhfRadioGivesItsPageTexts) {
    test::TestRig rig;
    rig.startUp();
    rig.state.page.imageMemory = twoChannelVhfRadio();
    // Band and channel count come from this byte and not from the image. Band code 0 is VHF and 1
    // is UHF; count code 0 is 2 channels and 1 is 14, so the other radio has byte 1 x 4 + 1 = 5.
    decodeImage(rig.state, rig.platform, parameterByteOf(0, 0));

    const Session& s = rig.state;
    // Entries 5 to 14 in page order: band, channel count, ID, battery saver, time-out, scan hold,
    // priority channel, mode, PRI lockout, ENT/CLR lockout. The last two stand in the opposite
    // order to their bits.
    const char* values[] = {"    VHF", "      2", "  12345", "     ON", " 60 SEC",
                            "1.5 SEC", "      2", "      B", "     ON", "    OFF"};
    for (int i = 5; i <= 14; ++i) EXPECT_EQ(s.page.settingText[i], values[i - 5]) << "settingText " << i;
    EXPECT_EQ(s.page.bandFlag, Band::vhf);
    EXPECT_EQ(s.page.channelCountFlag, ChannelCount::two);
    EXPECT_EQ(s.page.batterySaverFlag, OnOff::on);
    EXPECT_EQ(s.page.priKeyLockoutFlag, OnOff::on);
    EXPECT_EQ(s.page.entClrKeyLockoutFlag, OnOff::off);
    expectChannel(s, 1, twoChannelVhfTexts[0]);
    expectChannel(s, 2, twoChannelVhfTexts[1]);
    // The channels the radio does not have are empty, but their scan flags are read.
    for (int ch = 3; ch <= 14; ++ch) expectChannel(s, ch, {"  0.0   ", "  0.0", "  0.0   ", "  0.0"});
    for (int ch = 1; ch <= 14; ++ch) EXPECT_EQ(s.page.scanFlag[ch], ch == 1 || ch == 6 ? 1 : 0) << ch;
    // Decoding never changes the image.
    EXPECT_EQ(s.page.imageMemory, twoChannelVhfRadio());
}

TEST(DecodeImage, AFourteenChannelUhfRadioGivesItsPageTexts) {
    test::TestRig rig;
    rig.startUp();
    rig.state.page.imageMemory = fourteenChannelUhfRadio();
    decodeImage(rig.state, rig.platform, parameterByteOf(1, 1));

    const Session& s = rig.state;
    const char* values[] = {"    UHF", "     14", "AB12345", "    OFF", "225 SEC",
                            "7.5 SEC", "     14", "      D", "    OFF", "     ON"};
    for (int i = 5; i <= 14; ++i) EXPECT_EQ(s.page.settingText[i], values[i - 5]) << "settingText " << i;
    EXPECT_EQ(s.page.bandFlag, Band::uhf);
    EXPECT_EQ(s.page.channelCountFlag, ChannelCount::fourteen);
    EXPECT_EQ(s.page.batterySaverFlag, OnOff::off);
    for (int ch = 1; ch <= 14; ++ch) {
        expectChannel(s, ch, fourteenChannelUhfTexts[ch - 1]);
        // Bits 14 and 15 of the scan word are set as well but are not channels; they must not
        // disturb the fourteen flags.
        EXPECT_EQ(s.page.scanFlag[ch], 1) << ch;
    }
}

TEST(DecodeImage, ThePageRowsShowTheDecodedTexts) {
    test::TestRig rig;
    rig.startUp();
    rig.state.page.imageMemory = twoChannelVhfRadio();
    decodeImage(rig.state, rig.platform, parameterByteOf(0, 0));
    // The part from column 32 on is the channel table, where a scan flag of 1 shows as Y. The
    // label passed in belongs to the left part, which is cut off here.
    EXPECT_EQ(pageRowText(rig.state.page, 1, leftLabels(rig.state.portName, rig.state.fileName)[1]).substr(31),
              "|  1 |  Y | 146.52   |  88.5 | 151.6125 | D023- |");
    // 21 columns of label, 7 of value and 2 blanks make the 30 columns compared.
    EXPECT_EQ(pageRowText(rig.state.page, 7, "ID NUMBER").substr(0, 30), fitText("ID NUMBER", 21) + "  12345  ");
}

TEST(DecodeImage, SoundsOneChirpAndReplacesEveryOutputWhateverThePageHeld) {
    test::TestRig rig;
    rig.startUp();
    Session& s = rig.state;
    // Eight characters, one more than the field holds, so a decoder that only wrote over the old
    // text would leave the last one behind.
    for (int i = 5; i <= 14; ++i) s.page.settingText[i] = "garbage!";
    for (int ch = 1; ch <= 14; ++ch) {
        s.page.scanFlag[ch] = 1;
        for (int side : {receiveSide, transmitSide}) {
            s.page.freqText[ch][side] = "999.9999";
            s.page.codeText[ch][side] = "D777-";
        }
    }
    // Each flag starts as the opposite of what a zero image gives, so a flag left untouched fails
    // below.
    s.page.priKeyLockoutFlag = s.page.entClrKeyLockoutFlag = OnOff::on;
    s.page.batterySaverFlag = OnOff::off;
    s.page.imageMemory.fill(0);
    decodeImage(s, rig.platform, parameterByteOf(0, 1));

    EXPECT_EQ(rig.speaker.history().size(), 1u);
    // The ID of a zero image is seven zeros and not blank, because a blank needs nibble F.
    const char* values[] = {"    VHF", "     14", "0000000", "     ON", "    OFF",
                            "0.0 SEC", "      1", "      A", "    OFF", "    OFF"};
    for (int i = 5; i <= 14; ++i) EXPECT_EQ(s.page.settingText[i], values[i - 5]) << "settingText " << i;
    for (int ch = 1; ch <= 14; ++ch) {
        expectChannel(s, ch, {"  0.0   ", "  0.0", "  0.0   ", "  0.0"});
        EXPECT_EQ(s.page.scanFlag[ch], 0);
    }
    EXPECT_EQ(s.page.batterySaverFlag, OnOff::on);
    EXPECT_EQ(s.page.priKeyLockoutFlag, OnOff::off);
    EXPECT_EQ(s.page.entClrKeyLockoutFlag, OnOff::off);
    // The title and port rows are not the decoder's.
    EXPECT_EQ(leftLabels(s.portName, s.fileName)[1], "ZOK EDITOR VER 1.2");
    EXPECT_EQ(leftLabels(s.portName, s.fileName)[2], "RS232 PORT -> COM1:");
}

TEST(DecodeImage, TheIdNumberAlone) {
    // Needs no rig: this step works on the page alone, without console or speaker. The mode text
    // is there to show that the neighbouring settings stay as they were.
    Session state;
    state.page.settingText[valueAt::priorityMode] = "      C";
    state.page.imageMemory[2] = 0x0FF1;
    state.page.imageMemory[3] = 0x2345;
    decodeIdNumber(state.page);
    EXPECT_EQ(state.page.settingText[valueAt::idNumber], "  12345");
    EXPECT_EQ(state.page.settingText[valueAt::priorityMode], "      C");
}

TEST(EncodeImage, StoredRadiosComeBackBitForBit) {
    // The QUIETLINK bit has no text on the page, so decoding loses it and the answer has to bring
    // it back: Y for the radio whose word 0 is 0xFFFF, N for 0x0021.
    const struct {
        Image image;
        int bandCode;
        int channelCountCode;
        const char* answer;
    } radios[] = {
        {twoChannelVhfRadio(), 0, 0, "N"},
        {fourteenChannelUhfRadio(), 1, 1, "Y"},
    };
    for (const auto& radio : radios) {
        test::TestRig rig;
        rig.startUp();
        rig.state.page.imageMemory = radio.image;
        decodeImage(rig.state, rig.platform, parameterByteOf(radio.bandCode, radio.channelCountCode));
        // The write starts from a cleared image but for the option words.
        for (int w = 0; w < imageWords; ++w)
            if (w < wordAt::firstOption || w > wordAt::lastOption) rig.state.page.imageMemory[w] = 0x5A5A;
        encodeAnswering(rig, radio.answer);
        for (int w = 0; w < imageWords; ++w)
            EXPECT_EQ(rig.state.page.imageMemory[w], radio.image[w]) << "word " << w << " band " << radio.bandCode;
    }
}

TEST(EncodeImage, OnlyASingleYSetsTheQuietLinkBit) {
    // The whole line must be one letter Y in either case: it is not trimmed, and a longer word
    // starting with Y counts as no.
    const struct {
        const char* answer;
        bool set;
    } cases[] = {{"Y", true},  {"y", true},  {"YES", false}, {"N", false},
                 {"", false},  {" Y", false}, {"n", false}};
    for (const auto& c : cases) {
        test::TestRig rig;
        rig.startUp();
        // The bit is asked anew: what the image held before does not count.
        rig.state.page.imageMemory[0] = 0x4000;
        encodeAnswering(rig, c.answer);
        EXPECT_EQ((rig.state.page.imageMemory[0] & 0x4000) != 0, c.set) << '"' << c.answer << '"';
        // The rest of the word must be 0: after start-up no channel is scanned and the battery
        // saver is on, which is a clear bit.
        EXPECT_EQ(rig.state.page.imageMemory[0] & ~0x4000, 0) << '"' << c.answer << '"';
    }
}

TEST(EncodeImage, AsksAtTheCursorThenChirps) {
    test::TestRig rig;
    rig.startUp();
    rig.console.locate(20, 1);
    bool silentWhileAsking = false;
    // The callback runs after the y is typed but before Enter ends the line. An empty history at
    // that moment proves that the chirp comes after the answer.
    rig.console.type("y").then([&] { silentWhileAsking = rig.speaker.history().empty(); }).enter();
    encodeImage(rig.state, rig.platform);
    EXPECT_TRUE(silentWhileAsking);
    EXPECT_EQ(rig.speaker.history().size(), 1u);
    // 28 characters of prompt and the typed y directly behind it. Enter then moves the cursor to
    // the start of the next row.
    EXPECT_EQ(rig.text(20, 1, 29), "ENABLE USER QUIETLINK (Y/N)?y");
    EXPECT_EQ(rig.console.currentRow(), 21);
    EXPECT_EQ(rig.console.currentColumn(), 1);
}

TEST(EncodeImage, TheStartValuesGiveAClearedRadio) {
    test::TestRig rig;
    rig.startUp();
    // Every bit starts set, so a zero in the result was really written, and the option words must
    // stay 0xFFFF.
    rig.state.page.imageMemory.fill(0xFFFF);
    encodeAnswering(rig, "");
    Image expected{};
    // The blank ID is the only start value that is not zero in the image. Its top nibble is 0, as
    // the ID has seven nibbles in eight places.
    expected[2] = 0x0FFF;
    expected[3] = 0xFFFF;
    for (int w = wordAt::firstOption; w <= wordAt::lastOption; ++w) expected[w] = 0xFFFF;
    EXPECT_EQ(rig.state.page.imageMemory, expected);
}

TEST(EncodeImage, ValuesWithoutAnEncodingStayInsideTheirOwnField) {
    const struct {
        int entry;
        const char* text;
        std::uint16_t settings;
    } cases[] = {
        // A priority channel of 0 would borrow from every field above it.
        {valueAt::priorityChannel, "      0", 0x0000},
        {valueAt::priorityChannel, " 0", 0x0000},
        {valueAt::priorityChannel, "     17", 0x000F},
        {valueAt::priorityMode, "      E", 0x0000},
        {valueAt::priorityMode, "       ", 0x0000},
        {valueAt::priorityMode, "      D", 0x0040},
        {valueAt::txTimeOut, " 20 SEC", 0x0100},
        {valueAt::txTimeOut, "250 SEC", 0x0F00},
        {valueAt::scanHoldTime, "0.7 SEC", 0x1000},
        {valueAt::scanHoldTime, "9.0 SEC", 0xF000},
    };
    // A new rig for each case leaves the other settings at their start values, which encode as 0.
    // The expected word is therefore the tested field alone: " 20 SEC" rounds to one unit of 15 s,
    // which is 0x0100.
    for (const auto& c : cases) {
        test::TestRig rig;
        rig.startUp();
        rig.state.page.settingText[c.entry] = c.text;
        encodeAnswering(rig, "N");
        EXPECT_EQ(rig.state.page.imageMemory[wordAt::settings], c.settings) << '"' << c.text << '"';
        // The scan word is checked too, since a setting must not reach outside its own word.
        EXPECT_EQ(rig.state.page.imageMemory[wordAt::scan], 0) << '"' << c.text << '"';
    }
}

TEST(EncodeImage, FlagsOtherThanOneDoNotSpillIntoTheirNeighbours) {
    test::TestRig rig;
    rig.startUp();
    // Channel 3 has bit 2. Multiplying the flag by its bit would give 2 x 4 = 8, which is channel
    // 4; the encoder must treat any set flag as 1.
    rig.state.page.scanFlag[3] = 2;
    // In the same way 2 x 0x20 would be 0x40, the low bit of the mode, and turn mode A into D.
    rig.state.page.priKeyLockoutFlag = static_cast<OnOff>(2);
    encodeAnswering(rig, "N");
    EXPECT_EQ(rig.state.page.imageMemory[wordAt::scan], 0x0004);
    EXPECT_EQ(rig.state.page.imageMemory[wordAt::settings], 0x0020);
}

TEST(EncodeImage, IdLettersGoBackToTheRadioUnchanged) {
    test::TestRig rig;
    rig.startUp();
    rig.state.page.imageMemory[2] = 0x0ABC;
    // The last nibble is F and becomes a blank, while A to E become letters. This makes the ID a
    // case where both kinds have to find their way back.
    rig.state.page.imageMemory[3] = 0xDE0F;
    decodeIdNumber(rig.state.page);
    EXPECT_EQ(rig.state.page.settingText[valueAt::idNumber], "ABCDE0 ");
    encodeAnswering(rig, "N");
    EXPECT_EQ(rig.state.page.imageMemory[2], 0x0ABC);
    EXPECT_EQ(rig.state.page.imageMemory[3], 0xDE0F);
}

TEST(EncodeImage, UncommittedTypingIsNotEncoded) {
    test::TestRig rig;
    rig.startUp();
    rig.state.page.freqText[1][receiveSide] = "146.52  ";
    rig.console.locate(2, 44);
    // The screen now shows another frequency than the page holds. The encoder reads the page, so
    // the result is 0x4652 and not the 0xD162 of the typed text.
    rig.console.write("151.625 "); // typed over the cells, not yet committed
    rig.state.fieldDirty = 1;
    rig.console.locate(20, 1);
    encodeAnswering(rig, "N");
    EXPECT_EQ(rig.state.page.imageMemory[frequencyWordAt(1, receiveSide)], 0x4652);
}

// Any word decodes into texts of the page's widths, and what the encoder
// makes of them it reproduces from its own decoding, bit for bit.
TEST(AnyImage, EveryWordDecodesAndReEncodesStably) {
    for (Band band : {Band::uhf, Band::vhf}) {
        // The counter is wider than a word on purpose: a 16-bit one would wrap to 0 after 0xFFFF
        // and the loop would not end.
        for (unsigned w = 0; w <= 0xFFFF; ++w) {
            auto word = static_cast<std::uint16_t>(w);
            std::string freq = frequencyText(word, band);
            std::string code = codeText(word);
            ASSERT_EQ(freq.size(), 8u) << std::hex << w;
            ASSERT_EQ(code.size(), 5u) << std::hex << w;
            // This first encoding may differ from the word it came from, so only the second is
            // compared with it. Code word 0x8000 gives "D000 " and then 0x8800, and 0x8800 gives
            // itself.
            std::uint16_t f = frequencyWord(freq, band);
            ASSERT_EQ(frequencyWord(frequencyText(f, band), band), f)
                << std::hex << w << " band " << static_cast<int>(band);
            std::uint16_t c = codeWord(code);
            ASSERT_EQ(codeWord(codeText(c)), c) << std::hex << w;
        }
    }
}

TEST(AnyImage, WholeImagesDecodeIntoPageWidthsAndReEncodeStably) {
    // A fixed start value makes each run test the same images, so a failing round can be repeated.
    unsigned seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after few steps, so the word is taken from bit 8
        // upwards.
        return static_cast<std::uint16_t>(seed >> 8);
    };
    for (int round = 0; round < 200; ++round) {
        Session state;
        for (auto& w : state.page.imageMemory) w = round == 0 ? 0xFFFF : next();
        // The two codes run through their four combinations every four rounds, which gives 50
        // images to each kind of radio.
        decodePageTexts(state.page, round % 2, round / 2 % 2);
        for (int i = 5; i <= 14; ++i) ASSERT_EQ(state.page.settingText[i].size(), 7u) << i;
        for (int ch = 1; ch <= 14; ++ch) {
            for (int side : {receiveSide, transmitSide}) {
                ASSERT_EQ(state.page.freqText[ch][side].size(), 8u);
                ASSERT_EQ(state.page.codeText[ch][side].size(), 5u);
            }
        }
        // Encodes without the console, so no answer has to be queued. The result is kept as the
        // reference because random words contain bits that the texts drop, such as the top nibble
        // of word 2.
        Image once = encodedImage(state.page, false);
        state.page.imageMemory = once;
        decodePageTexts(state.page, round % 2, round / 2 % 2);
        // Comparing the whole image also covers the option words, which must pass through both
        // encodings.
        ASSERT_EQ(encodedImage(state.page, false), once) << "round " << round;
    }
}

} // namespace
} // namespace zok
