#include "cli/EditorOptions.h"

#include <algorithm>
#include <vector>

#include <CLI/CLI.hpp>

#include "formats/RadioFile.h"

namespace zok::cli {

std::string notEmpty(const std::string& value) { return value.empty() ? std::string("needs a value") : std::string(); }

const std::string editorDescription = "Reads, edits and writes the EEPROM of a radio over a serial cable.";

void addEditorOptions(CLI::App& app, Options& options) {
    app.add_option("--com1", options.com1, "serial device behind COM1: (default /dev/ttyS0)")
        ->type_name("DEVICE")
        ->check(notEmpty);
    app.add_option("--com2", options.com2, "serial device behind COM2: (default /dev/ttyS1)")
        ->type_name("DEVICE")
        ->check(notEmpty);
    app.add_option(
           "--drive",
           [&options](const CLI::results_t& values) {
               for (const auto& value : values) {
                   char letter;
                   std::filesystem::path directory;
                   if (!parseDrive(value, letter, directory)) return false;
                   options.drives[letter] = directory;
               }
               return true;
           },
           "drive letter L (A to E) is directory DIR; may be repeated "
           "(default: A is the current directory, B to E are not mapped)")
        ->type_name("L=DIR")
        ->take_all()
        ->check([](const std::string& value) {
            char letter;
            std::filesystem::path directory;
            if (parseDrive(value, letter, directory)) return std::string();
            return "wants L=DIR with L from A to E, got '" + value + "'";
        });
    app.add_option("--printer", options.printer,
                   "a file to append the printout to, or |command to pipe it into (default |lp)")
        ->type_name("DEST")
        ->check(notEmpty);
    app.add_option("--trace", options.trace,
                   "append every byte on the serial cable, both ways, with a time stamp, to FILE")
        ->type_name("FILE")
        ->check(notEmpty);
    app.add_flag("--ignore-dsr", options.ignoreDsr, "do not wait for DSR (for cables that do not wire it)")
        ->disable_flag_override();
    app.add_option("file", options.file,
                   "a radio file (" + knownExtensions() + ") to start with, loaded as LOAD shows it")
        ->type_name("FILE")
        ->check([](const std::string& value) {
            if (formatOf(value)) return std::string();
            std::string text = "'" + value + "' is no command and no radio file (" + knownExtensions() + ")";
            if (std::string near = nearestCommand(value); !near.empty()) text += ": did you mean '" + near + "'?";
            return text;
        });
    app.add_flag("-h,--help", options.help, "this text")->disable_flag_override();
    app.add_flag("--version", options.version, "the program's version")->disable_flag_override();
}

std::string nearestCommand(const std::string& word) {
    static const char* const commands[] = {"read", "write", "show", "diff", "check", "convert", "ports", "set"};
    // The edit distance of two short words: letters put in, left out or changed.
    auto distance = [](const std::string& a, const std::string& b) {
        std::vector<std::size_t> row(b.size() + 1);
        for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
        for (std::size_t i = 1; i <= a.size(); ++i) {
            std::size_t diagonal = row[0];
            row[0] = i;
            for (std::size_t j = 1; j <= b.size(); ++j) {
                const std::size_t above = row[j];
                row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
                diagonal = above;
            }
        }
        return row[b.size()];
    };
    std::string best;
    std::size_t bestDistance = 3; // two slips at most
    for (const char* command : commands) {
        const std::size_t d = distance(word, command);
        if (d < bestDistance) best = command, bestDistance = d;
    }
    return best;
}

std::variant<Options, std::string> parseOptions(int argc, const char* const* argv) {
    Options options;
    CLI::App app(editorDescription, "zok-editor");
    app.set_help_flag();
    addEditorOptions(app, options);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return std::string(error.what());
    }
    completeOptions(options);
    return options;
}

} // namespace zok::cli
