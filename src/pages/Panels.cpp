/*
 * Paints one of three reference panels over the same rows at the foot of the screen, so whichever
 * is drawn last replaces the one before. Nothing is cleared first: each row is placed with locate
 * and padded with blanks to cover older text. The two number panels print constant tables row by
 * row. Every panel leaves the console in normal colours.
 */
#include "pages/Panels.h"

#include <string>

#include "core/Format.h"

namespace zok {

// Frequencies rise down each column within a group, not along a row: group A runs 67.0, 77.0,
// 88.5, 100.0, then 107.2 at the top of the next column.
const std::array<std::array<double, 9>, 4> toneGuardTable = {{
    {67.0, 107.2, 141.3, 186.2, 71.9, 110.9, 146.2, 192.8, 74.4},
    {77.0, 114.8, 151.4, 203.5, 82.5, 118.8, 156.7, 210.7, 79.7},
    {88.5, 123.0, 162.2, 218.1, 94.8, 127.3, 167.9, 225.7, 85.4},
    {100.0, 131.8, 173.8, 233.6, 103.5, 136.5, 179.9, 241.8, 91.5},
}};

// Codes rise down the columns. Keep small ones without a leading zero: 023 would be an octal
// literal and print as 19.
const std::array<std::array<int, 16>, 5> digitalGuardTable = {{
    {23, 43, 71, 115, 134, 162, 223, 251, 306, 346, 411, 445, 506, 606, 654, 731},
    {25, 47, 72, 116, 143, 165, 226, 261, 311, 351, 412, 464, 516, 612, 662, 732},
    {26, 51, 73, 125, 152, 172, 243, 263, 315, 364, 423, 465, 532, 624, 664, 734},
    {31, 54, 74, 131, 155, 174, 244, 265, 331, 365, 431, 466, 546, 627, 703, 743},
    {32, 65, 114, 132, 156, 205, 245, 271, 343, 371, 432, 503, 565, 631, 712, 754},
}};

namespace {

void normal(Console& console, const std::string& text) {
    console.normalColours();
    console.write(text);
}

// Goes back to normal colours, so blanks written straight after a highlighted word are not
// highlighted too.
void reverse(Console& console, const std::string& text) {
    console.reverseColours();
    console.write(text);
    console.normalColours();
}

} // namespace

void drawHelpPanel(Console& console) {
    console.normalColours();
    console.locate(17, 1);
    normal(console, "USE THE POINTER KEYS (UP, DOWN, LEFT, AND RIGHT) TO CHANGE FIELDS" + std::string(15, ' '));
    console.locate(18, 1);
    reverse(console, "BACKSPACE");
    normal(console, " AND ");
    reverse(console, "SPACEBAR");
    normal(console, " MOVES THE CURSOR WITHOUT CHANGING VALUES." + std::string(16, ' '));
    console.locate(19, 1);
    reverse(console, "C");
    normal(console, " CLEARS A FIELD" + std::string(64, ' '));
    console.locate(20, 1);
    reverse(console, "D");
    normal(console, " CLEARS FOR A DIGITAL QUIET LINK ENTRY. USE ");
    reverse(console, "-");
    normal(console, " FOR DQL INVERSION" + std::string(16, ' '));
    console.locate(21, 1);
    reverse(console, "ENTER   ");
    normal(console, " TOGGLES LEFT SIDE (CH 0) FUNCTIONS SUCH AS BATTERY SAVER ON/OFF, ETC.");
    console.locate(22, 1);
    // The number panels reach row 22, so their last line has to be blanked here.
    console.writeBlanks(80);
    console.locate(23, 1);
    console.writeBlanks(80);
}

void drawToneGuardPanel(Console& console) {
    console.normalColours();
    console.locate(17, 1);
    console.writeBlanks(23);
    reverse(console, "EIA STANDARD TONE GUARD FREQUENCIES");
    console.writeBlanks(22);
    console.locate(18, 1);
    normal(console, "   <--------- GROUP A --------->   <--------- GROUP B --------->   GROUP C      ");
    for (int r = 0; r < 4; ++r) {
        console.locate(19 + r, 1);
        // Eight cells per tone, three blanks and a field of five: four tones fill 32 cells, which
        // puts the fifth at column 36, where the group B arrow begins.
        for (double tone : toneGuardTable[r]) console.write("   " + numberField(tone, 5, 1));
        console.writeBlanks(7);
    }
}

void drawDigitalGuardPanel(Console& console) {
    console.normalColours();
    console.locate(17, 1);
    console.writeBlanks(25);
    reverse(console, "SUGGESTED DIGITAL GUARD NUMBERS");
    // These two codes belong to the table's last two columns, starting at columns 71 and 76: 632
    // precedes 654 and 723 precedes 731.
    normal(console, "              632  723");
    for (int r = 0; r < 5; ++r) {
        console.locate(18 + r, 1);
        // Sixteen codes of five cells fill the 80 columns exactly; a wider field would wrap onto
        // the next row.
        for (int code : digitalGuardTable[r]) console.write(numberField(code, 3) + "  ");
    }
}

} // namespace zok
