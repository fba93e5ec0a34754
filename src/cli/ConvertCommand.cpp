// convert IN OUT: a radio file into another format, by the extensions.
#include <ostream>

#include "cli/CommandTable.h"
#include "cli/Commands.h"
#include "cli/EditorOptions.h"
#include "cli/Files.h"
#include "cli/Messages.h"
#include "cli/StandardStreams.h"
#include "core/Fault.h"
#include "formats/ChannelNames.h"
#include "formats/RadioFile.h"
#include "image/WordMap.h"

namespace zok::cli {

namespace {

// Binds the options to invocation.convert, the record that conflicts and convertCommand read
// afterwards. Values limited by oneOf are refused while parsing, so the code below tests for one
// value and takes the other as the alternative.
void declare(OptionDeclarations& convert, Invocation& invocation) {
    convert.option("in", invocation.convert.in, "the file to read; - for standard input")
        .required()
        .typeName("IN")
        .check(notEmpty);
    convert.option("out", invocation.convert.out, "the file to write; never IN itself; - for standard output")
        .required()
        .typeName("OUT")
        .check(notEmpty);
    addFormatOption(convert, "--format", invocation.convert.format,
                    "the format of IN or OUT, whichever is - (standard input or output: fil, toml, json, csv or "
                    "hex, as the extensions); with both -, of IN");
    addFormatOption(convert, "--output-format", invocation.convert.outputFormat,
                    "the format of OUT when it is - (standard output); needed when IN is - too");
    convert
        .option("--base", invocation.convert.base,
                "the radio file whose settings, ID and option words a CSV channel list goes with")
        .typeName("FILE")
        .check(notEmpty);
    convert
        .option("--band", invocation.convert.band,
                "instead of --base: a CSV channel list goes onto an empty radio of this band")
        .oneOf({"vhf", "uhf"})
        .typeName("vhf|uhf");
    convert.option("--channels", invocation.convert.channels, "with --band: the radio's channels (default 14)")
        .oneOf({2, 14})
        .typeName("14|2");
    convert
        .flag("--renumber", invocation.convert.renumber,
              "CSV rows fill channels 1, 2, 3 ... in file order, whatever their Location")
        .noValue();
    convert
        .flag("--skip-unfit", invocation.convert.skipUnfit,
              "leave out CSV rows the radio cannot hold, and list them, instead of refusing the file")
        .noValue();
}

// The two refusals exclude each other: the first needs --base and --band both absent, the second
// needs both given. Another input format with neither option passes, and the start page then
// serves as its base.
std::string conflicts(const Invocation& invocation, bool) {
    const ConvertArgs& args = invocation.convert;
    if (formatOfFile(args.in, args.format) == FileFormat::csv && args.base.empty() && args.band.empty())
        return "convert " + inputName(args.in) +
               ": a channel list has no settings: give --base FILE (the radio's settings, ID and option words) or "
               "--band vhf|uhf [--channels 14|2] (an empty radio of that kind)";
    if (!args.base.empty() && !args.band.empty())
        return "--base and --band cannot go together: the base names its band";
    return "";
}

// convert with "-" for IN, OUT or both: the file read from standard input,
// written to standard output, as convertFile converts files.
int convertStream(const ConvertArgs& args, const Page& base, const LoadOptions& options, const Platform& platform,
                  Run& run) {
    // --format belongs to IN when IN is standard input, and OUT is then described by
    // --output-format alone. When only OUT is standard output, --format csv by itself describes
    // OUT, as --output-format csv would. A named file gets an empty format, so its extension
    // decides.
    const bool fromInput = isStandardStream(args.in);
    const std::string inFormat = fromInput ? args.format : "";
    const std::string outFormat = !isStandardStream(args.out) ? ""
                                  : fromInput                 ? args.outputFormat
                                                              : args.format + args.outputFormat;
    const std::optional<FileFormat> out = formatOfFile(args.out, outFormat);
    // The refusals come before the load, so that a command that cannot succeed does not use up
    // standard input. They have different statuses: binary output to a terminal is a usage error,
    // an unknown format a failure.
    if (binaryToTerminal(run, args.out, out)) return exitUsage;
    if (!out) {
        run.err << message(args.out + ": names no radio file format: the name must end in " + knownExtensions());
        return exitFailed;
    }
    // Neither side is written over the file being read, whichever names it.
    if (fromInput && !isStandardStream(args.out) && platform.standardFiles.inputIs(args.out)) {
        run.err << message(args.out + ": is standard input, the file being converted; it is not overwritten");
        return exitFailed;
    }
    if (!fromInput && platform.standardFiles.outputIs(args.in)) {
        run.err << message("standard output: is " + args.in + ", the file being converted; it is not overwritten");
        return exitFailed;
    }
    LoadResult loaded = loadNamedFile(run, args.in, inFormat, base, options);
    // Messages go to standard error because standard output may be carrying the converted file.
    // They are printed before the result is tested, so a refused file still has its problems told.
    for (const std::string& note : loaded.notes) run.err << message(inputName(args.in) + ": " + note);
    for (const Problem& problem : loaded.problems) run.err << problemText(problem) << "\n";
    if (!loaded.ok()) return exitFailed;
    if (!saveNamedFile(run, loaded.page, args.out, outFormat)) return exitFailed;
    // The note about channel names comes only after a successful save, and it is no failure: the
    // status stays exitDone. *out is valid here because a missing format has already returned.
    if (!keepsChannelNames(*out))
        if (std::optional<std::string> note = namesLeftOut(loaded.page, formatWords(*out)))
            run.err << message(inputName(args.in) + ": " + *note);
    // Words become texts: say which words the texts do not keep, as a read does.
    if (formatOfFile(args.in, inFormat) == FileFormat::words && out != FileFormat::words)
        tellUnkeptWords(loaded.page, inputName(args.in), run.err);
    return exitDone;
}

} // namespace

int convertCommand(const Invocation& invocation, const Platform& platform, Run& run) {
    const ConvertArgs& args = invocation.convert;
    // The start page has two uses: it is the base when neither option is given, and the page that
    // the --base file is itself loaded onto.
    Page base = defaultPage();
    std::string baseName = "the start page";
    if (!args.base.empty()) {
        std::optional<Page> loaded = loadAndTell(args.base, base, run.err);
        if (!loaded) return exitFailed;
        base = *loaded;
        baseName = args.base;
    } else if (!args.band.empty()) {
        // --band uhf --channels 2 gives an empty two-channel UHF page; with --channels left out,
        // it has fourteen. baseName is set beside base in each branch, so the options name the
        // page that is really used.
        base = emptyRadio(args.band == "uhf" ? Band::uhf : Band::vhf,
                          args.channels == 2 ? ChannelCount::two : ChannelCount::fourteen);
        baseName = "an empty " + std::string(args.band == "uhf" ? "UHF" : "VHF") + " radio";
    }
    LoadOptions options;
    options.skipUnfit = args.skipUnfit;
    options.renumber = args.renumber;
    options.baseName = baseName;
    // One standard stream is enough to leave this path. The code below works with paths on both
    // sides, and its care for the old file at OUT has no meaning for a stream.
    if (isStandardStream(args.in) || isStandardStream(args.out))
        return convertStream(args, base, options, platform, run);
    LoadResult converted;
    // Must be made before convertFile writes to OUT, since it looks after what OUT held until
    // then. If it reports a problem, the command stops with OUT untouched.
    OldFileKeeper old(args.out);
    if (!old.problem().empty()) {
        run.err << message(old.problem());
        return exitFailed;
    }
    try {
        converted = convertFile(args.in, args.out, base, options);
    } catch (const Fault& fault) {
        run.err << message(args.out + ": cannot be written (" + faultWords(fault.number) + ")");
        // A write that failed may already have changed OUT, so the old file is asked for here as
        // well as after a conversion that returned.
        if (std::optional<std::string> kept = old.keepIfChanged()) run.err << message(*kept);
        return exitFailed;
    }
    for (const std::string& note : converted.notes) run.err << message(args.in + ": " + note);
    for (const Problem& problem : converted.problems) run.err << problemText(problem) << "\n";
    if (std::optional<std::string> kept = old.keepIfChanged()) run.err << message(*kept);
    // Tested after the notes, the problems and the word on the old file are printed, so a failed
    // conversion is explained in full before the status is returned.
    if (anyProblem(converted.problems)) return exitFailed;
    // Words become texts: say which words the texts do not keep, as a read does.
    if (formatOf(args.in) == FileFormat::words && formatOf(args.out) != FileFormat::words) {
        // The result of convertFile is not used for a page here, so IN is read a second time to
        // find the words to report. If that read fails, the report is left out and the status is
        // still exitDone, since OUT is already written.
        LoadResult loaded = loadRadioFile(args.in, base);
        if (loaded.ok()) tellUnkeptWords(loaded.page, args.in, run.err);
    }
    return exitDone;
}

// A const object at namespace scope is private to its source file by default; this extern
// declaration gives the entry external linkage, so that the table of commands can point to it.
extern const CommandEntry convertEntry;
// The values follow the order of CommandEntry's fields. The last one, listed, is left out and
// keeps its default of true, so convert appears in the help and in the completions.
const CommandEntry convertEntry{"convert", "convert a radio file into another format, by the extensions", declare,
                                conflicts, convertCommand};

} // namespace zok::cli
