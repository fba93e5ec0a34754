#pragma once
// The drawing pieces every screen of the editor shares: the function-key bar
// of row 25, the F10 key that names the other port, and a single cell in
// normal or reverse colours. They sit below the activities, which all draw
// key bars, and above the console they draw on.
#include <array>
#include <string>

#include "platform/Console.h"

namespace zok {

// The labels of a function-key bar, entry k for key Fk (entry 0 unused).
using KeyLabels = std::array<std::string, 11>;

// The key bars of the editor's screens.
namespace keyBar {
inline const KeyLabels mainPage = {"",       "WRITE ", " READ ", " DISK ", "ADVPRG", "TONEGD",
                                   "DIGGRD", " HELP ", " EXIT ", "",       ""};
inline const KeyLabels transfer = {"", " READY", " ABORT", " RDYID", "", "", "", "", "", "", ""};
inline const KeyLabels diskMenu = {"",       " DIR  ", " LOAD ", " SAVE ", "DELETE", " DRIVE",
                                   " EDIT ", " HELP ", "",       "",       ""};
inline const KeyLabels advancedMenu = {"", " PRINT", "OPTION", " INIT ", " EDIT ", " HELP ", "", "", "", "", ""};
inline const KeyLabels linkError = {"", " EDIT ", "", "", "", "", "", "", "", "", ""};
} // namespace keyBar

// Row 25: for keys 1..count the digit (normal), the label (reverse), a blank.
void drawKeyBar(Console& console, const KeyLabels& labels, int count);

// The F10 label always names the port that F10 would switch to.
std::string otherPortLabel(const std::string& portName);
// Row 25 from column 71: "10" (normal) and the F10 label of the main page (reverse).
void drawPortKey(Console& console, const std::string& portName);

// Writes one character at a cell, in reverse or normal colours; the colours
// are normal afterwards and the cursor stands after the cell.
void writeCell(Console& console, int row, int column, unsigned char ch, bool reverse);

} // namespace zok
