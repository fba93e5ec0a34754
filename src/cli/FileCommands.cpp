// show, check and convert: the commands that work on files alone.
#include <filesystem>
#include <ostream>

#include <unistd.h>

#include "cli/Commands.h"
#include "cli/Files.h"
#include "cli/Messages.h"
#include "cli/StandardStreams.h"
#include "core/Fault.h"
#include "formats/ChannelNames.h"
#include "formats/JsonFile.h"
#include "formats/PageText.h"
#include "formats/RadioFile.h"
#include "image/WordMap.h"
#include "programming/Ports.h"

namespace zok::cli {

int showCommand(const Invocation& invocation, Context& context) {
    const ShowArgs& args = invocation.show;
    std::optional<Page> page = loadAndTell(context, args.file, args.inputFormat, defaultPage());
    if (!page) return exitFailed;
    if (args.format == "json") {
        context.out << jsonFileText(*page);
    } else {
        // Standard input has no name for row 4, as a radio read has none.
        const std::string name = isStandardStream(args.file) ? "" : nameOfFile(args.file);
        for (const std::string& line : pageText(*page, startPort, name)) context.out << line << "\n";
    }
    context.out.flush();
    return exitDone;
}

int checkCommand(const Invocation& invocation, Context& context) {
    LoadOptions options;
    // A channel list names no radio: it is checked for the band of its rows.
    options.bandFromRows = true;
    const std::string& path = invocation.check.file;
    LoadResult loaded = loadNamedFile(context, path, invocation.check.format, defaultPage(), options);
    for (const std::string& note : options.notes) context.err << message(inputName(path) + ": " + note);
    for (const Problem& problem : loaded.problems) context.out << problemText(problem) << "\n";
    context.out.flush();
    // A file that is not there, cannot be opened or names no format could
    // not be read at all: that is not a problem of its values. Nor is a
    // standard input that could not be read or held nothing.
    std::error_code error;
    if (isStandardStream(path)) {
        if (!context.standardInput || context.standardInput->empty()) return exitTrouble;
    } else if (!formatOf(path) || !std::filesystem::is_regular_file(path, error) || ::access(path.c_str(), R_OK) != 0)
        return exitTrouble;
    if (!loaded.ok()) return exitFailed;
    return invocation.check.strict && loaded.warned() ? exitFailed : exitDone;
}

namespace {

// convert with "-" for IN, OUT or both: the file read from standard input,
// written to standard output, as convertFile converts files.
int convertStream(const ConvertArgs& args, const Page& base, LoadOptions& options, Context& context) {
    const bool fromInput = isStandardStream(args.in);
    const std::string inFormat = fromInput ? args.format : "";
    const std::string outFormat = !isStandardStream(args.out) ? ""
                                  : fromInput                 ? args.outputFormat
                                                              : args.format + args.outputFormat;
    const std::optional<FileFormat> out = formatOfFile(args.out, outFormat);
    if (binaryToTerminal(context, args.out, out)) return exitUsage;
    if (!out) {
        context.err << message(args.out + ": names no radio file format: the name must end in " + knownExtensions());
        return exitFailed;
    }
    // Neither side is written over the file being read, whichever names it.
    if (fromInput && !isStandardStream(args.out) && context.inputIsFile && context.inputIsFile(args.out)) {
        context.err << message(args.out + ": is standard input, the file being converted; it is not overwritten");
        return exitFailed;
    }
    if (!fromInput && context.outputIsFile && context.outputIsFile(args.in)) {
        context.err << message("standard output: is " + args.in + ", the file being converted; it is not overwritten");
        return exitFailed;
    }
    LoadResult loaded = loadNamedFile(context, args.in, inFormat, base, options);
    for (const std::string& note : options.notes) context.err << message(inputName(args.in) + ": " + note);
    for (const Problem& problem : loaded.problems) context.err << problemText(problem) << "\n";
    if (!loaded.ok()) return exitFailed;
    if (!saveNamedFile(context, loaded.page, args.out, outFormat)) return exitFailed;
    if (!keepsChannelNames(*out))
        if (std::optional<std::string> note = namesLeftOut(loaded.page, formatWords(*out)))
            context.err << message(inputName(args.in) + ": " + *note);
    // Words become texts: say which words the texts do not keep, as a read does.
    if (formatOfFile(args.in, inFormat) == FileFormat::words && out != FileFormat::words)
        tellUnkeptWords(loaded.page, inputName(args.in), context.err);
    return exitDone;
}

} // namespace

int convertCommand(const Invocation& invocation, Context& context) {
    const ConvertArgs& args = invocation.convert;
    Page base = defaultPage();
    std::string baseName = "the start page";
    if (!args.base.empty()) {
        std::optional<Page> loaded = loadAndTell(args.base, base, context.err);
        if (!loaded) return exitFailed;
        base = *loaded;
        baseName = args.base;
    } else if (!args.band.empty()) {
        // An empty radio of that kind: the start values, every channel empty.
        base.bandFlag = args.band == "uhf" ? Band::uhf : Band::vhf;
        base.channelCountFlag = args.channels == 2 ? ChannelCount::two : ChannelCount::fourteen;
        base.settingText[valueAt::radioType] = radioTypeText(base.bandFlag) + " ";
        base.settingText[valueAt::numberOfChannels] = channelCountText(base.channelCountFlag) + " ";
        baseName = "an empty " + std::string(args.band == "uhf" ? "UHF" : "VHF") + " radio";
    }
    LoadOptions options;
    options.skipUnfit = args.skipUnfit;
    options.renumber = args.renumber;
    options.baseName = baseName;
    if (isStandardStream(args.in) || isStandardStream(args.out)) return convertStream(args, base, options, context);
    std::vector<Problem> problems;
    try {
        problems = convertFile(args.in, args.out, base, options);
    } catch (const Fault& fault) {
        context.err << message(args.out + ": cannot be written (" + faultWords(fault.number) + ")");
        return exitFailed;
    }
    for (const std::string& note : options.notes) context.err << message(args.in + ": " + note);
    for (const Problem& problem : problems) context.err << problemText(problem) << "\n";
    if (anyProblem(problems)) return exitFailed;
    // Words become texts: say which words the texts do not keep, as a read does.
    if (formatOf(args.in) == FileFormat::words && formatOf(args.out) != FileFormat::words) {
        LoadOptions again;
        LoadResult loaded = loadRadioFile(args.in, base, again);
        if (loaded.ok()) tellUnkeptWords(loaded.page, args.in, context.err);
    }
    return exitDone;
}

int runCommand(const Invocation& invocation, Context& context) {
    context.pacing = pacingOf(invocation);
    switch (invocation.command) {
    case Command::show: return showCommand(invocation, context);
    case Command::check: return checkCommand(invocation, context);
    case Command::convert: return convertCommand(invocation, context);
    case Command::diff: return diffCommand(invocation, context);
    case Command::read: return readCommand(invocation, context);
    case Command::write: return writeCommand(invocation, context);
    case Command::ports: return portsCommand(invocation, context);
    case Command::set: return setCommand(invocation, context);
    case Command::serve: // the browser's face, which main.cpp starts
    case Command::editor: break;
    }
    return exitUsage;
}

} // namespace zok::cli
