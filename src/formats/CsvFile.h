#pragma once
// CSV channel lists, in the layout radio programmers exchange: one row per
// channel under a header that names the columns.
#include <filesystem>
#include <string>
#include <vector>

#include "image/Page.h"
#include "formats/RadioFile.h"

namespace zok {

// The channel list of the page: a row for each channel that has a receive
// frequency, in channel order.
std::string csvFileText(const Page& page);
// Puts the rows of a channel list into the channels of `page`, in file order,
// and leaves the channels after them empty; the settings stay. The problems
// found, without the file name; `page` may be changed even when there are.
std::vector<Problem> loadCsvFile(const std::string& contents, Page& page, LoadOptions& options);
// Writes the page's channel list to `path` whole. A channel whose texts do
// not check is a problem and nothing is written; file-system failures are
// raised as faults.
// The page's channel list as saveCsvFile writes it, in `text`; the same
// problems leave `text` empty.
std::vector<Problem> csvFileChecked(const Page& page, std::string& text);

std::vector<Problem> saveCsvFile(const Page& page, const std::filesystem::path& path);

} // namespace zok
