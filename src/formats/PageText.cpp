/*
 * Lays the page out as fixed-width text: pageText stacks the title and one pageRowText line per
 * channel, taking the left-side labels from leftLabels, and only reads the page.
 */
#include "formats/PageText.h"

#include "core/Format.h"
#include "core/Version.h"

namespace zok {

namespace {
// The printout names the program, not its version, beside channel 1.
const std::string rowOneLabel = "         ZOK EDITOR";
} // namespace

// Entries 5 to 14 must keep the order of settingText, since a row pairs label and value by the
// same index.
std::array<std::string, 15> leftLabels(const std::string& portName, const std::string& fileName) {
    return {"",
            "ZOK EDITOR " + versionText,
            "RS232 PORT -> " + portName,
            fileName.empty() ? std::string() : "NAME: " + fileName,
            "",
            "RADIO TYPE",
            "NUMBER OF CHANNELS",
            "ID NUMBER",
            "BATTERY SAVER",
            "TX TIME-OUT TIMER",
            "SCAN HOLD TIME",
            "PRIORITY CHANNEL",
            "PRIORITY MODE",
            "PRI KEY LOCKOUT",
            "ENT/CLR KEY LOCKOUT"};
}

std::string pageRowText(const Page& page, int ch, const std::string& label) {
    std::string row = fitText(label, 19);
    row += "  ";
    // The channel number also picks the setting, so row 5 shows the radio type beside channel 5.
    row += fitText(page.settingText[ch], 8);
    row += "  |";
    row += numberField(ch, 3);
    row += " |  ";
    row += page.scanFlag[ch] != 0 ? "Y" : "N";
    row += " | " + fitText(page.freqText[ch][receiveSide], 8);
    row += " | " + fitText(page.codeText[ch][receiveSide], 5);
    row += " | " + fitText(page.freqText[ch][transmitSide], 8);
    row += " | " + fitText(page.codeText[ch][transmitSide], 5);
    row += " |";
    return row;
}

std::vector<std::string> pageText(const Page& page, const std::string& portName, const std::string& fileName) {
    const std::array<std::string, 15> labels = leftLabels(portName, fileName);
    std::vector<std::string> lines(3);
    // 30 characters and a blank put the header's first bar at character 32, under which the rows'
    // 19 + 2 + 8 + 2 characters place theirs.
    lines.push_back(fitText(bannerText, 30) + " " + channelHeader);
    lines.emplace_back();
    for (int r = 1; r <= channelCount; ++r) lines.push_back(pageRowText(page, r, r == 1 ? rowOneLabel : labels[r]));
    // Growing the vector appends empty strings: 3 + 1 + 1 + 14 + 4 gives 23 lines.
    lines.resize(lines.size() + 4);
    return lines;
}

} // namespace zok
