/*
 * Draws a one-line count and bar at a fixed row, then puts the caller's cursor and colours back.
 * It keeps no state, so each call redraws the full line.
 */
#include "link/WordProgress.h"

#include <string>

namespace zok {

namespace {
constexpr unsigned char fullBlock = 219;  // code page 437
constexpr unsigned char lightShade = 176; // code page 437

// The number right-aligned to the width of the total, so the bar stays put.
std::string paddedCount(int value, int total) {
    std::string text = std::to_string(value);
    const std::size_t width = std::to_string(total).size();
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}
} // namespace

void drawWordProgress(Console& console, int done, int total) {
    // Guards the division below; the two limits after it keep both block counts from going
    // negative.
    if (total <= 0) return;
    if (done < 0) done = 0;
    if (done > total) done = total;
    const int row = console.currentRow();
    const int column = console.currentColumn();
    const int fg = console.foregroundColour();
    const int bg = console.backgroundColour();

    // Rounds down, so the bar is full only at the end: 127 of 128 fills 63 cells.
    const int filled = done * wordProgressBarCells / total;
    // A two-digit total makes 78 characters. The line must stay under 80, because filling column
    // 80 of row 24 scrolls the window.
    std::string text = "WORD " + paddedCount(done, total) + " OF " + std::to_string(total) + " ";
    text.append(static_cast<std::size_t>(filled), static_cast<char>(fullBlock));
    text.append(static_cast<std::size_t>(wordProgressBarCells - filled), static_cast<char>(lightShade));
    console.locate(wordProgressRow, 1);
    console.normalColours();
    console.write(text);

    console.setColours(fg, bg);
    console.locate(row, column);
}

} // namespace zok
