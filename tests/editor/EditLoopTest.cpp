// The edit loop with the field handlers: the key map over every kind of
// field, the behaviour after a rejected commit, and what a function key
// leaves of a field being typed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditorScript.h"

namespace zok::test {
namespace {

// Key scripts are queued on a memory console and played through the page editor; the tests then
// compare beeps, cursor, highlight, screen text and stored page text. Queued keys do nothing until
// rig.run() or runPrepared() plays them, so checks on a moment in the middle sit in then()
// callbacks and checks on the end follow the run. Channel ch sits on page row ch + 1, which is why
// row 3 goes with freqText[2].
struct KeyMapCase {
    const char* name;
    Key key;
    // Whether the key beeps on: left side row 9 (ENTER only), left side
    // row 8 (ENTER, "C" and digits), SCAN, frequency, squelch code.
    std::array<bool, 5> beeps;
};

TEST(KeyMap, EveryKeyOnEveryKindOfField) {
    const std::vector<KeyMapCase> cases = {
        {"F9", Key{true, scan::f9}, {true, true, true, true, true}},
        {"Home", Key{true, scan::home}, {true, true, true, true, true}},
        {"PgUp", Key{true, scan::pageUp}, {true, true, true, true, true}},
        {"Alt-X", Key{true, 45}, {true, true, true, true, true}},
        {"ENTER", enterKey, {false, false, true, true, true}},
        {"C", charKey('C'), {true, false, true, false, false}},
        {"c", charKey('c'), {true, false, true, false, false}},
        {"5", charKey('5'), {true, false, true, false, false}},
        {"SPACE", charKey(' '), {true, true, false, false, false}},
        {"BACKSPACE", backspaceKey, {true, true, true, false, false}},
        {"Y", charKey('Y'), {true, true, false, true, true}},
        {"n", charKey('n'), {true, true, false, true, true}},
        {"D", charKey('D'), {true, true, true, true, false}},
        {"d", charKey('d'), {true, true, true, true, false}},
        {"-", charKey('-'), {true, true, true, true, false}},
        {":", charKey(':'), {true, true, true, true, true}},
        {"x", charKey('x'), {true, true, true, true, true}},
    };
    struct Place {
        int row;
        int field;
    };
    // The order has to match the columns of KeyMapCase::beeps, which are read with the same index
    // p. The 17 keys on 5 cells make 85 runs, each with a fresh rig.
    const std::array<Place, 5> places = {Place{9, 1}, Place{8, 1}, Place{9, 2}, Place{9, 5}, Place{9, 6}};
    for (const KeyMapCase& c : cases) {
        for (std::size_t p = 0; p < places.size(); ++p) {
            SCOPED_TRACE(std::string(c.name) + " at row " + std::to_string(places[p].row) + " field " +
                         std::to_string(places[p].field));
            TestRig rig;
            std::string before;
            // The script itself captures the row, after the walking keys and before the key under
            // test; at this point in the test nothing has been played yet.
            goTo(rig.console, places[p].row, places[p].field).then([&] {
                before = rig.console.rowText(places[p].row);
            });
            rig.console.press(c.key);
            rig.run();
            EXPECT_EQ(rig.console.beeps(), c.beeps[p] ? 1 : 0);
            if (c.beeps[p]) {
                EXPECT_EQ(rig.console.rowText(places[p].row), before);
                EXPECT_EQ(rig.state.cursorRow, places[p].row);
                EXPECT_EQ(rig.state.cursorField, places[p].field);
                EXPECT_EQ(rig.state.cursorColumn, fieldColumn[places[p].field]);
                EXPECT_TRUE(rig.reverseAt(places[p].row, fieldColumn[places[p].field]));
            }
        }
    }
}

struct MoveCase {
    int row, field;
    Key arrow;
    int toRow, toField;
};

// Left from (6, 2) enters field 1 of the same row, but from (5, 2), where there is no field 1, it
// goes to (4, 6). Right from (9, 6) goes to (10, 2), past field 1. Up and down wrap within the
// column, for field 1 between rows 6 and 15.
TEST(Movement, ArrowsRunThroughTheEditableCells) {
    const std::vector<MoveCase> cases = {
        {2, 2, leftKey, 15, 6},  {2, 2, upKey, 15, 2},    {15, 6, rightKey, 2, 2}, {6, 1, upKey, 15, 1},
        {6, 1, leftKey, 5, 6},   {15, 1, downKey, 6, 1},  {6, 2, leftKey, 6, 1},   {5, 2, leftKey, 4, 6},
        {3, 2, leftKey, 2, 6},   {15, 3, downKey, 2, 3},  {2, 5, upKey, 15, 5},    {9, 1, rightKey, 9, 2},
        {9, 4, rightKey, 9, 5},  {9, 6, rightKey, 10, 2},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE("from row " + std::to_string(c.row) + " field " + std::to_string(c.field) + " key " +
                     std::to_string(c.arrow.code));
        TestRig rig;
        goTo(rig.console, c.row, c.field).then([&] {
            // ASSERT in a callback leaves the callback and not the test, so the arrow is still
            // pressed after a wrong walk.
            ASSERT_EQ(rig.state.cursorRow, c.row);
            ASSERT_EQ(rig.state.cursorField, c.field);
        });
        rig.console.press(c.arrow);
        rig.run();
        EXPECT_EQ(rig.state.cursorRow, c.toRow);
        EXPECT_EQ(rig.state.cursorField, c.toField);
        EXPECT_EQ(rig.state.cursorColumn, fieldColumn[c.toField]);
        EXPECT_TRUE(rig.reverseAt(c.toRow, fieldColumn[c.toField]));
        EXPECT_FALSE(rig.reverseAt(c.row, fieldColumn[c.field]));
        EXPECT_EQ(rig.console.beeps(), 0);
    }
}

TEST(Rejection, EveryArrowBeepsAndReturnsToTheFieldStartUntilCorrected) {
    TestRig rig;
    // Comparing this with five 44s at the end also proves that the five callbacks ran.
    std::vector<int> columns;
    goTo(rig.console, 3, 3).type("C174005").then([&] { // 174.005, above the VHF band
        EXPECT_EQ(rig.console.beeps(), 0);
    });
    // Six digits leave one position open and commit nothing. The seventh fills the field, and
    // trying to move on brings the check.
    rig.console.type("0").then([&] {
        // The seventh digit tried to move on: rejected.
        EXPECT_EQ(rig.console.beeps(), 1);
        EXPECT_EQ(rig.text(3, 44, 8), "174.0050");
    });
    for (const Key& arrow : {upKey, downKey, leftKey, rightKey, rightKey}) {
        rig.console.press(arrow).then([&] {
            columns.push_back(rig.state.cursorColumn);
            EXPECT_EQ(rig.state.cursorRow, 3);
            EXPECT_EQ(rig.state.cursorField, 3);
            EXPECT_EQ(rig.state.fieldDirty, 1);
            EXPECT_TRUE(rig.reverseAt(3, 44));
        });
    }
    // Seven blanks step over the seven digits, the decimal point being skipped, so the last one
    // tries to leave the field. The 7 beeps are one for the seventh digit, five for the arrows and
    // one here.
    rig.console.type("       ").then([&] { // SPACE to the end: the move right is refused too
        EXPECT_EQ(rig.state.cursorColumn, 44);
        EXPECT_EQ(rig.console.beeps(), 7);
    });
    // Five digits overtype the refused 174.0050 from its start, and the 50 left at its end
    // completes 173.0050, stored without the last zero.
    rig.console.type("17300").press(downKey); // 173.0050, a 5 kHz channel
    runPrepared(rig, [](Session& s) { s.page.freqText[2][receiveSide] = "146.52  "; });
    EXPECT_EQ(columns, (std::vector<int>(5, 44)));
    EXPECT_EQ(rig.console.beeps(), 7);
    EXPECT_EQ(rig.state.page.freqText[2][receiveSide], "173.005 ");
    EXPECT_EQ(rig.state.cursorRow, 4);
    EXPECT_EQ(rig.state.cursorField, 3);
}

TEST(Rejection, TheStoredTextKeepsItsValueUntilAcceptance) {
    TestRig rig;
    goTo(rig.console, 3, 4).type("D078").press(rightKey).then([&] {
        EXPECT_EQ(rig.console.beeps(), 1);
        EXPECT_EQ(rig.state.page.codeText[2][receiveSide], " 88.5");
        EXPECT_EQ(rig.text(3, 55, 5), "D078 ");
        EXPECT_EQ(rig.state.cursorColumn, 55);
    });
    // A cleared field left without typing is accepted silently and commits nothing, so the stored
    // code survives and the redraw shows it again.
    rig.console.type("c").press(rightKey);
    runPrepared(rig, [](Session& s) { s.page.codeText[2][receiveSide] = " 88.5"; });
    EXPECT_EQ(rig.console.beeps(), 1);
    EXPECT_EQ(rig.state.page.codeText[2][receiveSide], " 88.5");
    EXPECT_EQ(rig.state.cursorField, 5);
    redrawPage(rig);
    EXPECT_EQ(rig.text(3, 55, 5), " 88.5");
}

TEST(Rejection, ClearThenAnArrowLeavesTheStoredFrequency) {
    TestRig rig;
    // One digit over the first position turns 146.52 into 946.52; leaving the field commits the
    // whole text.
    goTo(rig.console, 5, 5).type("9").press(leftKey).then([&] {
        EXPECT_EQ(rig.console.beeps(), 1); // "946.52  ", above the band
    });
    rig.console.type("C").press(upKey);
    runPrepared(rig, [](Session& s) { s.page.freqText[4][transmitSide] = "146.52  "; });
    EXPECT_EQ(rig.console.beeps(), 1);
    EXPECT_EQ(rig.state.page.freqText[4][transmitSide], "146.52  ");
    EXPECT_EQ(rig.state.cursorRow, 4);
    redrawPage(rig);
    EXPECT_EQ(rig.text(5, 63, 8), "146.52  ");
}

TEST(Band, RadioTypeDecidesTheBandOfTheNextCommit) {
    TestRig rig;
    // RADIO TYPE to UHF, then a VHF channel is refused and a UHF one taken.
    goTo(rig.console, 6, 1).press(enterKey).press(rightKey).press(rightKey);
    // The seventh digit commits without an arrow. After the refusal the cursor is back at the
    // field start, so the next seven digits replace the whole text.
    rig.console.type("1465200").then([&] {
        EXPECT_EQ(rig.console.beeps(), 1);
        EXPECT_EQ(rig.state.page.freqText[5][receiveSide], "  0.0   ");
    });
    rig.console.type("4501625");
    rig.run();
    EXPECT_EQ(rig.state.page.bandFlag, Band::uhf);
    EXPECT_EQ(rig.console.beeps(), 1);
    EXPECT_EQ(rig.state.page.freqText[5][receiveSide], "450.1625");
}

TEST(FunctionKeys, APanelKeepsTheCellAndTheTyping) {
    TestRig rig;
    // 151.6 is five characters from column 44, which puts the cursor on 49. F5 must keep that
    // column, or the 25 typed next would not complete 151.625.
    goTo(rig.console, 2, 3).type("C1516").pressF(5).then([&] {
        EXPECT_EQ(rig.state.cursorColumn, 49);
        EXPECT_EQ(rig.state.fieldDirty, 1);
        EXPECT_EQ(rig.text(2, 44, 8), "151.6   ");
        EXPECT_TRUE(rig.reverseAt(2, 49));
    });
    rig.console.type("25").press(rightKey);
    rig.run();
    EXPECT_EQ(rig.state.page.freqText[1][receiveSide], "151.625 ");
    EXPECT_EQ(rig.console.beeps(), 0);
}

TEST(FunctionKeys, ARedrawDropsTypingThatWasNotCommitted) {
    TestRig rig;
    goTo(rig.console, 2, 3).type("C1516");
    // The script ends in the middle of the field with nothing committed. The second editor run
    // draws from the page and leaves fieldDirty at 0.
    runPrepared(rig, [](Session& s) { s.page.freqText[1][receiveSide] = "146.52  "; });
    redrawPage(rig);
    EXPECT_EQ(rig.state.page.freqText[1][receiveSide], "146.52  ");
    EXPECT_EQ(rig.text(2, 44, 8), "146.52  ");
    EXPECT_EQ(rig.state.fieldDirty, 0);
}

} // namespace
} // namespace zok::test
