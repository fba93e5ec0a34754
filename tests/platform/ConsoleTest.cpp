// The shadow screen, line input and the number and template formats.
#include <gtest/gtest.h>

#include "screen/KeyWait.h"
#include "FakeClock.h"
#include "platform/Clock.h"
#include "core/CodePage437.h"
#include "core/Format.h"
#include "MemoryConsole.h"

namespace zok {
namespace {

// Checks an in-memory screen, the line input that echoes on it, the text formats, the code page
// glyphs and the timing of queued tones. The screen tests write at a cursor and read back cells or
// whole rows by positions that count from 1. The tone test runs on a fake clock, so waits show up
// as exact differences in time. Each test makes its own console or clock, so their order does not
// matter.
TEST(Shadow, WritingColumnEightyMovesToTheNextRow) {
    MemoryConsole console;
    console.clearScreen();
    // Two characters fit from column 79; the third wraps and takes the reversed colours with it.
    console.locate(3, 79);
    console.reverseColours();
    console.write("ABC");
    EXPECT_EQ(console.readCell(3, 79), 'A');
    EXPECT_EQ(console.readCell(3, 80), 'B');
    EXPECT_EQ(console.readCell(4, 1), 'C');
    EXPECT_EQ(console.cell(4, 1).bg, colourWhite);
    EXPECT_EQ(console.currentRow(), 4);
    EXPECT_EQ(console.currentColumn(), 2);
}

TEST(Shadow, ClearUsesTheCurrentColoursAndHomesTheCursor) {
    MemoryConsole console;
    console.locate(10, 10);
    console.write("X");
    // The colours set here are the ones the blanks must get, down to the last cell.
    console.normalColours();
    console.clearScreen();
    EXPECT_EQ(console.readCell(10, 10), ' ');
    EXPECT_EQ(console.currentRow(), 1);
    EXPECT_EQ(console.currentColumn(), 1);
    EXPECT_EQ(console.cell(25, 80), (Cell{' ', colourWhite, colourBlack}));
}

TEST(Shadow, TheBottomRowNeverScrolls) {
    MemoryConsole console;
    console.clearScreen();
    console.locate(1, 1);
    console.write("TOP");
    console.locate(25, 1);
    // The 80th character fills the last cell of the screen. A scroll at that point would push TOP
    // off row 1.
    console.write(std::string(80, 'K'));
    EXPECT_EQ(console.rowText(1).substr(0, 3), "TOP");
    EXPECT_EQ(console.rowText(25), std::string(80, 'K'));
    console.locate(24, 1);
    console.write("LAST");
    // Ending a line on row 24 scrolls the rows above the bottom one: LAST moves up to row 23 and
    // row 25 stays.
    console.lineEnd();
    EXPECT_EQ(console.rowText(23).substr(0, 4), "LAST");
    EXPECT_EQ(console.rowText(25), std::string(80, 'K'));
}

TEST(LineInput, EchoesEditsAndEndsOnEnter) {
    MemoryConsole console;
    console.clearScreen();
    // The backspace (8) rubs out b, and F1 adds nothing to the text, which leaves "ac".
    console.type("ab").press(Key{false, 8}).type("c").press(Key{true, scan::f1}).enter();
    EXPECT_EQ(readLine(console, "NAME"), "ac");
    EXPECT_EQ(console.rowText(1).substr(0, 8), "NAME? ac");
    EXPECT_EQ(console.currentRow(), 2);
    EXPECT_EQ(console.currentColumn(), 1);
    console.enter();
    // With false the prompt gets no question mark, and Enter alone gives an empty string.
    EXPECT_EQ(readLine(console, "Q(Y/N)", false), "");
    EXPECT_EQ(console.rowText(2).substr(0, 8), "Q(Y/N)  ");
}

TEST(Formats, NumbersAndTemplates) {
    // A number that is not negative has a blank in place of its sign, a blank always follows, and
    // the zero before a decimal point is dropped.
    EXPECT_EQ(numberText(4), " 4 ");
    EXPECT_EQ(numberText(-3), "-3 ");
    EXPECT_EQ(numberText(0), " 0 ");
    EXPECT_EQ(numberText(0.5), " .5 ");
    EXPECT_EQ(numberText(1.5), " 1.5 ");
    EXPECT_EQ(shortNumber(15), "15");
    EXPECT_EQ(shortNumber(0.5), ".5");
    EXPECT_EQ(fitText("ABC", 5), "ABC  ");
    EXPECT_EQ(fitText("ABCDEFG", 5), "ABCDE");
    EXPECT_EQ(numberField(67.0, 5, 1), " 67.0");
    EXPECT_EQ(numberField(100.0, 5, 1), "100.0");
    EXPECT_EQ(numberField(14, 3), " 14");
    // Leading blanks are skipped and reading stops at the unit; text without a number counts as 0.
    EXPECT_EQ(leadingValue("  15 SEC"), 15);
    EXPECT_EQ(leadingValue("0.5 SEC"), 0.5);
    EXPECT_EQ(leadingValue("    OFF"), 0);
    EXPECT_EQ(leadingValue(""), 0);
    EXPECT_DOUBLE_EQ(leadingValue("151.625 "), 151.625);
}

TEST(Glyphs, EveryByteShowsAsAPrintableCharacter) {
    for (int b = 0; b < 256; ++b) {
        char32_t g = cp437Glyph(static_cast<unsigned char>(b));
        EXPECT_GE(g, 0x20u) << b;
        // 0x7F to 0x9F are DEL and the C1 controls, which would not draw anything.
        EXPECT_FALSE(g >= 0x7F && g < 0xA0) << b;
    }
    EXPECT_EQ(cp437Glyph('A'), U'A');
    EXPECT_EQ(cp437Glyph(0x1B), U'\u2190');
    EXPECT_EQ(cp437Glyph(0xC4), U'\u2500');
}

TEST(ToneQueue, ARequestWaitsForThePreviousToneThenReturnsAtOnce) {
    FakeClock clock;
    Speaker speaker(clock);
    double start = clock.now();
    speaker.tone(30000, 1);
    EXPECT_DOUBLE_EQ(clock.now(), start);
    // The first tone is still sounding, so this call waits one tick for it; the third call then
    // waits for the second.
    speaker.tone(30000, 1);
    EXPECT_NEAR(clock.now() - start, tickSeconds, 1e-9);
    speaker.tone(30000, 1);
    EXPECT_NEAR(clock.now() - start, 2 * tickSeconds, 1e-9);
    speaker.waitIdle();
    EXPECT_NEAR(clock.now() - start, 3 * tickSeconds, 1e-9);
    // After the idle time nothing is queued, so the next tone has nothing to wait for.
    clock.advance(5);
    double later = clock.now();
    speaker.tone(440, 2);
    EXPECT_DOUBLE_EQ(clock.now(), later);
}

} // namespace
} // namespace zok
