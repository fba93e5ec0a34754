#pragma once
// CSV channel lists, in the layout radio programmers exchange: one row per
// channel under a header that names the columns.
#include <filesystem>
#include <string>
#include <vector>

#include "core/Expected.h"
#include "image/Page.h"
#include "formats/RadioFile.h"

namespace zok {

// The channel list of the page: a row for each channel that has a receive
// frequency, in channel order.
std::string csvFileText(const Page& page);
// Puts the rows of a channel list into the channels of `base`, in file
// order, and leaves the channels after them empty; the settings stay. The
// result's problems are without the file name; its page is meaningful only
// when there are none.
LoadResult loadCsvFile(const std::string& contents, const Page& base, const LoadOptions& options = {});
// The page's channel list as saveCsvFile writes it; a channel whose texts do
// not check is a problem, and there is no text.
Expected<std::string, std::vector<Problem>> csvFileChecked(const Page& page);

// Writes the page's channel list to `path` whole. A channel whose texts do
// not check is a problem and nothing is written; file-system failures are
// raised as faults.
std::vector<Problem> saveCsvFile(const Page& page, const std::filesystem::path& path);

// The band a channel list is for: the one its rows' receive frequencies all
// fall in (VHF 136 to 174 MHz, UHF 400 to 600 MHz). Rows of both bands, or
// rows in neither and none in either, are a problem of the whole list. A
// file that is no channel list, and a list with no frequency, give VHF: its
// load tells what is wrong with it.
Expected<Band, std::vector<Problem>> channelListBand(const std::string& contents);

} // namespace zok
