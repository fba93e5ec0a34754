#pragma once
// The drawing pieces every screen of the editor shares: the function-key bar
// of row 25, the F10 key that names the other port, and a single cell in
// normal or reverse colours. They sit below the activities, which all draw
// key bars, and above the console they draw on.
#include <string>

#include "session/State.h"
#include "platform/Console.h"

namespace zok {

// The function-key label sets of keyLabel, one per screen.
namespace keySet {
constexpr int mainPage = 1;
constexpr int transfer = 2;
constexpr int diskMenu = 3;
constexpr int advancedMenu = 4;
constexpr int linkError = 5;
} // namespace keySet

// Row 25: for keys 1..count the digit (normal), the label (reverse), a blank.
void drawKeyBar(const State& state, Console& console, int set, int count);

// The F10 label always names the port that F10 would switch to.
std::string otherPortLabel(const std::string& portName);
// Row 25 from column 71: "10" (normal) and the F10 label of the main page (reverse).
void drawPortKey(const State& state, Console& console);

// Writes one character at a cell, in reverse or normal colours; the colours
// are normal afterwards and the cursor stands after the cell.
void writeCell(Console& console, int row, int column, unsigned char ch, bool reverse);

} // namespace zok
