// The advanced menu behind F4, the printout it sends, and INITIALIZE.
#include <gtest/gtest.h>

#include "formats/PageText.h"

#include "AdvancedSupport.h"
#include "advanced/OptionWords.h"
#include "core/Fault.h"
#include "core/FaultLocations.h"

namespace zok::test {
namespace {

// The menu's screen as drawn, rows 1 to 11 and the key bar.
void expectMenuScreen(const TestRig& rig) {
    // Key names are centred in columns 1 to 10, so PRINT has two leading blanks and INITIALIZE has
    // none; the descriptions start at column 13.
    const std::vector<std::pair<int, std::string>> rows = {
        {1, "CHOOSE ADVANCED PROGRAMMING OPERATION:"},
        {3, "  PRINT     PRINTS OUT IMAGE MEMORY"},
        {5, " OPTIONS    CHANGES THE FOUR 16-BIT OPTION WORDS"},
        {7, "INITIALIZE  CLEARS IMAGE MEMORY"},
        {9, "   EDIT     GOES BACK TO MAIN PAGE"},
        {11, "   HELP     GIVES THIS PAGE (STOPS PRINTING)"}};
    for (int r = 1; r <= 24; ++r) {
        // A row missing from the table stays empty and is padded to 80 blanks, so leftover text in
        // rows 1 to 24 fails the check too.
        std::string expected;
        for (const auto& [row, text] : rows)
            if (row == r) expected = text;
        expected.resize(80, ' ');
        EXPECT_EQ(rig.console.rowText(r), expected) << "row " << r;
    }
    // The step of 2 visits the odd rows 3 to 11, where the five key names stand; the highlight has
    // to stop exactly at column 10.
    for (int r = 3; r <= 11; r += 2) {
        for (int c = 1; c <= 10; ++c) EXPECT_TRUE(rig.reverseAt(r, c)) << "key name, row " << r << ", " << c;
        for (int c = 11; c <= 80; ++c) EXPECT_FALSE(rig.reverseAt(r, c)) << "row " << r << " column " << c;
    }
    for (int c = 1; c <= 80; ++c) EXPECT_FALSE(rig.reverseAt(1, c));
    std::string bar = "1 PRINT 2OPTION 3 INIT  4 EDIT  5 HELP  ";
    bar.resize(80, ' ');
    EXPECT_EQ(rig.console.rowText(25), bar);
    // Each key takes 8 columns: its digit, six reverse columns of label, then a plain gap. For F2
    // that is the digit at 9, OPTION at 10 to 15 and the gap at 16.
    for (int k = 1; k <= 5; ++k) {
        EXPECT_FALSE(rig.reverseAt(25, 8 * k - 7));
        for (int c = 8 * k - 6; c <= 8 * k - 1; ++c) EXPECT_TRUE(rig.reverseAt(25, c)) << "label of F" << k;
        EXPECT_FALSE(rig.reverseAt(25, 8 * k));
    }
}

bool onMainPage(const TestRig& rig) {
    return rig.text(1, 1, 23) == "ZOK RADIO EEPROM EDITOR" && rig.text(2, 1, 18) == "ZOK EDITOR VER 1.2";
}

TEST(AdvancedMenu, DrawsItsRowsAndKeyBar) {
    TestRig rig;
    // Keys and checks are queued here and played by run(), so the check sees the screen as it
    // stands right after F4.
    rig.console.pressF(4).then([&] { expectMenuScreen(rig); });
    rig.run();
    EXPECT_EQ(rig.console.beeps(), 0);
}

TEST(AdvancedMenu, OtherKeysDoNothingAndHelpDrawsTheMenuAgain) {
    TestRig rig;
    rig.console.pressF(4).then([&] {
        // A mark that only a fresh drawing of the menu takes away.
        rig.console.locate(20, 5);
        rig.console.write("MARK");
    });
    // A Key with false carries a character code (27 is escape, 8 is backspace); with true it
    // carries a scan code.
    rig.console.type("a1 ").enter().press(Key{false, 27}).press(Key{false, 8});
    // F8 is among them: the key that ends runEditor has to be ignored here like the others.
    for (int code : {scan::up, scan::down, scan::left, scan::right, scan::f6, scan::f7, scan::f8, scan::f9,
                     scan::f10, scan::home, scan::unknown})
        rig.console.press(Key{true, code});
    rig.console.then([&] {
        EXPECT_EQ(rig.text(20, 5, 4), "MARK") << "a key that is not F1 to F5 acted";
        EXPECT_EQ(rig.console.rowText(1).substr(0, 38), "CHOOSE ADVANCED PROGRAMMING OPERATION:");
    });
    // Row 20 is not a menu row, so expectMenuScreen wants it blank; it passes only if HELP wipes
    // the mark as well as writing its own rows.
    rig.console.pressF(5).then([&] { expectMenuScreen(rig); });
    EXPECT_FALSE(rig.run());
    EXPECT_EQ(rig.console.beeps(), 0);
    EXPECT_TRUE(rig.printer.printed.empty());
}

TEST(AdvancedMenu, EditGoesBackToTheMainPageAtHome) {
    TestRig rig;
    // The down key is there to take the cursor off home, so that finding it at row 2, column 40
    // shows that EDIT put it back. The first F4 opens the menu, the second is EDIT.
    rig.console.press(Key{true, scan::down}).pressF(4).pressF(4).then([&] {
        EXPECT_TRUE(onMainPage(rig));
        EXPECT_EQ(rig.state.cursorRow, 2);
        EXPECT_EQ(rig.state.cursorColumn, 40);
        EXPECT_TRUE(rig.reverseAt(2, 40));
    });
    rig.run();
    EXPECT_TRUE(rig.printer.printed.empty());
}

// --- PRINT ---------------------------------------------------------------------

// A printer that records what the screen showed when the printout began.
class WatchingPrinter : public MemoryPrinter {
  public:
    // The screen is copied before the job exists, so it shows what stood there before any byte was
    // sent.
    std::unique_ptr<PrintJob> start() override {
        screenAtStart = console->rowText(1) + console->rowText(2);
        return MemoryPrinter::start();
    }
    // The rig needs its printer first, so the test fills this in once the rig is built. start()
    // dereferences it, so it has to be set before PRINT is pressed.
    const Console* console = nullptr;
    std::string screenAtStart;
};

// Counts whole CR LF pairs and steps over both bytes after each match: two pairs in a row count as
// 2, a lone CR or LF as none.
int lineEnds(const std::string& stream) {
    int n = 0;
    for (std::size_t at = stream.find("\r\n"); at != std::string::npos; at = stream.find("\r\n", at + 2)) ++n;
    return n;
}

TEST(Print, AfterStartUpSendsTheClearedPage) {
    WatchingPrinter printer;
    RigWithPrinter withPrinter(printer);
    TestRig& r = withPrinter.rig;
    printer.console = &r.console;
    std::string menuAfterPrint;
    int presentedBeforeStart = 0; // the wait line on the terminal while the printer may still be busy
    // screenAtStart is empty until start() runs and holds 160 characters afterwards, so this
    // counts only the presentations made before the printer was opened. The wait line has to reach
    // the terminal by then, because opening the printer may block.
    r.console.onPresent = [&] {
        if (printer.screenAtStart.empty() && r.console.rowText(1).rfind("PLEASE WAIT WHILE PRINTING", 0) == 0)
            ++presentedBeforeStart;
    };
    r.console.pressF(4).pressF(1).then([&] { menuAfterPrint = r.console.rowText(1); });
    withPrinter.run();
    EXPECT_EQ(presentedBeforeStart, 1);

    EXPECT_EQ(printer.printed, fixtureBytes("printout-start.prn"));
    EXPECT_EQ(lineEnds(printer.printed), 23);
    EXPECT_EQ(printer.jobsFinished, 1);
    std::string wait = "PLEASE WAIT WHILE PRINTING";
    // Rows 1 and 2 are joined into 160 characters, so the wait line must stand alone in row 1 with
    // row 2 blank.
    wait.resize(160, ' ');
    EXPECT_EQ(printer.screenAtStart, wait);
    EXPECT_EQ(menuAfterPrint.substr(0, 38), "CHOOSE ADVANCED PROGRAMMING OPERATION:");
}

// The fixture image file MOUNTAINREPEATER.FIL (a UHF radio, channels 1, 2, 10
// and 14 set, option words 8001 1234 FFFF 001A) on a drive of the rig, and
// the keys of its LOAD from the main page: F3, F2, the name, ENTER.
constexpr const char* loadedName = "MOUNTAINREPEATER";

// copy_file without an overwrite option throws when the target exists, so each call needs a
// directory that does not hold the file yet.
void putLoadedFile(const std::filesystem::path& directory) {
    std::filesystem::copy_file(std::filesystem::path(ZOK_FIXTURES) / "MOUNTAINREPEATER.FIL",
                               directory / "MOUNTAINREPEATER.FIL");
}

// Queues the load and its checks; nothing happens until the rig runs, and the rig must still exist
// then. A failed ASSERT leaves only this step, and the rest of the script goes on.
void pressLoad(TestRig& rig) {
    rig.console.pressF(3).pressF(2).type(loadedName).enter().then([&rig] {
        ASSERT_TRUE(onMainPage(rig)) << "the load did not come back to the main page";
        // These 19 columns hold the label and the first 13 of the name's 16 characters.
        EXPECT_EQ(rig.text(4, 1, 19), "NAME: MOUNTAINREPEA");
        EXPECT_EQ(rig.state.page.imageMemory[4], 0x8001);
    });
}

TEST(Print, AfterALoadCutsTheLongNameAndPrintsTheTexts) {
    ScratchDirectory dir;
    putLoadedFile(dir.path());
    TestRig rig;
    rig.drives.directories['A'] = dir.path();
    rig.console.pressF(10);
    pressLoad(rig);
    rig.console.pressF(4).pressF(1);
    rig.run();
    EXPECT_EQ(rig.printer.printed, fixtureBytes("printout-loaded.prn"));
    // The printout changes nothing.
    EXPECT_EQ(leftLabels(rig.state.portName, rig.state.fileName)[3], "NAME: MOUNTAINREPEATER");
    EXPECT_EQ(rig.state.page.imageMemory[4], 0x8001);
    // The index is the channel number, counted from 1, so this is channel 10 as the file set it.
    EXPECT_EQ(rig.state.page.scanFlag[10], 1);
}

TEST(Print, EveryPrintIsOneWholePrintout) {
    TestRig rig;
    // The second F1 prints only because PRINT comes back to the menu; the last F4 is then EDIT.
    rig.console.pressF(4).pressF(1).pressF(1).pressF(4).then([&] { EXPECT_TRUE(onMainPage(rig)); });
    rig.run();
    std::string one = fixtureBytes("printout-start.prn");
    EXPECT_EQ(rig.printer.printed, one + one);
    EXPECT_EQ(rig.printer.jobsFinished, 2);
}

// A printer whose job fails after a number of lines.
class FailingPrinter : public Printer {
  public:
    // The count goes down once per send() and lives in the printer, not the job, so a second job
    // would carry on from it. With 6, six sends are kept and the seventh throws.
    FailingPrinter(int linesBeforeFailure, int number) : linesLeft_(linesBeforeFailure), number_(number) {}
    std::unique_ptr<PrintJob> start() override { return std::make_unique<Job>(*this); }
    // Kept outside the job, so that what got through can still be read after the fault has ended
    // the printout.
    std::string printed;

  private:
    struct Job : PrintJob {
        explicit Job(FailingPrinter& printer) : p(printer) {}
        void send(const std::string& bytes) override {
            if (p.linesLeft_-- <= 0) throw Fault(p.number_, faultAt::printerCommandWrite);
            p.printed += bytes;
        }
        void finish() override {}
        FailingPrinter& p;
    };
    int linesLeft_;
    int number_;
};

TEST(Print, AFailingPrinterEndsOnTheErrorScreenWithTheLinesSentKept) {
    FailingPrinter printer(6, faultNumber::outOfPaper);
    RigWithPrinter withPrinter(printer);
    TestRig& rig = withPrinter.rig;
    // Starts at -1, so the test also fails if the script never reaches the step that sets it.
    int seen = -1;
    rig.console.pressF(4).pressF(1).then([&] {
        seen = rig.state.fault.number;
        EXPECT_EQ(rig.text(1, 34, 5), "ERROR");
    });
    rig.console.pressF(1).then([&] { EXPECT_TRUE(onMainPage(rig)); });
    withPrinter.run();
    EXPECT_EQ(seen, faultNumber::outOfPaper);
    // The six sends that got through are three bare line ends, an 80-column line with its line
    // end, a bare line end and another full line: 6 + 82 + 2 + 82 = 172 bytes.
    EXPECT_EQ(printer.printed, fixtureBytes("printout-start.prn").substr(0, 3 * 2 + 82 + 2 + 82));
}

// --- INITIALIZE --------------------------------------------------------------

TEST(Initialize, AfterALoadClearsNameChannelsAndOptionWordsButKeepsDrivePortAndErrorNumber) {
    ScratchDirectory dir;
    putLoadedFile(dir.path());
    TestRig rig;
    rig.drives.directories['C'] = dir.path();
    // F10 to COM2:, DRIVE C in the disk menu, EDIT, then the load from C.
    rig.console.pressF(10).pressF(3).pressF(5).type("c").enter().pressF(6);
    pressLoad(rig);
    rig.console.then([&] {
        // All three differ from the values expected after INITIALIZE (vhf, on, off), so the checks
        // at the end can tell a reset from a flag left alone.
        EXPECT_EQ(rig.state.page.bandFlag, Band::uhf);
        EXPECT_EQ(rig.state.page.batterySaverFlag, OnOff::off);
        EXPECT_EQ(rig.state.page.priKeyLockoutFlag, OnOff::on);
        // Words beyond the option words, as a read would have left them.
        for (int w : {0, 1, 2, 3, 8, 40, 63}) rig.state.page.imageMemory[w] = 0x4321;
    });
    rig.console.pressF(4).pressF(3).then([&] {
        EXPECT_TRUE(onMainPage(rig));
        EXPECT_EQ(rig.console.rowText(4).substr(0, 30), std::string(30, ' '));
        EXPECT_EQ(rig.text(3, 1, 19), "RS232 PORT -> COM2:");
        // The F10 label names the port the key would switch to, so it reads COM1: while COM2: is
        // in use.
        EXPECT_EQ(rig.text(25, 73, 7), " COM1: ");
        EXPECT_EQ(rig.text(2, 33, 48), "  1 |  N |   0.0    |   0.0 |   0.0    |   0.0 |");
        EXPECT_EQ(rig.text(6, 22, 7), "    VHF");
    });
    rig.run();
    const Session& s = rig.state;
    EXPECT_EQ(leftLabels(s.portName, s.fileName)[3], "");
    for (int ch = 1; ch <= channelCount; ++ch) {
        EXPECT_EQ(s.page.scanFlag[ch], 0) << ch;
        for (int side : {receiveSide, transmitSide}) {
            EXPECT_EQ(s.page.freqText[ch][side], "  0.0   ") << ch;
            EXPECT_EQ(s.page.codeText[ch][side], "  0.0") << ch;
        }
    }
    // Covers the whole image, so the words set to 4321 above must be cleared too, not just option
    // words 4 to 7.
    for (int w = 0; w < imageWords; ++w) EXPECT_EQ(s.page.imageMemory[w], 0) << "word " << w;
    // Entry 0 is a filler that is not compared; it makes the index here match that of settingText,
    // which is checked from 1 to 14.
    const std::array<const char*, 15> values = {"",         "",         "",         "",         "",
                                                "    VHF ", "     14 ", "        ", "     ON ", "    OFF ",
                                                "0.0 SEC ", "      1 ", "      A ", "    OFF ", "    OFF "};
    for (int i = 1; i <= 14; ++i) EXPECT_EQ(s.page.settingText[i], values[i]) << i;
    EXPECT_EQ(s.page.bandFlag, Band::vhf);
    EXPECT_EQ(s.page.batterySaverFlag, OnOff::on);
    EXPECT_EQ(s.page.priKeyLockoutFlag, OnOff::off);
    EXPECT_EQ(leftLabels(s.portName, s.fileName)[1], "ZOK EDITOR VER 1.2");
    // The drive was typed as a small c and is held as a capital. The errorNumber below is still
    // the 3 that LOAD leaves.
    EXPECT_EQ(s.driveLetter, "C");
    EXPECT_EQ(s.portName, "COM2:");
    EXPECT_EQ(s.fault.errorNumber, 3);
    EXPECT_EQ(rig.console.beeps(), 0);
}

TEST(Initialize, ClearsTheScreenBeforeTheMainPageComesBack) {
    TestRig rig;
    rig.startUp();
    rig.console.locate(12, 30);
    rig.console.write("SOMETHING");
    // Called directly instead of through the keys, so the screen can be looked at before the main
    // page is drawn over it.
    EXPECT_EQ(initializeEditor(rig.state, rig.console), Next::mainPage);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(rig.console.rowText(r), std::string(80, ' ')) << r;
}

TEST(Initialize, ThenPrintGivesTheStartPrintout) {
    ScratchDirectory dir;
    putLoadedFile(dir.path());
    TestRig rig;
    rig.drives.directories['A'] = dir.path();
    pressLoad(rig);
    // INITIALIZE ends on the main page, so F4 is needed again before F1 prints. Matching the start
    // printout shows that nothing of the loaded file is left in what PRINT sends.
    rig.console.pressF(4).pressF(3).pressF(4).pressF(1);
    rig.run();
    EXPECT_EQ(rig.printer.printed, fixtureBytes("printout-start.prn"));
}

} // namespace
} // namespace zok::test
