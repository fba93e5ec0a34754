#pragma once
// The radio as a tree of named values, the shape the text file and JSON share:
//   settings     { radio_type = "VHF", ... the ten settings }
//   channels     { 1 = { scan, rx_freq, rx_ql, tx_freq, tx_ql }, ... up to 14 }
//   option_words { word_1 = 0x0000, ... word_4 }
// Reading the tree checks every value by the editor's rules; a value's line
// is its node's source line (0 for a tree not parsed from text).
#include <string>
#include <toml++/toml.h>
#include <vector>

#include "image/Page.h"
#include "formats/RadioFile.h"

namespace zok {

inline constexpr const char* settingsTable = "settings";
inline constexpr const char* channelsTable = "channels";
inline constexpr const char* optionsTable = "option_words";
// "word_1" .. "word_4"
std::string optionKey(int n);

// A page text in UTF-8 for a file, each byte the code point of its value, and
// back; nothing for UTF-8 with a code point above FF.
std::string utf8Text(std::string_view pageText);
std::optional<std::string> pageBytes(std::string_view utf8);

// The page of the tree: settings and channels onto `page` (channels the tree
// does not name left empty, option words it does not name 0), the setting
// flags derived from the texts, every problem of the tree and of the values.
std::vector<Problem> loadRadioTable(const toml::table& root, Page& page);

} // namespace zok
