#include "image/ImageMemory.h"

#include <cstdio>

namespace zok {

const std::array<std::string, 8> fractionText = {"   ", "125", "25 ", "375", "5  ", "625", "75 ", "875"};

void initializeImage(State& state) {
    for (int ch = 1; ch <= channelCount; ++ch) {
        state.freqText[ch][receiveSide] = clearedFreqText;
        state.freqText[ch][transmitSide] = clearedFreqText;
        state.codeText[ch][receiveSide] = clearedCodeText;
        state.codeText[ch][transmitSide] = clearedCodeText;
        state.scanFlag[ch] = 0;
    }
    state.imageMemory.fill(0);
    for (int i = 1; i <= 4; ++i) {
        state.leftLabel[i].clear();
        state.leftValue[i].clear();
    }
}

std::string hexWordText(long value) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%04X", static_cast<unsigned>(value & 0xFFFF));
    return buffer;
}

int hexDigitValue(char c) {
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return static_cast<unsigned char>(c) - 48;
}

} // namespace zok
