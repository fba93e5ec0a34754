// The radio-wide settings of page rows 6 to 15, driven by keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditorScript.h"

namespace zok::test {
namespace {

// Value text of page row `row` (settingText entry row - 1).
std::string& valueOf(Session& state, int row) { return state.page.settingText[row - 1]; }

// One row's run: the value text expected after each ENTER, counted from the start-up page, and the
// hidden flag at the same moments.
struct Cycle {
    int row;
    std::vector<std::string> afterEachEnter;
    int (*flag)(const Session&); // nullptr where the row has no hidden flag
    std::vector<int> flagAfterEachEnter;
};

// OFF is the start value, so the first ENTER gives 15 seconds. Fifteen steps of 15 reach 225, then
// OFF and 15 follow to show the wrap, 17 texts in all. Numbers are padded to three characters, so
// 15 becomes " 15 SEC".
std::vector<std::string> timeOutCycle() {
    std::vector<std::string> texts;
    for (int s = 15; s <= 225; s += 15) {
        std::string n = std::to_string(s);
        texts.push_back(std::string(3 - n.size(), ' ') + n + " SEC");
    }
    texts.push_back("    OFF");
    texts.push_back(" 15 SEC");
    return texts;
}

// Counting in half seconds keeps to whole numbers: half = 3 gives 3 / 2 = 1 and is odd, so the
// text is "1.5 SEC". The list runs from 0.5 to 7.5 and wraps through 0.0 to 0.5.
std::vector<std::string> scanHoldCycle() {
    std::vector<std::string> texts;
    for (int half = 1; half <= 15; ++half)
        texts.push_back(std::to_string(half / 2) + (half % 2 ? ".5" : ".0") + " SEC");
    texts.push_back("0.0 SEC");
    texts.push_back("0.5 SEC");
    return texts;
}

// Channel 1 is the start value, so the list begins at 2, runs to 14 and wraps to 1 and 2. Numbers
// are right-aligned in 7 characters.
std::vector<std::string> priorityChannelCycle() {
    std::vector<std::string> texts;
    for (int n = 2; n <= 14; ++n) {
        std::string d = std::to_string(n);
        texts.push_back(std::string(7 - d.size(), ' ') + d);
    }
    texts.push_back("      1");
    texts.push_back("      2");
    return texts;
}

TEST(LeftSideEnter, StepsEveryRowThroughItsCycleFromTheStartValue) {
    const std::vector<Cycle> cycles = {
        {6,
         {"    UHF", "    VHF", "    UHF"},
         [](const Session& s) { return static_cast<int>(s.page.bandFlag); },
         {0, 1, 0}},
        {7,
         {"      2", "     14", "      2"},
         [](const Session& s) { return static_cast<int>(s.page.channelCountFlag); },
         {0, 1, 0}},
        {8, {"      1", "      2", "      3"}, nullptr, {}},
        {9,
         {"    OFF", "     ON", "    OFF"},
         [](const Session& s) { return static_cast<int>(s.page.batterySaverFlag); },
         {0, 1, 0}},
        {10, timeOutCycle(), nullptr, {}},
        {11, scanHoldCycle(), nullptr, {}},
        {12, priorityChannelCycle(), nullptr, {}},
        {13, {"      B", "      C", "      D", "      A", "      B"}, nullptr, {}},
        {14,
         {"     ON", "    OFF", "     ON"},
         [](const Session& s) { return static_cast<int>(s.page.priKeyLockoutFlag); },
         {1, 0, 1}},
        {15,
         {"     ON", "    OFF", "     ON"},
         [](const Session& s) { return static_cast<int>(s.page.entClrKeyLockoutFlag); },
         {1, 0, 1}},
    };
    for (const Cycle& cycle : cycles) {
        SCOPED_TRACE("row " + std::to_string(cycle.row));
        TestRig rig;
        goTo(rig.console, cycle.row, 1);
        std::vector<std::string> values, cells;
        std::vector<int> flags;
        // Page value, screen cells and flag are copied together after each ENTER, so a value
        // stored but not drawn, or a flag one step behind, shows up. The callbacks hold references
        // to these vectors and to cycle, which must live until rig.run() below has played them.
        for (std::size_t i = 0; i < cycle.afterEachEnter.size(); ++i) {
            rig.console.press(enterKey).then([&] {
                values.push_back(valueOf(rig.state, cycle.row));
                cells.push_back(rig.text(cycle.row, 22, 8));
                if (cycle.flag) flags.push_back(cycle.flag(rig.state));
            });
        }
        rig.run();
        EXPECT_EQ(values, cycle.afterEachEnter);
        std::vector<std::string> shown;
        // Eight cells are compared with a seven-character value; the added blank requires the cell
        // after the value to be clear.
        for (const std::string& v : cycle.afterEachEnter) shown.push_back(v + " ");
        EXPECT_EQ(cells, shown);
        if (cycle.flag) {
            EXPECT_EQ(flags, cycle.flagAfterEachEnter);
        }
        EXPECT_EQ(rig.console.beeps(), 0);
        // The cursor column is 21, one before the value text, and stays there however often ENTER
        // is pressed.
        EXPECT_EQ(rig.state.cursorColumn, 21);
        EXPECT_EQ(rig.state.cursorField, 1);
    }
}

struct StepCase {
    int row;
    std::string before;
    std::string after;
};

// 9999999 has no successor in seven digits and turns to 0000000, which steps on to a right-aligned
// 1 without zeros. In "  12 45" the number ends at the inner blank, so 12 becomes 13. On row 12
// both 14 and 16, a number ENTER does not reach, step to 1.
TEST(LeftSideEnter, StepsFromValuesAtTheEndsOfTheirCycles) {
    const std::vector<StepCase> cases = {
        {8, "       ", "      1"},
        {8, "        ", "      1"}, // the start value, one blank longer
        {8, "9999999", "0000000"},
        {8, "   1234", "   1235"},
        {8, "0000000", "      1"},
        // Blank positions inside an ID (as a radio can give) end the number
        // that is counted on, as they end every number read from a text.
        {8, "  12 45", "     13"},
        {8, "234    ", "    235"},
        {10, "225 SEC", "    OFF"},
        {10, "    OFF", " 15 SEC"},
        {10, " 90 SEC", "105 SEC"},
        {11, "7.5 SEC", "0.0 SEC"},
        {11, "0.0 SEC", "0.5 SEC"},
        {11, "0.5 SEC", "1.0 SEC"},
        {12, "     14", "      1"},
        {12, "     16", "      1"},
        {12, "12", "     13"}, // typed with digits, back to 7 characters
        {12, " 3", "      4"},
        {13, "      D", "      A"},
        {13, "      C", "      D"},
        {13, "       ", "      A"},
        {7, "     12", "     14"}, // any text with a 2 counts as two channels
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row) + " from \"" + c.before + "\"");
        TestRig rig;
        goTo(rig.console, c.row, 1).press(enterKey);
        // The value is put in directly, so texts that ENTER does not produce can be tried too.
        runPrepared(rig, [&](Session& s) { valueOf(s, c.row) = c.before; });
        EXPECT_EQ(valueOf(rig.state, c.row), c.after);
        EXPECT_EQ(rig.text(c.row, 22, 8), c.after + " ");
        EXPECT_EQ(rig.console.beeps(), 0);
    }
}

TEST(LeftSideEnter, HiddenFlagsAlwaysFollowTheirTexts) {
    // A hand-made file can leave a text that shows neither setting; the
    // flag then follows the text ENTER puts up.
    TestRig rig;
    goTo(rig.console, 9, 1).press(enterKey);
    // XYZ is not ON, so ENTER puts up ON, and the flag, already on, has to stay on. A step that
    // merely toggled the flag would turn it off.
    runPrepared(rig, [](Session& s) {
        valueOf(s, 9) = "    XYZ";
        s.page.batterySaverFlag = OnOff::on;
    });
    EXPECT_EQ(valueOf(rig.state, 9), "     ON");
    EXPECT_EQ(rig.state.page.batterySaverFlag, OnOff::on);
}

struct ClearCase {
    int row;
    std::string before;
    std::string after; // empty: "C" is refused with a beep
};

TEST(LeftSideClear, ClearsFourRowsAndBeepsOnTheOthers) {
    const std::vector<ClearCase> cases = {
        {6, "    UHF", ""},  {7, "      2", ""},       {8, "   1234", "       "},
        {9, "    OFF", ""},  {10, " 45 SEC", "    OFF"}, {11, "3.5 SEC", "0.0 SEC"},
        {12, "      7", "      1"}, {12, "12", "      1"}, {13, "      C", ""},
        {14, "     ON", ""}, {15, "     ON", ""},
    };
    for (const char* key : {"C", "c"}) {
        for (const ClearCase& c : cases) {
            SCOPED_TRACE(std::string(key) + " on row " + std::to_string(c.row));
            TestRig rig;
            goTo(rig.console, c.row, 1).type(key);
            runPrepared(rig, [&](Session& s) { valueOf(s, c.row) = c.before; });
            // A cleared ID is seven blanks, which is not an empty string, so row 8 counts as
            // cleared and not as refused.
            if (c.after.empty()) {
                EXPECT_EQ(rig.console.beeps(), 1);
                EXPECT_EQ(valueOf(rig.state, c.row), c.before);
            } else {
                EXPECT_EQ(rig.console.beeps(), 0);
                EXPECT_EQ(valueOf(rig.state, c.row), c.after);
                EXPECT_EQ(rig.text(c.row, 22, 8), c.after + " ");
            }
        }
    }
}

struct DigitCase {
    int row;
    std::string before;
    std::string typed;
    std::vector<std::string> afterEachKey; // the value text after each key
    int beeps;
};

// On row 12 the first digit over a seven-character value starts a new number: "      1" and 1 give
// " 1", not 11. After that the last two digits count if they make a channel up to 14: 1 then 4
// gives 14, but 1 then 5 would be 15, so just the 5 stays. On row 8 the whole text moves left,
// inner blanks included, and the eighth digit pushes the first one out.
TEST(LeftSideDigits, ShiftInFromTheRight) {
    const std::vector<DigitCase> cases = {
        {12, "      5", "123", {" 1", "12", " 3"}, 0},
        {12, "      1", "14", {" 1", "14"}, 0},
        {12, "      1", "15", {" 1", " 5"}, 0},
        {12, "      1", "10", {" 1", "10"}, 0},
        // Channel 0 does not exist: the digit is refused and the channel stays.
        {12, "      5", "0", {"      5"}, 1},
        {12, "14", "0", {"14"}, 1},
        {12, "      9", "10", {" 1", "10"}, 0},
        {8, "   1234", "5", {"  12345"}, 0},
        {8, "        ", "12", {"      1", "     12"}, 0},
        {8,
         "       ",
         "12345678",
         {"      1", "     12", "    123", "   1234", "  12345", " 123456", "1234567", "2345678"},
         0},
        {8, "  12 45", "6", {" 12 456"}, 0},
    };
    for (const DigitCase& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row) + " \"" + c.before + "\" + " + c.typed);
        TestRig rig;
        goTo(rig.console, c.row, 1);
        std::vector<std::string> values;
        // Keys are queued one by one to record the value after each; a refused digit records the
        // unchanged value.
        for (char k : c.typed) {
            rig.console.type(std::string(1, k)).then([&] { values.push_back(valueOf(rig.state, c.row)); });
        }
        runPrepared(rig, [&](Session& s) { valueOf(s, c.row) = c.before; });
        EXPECT_EQ(values, c.afterEachKey);
        EXPECT_EQ(rig.console.beeps(), c.beeps);
        EXPECT_EQ(rig.state.cursorColumn, 21);
    }
}

TEST(LeftSideDigits, BlankTheRestOfTheValueArea) {
    TestRig rig;
    goTo(rig.console, 12, 1).type("3");
    runPrepared(rig, [](Session& s) { valueOf(s, 12) = "     10"; });
    // A typed channel is stored in two characters and drawn from column 22, while the old 10 stood
    // in columns 27 and 28. Columns 21 to 31 are compared to show that no old digit remains, and
    // column 32 to show that the blanking stops before the frame.
    EXPECT_EQ(valueOf(rig.state, 12), " 3");
    EXPECT_EQ(rig.text(12, 21, 11), "  3        ");
    EXPECT_EQ(rig.text(12, 32, 1), "|");

    // The page drawing shows a typed priority channel left-aligned.
    redrawPage(rig);
    EXPECT_EQ(rig.text(12, 22, 8), " 3      ");
}

TEST(LeftSideKeys, RefusedKeysBeepAndChangeNothing) {
    const std::vector<Key> keys = {charKey('X'), charKey('y'), charKey(' '), backspaceKey, charKey('-'),
                                   charKey(':'), Key{true, scan::f9}, Key{true, scan::home}};
    // Ten rows by eight keys, each with its own rig, so the single beep belongs to the key under
    // test.
    for (int row = 6; row <= 15; ++row) {
        for (const Key& key : keys) {
            SCOPED_TRACE("row " + std::to_string(row) + " key " + std::to_string(key.code));
            TestRig rig;
            goTo(rig.console, row, 1);
            std::string before;
            rig.console.then([&] { before = rig.console.rowText(row); });
            rig.console.press(key);
            rig.run();
            EXPECT_EQ(rig.console.beeps(), 1);
            EXPECT_EQ(rig.console.rowText(row), before);
            EXPECT_EQ(rig.state.cursorRow, row);
            EXPECT_EQ(rig.state.cursorField, 1);
        }
    }
}

TEST(LeftSideDigits, DigitsBeepOnRowsThatTakeNone) {
    // Rows 8 and 12 are left out because they take digits.
    for (int row : {6, 7, 9, 10, 11, 13, 14, 15}) {
        SCOPED_TRACE(row);
        TestRig rig;
        goTo(rig.console, row, 1).type("7");
        rig.run();
        EXPECT_EQ(rig.console.beeps(), 1);
        // After the refusal the stored value and the seven cells drawn for it must still agree.
        EXPECT_EQ(valueOf(rig.state, row).substr(0, 7), rig.text(row, 22, 7));
    }
}

} // namespace
} // namespace zok::test
