#pragma once
// The radio text file: the page's texts, setting flags and option words.
#include <filesystem>
#include <string>
#include <vector>

#include "image/Page.h"
#include "formats/RadioFile.h"

namespace zok {

// The file's contents for the page.
std::string textFileText(const Page& page);
// Reads a file's contents onto `page`; the problems found, without the file
// name. `page` may be changed even when there are problems.
std::vector<Problem> loadTextFile(const std::string& contents, Page& page);
// Writes the page to `path` whole; file-system failures are raised as faults.
void saveTextFile(const Page& page, const std::filesystem::path& path);

} // namespace zok
