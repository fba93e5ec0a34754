/*
 * Line input is built on the same filtered key loop as single-key waits, so the display is
 * presented before each key is awaited. The returned text and its echo on screen are changed
 * together, key by key.
 */
#include "screen/KeyWait.h"

#include <algorithm>

namespace zok {

Key waitForKey(Console& console, const KeyFilter& takes, OtherKeys others) {
    for (;;) {
        console.present();
        Key key = console.waitKey();
        if (takes(key)) return key;
        if (others == OtherKeys::beeped) console.beep();
    }
}

bool anyKey(const Key&) { return true; }

KeyFilter functionKeys(int first, int last) {
    return [first, last](const Key& key) {
        const int number = functionKeyNumber(key);
        return number >= first && number <= last;
    };
}

bool characterKey(const Key& key) { return !key.extended; }

std::string readLine(Console& console, std::string_view prompt, bool questionMark) {
    console.write(prompt);
    if (questionMark) console.write("? ");
    std::string line;
    for (;;) {
        const Key key = waitForKey(console, characterKey);
        if (key.code == ascii::enter) break;
        if (key.code == ascii::backspace) {
            if (line.empty()) continue;
            line.pop_back();
            int row = console.currentRow();
            int column = console.currentColumn() - 1;
            // Rubbing out from column 1 wraps to the last column of the row above: from row 5,
            // column 1 to row 4. Row 1 is the floor.
            if (column < 1) {
                column = screenColumns;
                row = std::max(1, row - 1);
            }
            console.locate(row, column);
            console.write(" ");
            // Writing the blank moved the cursor on; it goes back so that the next character lands
            // here.
            console.locate(row, column);
            continue;
        }
        // Refused keys leave before the echo, so text and screen stay alike. ENTER and BACKSPACE
        // are tested earlier and still work on a full line.
        if (key.code < 32 || key.code > 255 || line.size() >= 255) continue;
        line += static_cast<char>(key.code);
        console.write(std::string(1, static_cast<char>(key.code)));
    }
    console.lineEnd();
    return line;
}

} // namespace zok
