// show, check and convert: the commands that work on files alone.
#include <filesystem>
#include <ostream>

#include <unistd.h>

#include "cli/Commands.h"
#include "cli/Files.h"
#include "cli/Messages.h"
#include "core/Fault.h"
#include "formats/JsonFile.h"
#include "formats/PageText.h"
#include "formats/RadioFile.h"
#include "image/WordMap.h"
#include "programming/Ports.h"

namespace zok::cli {

int showCommand(const Invocation& invocation, Context& context) {
    std::optional<Page> page = loadAndTell(invocation.show.file, defaultPage(), context.err);
    if (!page) return exitFailed;
    if (invocation.show.format == "json") {
        context.out << jsonFileText(*page);
    } else {
        for (const std::string& line : pageText(*page, startPort, nameOfFile(invocation.show.file)))
            context.out << line << "\n";
    }
    context.out.flush();
    return exitDone;
}

int checkCommand(const Invocation& invocation, Context& context) {
    LoadOptions options;
    LoadResult loaded = loadRadioFile(invocation.check.file, defaultPage(), options);
    for (const std::string& note : options.notes) context.err << message(invocation.check.file + ": " + note);
    for (const Problem& problem : loaded.problems) context.out << problemText(problem) << "\n";
    context.out.flush();
    // A file that is not there, cannot be opened or names no format could
    // not be read at all: that is not a problem of its values.
    std::error_code error;
    const std::string& path = invocation.check.file;
    if (!formatOf(path) || !std::filesystem::is_regular_file(path, error) || ::access(path.c_str(), R_OK) != 0)
        return exitTrouble;
    if (!loaded.ok()) return exitFailed;
    return invocation.check.strict && loaded.warned() ? exitFailed : exitDone;
}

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
    case Command::editor: break;
    }
    return exitUsage;
}

} // namespace zok::cli
