// check FILE: every value of a radio file, by the editor's own rules.
#include <filesystem>
#include <optional>
#include <ostream>

#include <unistd.h>

#include "cli/CommandTable.h"
#include "cli/Commands.h"
#include "cli/EditorOptions.h"
#include "cli/Files.h"
#include "cli/Messages.h"
#include "cli/StandardStreams.h"
#include "formats/RadioFile.h"

namespace zok::cli {

namespace {

void declare(OptionDeclarations& check, Invocation& invocation) {
    check.option("file", invocation.check.file, "the radio file; - for standard input (with --format)")
        .required()
        .typeName("FILE")
        .check(notEmpty);
    addFormatOption(check, "--format", invocation.check.format,
                    "with FILE - (standard input): its format (fil, toml, json, csv or hex, as the extensions)");
    check
        .flag("--strict", invocation.check.strict,
              "exit 1 on warnings too (values a radio holds that the keyboard would not take)")
        .noValue();
    check
        .option("--base", invocation.check.base,
                "the radio file whose settings, ID and option words a CSV channel list is checked with")
        .typeName("FILE")
        .check(notEmpty);
    check
        .option("--band", invocation.check.band,
                "instead of --base: a CSV channel list is checked for an empty radio of this band")
        .oneOf({"vhf", "uhf"})
        .typeName("vhf|uhf");
    check.option("--channels", invocation.check.channels, "with --band: the radio's channels (default 14)")
        .oneOf({2, 14})
        .typeName("14|2");
}

std::string conflicts(const Invocation& invocation, bool) {
    if (!invocation.check.base.empty() && !invocation.check.band.empty())
        return "--base and --band cannot go together: the base names its band";
    return "";
}

} // namespace

int checkCommand(const Invocation& invocation, const Platform&, Run& run) {
    const CheckArgs& args = invocation.check;
    LoadOptions options;
    Page base = defaultPage();
    if (!args.base.empty()) {
        // A base that cannot be read leaves nothing to check against.
        std::optional<Page> loaded = loadAndTell(args.base, base, run.err);
        if (!loaded) return exitTrouble;
        base = *loaded;
        options.baseName = args.base;
    } else if (!args.band.empty()) {
        const Band band = args.band == "uhf" ? Band::uhf : Band::vhf;
        base = emptyRadio(band, args.channels == 2 ? ChannelCount::two : ChannelCount::fourteen);
        options.baseName = "an empty " + std::string(band == Band::uhf ? "UHF" : "VHF") + " radio";
    } else {
        // A channel list names no radio: it is checked for the band of its rows.
        options.bandFromRows = true;
    }
    const std::string& path = args.file;
    LoadResult loaded = loadNamedFile(run, path, args.format, base, options);
    for (const std::string& note : loaded.notes) run.err << message(inputName(path) + ": " + note);
    for (const Problem& problem : loaded.problems) run.out << problemText(problem) << "\n";
    if (const int status = outputWritten(run); status != exitDone) return status;
    // A file that is not there, cannot be opened or names no format could
    // not be read at all: that is not a problem of its values. Nor is a
    // standard input that could not be read or held nothing.
    std::error_code error;
    if (isStandardStream(path)) {
        if (!run.standardInput || run.standardInput->empty()) return exitTrouble;
    } else if (!formatOf(path) || !std::filesystem::is_regular_file(path, error) || ::access(path.c_str(), R_OK) != 0)
        return exitTrouble;
    if (!loaded.ok()) return exitFailed;
    return args.strict && loaded.warned() ? exitFailed : exitDone;
}

extern const CommandEntry checkEntry;
const CommandEntry checkEntry{"check", "check every value of a radio file; exit 1 on any problem", declare, conflicts,
                              checkCommand};

} // namespace zok::cli
