#pragma once
// Command-line options of the editor: they map the PC's devices onto this
// machine, and may name a radio file to start with. The program needs none
// of them. The command line's subcommands take the same options, so they are
// declared once here, on a CLI11 application that the command line extends.
#include <string>
#include <variant>

#include "programming/RunOptions.h"

namespace CLI {
class App;
}

namespace zok::cli {

extern const std::string editorDescription;

// The check of every option and argument that takes a text: one that is
// there but empty ("--backup ''", "--com1=") names nothing and is a wrong
// command line, not the option left out. "needs a value", or empty when fine.
std::string notEmpty(const std::string& value);

// Declares the editor's options (and its FILE) on `app`, stored into `options`.
void addEditorOptions(CLI::App& app, Options& options);

// The editor's options alone, or the reason they are wrong (the whole command
// line, commands and all, is parsed where the commands are).
// The command a misspelt word is nearest to ("raed" gives "read"); empty when none is near.
std::string nearestCommand(const std::string& word);

std::variant<Options, std::string> parseOptions(int argc, const char* const* argv);

} // namespace zok::cli
