// The disk menu behind F3: its screen and keys, DRIVE, EDIT and HELP.
#include <gtest/gtest.h>

#include "DiskRig.h"

namespace zok::test {
namespace {

// Entry r - 1 is screen row r, without trailing blanks because rows are trimmed before comparing.
// All 25 rows are needed: row 19 names the drive and row 25 is the key bar.
const std::vector<std::string> menuRows = {
    "CHOOSE DISK OPERATION:",
    "",
    "   DIR      SHOWS PRESENT DISK FILES",
    "",
    "  LOAD      GETS FILE AND PUTS INTO IMAGE",
    "",
    "  SAVE      STORES PRESENT IMAGE TO DISK",
    "",
    "  DELETE    DELETES FILE FROM DISK",
    "",
    "   DRIVE   CHANGES DRIVE NUMBER",
    "",
    "   EDIT     GOES BACK TO MAIN PAGE",
    "",
    "   HELP     DISPLAYS THIS PAGE",
    "",
    "",
    "",
    "PRESENT DISK DRIVE IS A",
    "", "", "", "", "",
    "1 DIR   2 LOAD  3 SAVE  4DELETE 5 DRIVE 6 EDIT  7 HELP",
};

void expectMenu(const DiskRig& d, char drive = 'A') {
    for (int r = 1; r <= 25; ++r) {
        std::string expected = menuRows[r - 1];
        // The drive letter is the last character of this row, so replacing it is enough to expect
        // another drive.
        if (r == 19) expected.back() = drive;
        EXPECT_EQ(trimmed(d.row(r)), expected) << "row " << r;
    }
}


TEST(DiskMenu, ScreenKeyNamesInReverseAndTheKeyBar) {
    DiskRig d;
    d.console.pressF(3);
    EXPECT_FALSE(d.run());
    expectMenu(d);
    EXPECT_EQ(d.row(13).substr(0, 35), "   EDIT     GOES BACK TO MAIN PAGE ");
    // Key names are reverse, descriptions normal; DRIVE's name is one column shorter.
    const std::pair<int, int> names[] = {{3, 10}, {5, 10}, {7, 10}, {9, 10}, {11, 9}, {13, 10}, {15, 10}};
    for (auto [row, width] : names)
        for (int c = 1; c <= 40; ++c) EXPECT_EQ(d.reverseAt(row, c), c <= width) << row << "," << c;
    for (int c = 1; c <= 80; ++c) EXPECT_FALSE(d.reverseAt(1, c)) << c;
    // The text "PRESENT DISK DRIVE IS A" is 23 columns long, and the reverse stops with it.
    for (int c = 1; c <= 80; ++c) EXPECT_EQ(d.reverseAt(19, c), c <= 23) << c;
    // Each key takes eight columns: a normal digit, six reverse columns of label and a normal gap.
    // For F2 these are column 9, columns 10 to 15 and column 16.
    for (int k = 1; k <= 7; ++k) {
        EXPECT_FALSE(d.reverseAt(25, 8 * k - 7));
        for (int c = 8 * k - 6; c <= 8 * k - 1; ++c) EXPECT_TRUE(d.reverseAt(25, c)) << "F" << k;
        EXPECT_FALSE(d.reverseAt(25, 8 * k));
    }
    // Offset 56 is column 57, the first after the seventh key, so the remaining 24 columns must be
    // blank.
    EXPECT_EQ(d.row(25).substr(56), std::string(24, ' '));
    EXPECT_EQ(d.console.beeps(), 0);
}

TEST(DiskMenu, OnlyF1ToF7Act) {
    DiskRig d;
    d.console.pressF(3).type("aZ9 \x1b").enter();
    for (int code : {scan::up, scan::down, scan::left, scan::right, scan::f8, scan::f9, scan::f10, scan::home})
        d.console.press(Key{true, code});
    EXPECT_FALSE(d.run());
    // An empty queue shows that the menu read and dropped these keys; without this check, a run
    // that stopped early would pass too.
    EXPECT_EQ(d.console.keysLeft(), 0u);
    expectMenu(d);
    EXPECT_EQ(d.console.beeps(), 0);
}

TEST(DiskMenu, EditGoesBackToTheMainPageAtHome) {
    DiskRig d;
    d.console.pressF(3).pressF(6);
    EXPECT_FALSE(d.run());
    EXPECT_TRUE(isMainPage(d));
    EXPECT_EQ(d.state.cursorRow, 2);
    EXPECT_EQ(d.state.cursorField, 2);
    EXPECT_TRUE(d.reverseAt(2, 40));
}

TEST(DiskMenu, HelpDrawsTheMenuAgain) {
    DiskRig d;
    writeBytes(d.driveA / "ONE.FIL", {});
    // The keys are queued first and played by run; a step given to then runs between them, when
    // the screen shows the effect of the key before it.
    d.console.pressF(3).pressF(1).then([&] { EXPECT_EQ(trimmed(d.row(1)), "A:\\"); });
    d.console.pressF(7).then([&] { expectMenu(d); });
    // The second DIR lists the file, its name padded to eight columns before the dot. It shows
    // that the menu still acts on keys after HELP.
    d.console.pressF(1).then([&] { EXPECT_EQ(trimmed(d.row(2)), "ONE     .FIL"); });
    d.console.pressF(7);
    EXPECT_FALSE(d.run());
    expectMenu(d);
}

TEST(DiskMenu, DriveTakesOneLetterAToE) {
    struct Case {
        const char* typed;
        std::string drive;
    };
    // Either case is accepted and stored as a capital, and ENTER alone keeps the present drive, A.
    for (const Case& c : {Case{"b", "B"}, Case{"E", "E"}, Case{"c", "C"}, Case{"", "A"}}) {
        DiskRig d;
        d.console.pressF(3).pressF(5).then([&] {
            EXPECT_EQ(trimmed(d.row(1)), "SPECIFY DISK DRIVE 'A' THRU 'E' <ENTER>: ?");
            // The reverse covers the prompt and the blank after its colon, 41 columns; the
            // question mark in column 42 is normal.
            for (int col = 1; col <= 41; ++col) EXPECT_TRUE(d.reverseAt(1, col)) << col;
            EXPECT_FALSE(d.reverseAt(1, 42));
        });
        d.line(c.typed);
        EXPECT_FALSE(d.run());
        EXPECT_EQ(d.state.driveLetter, c.drive) << c.typed;
        expectMenu(d, c.drive[0]);
    }
}

TEST(DiskMenu, AnyOtherDriveIsInvalidAndAskedAgain) {
    // The answer must be the letter alone: a colon, a blank on either side or a second letter is
    // refused, and so is F in either case.
    for (const char* typed : {"A:", "F", "a ", " a", "AB", "1", "f"}) {
        DiskRig d;
        d.console.pressF(3).pressF(5);
        d.line(typed).then([&] {
            EXPECT_EQ(trimmed(d.row(1)), "INVALID DISK DRIVE") << typed;
            EXPECT_EQ(trimmed(d.row(2)), "SPECIFY DISK DRIVE 'A' THRU 'E' <ENTER>: ?");
            EXPECT_EQ(trimmed(d.row(3)), "");
        });
        // After a second wrong answer the prompt is again on row 2, so the messages do not pile up
        // down the screen. A valid letter then still ends the question.
        d.line("A:").then([&] { EXPECT_EQ(trimmed(d.row(2)), "SPECIFY DISK DRIVE 'A' THRU 'E' <ENTER>: ?"); });
        d.line("d");
        EXPECT_FALSE(d.run());
        EXPECT_EQ(d.state.driveLetter, "D");
        expectMenu(d, 'D');
    }
}

TEST(DiskMenu, TheDriveLastsAcrossVisits) {
    DiskRig d;
    d.console.pressF(3).pressF(5);
    d.line("e");
    // F6 leaves for the main page and F3 opens the menu anew, so the letter has to come from the
    // state and not from the menu's own start value.
    d.console.pressF(6).pressF(3);
    EXPECT_FALSE(d.run());
    expectMenu(d, 'E');
}

} // namespace
} // namespace zok::test
