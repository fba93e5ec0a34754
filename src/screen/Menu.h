#pragma once
// A menu screen described as data: its title on row 1, its lines (a key name
// in reverse, then what the key does in normal colours) and its key bar.
#include <string>
#include <vector>

#include "platform/Console.h"
#include "screen/Screen.h"

namespace zok {

struct MenuLine {
    int row;
    std::string keyName;     // reverse
    std::string description; // normal
};

struct Menu {
    std::string title;
    std::vector<MenuLine> lines;
    const KeyLabels& keys;
    int keyCount;
};

// The whole screen: cleared, the title, every line in order, the key bar.
void drawMenu(Console& console, const Menu& menu);

} // namespace zok
