// The link error screen as the single fault handler: faults while editing,
// after a read, while loading; keys it ignores; the way back to the main page.
#include <gtest/gtest.h>

#include "ModelRadio.h"
#include "shell/LinkErrorScreen.h"
#include "shell/Program.h"

namespace zok::test {
namespace {

// Fills a text to the 80 columns of a screen row. The text must not be longer than 80 characters,
// because the unsigned subtraction would wrap around.
std::string padded(const std::string& s) {
    return s + std::string(80 - s.size(), ' ');
}

// A fault the platform raises while the edit loop waits for a key.
std::function<void()> faultWhileEditing(int number, int location) {
    // The values are copied into the closure since it runs from the key script, long after this
    // function has returned.
    return [=] { throw Fault(number, location); };
}

TEST(LinkErrorScreen, AFaultDuringEditing) {
    TestRig rig;
    rig.console.press(Key{true, scan::down}).then(faultWhileEditing(53, 512));
    rig.run();
    // 33 blanks put the word in columns 34 to 38, the cells checked for reverse video below.
    EXPECT_EQ(rig.console.rowText(1), padded(std::string(33, ' ') + "ERROR"));
    for (int c = 34; c <= 38; ++c)
        EXPECT_TRUE(rig.reverseAt(1, c));
    EXPECT_EQ(rig.console.rowText(2), padded(""));
    // A thrown Fault brings only a number and a location. They go to the rows for the IBM number
    // and the line, while the program's own error number stays 0.
    EXPECT_EQ(rig.console.rowText(3), padded("ERROR NUMBER   :   0 "));
    EXPECT_EQ(rig.console.rowText(4), padded("  ERROR CAUGHT BY 'ON ERROR' STATEMENT DURING EDITING"));
    EXPECT_EQ(rig.console.rowText(5),
              padded("  REFERENCE ERROR NUMBER AND ERROR LINE IN PROGRAM LISTING FOR ASSISTANCE"));
    EXPECT_EQ(rig.console.rowText(6), padded("IBM ERROR NUMBER:   53 "));
    EXPECT_EQ(rig.console.rowText(7), padded("ERROR IN LINE  :   512 "));
    EXPECT_EQ(rig.console.rowText(11), padded("   EDIT     RETURN TO ZOK EDITOR"));
    EXPECT_EQ(rig.console.beeps(), 2);
}

TEST(LinkErrorScreen, AFaultAfterACompletedRead) {
    ModelRadioRig rig(0, sampleEeprom(16));
    // F2 and F1 carry out the whole read before the fault is raised. The screen still says
    // READING, as it names the last operation and not what was going on at that moment.
    rig.console.pressF(2).pressF(1).then(faultWhileEditing(61, 505));
    rig.run();
    EXPECT_EQ(rig.console.rowText(4), padded("  ERROR CAUGHT BY 'ON ERROR' STATEMENT DURING READING"));
    EXPECT_EQ(rig.console.rowText(6), padded("IBM ERROR NUMBER:   61 "));
    EXPECT_EQ(rig.console.rowText(7), padded("ERROR IN LINE  :   505 "));
}

TEST(LinkErrorScreen, WhileLoadingTheFirstLineRunsOn) {
    TestRig rig;
    rig.startUp();
    rig.state.fault.errorNumber = 3;
    rig.state.fault.number = 62;
    rig.state.fault.location = 520;
    // The key is queued before the call because the screen does not return until it gets F1.
    rig.console.pressF(1);
    showLinkErrorScreen(rig.platform, rig.state.fault, rig.state.page.bandFlag);
    std::string both = "  ERROR CAUGHT BY 'ON ERROR' STATEMENT DURING "
                       "  REFERENCE ERROR NUMBER AND ERROR LINE IN PROGRAM LISTING FOR ASSISTANCE";
    // The first text has 46 characters as no operation name ends it, so 34 of the second one fit
    // on row 4, up to "AND ERROR". The rest starts row 5.
    EXPECT_EQ(rig.console.rowText(4), both.substr(0, 80));
    EXPECT_EQ(rig.console.rowText(5), padded(both.substr(80)));
    EXPECT_EQ(rig.console.rowText(6), padded("IBM ERROR NUMBER:   62 "));
    EXPECT_EQ(rig.console.rowText(7), padded("ERROR IN LINE  :   520 "));
    // Leaving the screen clears the fault number alone; the program's own error number keeps its
    // 3.
    EXPECT_EQ(rig.state.fault.number, 0);
    EXPECT_EQ(rig.state.fault.errorNumber, 3);
}

TEST(LinkErrorScreen, OnlyF1LeavesAndTheMainPageComesBackAtHome) {
    TestRig rig;
    // Down and right take the cursor off its home cell to row 3, column 44, so that finding it at
    // row 2, column 40 later proves it was put back.
    rig.console.press(Key{true, scan::down}).press(Key{true, scan::right}).then(faultWhileEditing(57, 410));
    rig.console.press(charKey(27)).enter().type("q");
    for (int f = 2; f <= 10; ++f)
        rig.console.pressF(f);
    rig.console.then([&] {
        EXPECT_EQ(rig.text(1, 34, 5), "ERROR");
        // These are the two beeps of the screen's appearance; the ignored keys add none.
        EXPECT_EQ(rig.console.beeps(), 2);
    });
    rig.console.pressF(1).then([&] {
        EXPECT_EQ(rig.text(25, 1, 8), "1WRITE  ");
        EXPECT_EQ(rig.state.cursorRow, 2);
        EXPECT_EQ(rig.state.cursorColumn, 40);
        EXPECT_EQ(rig.state.fault.number, 0);
        EXPECT_EQ(rig.state.fault.location, 410);
    });
    rig.run();
}

TEST(LinkErrorScreen, AnIncompleteAnswerKeepsTheLastFaultLocation) {
    sim::Misbehaviour stop;
    stop.stopAtWord = 0;
    ModelRadioRig rig(1, {}, stop);
    // The first fault leaves 501 behind as its location and F1 closes its screen. F2 and F1 then
    // start a read that the radio breaks off, which sets no location of its own, so 501 shows
    // again beside the number 0.
    rig.console.then(faultWhileEditing(53, 501)).pressF(1).pressF(2).pressF(1);
    rig.run();
    EXPECT_EQ(rig.console.rowText(4), padded("  ERROR CAUGHT BY 'ON ERROR' STATEMENT DURING READING"));
    EXPECT_EQ(rig.console.rowText(6), padded("IBM ERROR NUMBER:   0 "));
    EXPECT_EQ(rig.console.rowText(7), padded("ERROR IN LINE  :   501 "));
}

} // namespace
} // namespace zok::test
