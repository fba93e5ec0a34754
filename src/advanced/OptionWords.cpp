#include "advanced/OptionWords.h"

#include "core/Format.h"
#include "image/ImageMemory.h"
#include "screen/PageDefaults.h"
#include "screen/Screen.h"

namespace zok {

namespace {

constexpr int firstRow = 2;      // option word 1; option word n is on row n + 1
constexpr int lastRow = 5;
constexpr int firstColumn = 21;  // the most significant digit
constexpr int digitCount = 4;

// Option word of row R is image word R + 2.
int imageWordOfRow(int row) { return row + 2; }

void drawOptionWords(const State& state, Console& console) {
    console.normalColours();
    console.clearScreen();
    console.locate(1, 1);
    console.write("OPTION WORD #    WORD VALUE (HEX)");
    for (int row = firstRow; row <= lastRow; ++row) {
        console.locate(row, 1);
        console.write(std::string(7, ' ') + std::to_string(row - 1) + std::string(11, ' ') + "$" +
                      hexWordText(state.page.imageMemory[imageWordOfRow(row)]));
    }
}

// A cell written, the cursor left on it.
void writeCellAt(Console& console, int row, int column, char ch, bool reverse) {
    writeCell(console, row, column, static_cast<unsigned char>(ch), reverse);
    console.locate(row, column);
}

// The cell's own character shown again in reverse.
void highlight(Console& console, int row, int column) {
    writeCellAt(console, row, column, static_cast<char>(console.readCell(row, column)), true);
}

bool isHexDigit(int code) { return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'F'); }

// Waits for a hexadecimal digit (folded to upper case) or ENTER; every other
// key, extended keys included, is refused with a beep.
int takeDigitOrEnter(Console& console) {
    for (;;) {
        Key key = console.waitKey();
        int code = key.extended ? 0 : key.code;
        code = upperCaseCode(code);
        if (isHexDigit(code) || code == ascii::enter) return code;
        console.beep();
    }
}

// The four digit cells of the row are the only copy of the new value.
void commitRow(State& state, const Console& console, int row) {
    unsigned value = 0;
    for (int i = 0; i < digitCount; ++i) {
        char digit = static_cast<char>(console.readCell(row, firstColumn + i));
        value = value * 16 + static_cast<unsigned>(hexDigitValue(digit));
    }
    state.page.imageMemory[imageWordOfRow(row)] = static_cast<std::uint16_t>(value);
}

} // namespace

Next editOptionWords(State& state, Console& console) {
    drawOptionWords(state, console);
    int row = firstRow;
    int column = firstColumn;
    while (row <= lastRow) {
        highlight(console, row, column);
        int code = takeDigitOrEnter(console);
        if (code != ascii::enter) {
            writeCellAt(console, row, column, static_cast<char>(code), false);
            ++column;
        }
        if (code == ascii::enter || column == firstColumn + digitCount) {
            commitRow(state, console, row);
            ++row;
            column = firstColumn;
        }
    }
    return Next::mainPage;
}

Next initializeEditor(State& state, Console& console) {
    console.clearScreen();
    initializeImage(state.page);
    setPageDefaults(state);
    return Next::mainPage;
}

} // namespace zok
