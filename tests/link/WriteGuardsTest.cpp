// What keeps a write from sending what the page does not show, and how a
// signal ends a transfer: a field no write can give the radio, a page with
// channels the radio does not have, Ctrl-C between two words.
#include <gtest/gtest.h>

#include <csignal>

#include "LinkTestSupport.h"
#include "ModelRadio.h"
#include "image/Codec.h"
#include "formats/PageFields.h"
#include "image/FieldCheck.h"
#include "radio/Wire.h"
#include "shell/Program.h"

namespace zok::test {
namespace {

const Key rightKey{true, scan::right};

// A TransferStopped thrown by the editor passes through here to the caller; the signal tests catch
// it.
void runEditorOf(ModelRadioRig& rig) {
    TestRig::untilScriptEnds([&] { runEditor(rig.state, rig.platform); });
}

// The plausible radio's programming on the page: 14 channels of VHF.
void plausiblePage(Session& state) {
    // Sets the image words and then the texts decoded from them, so the two agree. Tests change
    // single texts only afterwards, since decoding again would overwrite them.
    auto words = plausibleRadio();
    std::copy(words.begin(), words.end(), state.page.imageMemory.begin());
    decodePageTexts(state.page, 0, 1);
}

TEST(WriteGuards, AFieldNoWriteCanGiveTheRadioKeepsF1FromStarting) {
    struct Case {
        const char* what;
        std::function<void(Page&)> spoil;
        int row;
        int field;
    };
    // The expected row is the channel plus one, and the fields run 3 to 6: receive frequency,
    // receive code, transmit frequency, transmit code. Channel 5's transmit frequency is therefore
    // row 6, field 5. In the last case channel 9 comes before channel 12, so the cursor goes to
    // row 10. The NUL case gives its length of 8, as the string would otherwise end at the first
    // NUL.
    const Case cases[] = {
        {"a letter in a frequency", [](Page& p) { p.freqText[3][receiveSide] = "13A.5B  "; }, 4, 3},
        {"a letter for a digit", [](Page& p) { p.freqText[5][transmitSide] = "l46.52  "; }, 6, 5},
        {"a frequency followed by NULs", [](Page& p) { p.freqText[2][receiveSide] = std::string("146.5\0\0\0", 8); }, 3,
         3},
        {"a code that is no code", [](Page& p) { p.codeText[14][transmitSide] = "D8X9 "; }, 15, 6},
        {"the first of two, in page order",
         [](Page& p) {
             p.codeText[9][receiveSide] = "ZZZZZ";
             p.freqText[12][transmitSide] = "1x6.000 ";
         },
         10, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelRadioRig rig(1, std::vector<std::uint16_t>(64, 0));
        rig.startUp();
        plausiblePage(rig.state);
        c.spoil(rig.state.page);
        // Copied after the spoiling, so the comparison at the end shows that the refusal leaves
        // even the bad text as it was typed.
        const Page before = rig.state.page;
        // RX FREQ of channel 1 typed over and not committed: F1 drops it.
        rig.console.press(rightKey).type("9").pressF(1);
        // Runs as a step of the key script, while the editor is still on the page, so it sees the
        // state between the first F1 and the second.
        rig.console.then([&] {
            EXPECT_EQ(rig.console.beeps(), 1);
            EXPECT_EQ(rig.state.cursorRow, c.row);
            EXPECT_EQ(rig.state.cursorField, c.field);
            EXPECT_EQ(rig.state.cursorColumn, fieldColumn[c.field]);
            EXPECT_TRUE(rig.reverseAt(c.row, fieldColumn[c.field]));
            EXPECT_FALSE(rig.reverseAt(2, fieldColumn[3] + 1));
            // Still the main page, with channel 1 as the page holds it.
            EXPECT_EQ(rig.text(25, 1, 8), "1WRITE  ");
            // The typed 9 must be gone from the screen as well as from the page, so the row is
            // compared with the page's own text.
            EXPECT_EQ(rig.text(2, fieldColumn[3], 8), rig.state.page.freqText[1][receiveSide]);
        });
        // F1 again: refused again, the page still shows the field.
        rig.console.press(rightKey).pressF(1).then([&] {
            EXPECT_EQ(rig.console.beeps(), 2);
            EXPECT_EQ(rig.state.cursorRow, c.row);
            EXPECT_EQ(rig.state.cursorField, c.field);
        });
        runEditorOf(rig);
        // The check comes before the port is touched: after two refusals it has not been opened
        // even once.
        EXPECT_EQ(rig.wire.opened, 0);
        EXPECT_TRUE(rig.wire.toRadio.empty());
        EXPECT_EQ(rig.state.page.freqText, before.freqText);
        EXPECT_EQ(rig.state.page.codeText, before.codeText);
    }
}

TEST(WriteGuards, ASettingNoWriteCanGiveTheRadioTakesTheCursorToTheLeftSide) {
    ModelRadioRig rig(1, std::vector<std::uint16_t>(64, 0));
    rig.startUp();
    plausiblePage(rig.state);
    rig.state.page.settingText[valueAt::priorityChannel] = "     0 ";
    rig.console.pressF(1);
    runEditorOf(rig);
    EXPECT_EQ(rig.console.beeps(), 1);
    // A setting's row is its index plus one, in field 1, whereas the channel fields begin at field
    // 3.
    EXPECT_EQ(rig.state.cursorRow, valueAt::priorityChannel + 1);
    EXPECT_EQ(rig.state.cursorField, 1);
    EXPECT_EQ(rig.wire.opened, 0);
}

TEST(WriteGuards, TextsTheRadioKeepsAsTheyAreAreWrittenAsBefore) {
    // Tones above 255.0 Hz: warnings, written as they stand.
    ModelRadioRig rig(1, std::vector<std::uint16_t>(64, 0));
    rig.startUp();
    plausiblePage(rig.state);
    rig.state.page.codeText[1][transmitSide] = "300.0";
    rig.state.page.codeText[2][transmitSide] = "255.5";
    // Makes sure the text really fails codeAcceptable; otherwise the test would pass without
    // showing that a warning lets the write go on.
    ASSERT_FALSE(codeAcceptable(rig.state.page.codeText[1][transmitSide]));
    const auto found = checkPageFields(rig.state.page);
    ASSERT_EQ(found.size(), 2u);
    for (const FieldProblem& p : found) EXPECT_TRUE(p.problem.warning) << p.problem.field;
    // Encoded before the run from the same page, as the words the radio should hold afterwards.
    const auto image = encodedImage(rig.state.page, false);
    // The first F1 is the key the tests above see refused. Here it is accepted, and the second F1
    // goes on towards the questions.
    rig.console.pressF(1).pressF(1);
    typeWriteAnswers(rig.console, "N", "N");
    runEditorOf(rig);
    ASSERT_FALSE(rig.wire.toRadio.empty());
    EXPECT_EQ(rig.wire.toRadio.back(), wire::endOfConnectionByte);
    for (int a : {8, 11, 15}) EXPECT_EQ(rig.radio.eeprom()[a], image[a]) << a;
}

TEST(WriteGuards, APageWithChannelsTheRadioLacksAsksBeforeTheFirstWord) {
    for (const char* answer : {"N", "n", "Y"}) {
        SCOPED_TRACE(answer);
        // The filler 0x5555 makes a written word stand out, so a refusal can be checked over all
        // 16 addresses.
        ModelRadioRig rig(0, std::vector<std::uint16_t>(16, 0x5555));
        rig.startUp();
        plausiblePage(rig.state);
        const auto image = encodedImage(rig.state.page, false);
        rig.console.pressF(1).pressF(1);
        typeWriteAnswers(rig.console, "N", "N");
        rig.console.then([&] {
            // Asked with the connection open and nothing but the handshake sent.
            EXPECT_EQ(rig.text(18, 1, 56), "RADIO HAS 2 CHANNELS. WRITE CHANNELS 1 AND 2 ONLY (Y/N)?");
            EXPECT_EQ(rig.wire.toRadio, wakeUpAndHandshake());
        });
        // Neither Y nor N, so the question has to come again; the answer under test is then the
        // reply to the second asking.
        rig.console.type("maybe").enter(); // asked again
        rig.console.type(answer).enter();
        runEditorOf(rig);
        // Only the Y case goes on to write; N and n must both end in the other branch.
        if (answer[0] == 'Y') {
            // Twelve of the 16 words are written at three bytes each, and the end byte follows: 37
            // bytes after the handshake.
            EXPECT_EQ(rig.wire.toRadio.size(), wakeUpAndHandshake().size() + 12 * 3 + 1);
            EXPECT_EQ(rig.radio.eeprom()[8], image[8]);
        } else {
            // After a no the radio gets nothing more, not even the end byte.
            EXPECT_EQ(rig.wire.toRadio, wakeUpAndHandshake());
            for (int a = 0; a < 16; ++a) EXPECT_EQ(rig.radio.eeprom()[a], 0x5555) << a;
            // Back on the main page, the port closed, no error screen.
            EXPECT_EQ(rig.text(25, 1, 8), "1WRITE  ");
            EXPECT_EQ(rig.state.cursorRow, 2);
        }
        EXPECT_FALSE(rig.wire.isOpen());
    }
}

TEST(WriteGuards, NoQuestionWhereTheRadioHasEveryChannelThePageUses) {
    struct Case {
        int parameterByte;
        bool twoChannelPage;
    };
    // A 64-word radio with the full page, then a 16-word radio with a page cut down to two
    // channels. The script holds no answer for a channel question, so a run that asked one would
    // not get as far as the end byte.
    for (Case c : {Case{1, false}, Case{0, true}}) {
        ModelRadioRig rig(c.parameterByte, std::vector<std::uint16_t>(c.parameterByte ? 64 : 16, 0));
        rig.startUp();
        plausiblePage(rig.state);
        if (c.twoChannelPage)
            for (int ch = 3; ch <= 14; ++ch) {
                // Channels 3 to 14 are given the texts of an unused channel, a lone 0 for the
                // frequency and blanks for the code, which leaves channels 1 and 2 as the ones in
                // use.
                rig.state.page.freqText[ch] = {"", "       0", "       0"};
                rig.state.page.codeText[ch] = {"", "     ", "     "};
            }
        rig.console.pressF(1).pressF(1);
        typeWriteAnswers(rig.console, "N", "N");
        runEditorOf(rig);
        EXPECT_EQ(rig.wire.toRadio.back(), wire::endOfConnectionByte) << c.parameterByte;
    }
}

// A run that gives signals to the editor: `after` words into the transfer
// the signal arrives.
struct SignalAfter {
    // `after` and `sig` are set by the test; `words` and `armed` are filled in during the run,
    // `armed` with one entry for each call of arm.
    int after = 0;
    int sig = SIGINT;
    int words = 0;
    std::vector<bool> armed;
};

// The hooks keep references to the rig and to `signal`, so both must live until the run is over. A
// write sends three bytes per word and a read one, which is why the caller passes the size.
void giveSignals(ModelRadioRig& rig, SignalAfter& signal, std::size_t bytesPerWord) {
    rig.state.stop.arm = [&signal](bool on) { signal.armed.push_back(on); };
    rig.state.stop.signal = [&rig, &signal, bytesPerWord] {
        // The words asked for or written since the handshake.
        const std::size_t sent = rig.wire.toRadio.size();
        const std::size_t opening = wakeUpAndHandshake().size();
        // The comparison guards the unsigned subtraction, which would wrap around while the
        // handshake is still incomplete. Nine bytes past the handshake at three per word make 3
        // words.
        signal.words = sent > opening ? static_cast<int>((sent - opening) / bytesPerWord) : 0;
        // Zero means no signal. With `after` at 0 the first call already reports one, whatever has
        // been sent.
        return signal.words >= signal.after ? signal.sig : 0;
    };
}

TEST(WriteGuards, ASignalDuringAWriteStopsItBetweenTwoWordsAndEndsTheProgram) {
    struct Case {
        int after;
        int sig;
        const char* text;
    };
    const Case cases[] = {
        {3, SIGINT,
         "COM1: stopped by Ctrl-C: words 0-2 were written, the rest unchanged; the port was closed without the end "
         "byte"},
        {0, SIGTERM, "COM1: stopped by SIGTERM: nothing was written; the port was closed without the end byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ModelRadioRig rig(1, std::vector<std::uint16_t>(64, 0));
        rig.startUp();
        plausiblePage(rig.state);
        SignalAfter signal;
        signal.after = c.after;
        signal.sig = c.sig;
        giveSignals(rig, signal, 3);
        rig.console.pressF(1).pressF(1);
        typeWriteAnswers(rig.console, "N", "Y", "Y");
        // Keeps a copy of the exception, so the checks can run after the catch block and a run
        // that ends without a stop fails at ASSERT_TRUE.
        std::optional<TransferStopped> stopped;
        try {
            runEditorOf(rig);
        } catch (const TransferStopped& s) {
            stopped = s;
        }
        ASSERT_TRUE(stopped);
        EXPECT_EQ(stopped->signal, c.sig);
        EXPECT_EQ(stopped->text, c.text);
        EXPECT_FALSE(rig.wire.isOpen());
        EXPECT_NE(rig.wire.toRadio.back(), wire::endOfConnectionByte);
        // Armed once and disarmed once, although the transfer ends by an exception.
        EXPECT_EQ(signal.armed, (std::vector<bool>{true, false}));
    }
}

// At the fast pace the write reads the radio first, which moves words but
// writes none: a signal after three words written names those three, and the
// radio holds the page's words there and its own everywhere else.
TEST(WriteGuards, AFastWriteStoppedMidWayNamesExactlyTheWordsItWrote) {
    // The radio starts with sample words instead of zeros, so a word changed by mistake beyond the
    // first three would be noticed.
    const std::vector<std::uint16_t> before = sampleEeprom(64);
    ModelRadioRig rig(1, before, {}, sim::Timing{0.002, 0, 0});
    rig.startUp();
    rig.state.fastPace = true;
    plausiblePage(rig.state);
    SignalAfter signal;
    rig.state.stop.arm = [&signal](bool on) { signal.armed.push_back(on); };
    // Asks the radio how many words it has taken instead of counting sent bytes as giveSignals
    // does, because the requests of the read before the write would be counted as written words.
    rig.state.stop.signal = [&rig] { return rig.radio.wordsWritten() >= 3 ? SIGINT : 0; };
    rig.console.pressF(1).pressF(1);
    typeWriteAnswers(rig.console, "N", "Y", "Y");
    std::optional<TransferStopped> stopped;
    try {
        runEditorOf(rig);
    } catch (const TransferStopped& s) {
        stopped = s;
    }
    ASSERT_TRUE(stopped);
    EXPECT_EQ(stopped->text, "COM1: stopped by Ctrl-C: words 0-2 were written, the rest unchanged; the port was "
                             "closed without the end byte");
    // Addresses 0 to 2 take the page's words and 3 to 63 keep the radio's own, so comparing the
    // whole vector catches both a missing word and one too many.
    std::vector<std::uint16_t> expected = before;
    for (std::size_t a = 0; a < 3; ++a) expected[a] = rig.state.page.imageMemory[a];
    EXPECT_EQ(rig.radio.eeprom(), expected);
    EXPECT_EQ(rig.radio.wordsWritten(), 3);
    EXPECT_FALSE(rig.wire.isOpen());
}

TEST(WriteGuards, ASignalDuringAReadStopsItAndEndsTheProgramWithThePageAsItWas) {
    ModelRadioRig rig(1, sampleEeprom(64));
    rig.startUp();
    plausiblePage(rig.state);
    const Page before = rig.state.page;
    SignalAfter signal;
    signal.after = 5;
    signal.sig = SIGHUP;
    // One byte per word here, since a read sends a single request byte for each: five bytes after
    // the handshake raise the signal, and the message speaks of 5 words.
    giveSignals(rig, signal, 1);
    rig.console.pressF(2).pressF(1);
    std::optional<TransferStopped> stopped;
    try {
        runEditorOf(rig);
    } catch (const TransferStopped& s) {
        stopped = s;
    }
    ASSERT_TRUE(stopped);
    EXPECT_EQ(stopped->signal, SIGHUP);
    EXPECT_EQ(stopped->text, "COM1: stopped by SIGHUP after 5 words; nothing was saved");
    // The words already received must not reach the page when the read is cut short, so its texts
    // still equal the copy taken before.
    EXPECT_EQ(rig.state.page.freqText, before.freqText);
    EXPECT_FALSE(rig.wire.isOpen());
    EXPECT_EQ(signal.armed, (std::vector<bool>{true, false}));
}

} // namespace
} // namespace zok::test
