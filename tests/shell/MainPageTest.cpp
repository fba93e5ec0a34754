// The first screen, the cursor's tour of the page, F8, F9 and F10.
#include <gtest/gtest.h>

#include "formats/PageText.h"

#include "TestRig.h"
#include "editor/EditLoop.h"
#include "shell/MainPage.h"
#include "shell/Program.h"

namespace zok::test {
namespace {

Key arrow(int code) { return Key{true, code}; }

// The table's part of a row with default values, 49 characters wide. The channel number is set
// flush right in three columns, so 5 becomes "  5" and 14 becomes " 14".
std::string channelPart(int ch) {
    std::string n = std::to_string(ch);
    return "|" + std::string(3 - n.size(), ' ') + n + " |  N |   0.0    |   0.0 |   0.0    |   0.0 |";
}

TEST(FirstScreen, RowsOneToFifteenAndTheKeyBar) {
    TestRig rig;
    // run gives false when the key script ends while the editor is still waiting, and true when F8
    // ends the program.
    EXPECT_FALSE(rig.run());

    std::string banner = "ZOK RADIO EEPROM EDITOR";
    banner.resize(30, ' ');
    EXPECT_EQ(rig.console.rowText(1), banner + " |CHAN|SCAN| RX FREQ  | RX QL | TX FREQ  | TX QL |");
    for (int c = 1; c <= 30; ++c) EXPECT_TRUE(rig.reverseAt(1, c)) << "banner column " << c;
    for (int c = 31; c <= 80; ++c) EXPECT_FALSE(rig.reverseAt(1, c)) << "header column " << c;

    const std::vector<std::pair<std::string, std::string>> left = {
        {"ZOK EDITOR VER 1.2", ""}, {"RS232 PORT -> COM1:", ""}, {"", ""}, {"", ""},
        {"RADIO TYPE", "    VHF"}, {"NUMBER OF CHANNELS", "     14"}, {"ID NUMBER", ""},
        {"BATTERY SAVER", "     ON"}, {"TX TIME-OUT TIMER", "    OFF"}, {"SCAN HOLD TIME", "0.0 SEC"},
        {"PRIORITY CHANNEL", "      1"}, {"PRIORITY MODE", "      A"}, {"PRI KEY LOCKOUT", "    OFF"},
        {"ENT/CLR KEY LOCKOUT", "    OFF"}};
    // Channel ch stands on row ch + 1 and shares it with the left-hand label at index ch - 1. The
    // widths add up to the full row: 19 + 2 + 8 + 2 + 49 = 80.
    for (int ch = 1; ch <= 14; ++ch) {
        std::string label = left[ch - 1].first;
        label.resize(19, ' ');
        std::string value = left[ch - 1].second;
        value.resize(8, ' ');
        std::string expected = label + "  " + value + "  " + channelPart(ch);
        ASSERT_EQ(expected.size(), 80u);
        EXPECT_EQ(rig.console.rowText(ch + 1), expected) << "row " << ch + 1;
    }
    // Every cell of rows 2 to 15 is normal but the highlighted SCAN cell of channel 1.
    for (int r = 2; r <= 15; ++r)
        for (int c = 1; c <= 80; ++c)
            EXPECT_EQ(rig.reverseAt(r, c), r == 2 && c == 40) << "row " << r << " column " << c;
    for (int r = 16; r <= 24; ++r) EXPECT_EQ(rig.console.rowText(r), std::string(80, ' '));

    EXPECT_EQ(rig.console.rowText(25),
              "1WRITE  2 READ  3 DISK  4ADVPRG 5TONEGD 6DIGGRD 7 HELP  8 EXIT        10 COM2:  ");
    // Each of the first eight keys has eight columns: its digit, six for the label and a blank.
    // For F3 these are 17, 18 to 23 and 24.
    for (int k = 1; k <= 8; ++k) {
        EXPECT_FALSE(rig.reverseAt(25, 8 * k - 7)) << "digit of F" << k;
        for (int c = 8 * k - 6; c <= 8 * k - 1; ++c) EXPECT_TRUE(rig.reverseAt(25, c)) << "label of F" << k;
        EXPECT_FALSE(rig.reverseAt(25, 8 * k)) << "blank after F" << k;
    }
    // F9 has no label, so its columns stay normal, and so do 71 and 72, which hold the "10" of the
    // last key.
    for (int c = 65; c <= 72; ++c) EXPECT_FALSE(rig.reverseAt(25, c)) << c;
    for (int c = 73; c <= 79; ++c) EXPECT_TRUE(rig.reverseAt(25, c)) << c;
    EXPECT_FALSE(rig.reverseAt(25, 80));
    EXPECT_EQ(rig.console.beeps(), 0);
}

TEST(FirstScreen, LongAndShortTextsAreCutAndPadded) {
    TestRig rig;
    rig.startUp();
    rig.state.fileName = "A-VERY-LONG-FILE-NAME";
    rig.state.page.settingText[11] = " 5";
    rig.state.page.freqText[14][1] = "146.520001";
    drawMainPage(rig.state, rig.console);
    // The label is cut to 19 columns: "NAME: " takes six and leaves 13 for the file name. The two
    // blanks are the gap before the value.
    EXPECT_EQ(rig.text(4, 1, 21), "NAME: A-VERY-LONG-F  ");
    // Setting 11 stands on row 12. Its value begins in column 22, so column 20 and the cursor cell
    // at 21 are blank, and blanks after the 5 wipe whatever a longer value left there.
    EXPECT_EQ(rig.text(12, 20, 12), "   5        ");
    EXPECT_EQ(rig.text(15, 33, 3), " 14");
    // A frequency shows eight characters at most, so the last two digits of 146.520001 are dropped
    // rather than running into the next column.
    EXPECT_EQ(rig.text(15, 44, 9), "146.5200 ");
    EXPECT_EQ(rig.console.rowText(15).size(), 80u);
}

TEST(PageDefaults, SetAgainTheyClearTheNameOfALoadedFile) {
    TestRig rig;
    rig.startUp();
    rig.state.fileName = "RADIO";
    // Filling all fourteen settings with junk shows up any entry the defaults fail to set,
    // including the first four, which have to become empty.
    for (int i = 1; i <= 14; ++i) rig.state.page.settingText[i] = "XXXXXXX ";
    setPageDefaults(rig.state);
    // Index 3 is the label of row 4, which shows the file name; with no name it is empty
    // altogether, without even the "NAME: ".
    EXPECT_EQ(leftLabels(rig.state.portName, rig.state.fileName)[3], "");
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(rig.state.page.settingText[i], "") << i;
    EXPECT_EQ(rig.state.page.settingText[5], "    VHF ");
    EXPECT_EQ(rig.state.page.settingText[14], "    OFF ");
}

// One arrow key press and where it must lead. Field 1 is the setting value on the left; 2 to 6 are
// SCAN, RX FREQ, RX QL, TX FREQ and TX QL.
struct Tour {
    int row, field;  // start
    int key;         // arrow
    int toRow, toField;
    // GoogleTest finds this function by its name and prints a failing case with it instead of the
    // raw bytes of the struct.
    friend void PrintTo(const Tour& t, std::ostream* os) {
        *os << "row " << t.row << " field " << t.field << " key " << t.key;
    }
};

class CursorTour : public ::testing::TestWithParam<Tour> {};

TEST_P(CursorTour, MovesWithTheCorrections) {
    const Tour& t = GetParam();
    // moveCursor works on the session's row and field alone, so these cases need neither a console
    // nor a drawn page.
    Session state;
    state.cursorRow = t.row;
    state.cursorField = t.field;
    moveCursor(state, t.key);
    EXPECT_EQ(state.cursorRow, t.toRow);
    EXPECT_EQ(state.cursorField, t.toField);
}

// The cases rest on one rule: field 1 exists only on rows 6 to 15. There, left from SCAN enters
// the setting; on rows 2 to 5 it goes straight to TX QL of the row above. Row 2 and row 15 are
// neighbours for the table columns.
INSTANTIATE_TEST_SUITE_P(Wraps, CursorTour, ::testing::Values(
    Tour{2, 2, scan::left, 15, 6},   // home, left: TX QL of channel 14
    Tour{2, 2, scan::up, 15, 2},     // home, up: SCAN of channel 14
    Tour{15, 6, scan::right, 2, 2},  // TX QL of 14, right: SCAN of channel 1
    Tour{6, 1, scan::up, 15, 1},     // RADIO TYPE, up: ENT/CLR KEY LOCKOUT
    Tour{6, 1, scan::left, 5, 6},    // RADIO TYPE, left: TX QL of channel 4
    Tour{15, 1, scan::down, 6, 1},   // left side wraps from row 15 to row 6
    Tour{6, 2, scan::left, 6, 1},    // SCAN of 5, left: RADIO TYPE
    Tour{5, 2, scan::left, 4, 6},    // SCAN of 4, left: TX QL of channel 3
    Tour{3, 2, scan::left, 2, 6},    // SCAN of 2, left: TX QL of channel 1
    Tour{15, 3, scan::down, 2, 3},   // a table column wraps down
    Tour{2, 4, scan::up, 15, 4},     // and up
    Tour{9, 1, scan::right, 9, 2},   // left value, right: SCAN
    Tour{9, 6, scan::right, 10, 2},  // end of a row: SCAN of the next, never the left value
    Tour{9, 3, scan::left, 9, 2},
    Tour{9, 2, scan::down, 10, 2}));

TEST(CursorTour, RightRunsOverEveryTableCellOnce) {
    Session state;
    state.cursorRow = 2;
    state.cursorField = 2;
    int visits = 0;
    // The loop moves before it tests, because the start is also the finish. The limit of 200 ends
    // it if the cursor never comes home.
    do {
        moveCursor(state, scan::right);
        ++visits;
        EXPECT_GE(state.cursorField, 2);
    } while (!(state.cursorRow == 2 && state.cursorField == 2) && visits < 200);
    EXPECT_EQ(visits, 14 * 5);
}

TEST(CursorTour, LeftVisitsTheLeftSideOfRowsSixToFifteen) {
    Session state;
    state.cursorRow = 2;
    state.cursorField = 2;
    int visits = 0, leftSide = 0;
    do {
        moveCursor(state, scan::left);
        ++visits;
        if (state.cursorField == 1) {
            ++leftSide;
            EXPECT_GE(state.cursorRow, 6);
        }
    } while (!(state.cursorRow == 2 && state.cursorField == 2) && visits < 200);
    // The 70 table cells and the ten settings of rows 6 to 15 make 80 steps, so left passes
    // through every cell that right leaves out.
    EXPECT_EQ(visits, 14 * 5 + 10);
    EXPECT_EQ(leftSide, 10);
}

TEST(EditLoop, HighlightFollowsTheArrowsAndRestoresTheCell) {
    TestRig rig;
    rig.console.press(arrow(scan::right)).then([&] {
        EXPECT_FALSE(rig.reverseAt(2, 40));
        EXPECT_TRUE(rig.reverseAt(2, 44));
        // The highlighted cell holds a blank: the frequency is set in from the column's edge, and
        // the highlight changes the colours but not the character.
        EXPECT_EQ(rig.text(2, 44, 1), " ");
    });
    // The first left returns to SCAN of channel 1, the second wraps to TX QL of channel 14 at row
    // 15, column 74.
    rig.console.press(arrow(scan::left)).press(arrow(scan::left)).then([&] {
        EXPECT_EQ(rig.state.cursorRow, 15);
        EXPECT_EQ(rig.state.cursorColumn, 74);
        EXPECT_TRUE(rig.reverseAt(15, 74));
        EXPECT_FALSE(rig.reverseAt(2, 40));
    });
    // Up leads to row 14, still in TX QL. Five lefts then pass fields 5, 4, 3 and 2 and end on the
    // setting value in column 21.
    rig.console.press(arrow(scan::up)).press(arrow(scan::left)).press(arrow(scan::left))
        .press(arrow(scan::left)).press(arrow(scan::left)).press(arrow(scan::left)).then([&] {
            EXPECT_EQ(rig.state.cursorField, 1);
            EXPECT_EQ(rig.state.cursorColumn, 21);
            EXPECT_TRUE(rig.reverseAt(14, 21));
        });
    EXPECT_FALSE(rig.run());
    EXPECT_EQ(rig.console.beeps(), 0);
}

TEST(EditLoop, F9AndOtherSpecialKeysOnlyBeep) {
    for (int field = 1; field <= 6; ++field) {
        TestRig rig;
        // Four times down from row 2 reaches row 6, the first row with a setting on its left.
        rig.console.press(Key{true, scan::down}).press(Key{true, scan::down}).press(Key{true, scan::down})
            .press(Key{true, scan::down});
        // From SCAN of channel 5 (row 6), left reaches each field once.
        const int lefts[7] = {0, 1, 0, 5, 4, 3, 2};
        // Field 1 is one left away on the same row. The second left goes to TX QL on row 5, and
        // further ones work back to RX FREQ, which takes five.
        for (int i = 0; i < lefts[field]; ++i) rig.console.press(Key{true, scan::left});
        // The script's steps run inside rig.run() and share these by reference, so the position
        // noted before the special keys can be compared after them.
        int row = 0, column = 0;
        rig.console.then([&] {
            row = rig.state.cursorRow;
            column = rig.state.cursorColumn;
            // Counting starts afresh here, so the six keys below must give exactly six beeps.
            rig.console.resetBeeps();
        });
        for (int code : {scan::f9, scan::home, scan::pageUp, scan::f11, scan::unknown, scan::del})
            rig.console.press(Key{true, code});
        rig.console.then([&] {
            EXPECT_EQ(rig.state.cursorField, field);
            EXPECT_EQ(rig.console.beeps(), 6) << "field " << field;
            EXPECT_EQ(rig.state.cursorRow, row);
            EXPECT_EQ(rig.state.cursorColumn, column);
            EXPECT_TRUE(rig.reverseAt(row, column));
        });
        EXPECT_FALSE(rig.run());
    }
}

TEST(EditLoop, F8EndsAtOnceWithAClearScreen) {
    TestRig rig;
    rig.console.press(Key{true, scan::right}).pressF(8).type("never read");
    EXPECT_TRUE(rig.run());
    // All ten characters of "never read" are still queued, which shows that F8 ended the loop
    // without taking another key.
    EXPECT_EQ(rig.console.keysLeft(), 10u);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(rig.console.rowText(r), std::string(80, ' '));
    EXPECT_EQ(rig.console.beeps(), 0);
}

TEST(PortSwitch, F10OnceAndTwiceKeepsTheCellAndItsHighlight) {
    TestRig rig;
    // The cursor is moved to row 3, column 44 first, so that a switch which sent it home or redrew
    // the cell without its highlight would be noticed.
    rig.console.press(Key{true, scan::down}).press(Key{true, scan::right}).pressF(10).then([&] {
        EXPECT_EQ(rig.state.portName, "COM2:");
        EXPECT_EQ(otherPortLabel(rig.state.portName), " COM1: ");
        EXPECT_EQ(rig.text(3, 1, 19), "RS232 PORT -> COM2:");
        EXPECT_EQ(rig.text(25, 71, 9), "10 COM1: ");
        // The highlight of the label starts in column 73; column 72 is the 0 of the key number and
        // stays normal.
        EXPECT_TRUE(rig.reverseAt(25, 73));
        EXPECT_FALSE(rig.reverseAt(25, 72));
        EXPECT_EQ(rig.state.cursorRow, 3);
        EXPECT_EQ(rig.state.cursorColumn, 44);
        EXPECT_TRUE(rig.reverseAt(3, 44));
    });
    rig.console.pressF(10).then([&] {
        EXPECT_EQ(rig.state.portName, "COM1:");
        EXPECT_EQ(otherPortLabel(rig.state.portName), " COM2: ");
        EXPECT_EQ(rig.text(3, 1, 19), "RS232 PORT -> COM1:");
        EXPECT_EQ(rig.text(25, 71, 9), "10 COM2: ");
        EXPECT_TRUE(rig.reverseAt(3, 44));
    });
    EXPECT_FALSE(rig.run());
    EXPECT_EQ(rig.console.beeps(), 0);
}

TEST(PortSwitch, ARedrawShowsTheNewPort) {
    TestRig rig;
    rig.startUp();
    rig.console.pressF(10);
    // The edit loop is run directly on the prepared session, so the test gets control back once
    // the script is used up and can redraw the page from the same state.
    TestRig::untilScriptEnds([&] { runEditor(rig.state, rig.platform); });
    redrawMainPage(rig.state, rig.console);
    // The redraw has to take both port texts from the session; a fixed COM1: in the page would
    // undo the switch on the screen.
    EXPECT_EQ(rig.text(3, 1, 19), "RS232 PORT -> COM2:");
    EXPECT_EQ(rig.text(25, 71, 9), "10 COM1: ");
}

} // namespace
} // namespace zok::test
