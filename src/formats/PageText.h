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

// One channel row of the page (and of the printout), 80 characters: the
// left-side label and value of row ch + 1 and the channel table of channel ch.
std::string pageRowText(const Page& page, int ch, const std::string& label);

// The printout's lines: three empty lines, the title line (`banner` and the
// channel header), an empty line, the fourteen row lines (each with the label
// of its page row, leftLabels[ch], but for the program's name on the first)
// and four empty lines. The title and row lines are 80 characters each.
std::vector<std::string> pageText(const Page& page, const std::string& banner,
                                  const std::array<std::string, 15>& leftLabels);

} // namespace zok
