// The word loop's progress on row 24 of the transfer screen.
#include <gtest/gtest.h>

#include "MemoryConsole.h"
#include "link/WordProgress.h"

namespace zok::test {
namespace {

constexpr char full = static_cast<char>(219);
constexpr char shade = static_cast<char>(176);

std::string bar(int filled) {
    return std::string(static_cast<std::size_t>(filled), full) +
           std::string(static_cast<std::size_t>(wordProgressBarCells - filled), shade);
}

TEST(WordProgress, TheCountAndABarOfSixtyFourCells) {
    struct Case {
        int done, total;
        std::string label;
        int filled;
    };
    const std::vector<Case> cases = {
        {1, 64, "WORD  1 OF 64 ", 1},   {23, 64, "WORD 23 OF 64 ", 23}, {64, 64, "WORD 64 OF 64 ", 64},
        {1, 16, "WORD  1 OF 16 ", 4},   {15, 16, "WORD 15 OF 16 ", 60}, {16, 16, "WORD 16 OF 16 ", 64},
        {30, 60, "WORD 30 OF 60 ", 32}, {9, 12, "WORD  9 OF 12 ", 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MemoryConsole console;
        drawWordProgress(console, c.done, c.total);
        const std::string expected = c.label + bar(c.filled);
        EXPECT_EQ(console.rowText(wordProgressRow), expected + std::string(80 - expected.size(), ' '));
        for (int column = 1; column <= 80; ++column) {
            EXPECT_EQ(console.cell(wordProgressRow, column).fg, colourWhite);
            EXPECT_EQ(console.cell(wordProgressRow, column).bg, colourBlack);
        }
    }
}

TEST(WordProgress, TheQuestionsCursorAndColoursStayAsTheyWere) {
    MemoryConsole console;
    console.locate(14, 1);
    console.write("DO YOU WANT");
    console.reverseColours();
    drawWordProgress(console, 5, 64);
    drawWordProgress(console, 6, 64);
    EXPECT_EQ(console.currentRow(), 14);
    EXPECT_EQ(console.currentColumn(), 12);
    console.write("X");
    EXPECT_EQ(console.cell(14, 12).ch, 'X');
    EXPECT_EQ(console.cell(14, 12).fg, colourBlack) << "reverse colours kept";
    EXPECT_EQ(console.cell(14, 12).bg, colourWhite);
    // Only row 24 changed.
    for (int row = 1; row <= 25; ++row) {
        if (row == 14 || row == wordProgressRow) continue;
        EXPECT_EQ(console.rowText(row), std::string(80, ' ')) << "row " << row;
    }
    EXPECT_EQ(console.rowText(wordProgressRow).substr(0, 20), "WORD  6 OF 64 " + bar(6).substr(0, 6));
}

} // namespace
} // namespace zok::test
