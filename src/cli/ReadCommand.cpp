// read: the radio (16 or 64 words) into a file, or its page on standard output.
#include <CLI/CLI.hpp>

#include "cli/CommandTable.h"
#include "cli/Commands.h"
#include "cli/EditorOptions.h"
#include "cli/StandardStreams.h"
#include "formats/RadioFile.h"

namespace zok::cli {

namespace {

void declare(CLI::App& read, Invocation& invocation) {
    read.add_option(
            "--port", invocation.read.port,
            "the radio's serial device, or COM1: or COM2: (default: ZOK_EDITOR_PORT, else the config file's port)")
        ->type_name("DEVICE")
        ->check(notEmpty);
    read.add_option("-o,--output", invocation.read.output,
                    "the file to write (.FIL, .toml, .json, .csv, or .hex for the words exactly, by its "
                    "extension; - for standard output, with --format); without it the page goes to standard "
                    "output")
        ->type_name("FILE")
        ->check(notEmpty);
    addFormatOption(read, "--format", invocation.read.format,
                    "with -o - (standard output): the format written (fil, toml, json, csv or hex, as the extensions)");
    addRunOptions(read, invocation);
}

// Known before the radio is read, not after.
std::string conflicts(const Invocation& invocation, bool) {
    const std::string& output = invocation.read.output;
    if (!output.empty() && !isStandardStream(output) && !formatOf(output))
        return "-o " + output + ": the name must end in " + knownExtensions();
    return "";
}

} // namespace

extern const CommandEntry readEntry;
const CommandEntry readEntry{"read", "read the radio (16 or 64 words) into FILE, or show its page", declare, conflicts,
                             readCommand};

} // namespace zok::cli
