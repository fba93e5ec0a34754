// read: the radio (16 or 64 words) into a file, or its page on standard output.
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <istream>
#include <mutex>
#include <ostream>

#include "programming/Backup.h"
#include "cli/Commands.h"
#include "cli/Files.h"
#include "cli/Link.h"
#include "cli/PageDiff.h"
#include "cli/Progress.h"
#include "cli/StandardStreams.h"
#include "cli/WriteLog.h"
#include "cli/WriteRadio.h"
#include "core/Printable.h"
#include "formats/ChannelNames.h"
#include "formats/ImageFile.h"
#include "formats/PageText.h"
#include "formats/RadioFile.h"
#include "formats/WordFile.h"
#include "image/Codec.h"
#include "image/ImageMemory.h"
#include "image/WordMap.h"
#include "programming/Transfer.h"
#include "programming/Ports.h"
#include "programming/RadioPage.h"
#include "programming/WritePlan.h"
#include "programming/Fleet.h"
#include "programming/WriteRadio.h"

#include "cli/RadioReads.h"
#include "cli/CommandTable.h"
#include "cli/Commands.h"
#include "cli/EditorOptions.h"
#include "cli/StandardStreams.h"
#include "formats/RadioFile.h"

namespace zok::cli {

// --- read ---------------------------------------------------------------------

int readCommand(const Invocation& invocation, const Platform& platform, Run& run) {
    // The output format and the port are settled before the radio is touched, and a mistake in
    // either gives exitUsage. After that, a failed read or save gives exitFailed, and a stop gives
    // its own status.
    const std::string& output = invocation.read.output;
    const std::optional<FileFormat> format = formatOfFile(output, invocation.read.format);
    // Known before the radio is read, not after.
    if (binaryToTerminal(run, output, format)) return exitUsage;
    const std::optional<std::string> named = portDevice(invocation.read.port, invocation, platform, run);
    // portDevice has already told the user why there is no device.
    if (!named) return exitUsage;
    const std::string device = *named;
    const programming::RadioOutcome read = readOneRadio(device, invocation, platform, run);
    // A stopped read is also a failed one, so this test must come before the general failure
    // below, or a signal would be reported as an ordinary error. The status is 128 plus the signal
    // number, so signal 2 gives 130.
    if (stopped(read)) {
        run.err << message(device + ": " + stoppedText(platform) + " after " +
                           std::to_string(read.error().wordsTransferred) + " words; nothing was saved");
        return stoppedStatus(platform);
    }
    const programming::Pace paced = run.pacing.pace;
    if (!read) {
        run.err << message(device + ": " + readFailure(read.error()) +
                           paceNotes(paced, {readPaceNote(read.error().paceNotes)}));
        return exitFailed;
    }
    const Page& page = read->page;
    const std::string pace = paceNotes(paced, {readPaceNote(read->paceNotes)});
    // An empty format also differs from words, so this covers the page shown on standard output
    // too. A word file is exempt because it stores the image memory itself.
    if (format != FileFormat::words) tellUnkeptWords(page, device, run.err);
    if (output.empty()) {
        // The page names the port as the editor would: COM2: for the device behind it.
        const Options& options = invocation.options;
        // With COM1: at /dev/ttyS0 and COM2: at /dev/ttyS1, reading /dev/ttyS1 shows "COM2:". If
        // both names lead to the same device, or it is neither of them, startPort is shown.
        const std::string port = device == options.com2 && device != options.com1 ? "COM2:" : startPort;
        for (const std::string& line : pageText(page, port, "")) run.out << line << "\n";
        run.out.flush();
    } else if (format == FileFormat::words) {
        // The words as the radio holds them, with where and when they were read.
        WordFile file = wordsOfPage(page);
        // wordsOfPage supplies the rest of the file; its words are replaced by the image memory as
        // it was read.
        file.words = page.imageMemory;
        file.from = device;
        file.read = platform.wallClock.stamp();
        if (isStandardStream(output)) {
            if (!writeStandardOutput(run, wordFileText(file))) return exitFailed;
        } else {
            // Must be constructed before the save, while the old file is still in place. If it
            // reports a problem, the command ends with the output untouched.
            OldFileKeeper old(output);
            if (!old.problem().empty()) {
                run.err << message(old.problem());
                return exitFailed;
            }
            // The failure is remembered rather than returned at once, so that keepIfChanged below
            // runs after a failed write as well, when the old contents may matter most.
            bool saved = true;
            try {
                saveWordFile(file, output);
            } catch (const Fault& fault) {
                run.err << message(output + ": cannot be written: " + faultWords(fault.number));
                saved = false;
            }
            if (std::optional<std::string> kept = old.keepIfChanged()) run.err << message(*kept);
            if (!saved) return exitFailed;
        }
    } else if (!saveNamedFile(run, page, output, invocation.read.format)) {
        return exitFailed;
    }
    // Goes to standard error, so it never mixes with a page or file sent to standard output. It
    // reads like "/dev/ttyUSB0: 64 words read into radio.toml", followed by the pace note if there
    // is one.
    if (!invocation.quiet)
        run.err << message(device + ": " + std::to_string(read->wordsTransferred) + " words read" +
                           (output.empty() ? "" : " into " + outputName(output)) + pace);
    return exitDone;
}

namespace {

// notEmpty guards both --port and --output because an empty string already has a meaning later:
// portDevice takes it as "use the default port", and readCommand as "show the page".
void declare(OptionDeclarations& read, Invocation& invocation) {
    read.option("--port", invocation.read.port,
                "the radio's serial device, or COM1: or COM2: (default: ZOK_EDITOR_PORT, else the config file's port)")
        .typeName("DEVICE")
        .check(notEmpty);
    read.option("-o,--output", invocation.read.output,
                "the file to write (.FIL, .toml, .json, .csv, or .hex for the words exactly, by its "
                "extension; - for standard output, with --format); without it the page goes to standard "
                "output")
        .typeName("FILE")
        .check(notEmpty);
    addFormatOption(read, "--format", invocation.read.format,
                    "with -o - (standard output): the format written (fil, toml, json, csv or hex, as the extensions)");
    addRunOptions(read, invocation);
}

// Known before the radio is read, not after.
std::string conflicts(const Invocation& invocation, bool) {
    const std::string& output = invocation.read.output;
    // Standard output has no extension to judge by, so "-" is exempt. For a named file the
    // extension must be a known one even when --format is given.
    if (!output.empty() && !isStandardStream(output) && !formatOf(output))
        return "-o " + output + ": the name must end in " + knownExtensions();
    return "";
}

} // namespace

// The extern declaration gives the const entry external linkage, which it would otherwise lack.
extern const CommandEntry readEntry;
const CommandEntry readEntry{"read", "read the radio (16 or 64 words) into FILE, or show its page", declare, conflicts,
                             readCommand};

} // namespace zok::cli
