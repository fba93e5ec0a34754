#pragma once
// The page as lines of text: the 23 lines of the printout without the
// printer's line ends, and the channel rows the main page and the printout
// share.
#include <string>
#include <vector>

#include "core/State.h"

namespace zok {

inline const std::string channelHeader = "|CHAN|SCAN| RX FREQ  | RX QL | TX FREQ  | TX QL |";

// One channel row of the page (and of the printout), 80 characters: the
// left-side label and value of row ch + 1 and the channel table of channel ch.
std::string pageRowText(const State& state, int ch, const std::string& label);

// The printout's lines: three empty lines, the title line, an empty line, the
// fourteen row lines and four empty lines. The title and row lines are 80
// characters each.
std::vector<std::string> pageText(const State& state);

} // namespace zok
