#pragma once
// Radio files for the commands, with every problem and note told on
// standard error.
#include <iosfwd>
#include <optional>
#include <string>

#include "image/Page.h"

namespace zok::cli {

// Loads `path` onto `base` (a CSV file changes only its channels); every
// problem and every note is one line on `err`. Nothing when there was a problem.
std::optional<Page> loadAndTell(const std::string& path, const Page& base, std::ostream& err, bool skipUnfit = false,
                                bool renumber = false, const std::string& baseName = "");

// The name a file's page shows on row 4, as LOAD shows the name typed: the
// file's name without its folder and extension.
std::string nameOfFile(const std::string& path);

// Writes the page to `path` in the format of its extension; problems and
// faults are told on `err`. False when the file was not written.
bool saveAndTell(const Page& page, const std::string& path, std::ostream& err);

// Each word of the page's image whose text no radio file gives back (a letter
// in a digit position), told on `err` after "WHERE: " with what a write of
// the texts would give instead.
void tellUnkeptWords(const Page& page, const std::string& where, std::ostream& err);

// "zok-editor: " and the text, as every message of the command line begins,
// with every control byte in it shown as \xNN, and a line end.
std::string message(const std::string& text);

} // namespace zok::cli
