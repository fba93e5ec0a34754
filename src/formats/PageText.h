#pragma once
// The page as lines of text: the 23 lines of the printout without the
// printer's line ends, and the channel rows the main page and the printout
// share.
#include <array>
#include <string>
#include <vector>

#include "image/Page.h"

namespace zok {

inline const std::string channelHeader = "|CHAN|SCAN| RX FREQ  | RX QL | TX FREQ  | TX QL |";
// Row 1 of the main page and the title line of the printout.
inline const std::string bannerText = "ZOK RADIO EEPROM EDITOR";

// The labels of the page's left side, entry ch for page row ch + 1: the
// program and its version, the port every connection opens, "NAME: " and
// the name LOAD was given (nothing when none was), an empty row, and the
// names of the ten settings.
std::array<std::string, 15> leftLabels(const std::string& portName, const std::string& fileName);

// One channel row of the page (and of the printout), 80 characters: the
// left-side label and value of row ch + 1 and the channel table of channel ch.
std::string pageRowText(const Page& page, int ch, const std::string& label);

// The printout's lines: three empty lines, the title line, an empty line, the
// fourteen row lines (each with the label of its page row, but for the
// program's name alone on the first) and four empty lines. The title and row
// lines are 80 characters each.
std::vector<std::string> pageText(const Page& page, const std::string& portName, const std::string& fileName);

} // namespace zok
