/*
 * Resets a page's channels, words and first setting texts to the cleared state, and converts
 * between words and hexadecimal characters.
 */
#include "image/ImageMemory.h"

#include <cstdio>

namespace zok {

void initializeImage(Page& page) {
    for (int ch = 1; ch <= channelCount; ++ch) {
        page.freqText[ch][receiveSide] = clearedFreqText;
        page.freqText[ch][transmitSide] = clearedFreqText;
        page.codeText[ch][receiveSide] = clearedCodeText;
        page.codeText[ch][transmitSide] = clearedCodeText;
        page.scanFlag[ch] = 0;
    }
    page.imageMemory.fill(0);
    for (int i = 1; i <= 4; ++i) page.settingText[i].clear();
}

std::string hexWordText(long value) {
    char buffer[8];
    // The mask keeps a negative or oversized value to four digits: -1 gives "FFFF" and 0x12345
    // gives "2345".
    std::snprintf(buffer, sizeof buffer, "%04X", static_cast<unsigned>(value & 0xFFFF));
    return buffer;
}

int hexDigitValue(char c) {
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return static_cast<unsigned char>(c) - 48;
}

} // namespace zok
