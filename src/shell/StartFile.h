#pragma once
// A radio file the editor starts with, read and checked before the terminal
// is taken, so that its notes and problems are told on a plain terminal, in
// the lines the command line tells them in.
#include <optional>
#include <ostream>
#include <string>

#include "image/Page.h"

namespace zok {

// The page of the file at `path`, on the default page; none when it has a
// problem. Every note and problem (warnings too) is told on `err`.
std::optional<Page> loadStartFile(const std::string& path, std::ostream& err);

// "zok-editor: TEXT" and a line end, every control byte of TEXT escaped.
std::string startUpMessage(const std::string& text);

} // namespace zok
