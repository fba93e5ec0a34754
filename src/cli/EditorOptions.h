#pragma once
// Command-line options of the editor: they map the PC's devices onto this
// machine, and may name a radio file to start with. The program needs none
// of them. The command line's subcommands take the same options, so they are
// declared once here, and the command line declares its commands beside them.
#include <string>
#include <variant>
#include <vector>

#include "cli/OptionDeclarations.h"
#include "programming/RunOptions.h"

namespace zok::cli {

extern const std::string editorDescription;

// The check of every option and argument that takes a text: one that is
// there but empty ("--backup ''", "--com1=") names nothing and is a wrong
// command line, not the option left out. "needs a value", or empty when fine.
std::string notEmpty(const std::string& value);

// Declares the editor's options (and its FILE) into `declared`, stored into `options`.
void addEditorOptions(OptionDeclarations& declared, Options& options);

// --com1 and --com2 (the devices COM1: and COM2: stand for), and --trace and
// --ignore-dsr (how the cable is used): options of the editor that every
// command talking to a radio takes too, declared alike on each.
void addPortOptions(OptionDeclarations& declared, Options& options);
void addLineOptions(OptionDeclarations& declared, Options& options);

// The one of `names` a misspelt word is nearest to ("--porrt" gives
// "--port"), by letters put in, left out or changed: two slips at most, and
// fewer than half the word's letters; empty when none is near.
std::string nearestName(const std::string& word, const std::vector<std::string>& names);
// The command a misspelt word is nearest to ("raed" gives "read"); empty when none is near.
std::string nearestCommand(const std::string& word);

// The editor's options alone, or the reason they are wrong (the whole command
// line, commands and all, is parsed where the commands are).
std::variant<Options, std::string> parseOptions(int argc, const char* const* argv);

} // namespace zok::cli
