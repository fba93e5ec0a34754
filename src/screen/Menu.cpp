/*
 * Draws a menu from its data in one pass, with reverse colours just for the key names, and
 * finishes with the key bar.
 */
#include "screen/Menu.h"

namespace zok {

void drawMenu(Console& console, const Menu& menu) {
    console.normalColours();
    console.clearScreen();
    console.locate(1, 1);
    console.write(menu.title);
    for (const MenuLine& line : menu.lines) {
        console.locate(line.row, 1);
        console.reverseColours();
        console.write(line.keyName);
        console.normalColours();
        console.write(line.description);
    }
    drawKeyBar(console, menu.keys, menu.keyCount);
}

} // namespace zok
