// The channel table driven by keys: the SCAN column, typing frequencies and
// squelch codes over their cells, and the moves between fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditorScript.h"

namespace zok::test {
namespace {

// A channel is drawn one row below its number, so row 2 goes with index 1 of the page arrays, row
// 4 with index 3 and row 7 with channel 6.
constexpr int row2 = 2; // channel 1

// The last key wins, and the cursor stays on column 40 after each one, so a second letter
// overwrites the first without moving back. "nY" covers turning the flag on after an explicit no.
TEST(ScanColumn, YesAndNoSetTheFlagAtOnceInEitherCase) {
    struct Case {
        const char* keys;
        int flag;
        const char* cell;
    };
    for (const Case& c : {Case{"Y", 1, "Y"}, Case{"y", 1, "Y"}, Case{"YN", 0, "N"}, Case{"yn", 0, "N"},
                          Case{"nY", 1, "Y"}}) {
        SCOPED_TRACE(c.keys);
        TestRig rig;
        goTo(rig.console, 4, 2).type(c.keys);
        rig.run();
        EXPECT_EQ(rig.state.page.scanFlag[3], c.flag);
        EXPECT_EQ(rig.text(4, 40, 1), c.cell);
        EXPECT_EQ(rig.state.cursorColumn, 40);
        EXPECT_EQ(rig.console.beeps(), 0);

        // The redraw shows that the letter comes from the stored flag as well as from the echo of
        // the key.
        redrawPage(rig);
        EXPECT_EQ(rig.text(4, 40, 1), c.cell);
    }
}

// The reverse cell has to travel with the cursor: column 44 gains it and column 40 gives it up.
TEST(ScanColumn, SpaceMovesToTheReceiveFrequencyOfTheSameChannel) {
    TestRig rig;
    goTo(rig.console, 5, 2).type(" ");
    rig.run();
    EXPECT_EQ(rig.state.cursorRow, 5);
    EXPECT_EQ(rig.state.cursorField, 3);
    EXPECT_EQ(rig.state.cursorColumn, 44);
    EXPECT_TRUE(rig.reverseAt(5, 44));
    EXPECT_FALSE(rig.reverseAt(5, 40));
}

// The clear key puts the template on the cells first. The seven digits then fill columns 44 to 46
// and 48 to 51, and the one typed at column 51 has no cell after it, so it commits and moves on to
// the receive code.
TEST(FrequencyField, TypingSkipsThePointAndTheSeventhDigitCommits) {
    TestRig rig;
    std::vector<int> columns;
    goTo(rig.console, row2, 3).type("C");
    // The literal is wrapped in a string because a loop over the bare literal would also type its
    // terminating zero byte. Digits go in one at a time so that a column can be noted after each.
    for (char d : std::string("151625")) {
        rig.console.type(std::string(1, d)).then([&] { columns.push_back(rig.state.cursorColumn); });
    }
    // These checks run between the sixth and seventh digits, while the typing is on the screen but
    // not yet in the page.
    rig.console.then([&] {
        EXPECT_EQ(rig.text(row2, 44, 8), "151.625 ");
        EXPECT_TRUE(rig.reverseAt(row2, 51));
        EXPECT_EQ(rig.state.fieldDirty, 1);
        EXPECT_EQ(rig.state.fieldKind, 1);
        EXPECT_EQ(rig.state.page.freqText[1][receiveSide], "  0.0   "); // nothing stored yet
    });
    rig.console.type("0");
    rig.run();
    // The jump from 46 to 48 is the step over the point in column 47.
    EXPECT_EQ(columns, (std::vector<int>{45, 46, 48, 49, 50, 51}));
    EXPECT_EQ(rig.state.page.freqText[1][receiveSide], "151.625 ");
    EXPECT_EQ(rig.text(row2, 44, 8), "151.625 ");
    EXPECT_EQ(rig.state.fieldDirty, 0);
    EXPECT_EQ(rig.state.cursorField, 4);
    EXPECT_EQ(rig.state.cursorColumn, 55);
    EXPECT_EQ(rig.console.beeps(), 0);
}

// The cells hold "146.5200" when the seventh digit commits. The two trailing zeros become blanks,
// in the page and on the screen alike, so the redraw changes nothing.
TEST(FrequencyField, ACommittedFrequencyIsShownNormalisedAfterARedraw) {
    TestRig rig;
    // TX FREQ of channel 3, typed "146.5200", left with the DOWN arrow.
    goTo(rig.console, 4, 5).type("1465200").then([&] {
        // The seventh digit already moved on to TX QL and committed.
        EXPECT_EQ(rig.state.cursorField, 6);
    });
    rig.run();
    EXPECT_EQ(rig.state.page.freqText[3][transmitSide], "146.52  ");
    EXPECT_EQ(rig.text(4, 63, 8), "146.52  ");

    redrawPage(rig);
    EXPECT_EQ(rig.text(4, 63, 8), "146.52  ");
    EXPECT_EQ(rig.text(4, 44, 8), "  0.0   ");
}

// After the clear, "15" fills the two blanks of "  0.0   " and the template's own zero completes
// "150.0   ", a valid frequency from two digits.
TEST(FrequencyField, AnArrowCommitsTheFieldBeingLeft) {
    for (const Key& arrow : {upKey, downKey, leftKey, rightKey}) {
        SCOPED_TRACE(arrow.code);
        TestRig rig;
        goTo(rig.console, 6, 3).type("C15").press(arrow);
        rig.run();
        EXPECT_EQ(rig.state.page.freqText[5][receiveSide], "150.0   ");
        EXPECT_EQ(rig.text(6, 44, 8), "150.0   ");
        EXPECT_EQ(rig.state.fieldDirty, 0);
        EXPECT_EQ(rig.console.beeps(), 0);
    }
}

// Moving alone leaves the field clean, so stepping off its end commits nothing. The last six
// spaces run from column 45 through 46, 48, 49, 50 and 51, and the sixth goes on to 55.
TEST(FrequencyField, SpaceAndBackspaceMoveWithoutWriting) {
    TestRig rig;
    std::vector<int> columns;
    auto note = [&] { columns.push_back(rig.state.cursorColumn); };
    goTo(rig.console, row2, 3);
    rig.console.press(backspaceKey).then(note); // first cell: nothing changes
    rig.console.type("   ").then(note);         // over the point
    rig.console.press(backspaceKey).then(note); // back over the point
    rig.console.press(backspaceKey).then(note);
    rig.console.then([&] { EXPECT_EQ(rig.state.fieldDirty, 0); });
    rig.console.type("      ").then(note); // to the last cell and beyond: on to RX QL
    rig.run();
    EXPECT_EQ(columns, (std::vector<int>{44, 48, 46, 45, 55}));
    EXPECT_EQ(rig.state.cursorField, 4);
    EXPECT_EQ(rig.text(row2, 44, 8), "  0.0   ");
    EXPECT_EQ(rig.state.page.freqText[1][receiveSide], "  0.0   ");
    EXPECT_EQ(rig.console.beeps(), 0);
}

// Five spaces walk from column 45 to the last cell and the sixth tries to leave. The commit is
// refused, so the cursor returns to the first cell of the same field instead of moving on.
TEST(FrequencyField, SpaceOnTheLastCellOfADirtyFieldCommitsIt) {
    TestRig rig;
    goTo(rig.console, row2, 3).type("1").type("      ");
    rig.run();
    EXPECT_EQ(rig.console.beeps(), 1); // " 10.0" is below the band
    EXPECT_EQ(rig.state.cursorField, 3);
    EXPECT_EQ(rig.state.cursorColumn, 44);
}

// Clearing changes the screen and resets the dirty flag but leaves the page alone. The arrow that
// follows therefore has nothing to commit, and the stored frequency survives.
TEST(FrequencyField, ClearWritesTheTemplateAndDropsTheTyping) {
    for (const char* clear : {"C", "c"}) {
        SCOPED_TRACE(clear);
        TestRig rig;
        goTo(rig.console, 3, 5).type("1515").type(clear).then([&] {
            EXPECT_EQ(rig.text(3, 63, 8), "  0.0   ");
            EXPECT_EQ(rig.state.cursorColumn, 63);
            EXPECT_EQ(rig.state.fieldDirty, 0);
        });
        rig.console.press(rightKey);
        runPrepared(rig, [](Session& s) { s.page.freqText[2][transmitSide] = "146.52  "; });
        EXPECT_EQ(rig.state.page.freqText[2][transmitSide], "146.52  ");
        EXPECT_EQ(rig.text(3, 63, 8), "  0.0   "); // until the next redraw
        EXPECT_EQ(rig.console.beeps(), 0);

        redrawPage(rig);
        EXPECT_EQ(rig.text(3, 63, 8), "146.52  ");
    }
}

// The D lays down the whole template and puts the cursor on the first digit, still clean. Three
// digits lead to column 59, where the mark fills the last cell, commits and moves on.
TEST(CodeField, DigitalTemplateDigitsAndInversionMark) {
    TestRig rig;
    goTo(rig.console, row2, 4).type("D").then([&] {
        EXPECT_EQ(rig.text(row2, 55, 5), "D000 ");
        EXPECT_EQ(rig.state.cursorColumn, 56);
        EXPECT_EQ(rig.state.fieldDirty, 0);
        EXPECT_EQ(rig.state.fieldKind, 0);
    });
    rig.console.type("023").then([&] {
        EXPECT_EQ(rig.text(row2, 55, 5), "D023 ");
        EXPECT_EQ(rig.state.cursorColumn, 59);
        EXPECT_EQ(rig.state.fieldDirty, 1);
    });
    rig.console.type("-");
    rig.run();
    EXPECT_EQ(rig.text(row2, 55, 5), "D023-");
    EXPECT_EQ(rig.state.page.codeText[1][receiveSide], "D023-");
    EXPECT_EQ(rig.state.cursorField, 5);
    EXPECT_EQ(rig.state.cursorColumn, 63);
    EXPECT_EQ(rig.console.beeps(), 0);
}

// Four spaces reach the mark in column 78. A digital code has a digit where a tone has its point,
// so no cell is skipped on the way.
TEST(CodeField, InversionMarkOnAMarkedCellBlanksIt) {
    TestRig rig;
    goTo(rig.console, row2, 6).type("    -");
    runPrepared(rig, [](Session& s) { s.page.codeText[1][transmitSide] = "D023-"; });
    EXPECT_EQ(rig.text(row2, 74, 5), "D023 ");
    EXPECT_EQ(rig.state.page.codeText[1][transmitSide], "D023 ");
    // TX QL is followed by the SCAN cell of the next row.
    EXPECT_EQ(rig.state.cursorRow, 3);
    EXPECT_EQ(rig.state.cursorField, 2);
    EXPECT_EQ(rig.state.cursorColumn, 40);
}

TEST(CodeField, LowerCaseDActsLikeCapitalD) {
    TestRig rig;
    goTo(rig.console, row2, 6).type("d754").press(rightKey);
    rig.run();
    EXPECT_EQ(rig.state.page.codeText[1][transmitSide], "D754 ");
}

// Column 55 holds the D, so backspace stops at 56, the first digit.
TEST(CodeField, BackspaceNeverRestsOnTheD) {
    TestRig rig;
    std::vector<int> columns;
    auto note = [&] { columns.push_back(rig.state.cursorColumn); };
    goTo(rig.console, row2, 4).type("D").then(note);
    rig.console.press(backspaceKey).then(note);
    rig.console.type(" ").then(note).press(backspaceKey).then(note);
    rig.run();
    EXPECT_EQ(columns, (std::vector<int>{56, 56, 57, 56}));
    EXPECT_EQ(rig.console.beeps(), 0);
}

// The digits overwrite " 88.5" in place, with no clear before them: columns 55, 56 and 57, then 59
// beyond the point.
TEST(CodeField, ToneDigitsSkipThePointAndTheFourthMovesOn) {
    TestRig rig;
    goTo(rig.console, row2, 4).type("1000");
    runPrepared(rig, [](Session& s) { s.page.codeText[1][receiveSide] = " 88.5"; });
    EXPECT_EQ(rig.text(row2, 55, 5), "100.0");
    EXPECT_EQ(rig.state.page.codeText[1][receiveSide], "100.0");
    EXPECT_EQ(rig.state.cursorField, 5);
}

// The typed digits had made the field dirty. The clear resets that and brings back the tone
// template, so the left arrow leaves without storing "D12".
TEST(CodeField, ClearAfterTheDigitalTemplateLeavesTheStoredCode) {
    TestRig rig;
    goTo(rig.console, row2, 4).type("D12c").press(leftKey);
    runPrepared(rig, [](Session& s) { s.page.codeText[1][receiveSide] = " 88.5"; });
    EXPECT_EQ(rig.text(row2, 55, 5), "  0.0");
    EXPECT_EQ(rig.state.page.codeText[1][receiveSide], " 88.5");
    EXPECT_EQ(rig.state.cursorField, 3);
    redrawPage(rig);
    EXPECT_EQ(rig.text(row2, 55, 5), " 88.5");
}

// The template alone does not count as typing. The screen keeps "D000 " because nothing has
// redrawn the row.
TEST(CodeField, TemplateLeftUntouchedIsNotCommitted) {
    TestRig rig;
    goTo(rig.console, row2, 4).type("D").press(rightKey);
    runPrepared(rig, [](Session& s) { s.page.codeText[1][receiveSide] = " 88.5"; });
    EXPECT_EQ(rig.state.page.codeText[1][receiveSide], " 88.5");
    EXPECT_EQ(rig.text(row2, 55, 5), "D000 ");
}

TEST(ChannelFields, RefusedKeysBeepAndChangeNothing) {
    // The true flag marks a scan code. It keeps Alt-X apart from the minus sign, whose character
    // code is also 45 and which a code field accepts.
    const std::vector<Key> keys = {charKey(':'), charKey('X'), charKey('.'), charKey('+'), charKey('/'),
                                   enterKey,     Key{true, scan::f9}, Key{true, scan::home},
                                   Key{true, scan::pageUp}, Key{true, 45} /* Alt-X */};
    for (int field = 3; field <= 6; ++field) {
        std::vector<Key> refused = keys;
        refused.push_back(charKey('Y'));
        refused.push_back(charKey('n'));
        // D and the minus sign edit a code field, so they are refused in the two frequency fields
        // alone.
        if (field == 3 || field == 5) {
            refused.push_back(charKey('D'));
            refused.push_back(charKey('-'));
        }
        for (const Key& key : refused) {
            SCOPED_TRACE("field " + std::to_string(field) + " key " + std::to_string(key.code));
            // A new rig for each key keeps the beep count at exactly one.
            TestRig rig;
            std::string before;
            // The space first moves off the starting cell, so a refused key that sent the cursor
            // back there would be noticed. The row is copied after that move, just before the key.
            goTo(rig.console, 7, field).type(" ").then([&] { before = rig.console.rowText(7); });
            rig.console.press(key);
            rig.run();
            EXPECT_EQ(rig.console.beeps(), 1);
            EXPECT_EQ(rig.console.rowText(7), before);
            EXPECT_EQ(rig.state.cursorColumn, fieldColumn[field] + 1);
            EXPECT_EQ(rig.state.fieldDirty, 0);
        }
    }
}

} // namespace
} // namespace zok::test
