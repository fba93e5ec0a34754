#pragma once
namespace zok {
// What an activity hands back to the top loop: draw the main page afresh and
// start the edit loop at home, continue the edit loop on the same cell, or end.
enum class Next { mainPage, sameCell, exit };
} // namespace zok
