#include "cli/EditorOptions.h"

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
            return "'" + value + "' is no command and no radio file (" + knownExtensions() + ")";
        });
    app.add_flag("-h,--help", options.help, "this text")->disable_flag_override();
    app.add_flag("--version", options.version, "the program's version")->disable_flag_override();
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
