/*
 * Keeps the screen as an array of cells and changes it through one cursor and one colour pair.
 * Text goes through put, which stores a cell, reports it and advances the cursor; lineEnd then
 * decides between moving down and scrolling. Clears and scrolls are reported once as a whole, not
 * cell by cell.
 */
#include "platform/Console.h"

#include <algorithm>

namespace zok {

void Console::clearScreen() {
    for (auto& row : cells_)
        row.fill(Cell{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)});
    row_ = 1;
    column_ = 1;
    screenCleared();
}

void Console::locate(int row, int column) {
    // Out-of-range positions move to the nearest edge, so put can index the cells unchecked.
    row_ = std::clamp(row, 1, screenRows);
    column_ = std::clamp(column, 1, screenColumns);
}

void Console::setColours(int fg, int bg) {
    fg_ = fg & 15;
    bg_ = bg & 15;
}

// Rows 1 to 24 form the scrolling text window; row 25 is the function-key
// bar's own row and never scrolls.
void Console::scrollUp() {
    // Rows 2 to 24 move up one, and row 24 is blanked in the current colours.
    std::move(cells_.begin() + 1, cells_.begin() + (screenRows - 1), cells_.begin());
    cells_[screenRows - 2].fill(Cell{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)});
    screenScrolled();
}

void Console::put(unsigned char ch) {
    Cell& c = cells_[row_ - 1][column_ - 1];
    c = Cell{ch, static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
    cellChanged(row_, column_);
    // Wraps as soon as column 80 is filled, so the cursor never rests past the edge.
    if (++column_ > screenColumns) lineEnd();
}

void Console::write(std::string_view text) {
    for (char ch : text) put(static_cast<unsigned char>(ch));
}

void Console::writeBlanks(int n) {
    for (int i = 0; i < n; ++i) put(' ');
}

void Console::lineEnd() {
    column_ = 1;
    // On row 25 neither branch applies: the cursor returns to column 1 of the same row.
    if (row_ < screenRows - 1)
        ++row_;
    else if (row_ == screenRows - 1)
        scrollUp();
}

int Console::readCell(int row, int column) const { return cell(row, column).ch; }

const Cell& Console::cell(int row, int column) const {
    return cells_[std::clamp(row, 1, screenRows) - 1][std::clamp(column, 1, screenColumns) - 1];
}

std::string Console::rowText(int row) const {
    std::string text;
    for (int c = 1; c <= screenColumns; ++c) text += static_cast<char>(cell(row, c).ch);
    return text;
}

} // namespace zok
