#pragma once
// The quiet progress of a transfer's word loop on row 24 of the transfer
// screen, below everything the questions write:
//
//     WORD 23 OF 64 ███████████████████████░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
//
// It never moves the text cursor and leaves the colours as they were, so
// whatever the transfer writes next lands where it would have without it.
#include "platform/Console.h"

namespace zok {

constexpr int wordProgressRow = 24;
constexpr int wordProgressBarCells = 64;

// Shows that `done` of `total` words have been exchanged.
void drawWordProgress(Console& console, int done, int total);

} // namespace zok
