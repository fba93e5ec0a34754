// Writing a radio over the serial seam, with the simulator's radio in-process.
#include <gtest/gtest.h>

#include "LinkTestSupport.h"
#include "ModelRadio.h"
#include "image/Codec.h"
#include "link/Transfers.h"
#include "radio/Wire.h"
#include "shell/Program.h"

namespace zok::test {
namespace {

// The page texts of the plausible radio, with option words of their own.
void setUpPage(Session& state) {
    // The words are decoded into page texts first and only then are words 4 to 7 replaced, so the
    // texts still come from the plausible radio.
    auto words = plausibleRadio();
    std::copy(words.begin(), words.end(), state.page.imageMemory.begin());
    decodePageTexts(state.page, 0, 1);
    // Each option word carries its own address, 0xA0A4 to 0xA0A7, so a word written to the wrong
    // place shows up in a comparison.
    for (int a = 4; a <= 7; ++a) state.page.imageMemory[a] = static_cast<std::uint16_t>(0xA0A0 + a);
}

// A page of the band with every channel cleared, and its option words.
void emptyPageOf(Session& state, Band band) {
    // The words are copied before defaultPage() replaces the page; taken afterwards, the option
    // words of setUpPage would be gone.
    const auto words = state.page.imageMemory;
    state.page = defaultPage();
    state.page.bandFlag = band;
    for (int a = 4; a <= 7; ++a) state.page.imageMemory[a] = words[a];
}

// The editor with the page in place, F1 and READY (or RDYID), then the script.
// Returns the image the write will encode (QUIETLINK answered no).
std::array<std::uint16_t, 64> startWrite(ModelRadioRig& rig, int key = 1) {
    // Keys are only queued here and are played once the editor runs, so a test may still change
    // the page after this call. The returned image is computed at once, though, and no longer
    // matches a page changed later. Key 1 is READY, 2 ABORT, 3 RDYID.
    rig.startUp();
    setUpPage(rig.state);
    rig.console.pressF(1).pressF(key);
    return encodedImage(rig.state.page, false);
}

// Plays the queued script until it is used up. Keys, hooks and checks inside the script must
// therefore be in place before this call.
void runEditorOf(ModelRadioRig& rig) {
    TestRig::untilScriptEnds([&] { runEditor(rig.state, rig.platform); });
}

// Runs a full write on both sizes of radio: parameter byte 0 goes with 16 words, 1 with 64. The
// 16-word radio takes a fourth answer, asked for only after the port has opened.
TEST(WriteImage, YesAndYesWritesEveryWordWithItsEcho) {
    for (int p : {0, 1}) {
        const int words = p ? 64 : 16;
        ModelRadioRig rig(p, std::vector<std::uint16_t>(words, 0));
        auto image = startWrite(rig);
        typeWriteAnswers(rig.console, "N", "Y", "Y", p ? "" : "Y");
        // The prompts are checked as the port closes, the last moment they are on the screen:
        // after the write the main page is drawn again, as the check of row 25 below shows.
        rig.wire.onClose = [&] {
            EXPECT_EQ(rig.text(11, 1, 29), "PRESENTLY WRITING USING COM1:");
            EXPECT_EQ(rig.text(12, 1, 30), "ENABLE USER QUIETLINK (Y/N)?N ");
            EXPECT_EQ(rig.console.rowText(13), std::string(80, ' '));
            EXPECT_EQ(rig.text(14, 1, 16), "      WARNING!!!");
            EXPECT_EQ(rig.text(16, 1, 63), "ALTERING EEPROM LOCATIONS 4 THRU 7 MAY PREVENT RADIO OPERATION.");
            EXPECT_EQ(rig.text(17, 1, 47), "DO YOU WANT TO OVERWRITE THESE LOCATIONS (Y/N)Y");
            EXPECT_EQ(rig.text(18, 1, 20), "ARE YOU SURE (Y/N)Y ");
        };
        runEditorOf(rig);
        // The encoded image also replaces the page's own words, so page and radio agree after the
        // write.
        EXPECT_EQ(rig.state.page.imageMemory, image);
        // Order on the wire: wake-up and handshake, three bytes for each word, then the single
        // byte that ends the connection.
        EXPECT_EQ(
            rig.wire.toRadio,
            join({wakeUpAndHandshake(), writeRequests(image, words, false), {wire::endOfConnectionByte}}));
        for (int a = 0; a < words; ++a)
            EXPECT_EQ(rig.radio.eeprom()[a], image[a]) << a;
        // A write that went through leaves 1 here, the same number as a radio that fell silent.
        // The number alone does not tell the two apart; the bytes sent and the screen do.
        EXPECT_EQ(rig.state.fault.errorNumber, 1);
        EXPECT_FALSE(rig.wire.isOpen());
        EXPECT_EQ(rig.text(25, 1, 8), "1WRITE  ");
    }
}

// Opening the port starts slow work during which nothing may be redrawn, so the screen must be
// presented once between the last ENTER and the opening.
TEST(WriteImage, TheLastAnswerReachesTheTerminalBeforeThePortOpens) {
    ModelRadioRig rig(0, std::vector<std::uint16_t>(16, 0));
    startWrite(rig);
    typeWriteAnswers(rig.console, "N", "Y", "Y");
    int beforeOpen = 0;
    rig.console.onPresent = [&] {
        // Every key taken, the ENTER of the last answer too, and the port not yet open.
        if (rig.wire.opened == 0 && rig.console.keysLeft() == 0 && rig.text(18, 1, 19) == "ARE YOU SURE (Y/N)Y")
            ++beforeOpen;
    };
    runEditorOf(rig);
    EXPECT_EQ(rig.wire.opened, 1);
    // Zero would mean that the answer was still unseen when the port opened; more than one, that
    // the same screen was presented again for nothing.
    EXPECT_EQ(beforeOpen, 1);
}

// Only a lone Y or y turns QUIETLINK on. Anything else, YES and an empty answer included, counts
// as no and is not asked again, unlike the overwrite question.
TEST(WriteImage, TheQuietLinkAnswerAndTheCodesReachTheWire) {
    for (std::string answer : {"Y", "y", "N", "YES", ""}) {
        SCOPED_TRACE("answer '" + answer + "'");
        ModelRadioRig rig(0, std::vector<std::uint16_t>(16, 0));
        rig.startUp();
        setUpPage(rig.state);
        // Set after setUpPage, whose decoding would otherwise write over the text.
        rig.state.page.codeText[1][receiveSide] = "D754-"; // word 9
        rig.console.pressF(1).pressF(1);
        typeWriteAnswers(rig.console, answer, "y", "y", "Y");
        runEditorOf(rig);
        const bool quietLink = answer == "Y" || answer == "y";
        auto bytes = rig.wire.toRadio;
        const std::size_t first = wakeUpAndHandshake().size();
        ASSERT_GT(bytes.size(), first + 30);
        // A write request is 64 plus the word's address, so word 0 starts with 64 and word 9 with
        // 73.
        EXPECT_EQ(bytes[first], 64);
        // The high byte follows the request byte, so bit 14 of the word is bit 6 of this byte,
        // mask 0x40.
        EXPECT_EQ((bytes[first + 1] & 0x40) != 0, quietLink) << "bit 14 of word 0";
        // Words 0 to 8 take 9 * 3 = 27 bytes, so word 9 fills bytes 27 to 29: request, high byte,
        // low byte. The low nine bits of 0xC9EC are 754 read as octal: 7 * 64 + 5 * 8 + 4 = 492 =
        // 0x1EC.
        EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + first + 27, bytes.begin() + first + 30),
                  (std::vector<std::uint8_t>{73, 0xC9, 0xEC}));
        EXPECT_EQ(rig.radio.eeprom()[9], 0xC9EC);
    }
}

// The radio starts with 0x1234 everywhere while the page holds 0xA0A4 to 0xA0A7 in words 4 to 7,
// so a stray write to one of them would be seen.
TEST(WriteImage, NoPassesOverLocationsFourToSeven) {
    for (int p : {0, 1}) {
        const int words = p ? 64 : 16;
        ModelRadioRig rig(p, std::vector<std::uint16_t>(words, 0x1234));
        auto image = startWrite(rig);
        typeWriteAnswers(rig.console, "N", "N", "", p ? "" : "Y");
        runEditorOf(rig);
        auto expected = writeRequests(image, words, true);
        // Checks the helper itself: four words fewer than the radio holds, 64 - 4 = 60 or 16 - 4 =
        // 12, at three bytes each.
        EXPECT_EQ(expected.size() / 3, p ? 60u : 12u);
        EXPECT_EQ(rig.wire.toRadio, join({wakeUpAndHandshake(), expected, {wire::endOfConnectionByte}}));
        for (int a = 4; a <= 7; ++a)
            EXPECT_EQ(rig.radio.eeprom()[a], 0x1234);
    }
}

TEST(WriteImage, OtherAnswersAskTheSameQuestionAgain) {
    ModelRadioRig rig(0, std::vector<std::uint16_t>(16, 0));
    startWrite(rig);
    rig.console.enter(); // QUIETLINK: no
    // YES, an empty line and a y after a space are each refused, and the same question comes back;
    // the n then settles it, leaving out words 4 to 7.
    rig.console.type("YES").enter().enter().type(" y").enter().type("n").enter();
    // The further question of the 16-word radio repeats in the same way: maybe is refused, Y is
    // taken.
    rig.console.type("maybe").enter().type("Y").enter();
    runEditorOf(rig);
    // Twelve words of three bytes and the closing byte make 37 bytes after the handshake. An
    // answer wrongly accepted earlier would change this count.
    EXPECT_EQ(rig.wire.toRadio.size(), wakeUpAndHandshake().size() + 12 * 3 + 1);
}

// A no to ARE YOU SURE does not go on without words 4 to 7, as a no to the first overwrite
// question does; it gives up this attempt and waits for READY again.
TEST(WriteImage, YesThenNoShowsTheTransferScreenAgain) {
    ModelRadioRig rig(0, std::vector<std::uint16_t>(16, 0));
    startWrite(rig);
    typeWriteAnswers(rig.console, "N", "y", "n");
    // Checked from within the script, since the keys that follow draw over this screen.
    rig.console.then([&] {
        EXPECT_EQ(rig.text(1, 1, 29), "WRITING TO RADIO USING COM1: ");
        EXPECT_EQ(rig.console.rowText(11), std::string(80, ' '));
        EXPECT_EQ(rig.wire.opened, 0);
    });
    // READY again, then both questions again, this time to the end.
    rig.console.pressF(1).then([&] { EXPECT_EQ(rig.text(12, 1, 28), "ENABLE USER QUIETLINK (Y/N)?"); });
    typeWriteAnswers(rig.console, "N", "Y", "y", "Y");
    runEditorOf(rig);
    // One opening for two attempts: the first was dropped before the port was touched.
    EXPECT_EQ(rig.wire.opened, 1);
    EXPECT_EQ(rig.wire.toRadio.back(), wire::endOfConnectionByte);
}

TEST(WriteImage, AbortSendsNothing) {
    ModelRadioRig rig(0, std::vector<std::uint16_t>(16, 0));
    rig.startUp();
    setUpPage(rig.state);
    // Taken after setUpPage, so it includes the option words set there.
    auto before = rig.state.page.imageMemory;
    rig.console.pressF(1).pressF(2);
    runEditorOf(rig);
    EXPECT_EQ(rig.wire.opened, 0);
    EXPECT_EQ(rig.state.page.imageMemory, before) << "nothing encoded";
    // Still 0, where a write that has run leaves 1: the write never began.
    EXPECT_EQ(rig.state.fault.errorNumber, 0);
}

TEST(WriteImage, TransferScreenOfAWrite) {
    ModelRadioRig rig(0);
    rig.startUp();
    // F10 on the main page changes the port from COM1 to COM2 before F1 opens the transfer screen.
    rig.console.pressF(10).pressF(1).then([&] {
        EXPECT_EQ(rig.text(1, 1, 28), "WRITING TO RADIO USING COM2:");
        for (int c = 1; c <= 28; ++c)
            EXPECT_TRUE(rig.reverseAt(1, c)) << c;
        EXPECT_EQ(rig.text(6, 1, 39), "CONNECT RADIO AND THEN PRESS   READY   ");
        // Column 29 is the plain gap after PRESS; the reversed key label spans columns 30 to 39,
        // its blanks included.
        EXPECT_FALSE(rig.reverseAt(6, 29));
        EXPECT_TRUE(rig.reverseAt(6, 30));
        EXPECT_TRUE(rig.reverseAt(6, 39));
        EXPECT_EQ(rig.text(7, 1, 36), "READYID WILL RETAIN PRESENT RADIO ID");
        EXPECT_TRUE(rig.reverseAt(7, 7));
        EXPECT_FALSE(rig.reverseAt(7, 8));
        EXPECT_EQ(rig.console.rowText(25).substr(0, 25), "1 READY 2 ABORT 3 RDYID  ");
    });
    // Keys of no meaning here are ignored.
    rig.console.enter().type("a7").press(Key{true, scan::up}).pressF(4).pressF(10).then([&] {
        // Row 11 is where READY or RDYID would announce the write, so a blank row shows that none
        // of these keys started one.
        EXPECT_EQ(rig.console.rowText(11), std::string(80, ' '));
        EXPECT_EQ(rig.console.beeps(), 0);
    });
    // Still COM2: the F10 pressed on this screen did not change the port back.
    rig.console.pressF(3).then([&] { EXPECT_EQ(rig.text(11, 1, 29), "PRESENTLY WRITING USING COM2:"); });
    TestRig::untilScriptEnds([&] { runEditor(rig.state, rig.platform); });
}

TEST(WriteImage, TransferScreenOfARead) {
    ModelRadioRig rig(0);
    rig.startUp();
    rig.console.pressF(2).pressF(3).then([&] {
        EXPECT_EQ(rig.text(1, 1, 29), "READING FROM RADIO USING COM1");
        // A read has no RDYID, so the line that explains it on row 7 is left out.
        EXPECT_EQ(rig.console.rowText(7), std::string(80, ' '));
        EXPECT_EQ(rig.console.rowText(25).substr(0, 17), "1 READY 2 ABORT  ");
        EXPECT_EQ(rig.console.rowText(11), std::string(80, ' ')) << "F3 is no key of a read";
        EXPECT_FALSE(rig.reverseAt(6, 1));
    });
    TestRig::untilScriptEnds([&] { runEditor(rig.state, rig.platform); });
}

// With RDYID the radio's words 2 and 3 are read before anything is written, then sent back in
// place of the page's own. The read requests are 128 plus the address: 130 and 131.
TEST(WriteImage, ReadyIdKeepsTheRadiosIdWords) {
    auto eeprom = std::vector<std::uint16_t>(64, 0);
    eeprom[2] = 0x1234;
    eeprom[3] = 0xFFFF;
    ModelRadioRig rig(1, eeprom);
    auto image = startWrite(rig, 3);
    typeWriteAnswers(rig.console, "N", "Y", "Y");
    runEditorOf(rig);
    // startWrite encoded the page's own ID, so the expected image takes the radio's two words
    // here.
    image[2] = 0x1234;
    image[3] = 0xFFFF;
    EXPECT_EQ(rig.wire.toRadio, join({wakeUpAndHandshake(),
                                      {130, 131},
                                      writeRequests(image, 64, false),
                                      {wire::endOfConnectionByte}}));
    EXPECT_EQ(rig.state.page.imageMemory[2], 0x1234);
    EXPECT_EQ(rig.state.page.imageMemory[3], 0xFFFF);
    EXPECT_EQ(rig.radio.eeprom()[2], 0x1234);
    // The leading 1 of 0x1234 is no part of the ID text, and 0xFFFF in word 3 adds no digit;
    // blanks fill the seven places.
    EXPECT_EQ(rig.state.page.settingText[valueAt::idNumber], "234    ");
    EXPECT_EQ(rig.text(8, 22, 7), "234    ") << "the main page shows the radio's ID";
}

// Word 2 is answered and word 3 is not, so the write stops before its first write request and
// without the closing byte.
TEST(WriteImage, ASilentRadioDuringTheIdReadEndsTheWrite) {
    sim::Misbehaviour stop;
    stop.stopAtWord = 3;
    ModelRadioRig rig(1, std::vector<std::uint16_t>(64, 0x1111), stop);
    startWrite(rig, 3);
    typeWriteAnswers(rig.console, "N", "Y", "Y");
    runEditorOf(rig);
    EXPECT_EQ(rig.wire.toRadio, join({wakeUpAndHandshake(), {130, 131}}));
    EXPECT_EQ(rig.state.fault.errorNumber, 1);
    // The word that did arrive is already in the page, even though the write failed.
    EXPECT_EQ(rig.state.page.imageMemory[2], 0x1111);
    EXPECT_EQ(rig.console.rowText(4).substr(0, 53), "  ERROR CAUGHT BY 'ON ERROR' STATEMENT DURING WRITING");
    EXPECT_FALSE(rig.wire.isOpen());
}

// RDYID is used on purpose: a refused radio must not even be asked for its ID words, so the wire
// carries nothing beyond the handshake.
TEST(WriteImage, ParameterAndBandChecksComeBeforeAnyWord) {
    struct Case {
        int parameterByte;
        // Here 1 is a VHF page and 0 a UHF page, while in the parameter byte band bits 0 1 mean a
        // UHF radio.
        int bandFlag;
        int errorNumber;
        std::vector<std::string> lines; // rows 4 on
    };
    // Bits 3 and 2 of the parameter byte are the band, bits 1 and 0 the channels; a pair with its
    // upper bit set is undefined. So 10 = 1010 fails on both, 9 = 1001 on the band only, 2 = 0010
    // on the channels only, while 5 = 0101 is valid and fails only against a VHF page.
    const std::vector<Case> cases = {
        {10,
         1,
         5,
         {"  UNDEFINED PARAMETER BYTE ERROR", "  BAND BITS = 1 0 WHAT THE...", "  CHANNELS BITS = 1 0 HUH?",
          "  CONNECTIONS, EEPROM, ETC MAY HAVE CAUSED FAILURE"}},
        {15,
         1,
         5,
         {"  UNDEFINED PARAMETER BYTE ERROR", "  BAND BITS = 1 1 WHAT THE...", "  CHANNELS BITS = 1 1 HUH?",
          "  CONNECTIONS, EEPROM, ETC MAY HAVE CAUSED FAILURE"}},
        {9,
         1,
         5,
         {"  UNDEFINED PARAMETER BYTE ERROR", "  BAND BITS = 1 0 WHAT THE...",
          "  CONNECTIONS, EEPROM, ETC MAY HAVE CAUSED FAILURE"}},
        {2,
         1,
         5,
         {"  UNDEFINED PARAMETER BYTE ERROR", "  CHANNELS BITS = 1 0 HUH?",
          "  CONNECTIONS, EEPROM, ETC MAY HAVE CAUSED FAILURE"}},
        {5, 1, 6, {"  MISMATCHED BAND TYPES", "  EDITED VHF TO UHF RADIO"}},
        {4, 1, 6, {"  MISMATCHED BAND TYPES", "  EDITED VHF TO UHF RADIO"}},
        {1, 0, 6, {"  MISMATCHED BAND TYPES", "  EDITED UHF TO VHF RADIO"}},
        {0, 0, 6, {"  MISMATCHED BAND TYPES", "  EDITED UHF TO VHF RADIO"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("parameter byte " + std::to_string(c.parameterByte));
        ModelRadioRig rig(c.parameterByte);
        startWrite(rig, 3);
        rig.state.page.bandFlag = static_cast<Band>(c.bandFlag);
        // A UHF page shows no VHF frequency: that would be no write at all.
        if (rig.state.page.bandFlag == Band::uhf) emptyPageOf(rig.state, Band::uhf);
        typeWriteAnswers(rig.console, "N", "Y", "Y");
        runEditorOf(rig);
        EXPECT_EQ(rig.wire.toRadio, wakeUpAndHandshake());
        EXPECT_EQ(rig.state.fault.errorNumber, c.errorNumber);
        EXPECT_EQ(rig.console.rowText(1), std::string(33, ' ') + "ERROR" + std::string(42, ' '));
        EXPECT_EQ(rig.console.rowText(3).substr(0, 22),
                  "ERROR NUMBER   :   " + std::to_string(c.errorNumber) + "  ");
        int row = 4;
        for (const auto& l : c.lines)
            EXPECT_EQ(rig.console.rowText(row++), l + std::string(80 - l.size(), ' '));
        // The loop above leaves row just below the last message. Three blank rows follow, then the
        // EDIT line: four messages fill rows 4 to 7 and put EDIT on row 11, two put it on row 9.
        for (int r = row; r < row + 3; ++r)
            EXPECT_EQ(rig.console.rowText(r), std::string(80, ' '));
        EXPECT_EQ(rig.text(row + 3, 1, 32), "   EDIT     RETURN TO ZOK EDITOR");
        EXPECT_FALSE(rig.wire.isOpen());
    }
}

// Parameter byte 5 = 0101 is a UHF radio of 64 words. The image from startWrite is dropped, as the
// page is replaced after it; only the number of bytes is compared.
TEST(WriteImage, AUhfImageGoesAheadOnAUhfRadio) {
    ModelRadioRig rig(5, std::vector<std::uint16_t>(64, 0));
    startWrite(rig);
    emptyPageOf(rig.state, Band::uhf);
    typeWriteAnswers(rig.console, "N", "Y", "Y");
    runEditorOf(rig);
    EXPECT_EQ(rig.wire.toRadio.size(), wakeUpAndHandshake().size() + 64 * 3 + 1);
}

TEST(WriteImage, AWrongEchoIsLinkFailureSevenWithTheWord) {
    struct Case {
        sim::Misbehaviour m;
        int failedAt;
    };
    sim::Misbehaviour wrong;
    wrong.wrongEchoAtWord = 10;
    sim::Misbehaviour extra;
    extra.extraByteAfterWord = 9; // the next echo starts with the surplus byte
    // Both faults show at word 10. After the surplus byte the echo of word 9 is still right, but
    // that byte is then taken as the start of the next echo.
    for (Case c : {Case{wrong, 10}, Case{extra, 10}}) {
        ModelRadioRig rig(1, std::vector<std::uint16_t>(64, 0), c.m);
        auto image = startWrite(rig);
        typeWriteAnswers(rig.console, "N", "Y", "Y");
        runEditorOf(rig);
        EXPECT_EQ(rig.state.fault.errorNumber, 7);
        EXPECT_EQ(rig.state.fault.wordAddress, c.failedAt);
        EXPECT_EQ(rig.console.rowText(4).substr(0, 36), "  READ OR WRITE ERROR DURING CLONING");
        // The screen gives the address in hexadecimal: word 10 is 0A.
        EXPECT_EQ(rig.console.rowText(5).substr(0, 49), "  FAILURE DURING READ OR WRITE OF EEPROM WORD 0A ");
        EXPECT_EQ(rig.console.rowText(6).substr(0, 50), "  CONNECTIONS, EEPROM, ETC MAY HAVE CAUSED FAILURE");
        EXPECT_EQ(rig.text(10, 1, 10), "   EDIT   ");
        // The failing word was sent in full before its echo was judged, so its low byte is the
        // last on the wire.
        EXPECT_EQ(rig.wire.toRadio.back(), wire::lowByte(image[10])) << "no end-of-connection byte";
        EXPECT_FALSE(rig.wire.isOpen());
        // Words before the failing one are in the radio.
        for (int a = 0; a < 10; ++a)
            EXPECT_EQ(rig.radio.eeprom()[a], image[a]);
    }
}

TEST(WriteImage, ARadioThatStopsAnsweringLeavesErrorNumberOne) {
    sim::Misbehaviour stop;
    stop.stopAtWord = 20;
    ModelRadioRig rig(1, std::vector<std::uint16_t>(64, 0), stop);
    startWrite(rig);
    typeWriteAnswers(rig.console, "N", "Y", "Y");
    runEditorOf(rig);
    EXPECT_EQ(rig.state.fault.errorNumber, 1);
    EXPECT_EQ(rig.console.rowText(4).substr(0, 53), "  ERROR CAUGHT BY 'ON ERROR' STATEMENT DURING WRITING");
    EXPECT_EQ(rig.console.rowText(6).substr(0, 23), "IBM ERROR NUMBER:   0  ");
    // Words 0 to 20 were sent, the last without an answer: 21 requests of three bytes and no
    // closing byte.
    EXPECT_EQ(rig.wire.toRadio.size(), wakeUpAndHandshake().size() + 21 * 3);
    EXPECT_FALSE(rig.wire.isOpen());
}

TEST(WriteImage, EveryWordWaitsTheLinkDelay) {
    ModelRadioRig rig(0, std::vector<std::uint16_t>(16, 0));
    startWrite(rig);
    typeWriteAnswers(rig.console, "N", "N", "", "Y");
    // Read after startWrite, so that time spent on starting up is not counted.
    const double start = rig.clock.now();
    runEditorOf(rig);
    // Twelve words, since 4 to 7 are declined, and two further waits of 0.2 s make 2.8 s. The
    // narrow tolerance leaves no room for any other wait on this clock.
    EXPECT_NEAR(rig.clock.now() - start, 0.2 * (2 + 12), 1e-6);
}

} // namespace
} // namespace zok::test
