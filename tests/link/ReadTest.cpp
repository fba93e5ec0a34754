// Reading a radio over the serial seam, with the simulator's radio in-process.
#include <gtest/gtest.h>

#include "LinkTestSupport.h"
#include "ModelRadio.h"
#include "image/Codec.h"
#include "link/Transfers.h"
#include "radio/Wire.h"
#include "shell/Program.h"

namespace zok::test {
namespace {

// The first list is taken by value and extended, so the caller's own list stays as it was and
// calls can be nested to join three pieces.
std::vector<std::uint8_t> concat(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Runs the editor with F2, READY and then whatever the test adds.
void startRead(ModelRadioRig& rig) {
    // This only queues the keys. The editor acts on them once the test calls rig.run(), so a test
    // may still set hooks such as wire.onClose after this call.
    rig.console.pressF(2).pressF(1);
}

// Each case ties a parameter byte to the number of words the editor has to ask for: 0 and 4 give
// 16, while 1, 5 and 17 give 64. The radio's memory is made exactly that long.
TEST(ReadImage, ReadsEveryWordOfTheRadioAndEndsTheConnection) {
    struct Case {
        int parameterByte;
        int words;
    };
    for (Case c : {Case{0, 16}, Case{1, 64}, Case{5, 64}, Case{4, 16}, Case{17, 64}}) {
        SCOPED_TRACE("parameter byte " + std::to_string(c.parameterByte));
        ModelRadioRig rig(c.parameterByte, sampleEeprom(c.words));
        // A nonzero pattern in all the words makes clearing visible: after a 16-word read, words
        // 16 to 63 must be 0 and no longer 0x4242.
        rig.state.page.imageMemory.fill(0x4242);
        startRead(rig);
        // The screen is checked as the port closes, because by the time rig.run() returns the main
        // page has replaced it.
        rig.wire.onClose = [&] {
            // Still the transfer screen, with the parameter byte on row 12.
            EXPECT_EQ(rig.text(1, 1, 30), "READING FROM RADIO USING COM1:");
            EXPECT_EQ(rig.text(11, 1, 29), "PRESENTLY READING USING COM1:");
            // The number has a space on each side, and one more column is compared than that. For
            // 17 the five columns must read " 17  ", so a stray character after the number would
            // show.
            std::string shown = " " + std::to_string(c.parameterByte) + " ";
            EXPECT_EQ(rig.text(12, 1, static_cast<int>(shown.size()) + 1), shown + " ");
        };
        rig.run();

        // The comparison is on the whole byte sequence, so a repeated, missing or misplaced
        // request fails it as well as a wrong one.
        auto expected =
            concat(concat(wakeUpAndHandshake(), readRequests(c.words)), {wire::endOfConnectionByte});
        EXPECT_EQ(rig.wire.toRadio, expected);
        for (int a = 0; a < 64; ++a)
            EXPECT_EQ(rig.state.page.imageMemory[a], a < c.words ? sampleEeprom(c.words)[a] : 0) << "word " << a;
        EXPECT_EQ(rig.wire.opened, 1);
        EXPECT_FALSE(rig.wire.isOpen());
        EXPECT_EQ(rig.wire.portNames, std::vector<std::string>{"COM1:"});
        // Number 2 stands after a successful read too, while the aborted read below leaves 0. The
        // number alone therefore does not tell a failed read from a good one.
        EXPECT_EQ(rig.state.fault.errorNumber, 2);
        // Back on the main page.
        EXPECT_EQ(rig.text(25, 1, 8), "1WRITE  ");
    }
}

TEST(ReadImage, TheTransferScreenReachesTheTerminalBeforeThePortOpens) {
    ModelRadioRig rig(0, sampleEeprom(16));
    startRead(rig);
    int beforeOpen = 0;
    // Each presented frame is looked at, but it counts only while the port has not been opened. A
    // result of exactly 1 means the finished screen went out once before the opening, and later
    // frames cannot add to it.
    rig.console.onPresent = [&] {
        if (rig.wire.opened == 0 && rig.text(11, 1, 29) == "PRESENTLY READING USING COM1:") ++beforeOpen;
    };
    rig.run();
    EXPECT_EQ(rig.wire.opened, 1);
    EXPECT_EQ(beforeOpen, 1);
}

TEST(ReadImage, PacesEveryWordWithThreeSilentTonesThenAChirp) {
    ModelRadioRig rig(0, sampleEeprom(16));
    startRead(rig);
    rig.run();
    const auto& tones = rig.speaker.history();
    // The loop below indexes up to tone 15 * 4 + 3 = 63, so the test has to stop here if there are
    // fewer than 64 tones.
    ASSERT_GE(tones.size(), 16u * 4);
    for (int a = 0; a < 16; ++a) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(tones[a * 4 + i].frequency, 30000) << "word " << a;
            EXPECT_EQ(tones[a * 4 + i].ticks, 1.0);
        }
        // The chirp varies, so only its limits are checked: its frequency lies between 422 and
        // 1732 inclusive, and it is shorter than the silent tones, which last 1.0 tick each.
        EXPECT_GE(tones[a * 4 + 3].frequency, 422);
        EXPECT_LE(tones[a * 4 + 3].frequency, 1732);
        EXPECT_LT(tones[a * 4 + 3].ticks, 0.87);
    }
    // The two link delays of the opening come before the first tone.
    EXPECT_NEAR(tones[0].start - 1000.0, 0.4, 1e-9);
}

TEST(ReadImage, AbortSendsNothingAndLeavesTheImageCleared) {
    ModelRadioRig rig(1, sampleEeprom(64));
    // The 7s must be gone afterwards although nothing was read, which shows that the image is
    // cleared without waiting for the transfer to start.
    rig.state.page.imageMemory.fill(7);
    // After the first F2 only F1 (ready) or F2 (abort) may count. Return, a letter, F3 and F4 are
    // pressed in between to show that they neither start the read nor leave the screen.
    rig.console.pressF(2).press(charKey(13)).type("x").pressF(3).pressF(4).pressF(2);
    rig.run();
    EXPECT_EQ(rig.wire.opened, 0);
    EXPECT_TRUE(rig.wire.toRadio.empty());
    for (auto w : rig.state.page.imageMemory) EXPECT_EQ(w, 0);
    EXPECT_EQ(rig.state.fault.errorNumber, 0);
    EXPECT_EQ(rig.text(25, 1, 8), "1WRITE  ");
}

TEST(ReadImage, UndefinedParameterByteSendsNoRequest) {
    for (int p : {2, 8, 10, 15, 3}) {
        SCOPED_TRACE(p);
        ModelRadioRig rig(p, sampleEeprom(64));
        startRead(rig);
        const std::string shown = " " + std::to_string(p) + " ";
        // The refused byte still has to be shown on row 12, so the operator can see what the radio
        // answered. As above, that screen is gone once the run ends.
        rig.wire.onClose = [&] { EXPECT_EQ(rig.text(12, 1, static_cast<int>(shown.size())), shown); };
        rig.run();
        // The traffic ends with the handshake: there is no read request, and no end-of-connection
        // byte either.
        EXPECT_EQ(rig.wire.toRadio, wakeUpAndHandshake());
        EXPECT_EQ(rig.state.fault.errorNumber, 5);
        EXPECT_EQ(rig.state.fault.parameterByte, p);
        EXPECT_EQ(rig.text(4, 1, 32), "  UNDEFINED PARAMETER BYTE ERROR");
        EXPECT_FALSE(rig.wire.isOpen());
    }
}

TEST(ReadImage, ARadioThatStopsAnsweringEndsOnTheErrorScreen) {
    sim::Misbehaviour stop;
    // Words 0 to 9 are answered and the request for word 10 is not. That makes 11 requests on the
    // wire but only 10 words in the image.
    stop.stopAtWord = 10;
    ModelRadioRig rig(1, sampleEeprom(64), stop);
    // Start-up is run separately so that the page text can be copied before the editor touches it.
    // The editor is then called directly.
    rig.startUp();
    std::string before = rig.state.page.freqText[1][1];
    rig.console.pressF(2).pressF(1);
    TestRig::untilScriptEnds([&] { runEditor(rig.state, rig.platform); });

    auto expected = concat(wakeUpAndHandshake(), readRequests(11));
    EXPECT_EQ(rig.wire.toRadio, expected) << "no end-of-connection byte";
    EXPECT_FALSE(rig.wire.isOpen());
    for (int a = 0; a < 64; ++a)
        EXPECT_EQ(rig.state.page.imageMemory[a], a < 10 ? sampleEeprom(64)[a] : 0) << "word " << a;
    EXPECT_EQ(rig.state.fault.errorNumber, 2);
    EXPECT_EQ(rig.console.rowText(3).substr(0, 22), "ERROR NUMBER   :   2  ");
    EXPECT_EQ(rig.console.rowText(4).substr(0, 53), "  ERROR CAUGHT BY 'ON ERROR' STATEMENT DURING READING");
    EXPECT_EQ(rig.console.rowText(6).substr(0, 23), "IBM ERROR NUMBER:   0  ");
    EXPECT_EQ(rig.console.rowText(7).substr(0, 23), "ERROR IN LINE  :   0   ");
    // The words that did arrive stay in the image, but the page texts are unchanged, because a
    // broken read is not decoded.
    EXPECT_EQ(rig.state.page.freqText[1][1], before);
}

TEST(ReadImage, ASurplusByteShiftsEveryLaterWord) {
    sim::Misbehaviour extra;
    // With the surplus byte 0x5A after word 3, the bytes that follow are 5A H4 L4 H5 L5 and so on.
    // Taken in pairs they give word 4 as 5A H4 and word 5 as L4 H5, and the low byte of word 15 is
    // left unread.
    extra.extraByteAfterWord = 3;
    auto eeprom = sampleEeprom(16);
    ModelRadioRig rig(0, eeprom, extra);
    startRead(rig);
    rig.run();
    for (int a = 0; a < 4; ++a) EXPECT_EQ(rig.state.page.imageMemory[a], eeprom[a]);
    // Word 4 is the surplus byte and the high byte of word 4, and so on.
    EXPECT_EQ(rig.state.page.imageMemory[4], wire::wordOf(0x5A, wire::highByte(eeprom[4])));
    for (int a = 5; a < 16; ++a)
        EXPECT_EQ(rig.state.page.imageMemory[a], wire::wordOf(wire::lowByte(eeprom[a - 1]), wire::highByte(eeprom[a])));
    // The protocol has nothing to notice the shift with, so the read ends like a good one.
    EXPECT_EQ(rig.wire.toRadio.back(), wire::endOfConnectionByte);
}

TEST(ReadImage, AWakeUpAnsweredWithAStreamIsDrainedWhole) {
    sim::Misbehaviour stream;
    // All 200 bytes have to be discarded before the handshake. One left over would be taken for a
    // later answer and shift the words as in the test above.
    stream.wakeUpStream = 200;
    ModelRadioRig rig(4, sampleEeprom(16), stream);
    startRead(rig);
    rig.run();
    EXPECT_EQ(rig.state.fault.errorNumber, 2);
    for (int a = 0; a < 16; ++a) EXPECT_EQ(rig.state.page.imageMemory[a], sampleEeprom(16)[a]);
}

TEST(ReadImage, OneWordOfAnswerBytes) {
    struct Case {
        std::uint16_t word;
    };
    // The values try the top bit and the byte order. 0x8000 and 0xFFFF would go wrong if a byte
    // were sign-extended, and 0x00FF would come out as 0xFF00 if the two bytes were swapped.
    for (std::uint16_t w : std::initializer_list<std::uint16_t>{0x8000, 0xFFFF, 0x7FFF, 0x0000, 0x00FF}) {
        ModelRadioRig rig(0, std::vector<std::uint16_t>(16, w));
        startRead(rig);
        rig.run();
        EXPECT_EQ(rig.state.page.imageMemory[15], w);
    }
}

// What reading the radio of `make run` puts on the page, for its 14 channels
// and for the first 16 words alone (a two-channel radio).
TEST(ReadImage, TheDecodedPage) {
    // Both rounds use the same memory contents, so what differs on the page comes from the
    // parameter byte: 1 has all 64 words read, 0 only the first 16.
    for (int p : {1, 0}) {
        SCOPED_TRACE("parameter byte " + std::to_string(p));
        ModelRadioRig rig(p, plausibleRadio());
        startRead(rig);
        rig.run();
        const Session& s = rig.state;
        EXPECT_EQ(s.page.settingText[valueAt::radioType], "    VHF");
        EXPECT_EQ(s.page.settingText[valueAt::numberOfChannels], p ? "     14" : "      2");
        EXPECT_EQ(s.page.settingText[valueAt::idNumber], "1234567");
        EXPECT_EQ(s.page.settingText[valueAt::batterySaver], "     ON");
        EXPECT_EQ(s.page.settingText[valueAt::txTimeOut], " 60 SEC");
        EXPECT_EQ(s.page.settingText[valueAt::scanHoldTime], "1.0 SEC");
        EXPECT_EQ(s.page.settingText[valueAt::priorityChannel], "      3");
        EXPECT_EQ(s.page.settingText[valueAt::priorityMode], "      A");
        EXPECT_EQ(s.page.freqText[1][receiveSide], "151.625 ");
        EXPECT_EQ(s.page.codeText[1][receiveSide], " 88.5");
        EXPECT_EQ(s.page.freqText[2][transmitSide], "154.57  ");
        EXPECT_EQ(s.page.codeText[2][transmitSide], "100.0");
        // The flags of channels 3 to 8 are expected even for the two-channel radio, since they are
        // held in the first 16 words, which are read in both rounds.
        for (int ch = 1; ch <= 14; ++ch) EXPECT_EQ(s.page.scanFlag[ch], ch <= 8 ? 1 : 0) << ch;
        if (p) {
            EXPECT_EQ(s.page.codeText[3][receiveSide], "D023 ");
            EXPECT_EQ(s.page.freqText[8][receiveSide], "158.265 ");
            EXPECT_EQ(s.page.freqText[13][transmitSide], "157.74  ");
            EXPECT_EQ(s.page.codeText[5][transmitSide], "  0.0");
        } else {
            // The words of these channels were not read, so they show the text of a zero frequency
            // and a zero tone.
            for (int ch = 3; ch <= 14; ++ch) {
                EXPECT_EQ(s.page.freqText[ch][receiveSide], "  0.0   ") << ch;
                EXPECT_EQ(s.page.codeText[ch][transmitSide], "  0.0") << ch;
            }
        }
        // The main page shows it, cursor at home.
        EXPECT_NE(rig.console.rowText(2).find("151.625"), std::string::npos) << rig.console.rowText(2);
        EXPECT_EQ(rig.text(8, 22, 7), "1234567");
        EXPECT_EQ(rig.state.cursorRow, 2);
    }
}

TEST(ReadImage, AUhfRadioDecodesWithTheUhfRules) {
    // With every other word zero, the frequency text checked below can come only from word 8.
    auto words = std::vector<std::uint16_t>(64, 0);
    words[8] = 0x5015; // 450.1625
    ModelRadioRig rig(5, words);
    startRead(rig);
    rig.run();
    EXPECT_EQ(rig.state.page.settingText[valueAt::radioType], "    UHF");
    EXPECT_EQ(rig.state.page.bandFlag, Band::uhf);
    EXPECT_EQ(rig.state.page.freqText[1][receiveSide], "450.1625");
}

TEST(ReadImage, AFailedReadLeavesThePageAsItWas) {
    sim::Misbehaviour stop;
    // The radio stops well past the first 16 words, which would be enough to decode the settings.
    // Even so, nothing of them may reach the page.
    stop.stopAtWord = 40;
    ModelRadioRig rig(1, plausibleRadio(), stop);
    rig.startUp();
    auto freq = rig.state.page.freqText;
    auto left = rig.state.page.settingText;
    // The third key, F1, leaves the error screen, so the last check sees the main page with its
    // old zero frequencies.
    rig.console.pressF(2).pressF(1).pressF(1);
    TestRig::untilScriptEnds([&] { runEditor(rig.state, rig.platform); });
    EXPECT_EQ(rig.state.page.freqText, freq);
    EXPECT_EQ(rig.state.page.settingText, left);
    EXPECT_NE(rig.console.rowText(2).find("  0.0"), std::string::npos);
}

TEST(ReadImage, TheOtherPortAfterF10) {
    ModelRadioRig rig(0, sampleEeprom(16));
    // The heading is checked from within the script, between F2 and the F1 that starts the
    // transfer, because the prompt is on the screen only then.
    rig.console.pressF(10)
        .pressF(2)
        .then([&] { EXPECT_EQ(rig.text(1, 1, 30), "READING FROM RADIO USING COM2:"); })
        .pressF(1);
    rig.run();
    EXPECT_EQ(rig.wire.portNames, std::vector<std::string>{"COM2:"});
}

} // namespace
} // namespace zok::test
