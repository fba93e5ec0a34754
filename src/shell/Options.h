#pragma once
// Command-line options of the editor: they map the PC's devices onto this
// machine, and may name a radio file to start with. The program needs none
// of them. The command line's subcommands take the same options, so they are
// declared once here, on a CLI11 application that the command line extends.
#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace CLI {
class App;
}

namespace zok {

struct Options {
    std::string com1 = "/dev/ttyS0"; // the device behind "COM1:"
    std::string com2 = "/dev/ttyS1"; // the device behind "COM2:"
    std::map<char, std::filesystem::path> drives; // A is the current directory unless given
    std::string printer = "|lp";     // a file to append to, or "|command" to pipe into
    std::string trace;               // a file every byte on the wire is appended to (none when empty)
    bool ignoreDsr = false;          // for cables that do not wire DSR: never wait for it
    std::string file;                // a radio file the editor starts with loaded (none when empty)
    bool help = false;
    bool version = false;
};

extern const std::string editorDescription;

// The check of every option and argument that takes a text: one that is
// there but empty ("--backup ''", "--com1=") names nothing and is a wrong
// command line, not the option left out. "needs a value", or empty when fine.
std::string notEmpty(const std::string& value);

// Declares the editor's options (and its FILE) on `app`, stored into `options`.
void addEditorOptions(CLI::App& app, Options& options);
// What parsing leaves to do: drive A is the current directory unless given.
void completeOptions(Options& options);

// The editor's options alone, or the reason they are wrong (the whole command
// line, commands and all, is parsed where the commands are).
std::variant<Options, std::string> parseOptions(int argc, const char* const* argv);

// "--drive" takes L=DIR with L from A to E (either case); false for anything else.
bool parseDrive(const std::string& value, char& letter, std::filesystem::path& directory);

} // namespace zok
