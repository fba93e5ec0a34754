/*
 * Turns the command line into an Options value or the text of the first error met. Each argument
 * is split from an attached value, then matched by name; a value may also be the argument that
 * follows. Drive A's default waits until the loop is over, when it is known whether one was given.
 * Repeating an option replaces its earlier value, for drives letter by letter.
 */
#include "shell/Options.h"

#include <cctype>

namespace zok {

std::variant<Options, std::string> parseOptions(int argc, const char* const* argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool hasValue = false;
        // The split is at the first equals sign, so --trace=a=b gives the value a=b.
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos &&
                                     arg.substr(0, eq) != "--drive") {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasValue = true;
        } else if (arg.rfind("--drive=", 0) == 0) {
            // Cutting off the eight characters of "--drive=" keeps the second equals sign:
            // --drive=A=/x leaves A=/x for the check below.
            value = arg.substr(8);
            arg = "--drive";
            hasValue = true;
        }
        auto takeValue = [&]() -> bool {
            if (hasValue) return true;
            if (i + 1 >= argc) return false;
            // Advancing i here keeps the loop from reading the value as an option of its own. The
            // next argument is taken whatever it looks like, even with leading dashes.
            value = argv[++i];
            return true;
        };
        // The flag does not end the parsing, so a wrong option further on still returns an error
        // instead of the options.
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            // With a value attached, --ignore-dsr matches no branch and is reported as unknown.
            options.version = true;
        } else if (arg == "--ignore-dsr" && !hasValue) {
            options.ignoreDsr = true;
        } else if (arg == "--com1" || arg == "--com2" || arg == "--printer" || arg == "--drive" ||
                   arg == "--trace") {
            // An empty value is refused in both forms, attached or separate.
            if (!takeValue() || value.empty()) return "option " + arg + " needs a value";
            if (arg == "--com1") {
                options.com1 = value;
            } else if (arg == "--com2") {
                options.com2 = value;
            } else if (arg == "--printer") {
                options.printer = value;
            } else if (arg == "--trace") {
                options.trace = value;
            } else {
                // Three characters are the least that names a directory: C=d passes, C= does not.
                if (value.size() < 3 || value[1] != '=') return "--drive wants L=DIR, got '" + value + "'";
                // The cast to unsigned char is needed because toupper is undefined for negative
                // values other than EOF. Either case gives the same map key: c=/tmp is stored
                // under C.
                char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(value[0])));
                if (letter < 'A' || letter > 'E') return "drive letter must be A to E, got '" + value + "'";
                options.drives[letter] = value.substr(2);
            }
        } else {
            return "unknown option '" + arg + "'";
        }
    }
    if (!options.drives.count('A')) {
        // A working directory that is gone has no name; drive A then stays ".",
        // and its first use reports the missing directory like any other.
        std::error_code error;
        // Given an error code, current_path reports failure there instead of throwing.
        auto here = std::filesystem::current_path(error);
        options.drives['A'] = error ? std::filesystem::path(".") : here;
    }
    return options;
}

// The default devices and printer are spelled out here as well as in Options, so a changed default
// has to be changed in both.
std::string usageText(const std::string& programName) {
    return "usage: " + programName +
           " [--com1 DEVICE] [--com2 DEVICE] [--drive L=DIR]... [--printer DEST] [--trace FILE]\n"
           "       [--ignore-dsr] [--help] [--version]\n"
           "  --com1 DEVICE   serial device behind COM1: (default /dev/ttyS0)\n"
           "  --com2 DEVICE   serial device behind COM2: (default /dev/ttyS1)\n"
           "  --drive L=DIR   drive letter L (A to E) is directory DIR; may be repeated\n"
           "                  (default: A is the current directory, B to E are not mapped)\n"
           "  --printer DEST  a file to append the printout to, or |command to pipe it into\n"
           "                  (default |lp)\n"
           "  --trace FILE    append every byte on the serial cable, both ways, with a time\n"
           "                  stamp, to FILE\n"
           "  --ignore-dsr    do not wait for DSR (for cables that do not wire it)\n"
           "  --help          this text\n"
           "  --version       the program's version\n";
}

} // namespace zok
