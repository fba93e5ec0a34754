#pragma once
// What differs between two pages: setting by setting, channel by channel,
// then the option words; one line each, named as the radio text file names
// the fields.
#include <string>
#include <vector>

#include "image/Page.h"

namespace zok::cli {

// Lines like `channel 3 rx_freq: "146.520" -> "146.540"`. The channels
// compared are those the larger of the two radios holds (2 or 14). Channel
// names (`channel 3 name: "" -> "North"`, after the channel's other fields)
// only with `compareNames`: a radio holds none, so a page read from one or
// put onto one has nothing to compare them with.
std::vector<std::string> pageDifferences(const Page& first, const Page& second, bool compareNames = false);

} // namespace zok::cli
