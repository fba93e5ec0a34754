#pragma once
// Radio files for the commands: loaded onto the start page, with every
// problem and note told on standard error.
#include <iosfwd>
#include <optional>
#include <string>

#include "session/State.h"

namespace zok::cli {

// Loads `path` onto `base` (a CSV file changes only its channels); every
// problem and every note is one line on `err`. Nothing when there was a problem.
std::optional<Page> loadFile(const std::string& path, const Page& base, std::ostream& err, bool skipUnfit = false);

// A file loaded onto the start page as LOAD shows it: the NAME label from the
// file's name, errorNumber 3 (loading). The editor starts with it; show shows it.
std::optional<State> loadNamed(const std::string& path, std::ostream& err);

// Writes the page to `path` in the format of its extension; problems and
// faults are told on `err`. False when the file was not written.
bool saveFile(const Page& page, const std::string& path, std::ostream& err);

// "zok-editor: " and the text, as every message of the command line begins,
// with every control byte in it shown as \xNN, and a line end.
std::string message(const std::string& text);

} // namespace zok::cli
