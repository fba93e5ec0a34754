#pragma once
// What differs between two pages as the command line tells it: one line per
// field, named as the radio text file names the fields, and a summary that
// counts them.
#include <string>
#include <vector>

#include "programming/PageDiff.h"

namespace zok::cli {

// Lines like `channel 3 rx_freq: "146.520" -> "146.540"`, `channel 3 scan: Y -> N`,
// `option_words.word_1: 0x1104 -> 0xAA04`, in the order of the changes.
std::vector<std::string> differenceLines(const std::vector<programming::PageChange>& changes);

// "12 changes: 3 settings, 9 channel fields", "1 change: 1 option word", or "no change".
std::string changeSummary(const std::vector<programming::PageChange>& changes);

} // namespace zok::cli
