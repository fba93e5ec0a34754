#include "advanced/OptionWords.h"

#include "core/Format.h"
#include "image/ImageMemory.h"
#include "session/PageDefaults.h"
#include "screen/KeyWait.h"
#include "screen/Screen.h"

namespace zok {

namespace {

constexpr int firstRow = 2;      // option word 1; option word n is on row n + 1
constexpr int lastRow = 5;
constexpr int firstColumn = 21;  // the most significant digit
constexpr int digitCount = 4;

// Option word of row R is image word R + 2.
int imageWordOfRow(int row) { return row + 2; }

void drawOptionWords(const Session& session, Console& console) {
    console.normalColours();
    console.clearScreen();
    console.locate(1, 1);
    console.write("OPTION WORD #    WORD VALUE (HEX)");
    for (int row = firstRow; row <= lastRow; ++row) {
        console.locate(row, 1);
        console.write(std::string(7, ' ') + std::to_string(row - 1) + std::string(11, ' ') + "$" +
                      hexWordText(session.page.imageMemory[imageWordOfRow(row)]));
    }
}

// A cell written, the cursor left on it.
void writeCellAt(Console& console, int row, int column, char ch, bool reverse) {
    writeCell(console, row, column, static_cast<unsigned char>(ch), reverse);
    console.locate(row, column);
}

// The digit under the cursor shown again in reverse.
void highlight(Console& console, const std::string& digits, int row, int column) {
    writeCellAt(console, row, column, digits[static_cast<std::size_t>(column - firstColumn)], true);
}

bool isHexDigit(int code) { return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'F'); }

// Waits for a hexadecimal digit (folded to upper case) or ENTER; every other
// key, extended keys included, is refused with a beep.
int codeOf(const Key& key) { return upperCaseCode(key.extended ? 0 : key.code); }

int takeDigitOrEnter(Console& console) {
    const Key key = waitForKey(
        console,
        [](const Key& k) {
            const int code = codeOf(k);
            return isHexDigit(code) || code == ascii::enter;
        },
        OtherKeys::beeped);
    return codeOf(key);
}

// The row's four digits as they show, typed over or not, become its word.
void commitRow(Session& session, const std::string& digits, int row) {
    unsigned value = 0;
    for (char digit : digits) value = value * 16 + static_cast<unsigned>(hexDigitValue(digit));
    session.page.imageMemory[imageWordOfRow(row)] = static_cast<std::uint16_t>(value);
}

} // namespace

Next editOptionWords(Session& session, Console& console) {
    drawOptionWords(session, console);
    int row = firstRow;
    int column = firstColumn;
    // The digits of the row being typed, as the screen shows them.
    std::string digits = hexWordText(session.page.imageMemory[imageWordOfRow(row)]);
    while (row <= lastRow) {
        highlight(console, digits, row, column);
        int code = takeDigitOrEnter(console);
        if (code != ascii::enter) {
            writeCellAt(console, row, column, static_cast<char>(code), false);
            digits[static_cast<std::size_t>(column - firstColumn)] = static_cast<char>(code);
            ++column;
        }
        if (code == ascii::enter || column == firstColumn + digitCount) {
            commitRow(session, digits, row);
            ++row;
            column = firstColumn;
            if (row <= lastRow) digits = hexWordText(session.page.imageMemory[imageWordOfRow(row)]);
        }
    }
    return Next::mainPage;
}

Next initializeEditor(Session& session, Console& console) {
    console.clearScreen();
    initializeImage(session.page);
    setPageDefaults(session);
    return Next::mainPage;
}

} // namespace zok
