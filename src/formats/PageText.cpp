#include "formats/PageText.h"

#include "core/Format.h"

namespace zok {

namespace {
// The printout names the program, not its version, beside channel 1.
const std::string rowOneLabel = "         ZOK EDITOR";
} // namespace

std::string pageRowText(const State& state, int ch, const std::string& label) {
    std::string row = fitText(label, 19);
    row += "  ";
    row += fitText(state.leftValue[ch], 8);
    row += "  |";
    row += numberField(ch, 3);
    row += " |  ";
    row += state.scanFlag[ch] != 0 ? "Y" : "N";
    row += " | " + fitText(state.freqText[ch][receiveSide], 8);
    row += " | " + fitText(state.codeText[ch][receiveSide], 5);
    row += " | " + fitText(state.freqText[ch][transmitSide], 8);
    row += " | " + fitText(state.codeText[ch][transmitSide], 5);
    row += " |";
    return row;
}

std::vector<std::string> pageText(const State& state) {
    std::vector<std::string> lines(3);
    lines.push_back(fitText(state.bannerText, 30) + " " + channelHeader);
    lines.emplace_back();
    for (int r = 1; r <= channelCount; ++r)
        lines.push_back(pageRowText(state, r, r == 1 ? rowOneLabel : state.leftLabel[r]));
    lines.resize(lines.size() + 4);
    return lines;
}

} // namespace zok
