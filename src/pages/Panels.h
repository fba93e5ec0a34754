#pragma once
// The three reference panels drawn into rows 17 to 23 below the channel table.
#include <array>

#include "platform/Console.h"

namespace zok {

// The EIA standard tone guard frequencies as the panel shows them: 4 rows of
// 9 columns, group A in columns 1-4, group B in 5-8, group C in 9.
extern const std::array<std::array<double, 9>, 4> toneGuardTable;
// Suggested digital codes, 5 rows of 16, shown as decimal numbers.
extern const std::array<std::array<int, 16>, 5> digitalGuardTable;

void drawHelpPanel(Console& console);        // F7
void drawToneGuardPanel(Console& console);   // F5
void drawDigitalGuardPanel(Console& console); // F6

} // namespace zok
