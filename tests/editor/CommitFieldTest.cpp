// commitField on its own: a field's cells as the screen shows them, the
// check against the band, the normal form of a frequency and where the text
// is stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "MemoryConsole.h"
#include "editor/CommitField.h"
#include "image/ImageMemory.h"

namespace zok::test {
namespace {

constexpr int vhf = 1;
constexpr int uhf = 0;

// One channel-table field showing `cells`, typed into and about to be left.
struct Field {
    MemoryConsole console;
    Session state;

    Field(int row, int field, const std::string& cells, int band) {
        for (int ch = 1; ch <= channelCount; ++ch) {
            for (int side : {receiveSide, transmitSide}) {
                state.page.freqText[ch][side] = clearedFreqText;
                state.page.codeText[ch][side] = clearedCodeText;
            }
        }
        state.page.bandFlag = static_cast<Band>(band);
        state.cursorRow = row;
        state.cursorField = field;
        state.cursorColumn = fieldColumn[field] + 2;
        state.fieldKind = (field == 3 || field == 5) ? 1 : 0;
        state.fieldDirty = 1;
        state.edit.put(row, field, fieldColumn[field], cells);
        console.locate(row, fieldColumn[field]);
        console.write(cells);
    }

    bool commit() { return commitField(state, console); }
    std::string shown(int count) const {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += static_cast<char>(console.readCell(state.cursorRow, fieldColumn[state.cursorField] + i));
        return text;
    }
};

std::string frequencyText(long units) {
    char text[48];
    std::snprintf(text, sizeof text, "%03ld.%04ld", units / 10000, units % 10000);
    return text;
}

// Characters 8 and then 7 become blanks while they show "0".
std::string trimmed(std::string text) {
    if (text[7] == '0') {
        text[7] = ' ';
        if (text[6] == '0') text[6] = ' ';
    }
    return text;
}

struct FrequencyCase {
    std::string cells;
    int band;
    std::string stored; // empty: rejected
};

TEST(CommitFrequency, AcceptsChannelsOfTheBandInTheirNormalForm) {
    const std::vector<FrequencyCase> cases = {
        {"174.000 ", vhf, "174.00  "},
        {"174.005 ", vhf, ""},
        {"  0.0   ", vhf, "  0.0   "},
        {"  0.0   ", uhf, "  0.0   "},
        {"000.0000", uhf, "000.00  "},
        {"152.6375", vhf, "152.6375"},
        {"152.6030", vhf, ""},
        {"450.105 ", uhf, ""},
        {"450.1625", uhf, "450.1625"},
        {"450.1   ", uhf, "450.1   "},
        {"512.0125", uhf, "512.0125"},
        {"151.6250", vhf, "151.625 "},
        {"146.5200", vhf, "146.52  "},
        {"155.4875", vhf, "155.4875"},
        {"136.0000", vhf, "136.00  "},
        {"135.9950", vhf, ""},
        {"135.9875", vhf, ""},
        {"174.0125", vhf, ""},
        {"400.0000", uhf, ""},  // would be written as the word of "no frequency"
        {"400.0   ", uhf, ""},
        {"399.9875", uhf, ""},
        {"599.9875", uhf, "599.9875"},
        {"600.0000", uhf, ""},
        {"600.0   ", uhf, ""},
        {"146.52  ", uhf, ""},  // a VHF channel in the UHF band
        {"450.1625", vhf, ""},  // and the other way round
        {"146.505 ", uhf, ""},  // 5 kHz steps are VHF only
        {" 10.0   ", vhf, ""},
        {"  5.0   ", uhf, ""},
        // Single precision misjudges these; the decimal digits do not.
        {"512.0499", uhf, ""},
        {"512.2999", uhf, ""},
        // A blank between digits is the digit 0, as the radio will get it.
        {"15 .625 ", vhf, "15 .625 "},
        {"146.5 50", vhf, "146.5 5 "},
        {"174.0 50", vhf, ""}, // 174.005, above the band
        {"146.52 7", vhf, ""},
        // Texts the encoder would send as another frequency.
        {" 146.52 ", vhf, ""},
        {"0146.52 ", vhf, ""},
        {"146.52X ", vhf, ""},
        {"1465200 ", vhf, ""},
    };
    for (const FrequencyCase& c : cases) {
        SCOPED_TRACE("\"" + c.cells + "\" band " + std::to_string(c.band));
        Field f(2, 3, c.cells, c.band);
        bool accepted = f.commit();
        EXPECT_EQ(accepted, !c.stored.empty());
        if (accepted) {
            EXPECT_EQ(f.state.page.freqText[1][receiveSide], c.stored);
            EXPECT_EQ(f.shown(8), c.stored);
            EXPECT_EQ(f.state.fieldDirty, 0);
            EXPECT_EQ(f.console.beeps(), 0);
            EXPECT_EQ(f.console.currentColumn(), 52); // after the reprinted field
        } else {
            EXPECT_EQ(f.state.page.freqText[1][receiveSide], clearedFreqText);
            EXPECT_EQ(f.shown(8), c.cells);
            EXPECT_EQ(f.state.fieldDirty, 1);
            EXPECT_EQ(f.console.beeps(), 1);
        }
    }
}

struct CodeCase {
    std::string cells;
    bool accepted;
};

TEST(CommitCode, AcceptsTonesUpTo255AndOctalDigitalCodes) {
    const std::vector<CodeCase> cases = {
        {" 88.5", true},  {"300.0", false}, {"255.0", true},  {"255.1", false}, {"  0.0", true},
        {"  7.0", true},  {"100.5", true},  {"D078 ", false}, {"D077*", false}, {"D077-", true},
        {"D000 ", true},  {"D754 ", true},  {"D800 ", false}, {"D0801", false}, {"D 23 ", true},
        // Blanks between digits are zeros: "3 0.0" is 300 Hz.
        {"1 0.0", true},  {"3 0.0", false}, {"25 .5", true},  {"26 .0", false}, {"2 5.5", true},
        // Marks and letters the radio would read as zeros.
        {"-88.5", false}, {"3-0.0", false}, {"0023-", false}, {"1000 ", false}, {"D-23 ", false},
    };
    for (int field : {4, 6}) {
        for (const CodeCase& c : cases) {
            SCOPED_TRACE("\"" + c.cells + "\" field " + std::to_string(field));
            Field f(9, field, c.cells, vhf);
            const int side = field == 4 ? receiveSide : transmitSide;
            EXPECT_EQ(f.commit(), c.accepted);
            EXPECT_EQ(f.state.page.codeText[8][side], c.accepted ? c.cells : clearedCodeText);
            EXPECT_EQ(f.state.page.codeText[8][3 - side], clearedCodeText);
            EXPECT_EQ(f.shown(5), c.cells);
            EXPECT_EQ(f.state.fieldDirty, c.accepted ? 0 : 1);
            EXPECT_EQ(f.console.beeps(), c.accepted ? 0 : 1);
        }
    }
}

TEST(CommitFrequency, StoresTheTransmitSideFromTheTransmitField) {
    Field f(15, 5, "440.0000", uhf);
    ASSERT_TRUE(f.commit());
    EXPECT_EQ(f.state.page.freqText[14][transmitSide], "440.00  ");
    EXPECT_EQ(f.state.page.freqText[14][receiveSide], clearedFreqText);
    EXPECT_EQ(f.console.currentColumn(), 71);
}

// Every channel of a grid, and every text one step of 100 Hz beside one.
void checkGrid(int band, long low, long high, const std::vector<long>& steps) {
    std::vector<bool> onGrid(high - low + 1, false);
    for (long step : steps)
        for (long u = low; u <= high; u += step) onGrid[u - low] = true;
    auto gridded = [&](long u) { return u >= low && u <= high && onGrid[u - low]; };
    int accepted = 0, misjudged = 0;
    for (long u = low - 1; u <= high + 1; ++u) {
        bool expected = gridded(u);
        if (!expected && !gridded(u - 1) && !gridded(u + 1)) continue;
        std::string text = frequencyText(u);
        Field f(2, 3, text, band);
        bool result = f.commit();
        if (result != expected) {
            if (++misjudged <= 5) ADD_FAILURE() << "\"" << text << "\" judged " << result;
            continue;
        }
        if (result) {
            ++accepted;
            const std::string& stored = f.state.page.freqText[1][receiveSide];
            if (stored != trimmed(text) && ++misjudged <= 5)
                ADD_FAILURE() << "\"" << text << "\" stored as \"" << stored << "\"";
        }
    }
    EXPECT_EQ(misjudged, 0);
    EXPECT_EQ(accepted, static_cast<int>(std::count(onGrid.begin(), onGrid.end(), true)));
}

TEST(CommitFrequency, TheWholeVhfGridAndNothingBesideIt) {
    // 136 to 174 MHz in units of 100 Hz, 5 kHz and 12.5 kHz steps.
    checkGrid(vhf, 1360000, 1740000, {50, 125});
}

TEST(CommitFrequency, TheWholeUhfGridAndNothingBesideIt) {
    // 400.0125 to 599.9875 MHz in 12.5 kHz steps; 400.0000 itself cannot be
    // stored, its word is the one that means "no frequency".
    checkGrid(uhf, 4000125, 5999875, {125});
}

TEST(CommitFrequency, BandEdgesOneStepOutAreRejected) {
    const std::vector<FrequencyCase> cases = {
        {"135.9999", vhf, ""}, {"135.9950", vhf, ""}, {"135.9875", vhf, ""}, {"136.0001", vhf, ""},
        {"173.9999", vhf, ""}, {"174.0001", vhf, ""}, {"174.0050", vhf, ""}, {"174.0125", vhf, ""},
        {"399.9999", uhf, ""}, {"399.9875", uhf, ""}, {"400.0001", uhf, ""}, {"599.9874", uhf, ""},
        {"599.9876", uhf, ""}, {"600.0000", uhf, ""}, {"600.0125", uhf, ""},
        {"136.0050", vhf, "136.005 "}, {"173.9875", vhf, "173.9875"}, {"400.0125", uhf, "400.0125"},
    };
    for (const FrequencyCase& c : cases) {
        SCOPED_TRACE(c.cells);
        Field f(2, 3, c.cells, c.band);
        EXPECT_EQ(f.commit(), !c.stored.empty());
        EXPECT_EQ(f.state.page.freqText[1][receiveSide], c.stored.empty() ? clearedFreqText : c.stored);
    }
}

} // namespace
} // namespace zok::test
