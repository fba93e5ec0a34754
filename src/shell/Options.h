#pragma once
// Command-line options: they map the PC's devices onto this machine. The
// program needs none of them.
#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace zok {

struct Options {
    std::string com1 = "/dev/ttyS0"; // the device behind "COM1:"
    std::string com2 = "/dev/ttyS1"; // the device behind "COM2:"
    std::map<char, std::filesystem::path> drives; // A is the current directory unless given
    std::string printer = "|lp";     // a file to append to, or "|command" to pipe into
    std::string trace;               // a file every byte on the wire is appended to (none when empty)
    bool ignoreDsr = false;          // for cables that do not wire DSR: never wait for it
    bool help = false;
    bool version = false;
};

// The options, or the reason they are wrong.
std::variant<Options, std::string> parseOptions(int argc, const char* const* argv);
std::string usageText(const std::string& programName);

} // namespace zok
