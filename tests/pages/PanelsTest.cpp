// The three reference panels below the channel table.
#include <gtest/gtest.h>

#include "TestRig.h"
#include "pages/Panels.h"

namespace zok::test {
namespace {

// The panel owns rows 17 to 23 in full: each row is compared over all 80 columns, so text left
// behind by the channel table would fail, also on the two rows without help text.
TEST(HelpPanel, RowsSeventeenToTwentyThree) {
    TestRig rig;
    rig.console.pressF(7);
    EXPECT_FALSE(rig.run());
    EXPECT_EQ(rig.console.rowText(17),
              "USE THE POINTER KEYS (UP, DOWN, LEFT, AND RIGHT) TO CHANGE FIELDS               ");
    EXPECT_EQ(rig.console.rowText(18),
              "BACKSPACE AND SPACEBAR MOVES THE CURSOR WITHOUT CHANGING VALUES.                ");
    EXPECT_EQ(rig.console.rowText(19), "C CLEARS A FIELD" + std::string(64, ' '));
    EXPECT_EQ(rig.console.rowText(20),
              "D CLEARS FOR A DIGITAL QUIET LINK ENTRY. USE - FOR DQL INVERSION                ");
    EXPECT_EQ(rig.console.rowText(21),
              "ENTER    TOGGLES LEFT SIDE (CH 0) FUNCTIONS SUCH AS BATTERY SAVER ON/OFF, ETC.  ");
    EXPECT_EQ(rig.console.rowText(22), std::string(80, ' '));
    EXPECT_EQ(rig.console.rowText(23), std::string(80, ' '));
    // Only the key names are reversed: BACKSPACE in columns 1 to 9 and, after the plain AND,
    // SPACEBAR in 15 to 22.
    for (int c = 1; c <= 9; ++c) EXPECT_TRUE(rig.reverseAt(18, c));
    EXPECT_FALSE(rig.reverseAt(18, 10));
    for (int c = 15; c <= 22; ++c) EXPECT_TRUE(rig.reverseAt(18, c));
    EXPECT_TRUE(rig.reverseAt(19, 1));
    EXPECT_TRUE(rig.reverseAt(20, 1));
    // Column 46 is the minus sign in USE - FOR; the blank before it stays plain.
    EXPECT_TRUE(rig.reverseAt(20, 46));
    EXPECT_FALSE(rig.reverseAt(20, 45));
    // The reversed ENTER label is wider than its five letters: three blanks belong to it, and
    // column 9 is the plain gap.
    for (int c = 1; c <= 8; ++c) EXPECT_TRUE(rig.reverseAt(21, c));
    EXPECT_FALSE(rig.reverseAt(21, 9));
}

TEST(ToneGuardPanel, TableOfTonesInItsGroups) {
    TestRig rig;
    rig.console.pressF(5);
    EXPECT_FALSE(rig.run());
    EXPECT_EQ(rig.console.rowText(17),
              std::string(23, ' ') + "EIA STANDARD TONE GUARD FREQUENCIES" + std::string(22, ' '));
    // The 35 letters of the title follow 23 blanks, so they fill columns 24 to 58; the columns on
    // either side must stay plain.
    for (int c = 24; c <= 58; ++c) EXPECT_TRUE(rig.reverseAt(17, c));
    EXPECT_FALSE(rig.reverseAt(17, 23));
    EXPECT_FALSE(rig.reverseAt(17, 59));
    EXPECT_EQ(rig.console.rowText(18),
              "   <--------- GROUP A --------->   <--------- GROUP B --------->   GROUP C      ");
    EXPECT_EQ(rig.console.rowText(19),
              "    67.0   107.2   141.3   186.2    71.9   110.9   146.2   192.8    74.4        ");
    EXPECT_EQ(rig.console.rowText(20),
              "    77.0   114.8   151.4   203.5    82.5   118.8   156.7   210.7    79.7        ");
    EXPECT_EQ(rig.console.rowText(21),
              "    88.5   123.0   162.2   218.1    94.8   127.3   167.9   225.7    85.4        ");
    EXPECT_EQ(rig.console.rowText(22),
              "   100.0   131.8   173.8   233.6   103.5   136.5   179.9   241.8    91.5        ");
    // Down each column, then across: every group ascends.
    double previous = 0;
    // Covers group A, table columns 0 to 3. The previous value is carried from one column to the
    // next, so the foot of a column must also lie below the head of the following one: 100.0
    // before 107.2.
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            EXPECT_GT(toneGuardTable[row][col], previous);
            previous = toneGuardTable[row][col];
        }
    EXPECT_DOUBLE_EQ(previous, 233.6);
    // Group B, down its four columns, is the standard list's.
    const double groupB[] = {71.9,  82.5,  94.8,  103.5, 110.9, 118.8, 127.3, 136.5,
                             146.2, 156.7, 167.9, 179.9, 192.8, 210.7, 225.7, 241.8};
    // The list runs down each column in turn: column 5, row 2 is entry (5 - 4) * 4 + 2 = 6, which
    // is 127.3.
    for (int col = 4; col < 8; ++col)
        for (int row = 0; row < 4; ++row)
            EXPECT_DOUBLE_EQ(toneGuardTable[row][col], groupB[(col - 4) * 4 + row]) << row << "," << col;
}

TEST(DigitalGuardPanel, CodesInAscendingOrderDownTheColumns) {
    TestRig rig;
    rig.console.pressF(6);
    EXPECT_FALSE(rig.run());
    std::string title = std::string(25, ' ') + "SUGGESTED DIGITAL GUARD NUMBERS" + "              632  723";
    // Two codes share the title's row, at columns 71 and 76. They stand above the last two table
    // columns, as each column is five characters wide and 14 * 5 + 1 = 71.
    EXPECT_EQ(rig.console.rowText(17).substr(0, 78), title);
    EXPECT_EQ(rig.text(17, 71, 3), "632");
    EXPECT_EQ(rig.text(17, 76, 3), "723");
    EXPECT_EQ(rig.text(18, 1, 5), " 23  ");
    EXPECT_EQ(rig.console.rowText(22),
              " 32   65  114  132  156  205  245  271  343  371  432  503  565  631  712  754  ");
    std::vector<int> order;
    // Rebuilds the reading order of the screen. 632 and 723 are not in the table, so each is put
    // in ahead of the column it heads.
    for (int col = 0; col < 16; ++col) {
        if (col == 14) order.push_back(632);
        if (col == 15) order.push_back(723);
        for (int row = 0; row < 5; ++row) order.push_back(digitalGuardTable[row][col]);
    }
    // Sixteen columns of five codes, and the two from the title row.
    EXPECT_EQ(order.size(), 82u);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    for (int code : order) {
        // Codes are octal digits written as a decimal number, so no digit may pass 7. The hundreds
        // follow from the order, as the last code is 754.
        EXPECT_LE(code % 10, 7);
        EXPECT_LE(code / 10 % 10, 7);
    }
}

TEST(Panels, OneCoversAnotherAndTheCellSurvives) {
    TestRig rig;
    // The left arrow moves the cell to row 15, column 74, before the panels open. Neither panel
    // may move it or take away its reverse.
    rig.console.press(Key{true, scan::left}).pressF(7).pressF(5).then([&] {
        EXPECT_EQ(rig.state.cursorRow, 15);
        EXPECT_EQ(rig.state.cursorColumn, 74);
        EXPECT_TRUE(rig.reverseAt(15, 74));
    });
    EXPECT_FALSE(rig.run());
    EXPECT_EQ(rig.console.rowText(19).substr(0, 8), "    67.0");
    EXPECT_EQ(rig.console.rowText(23), std::string(80, ' '));
    // CLEARS and TOGGLES occur in the help text but not in the tone table, so finding either means
    // that part of the first panel was left standing.
    for (int r = 17; r <= 24; ++r) {
        EXPECT_EQ(rig.console.rowText(r).find("CLEARS"), std::string::npos) << r;
        EXPECT_EQ(rig.console.rowText(r).find("TOGGLES"), std::string::npos) << r;
    }
    EXPECT_EQ(rig.console.beeps(), 0);
}

// The digital title row reaches column 78, the tone title only column 58. Without clearing the
// row, 632 and 723 would stay at its right end; index 70 is column 71, where they began.
TEST(Panels, DigitalThenToneLeavesNoDigitalText) {
    TestRig rig;
    rig.console.pressF(6).pressF(5);
    EXPECT_FALSE(rig.run());
    EXPECT_EQ(rig.console.rowText(17).find("SUGGESTED"), std::string::npos);
    EXPECT_EQ(rig.console.rowText(17).substr(70, 9), "         ");
}

} // namespace
} // namespace zok::test
