#pragma once
// The options of the run: how the PC's devices map onto this machine, and
// a radio file to start the editor with. The editor and the commands read
// them alike; the command line declares them (cli/EditorOptions.h).
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace zok {

struct Options {
    bool operator==(const Options&) const = default;
    std::string com1 = "/dev/ttyS0";              // the device behind "COM1:"
    std::string com2 = "/dev/ttyS1";              // the device behind "COM2:"
    bool com1Given = false;                       // --com1 was given: no default port of the user's stands behind COM1:
    std::map<char, std::filesystem::path> drives; // A is the current directory unless given
    std::string printer = "|lp";                  // a file to append to, or "|command" to pipe into
    std::string trace;                            // a file every byte on the wire is appended to (none when empty)
    bool ignoreDsr = false;                       // for cables that do not wire DSR: never wait for it
    std::string file;                             // a radio file the editor starts with loaded (none when empty)
    bool fastPace = false;                        // the editor's reads and writes go at the fast pace (--pace fast)
    bool help = false;
    bool version = false;
};

// What parsing leaves to do: drive A is the current directory unless given.
void completeOptions(Options& options);

// "--drive" takes L=DIR with L from A to E (either case): the letter, upper
// case, and the directory; none for anything else.
struct DriveMapping {
    char letter = 'A';
    std::filesystem::path directory;
};
std::optional<DriveMapping> parseDrive(const std::string& value);

} // namespace zok
