// diff A B: what differs between two radios or radio files.
#include <algorithm>
#include <csignal>
#include <filesystem>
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

namespace zok::cli {

// --- diff ------------------------------------------------------------------------

namespace {

// pageFrom, keepsNames and isRadio test for this prefix with rfind(prefix, 0), which looks at
// position 0 alone: "port:/dev/ttyUSB0" is a radio, "a/port:x" is a file name.
const std::string portPrefix = "port:";

// A file, or the radio behind "port:DEVICE".
std::optional<Page> pageFrom(const std::string& what, const Invocation& invocation, const Platform& platform,
                             Run& run) {
    // A file is loaded over the start page, and loadAndTell has already said why when it gives
    // nothing, so the caller adds no message of its own.
    if (what.rfind(portPrefix, 0) != 0) return loadAndTell(what, defaultPage(), run.err);
    const std::string device = deviceOf(what.substr(portPrefix.size()), invocation.options);
    const programming::RadioOutcome read = readOneRadio(device, invocation, platform, run);
    // A stop is asked about before the general failure below, so that it is told in the platform's
    // words for a stop and not as a read error.
    if (stopped(read)) {
        run.err << message(device + ": " + stoppedText(platform));
        return std::nullopt;
    }
    // The pace is copied after the read, and both the failure text and the note on success are
    // worded from this one copy.
    const programming::Pace paced = run.pacing.pace;
    if (!read) {
        run.err << message(device + ": " + readFailure(read.error()) +
                           paceNotes(paced, {readPaceNote(read.error().paceNotes)}));
        return std::nullopt;
    }
    if (const std::string note = readPaceNote(read->paceNotes); !note.empty() && !invocation.quiet)
        run.err << message(device + ": read" + paceNotes(paced, {note}));
    return read->page;
}

} // namespace

// The two sides are read one after the other, and a first side that fails ends the command before
// the second is touched. The differences go to run.out, while progress, notes and the closing
// count go to run.err, so the list can be piped on its own.
int diffCommand(const Invocation& given, const Platform& platform, Run& run) {
    // --brief says only whether they differ: no progress either.
    Invocation invocation = given;
    // Setting quiet here silences the pace note in pageFrom and the count at the end with one
    // flag. It is set on a copy because the invocation is given as const.
    invocation.quiet = given.quiet || given.diff.brief;
    // As diff and cmp do: 1 says they differ, 2 that one could not be read.
    std::optional<Page> first = pageFrom(invocation.diff.first, invocation, platform, run);
    // An empty page after a requested stop ends with the stop's status, and otherwise with the
    // trouble status, so a script can tell an interrupted run from an unreadable side.
    if (!first) return platform.stop.requested() ? stoppedStatus(platform) : exitTrouble;
    std::optional<Page> second = pageFrom(invocation.diff.second, invocation, platform, run);
    if (!second) return platform.stop.requested() ? stoppedStatus(platform) : exitTrouble;
    // Channel names are compared between files that keep them; a radio, an
    // image file and a word file hold none, so they have none to differ in.
    const auto keepsNames = [](const std::string& what) {
        const std::optional<FileFormat> format = formatOf(what);
        // The prefix is tested as well as the format, so a device path that happens to end like a
        // radio file's name is still taken as a radio.
        return what.rfind(portPrefix, 0) != 0 && format && keepsChannelNames(*format);
    };
    // Names count when both sides keep them. For a file with names against a radio the last
    // argument is false, or the radio's lack of names would show up as differences.
    const std::vector<programming::PageChange> changes = programming::pageDifferences(
        *first, *second, keepsNames(invocation.diff.first) && keepsNames(invocation.diff.second));
    if (invocation.diff.brief && !changes.empty())
        run.out << printable(invocation.diff.first) << " and " << printable(invocation.diff.second) << " differ\n";
    else if (!invocation.diff.brief)
        for (const std::string& line : differenceLines(changes)) run.out << line << "\n";
    run.out.flush();
    // The count ends the list (not with --quiet or --brief); a radio compared was only read.
    const auto isRadio = [](const std::string& what) { return what.rfind(portPrefix, 0) == 0; };
    if (!invocation.quiet)
        run.err << message(changeSummary(changes) + (isRadio(invocation.diff.first) || isRadio(invocation.diff.second)
                                                         ? "; nothing written"
                                                         : ""));
    // Three changes give exitFailed and none gives exitDone, with or without --brief.
    return changes.empty() ? exitDone : exitFailed;
}

namespace {

void declare(OptionDeclarations& diff, Invocation& invocation) {
    diff.option("first", invocation.diff.first, "a radio file, or port:DEVICE for a radio")
        .required()
        .typeName("A")
        .check(notEmpty);
    diff.option("second", invocation.diff.second, "a radio file, or port:DEVICE for a radio")
        .required()
        .typeName("B")
        .check(notEmpty);
    // The short -q belongs to --brief here, which is why addRunOptions below is handed "--quiet"
    // without a short form.
    diff.flag("-q,--brief", invocation.diff.brief,
              "only say whether they differ: one line when they do, nothing when they are alike; no progress")
        .noValue();
    addRunOptions(diff, invocation, "--quiet");
    // This rewords an option that addRunOptions has just declared, so it has to come after that
    // call.
    diff.named("--quiet")->description("no progress; the differences are still listed");
}

// A bare "port:" is not empty and so passes notEmpty. Without this test pageFrom would cut off the
// five characters of the prefix and go on with an empty device name.
std::string conflicts(const Invocation& invocation, bool) {
    for (const std::string* side : {&invocation.diff.first, &invocation.diff.second})
        if (*side == "port:") return "port: needs a device after it, as port:/dev/ttyUSB0";
    return "";
}

} // namespace

// A const at namespace scope is private to its source file unless it was first declared extern.
// This declaration lets code elsewhere refer to the entry.
extern const CommandEntry diffEntry;
const CommandEntry diffEntry{"diff", "what differs between two radios or files; exit 1 when they differ", declare,
                             conflicts, diffCommand};

} // namespace zok::cli
