/*
 * Each piece places the cursor itself and puts normal colours back after reverse text, so whatever
 * is written next is not reversed.
 */
#include "screen/Screen.h"

namespace zok {

void drawKeyBar(Console& console, const KeyLabels& labels, int count) {
    console.locate(25, 1);
    // The label array has 11 entries, so count may be at most 10.
    for (int k = 1; k <= count; ++k) {
        console.normalColours();
        console.write(std::to_string(k));
        console.reverseColours();
        console.write(labels[k]);
        console.normalColours();
        console.write(" ");
    }
}

std::string otherPortLabel(const std::string& portName) {
    return portName == "COM2:" ? " COM1: " : " COM2: ";
}

void drawPortKey(Console& console, const std::string& portName) {
    // The main page's eight keys take 8 columns each and end at column 64; this key fills columns
    // 71 to 79.
    console.locate(25, 71);
    console.normalColours();
    console.write("10");
    console.reverseColours();
    console.write(otherPortLabel(portName));
    console.normalColours();
}

void writeCell(Console& console, int row, int column, unsigned char ch, bool reverse) {
    console.locate(row, column);
    if (reverse)
        console.reverseColours();
    else
        console.normalColours();
    console.write(std::string(1, static_cast<char>(ch)));
    console.normalColours();
}

} // namespace zok
