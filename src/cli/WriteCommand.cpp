// write FILE: a radio file onto one radio, several at once, or each radio
// plugged in while a watch runs.
#include <algorithm>
#include <cctype>
#include <set>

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
#include "programming/StopWords.h"
#include "programming/Transfer.h"
#include "programming/Ports.h"
#include "programming/RadioPage.h"
#include "programming/WritePlan.h"
#include "programming/Fleet.h"
#include "programming/WriteRadio.h"

#include "cli/RadioReads.h"
#include "programming/Backup.h"
#include "cli/CommandTable.h"
#include "cli/Commands.h"
#include "cli/EditorOptions.h"
#include "programming/Ports.h"

namespace zok::cli {

namespace fs = std::filesystem;

// --- write --------------------------------------------------------------------------

namespace {

// Why `radios` radios numbered from `idFrom` up cannot all have an ID.
std::string idsRunOut(const std::string& idFrom, std::size_t radios) {
    return "--id-from " + idFrom + ": " + std::to_string(radios) + " radios would count past 9999999";
}

// What a channel list's channels go onto when each radio is its own base:
// its load says "channels 3-13 kept from the radio".
const std::string ownBase = "the radio";
const std::string keptFromOwn = " kept from " + ownBase;

// What a port's line adds: the ID --id-from gave it, what --fit-channels
// left out, and for a channel list what the radio kept of its own (the
// channels the list does not name too, from `keptNote`), or what it got of --base.
std::string named(const std::string& id, const std::string& leftOut, const std::string& keptNote, const WriteJob& job) {
    const WriteArgs& args = job.invocation.write;
    std::string from;
    if (job.channelList) {
        from = id.empty() ? "; the radio kept its settings, ID and option words"
                          : "; the radio kept its settings and option words";
        if (keptNote.size() > keptFromOwn.size())
            from += ", and " + keptNote.substr(0, keptNote.size() - keptFromOwn.size());
    } else if (formatOfFile(args.file, args.format) == FileFormat::csv) {
        std::vector<std::string> parts = {"settings"};
        if (id.empty() && !args.keepId) parts.push_back("ID");
        if (args.writeOptionWords) parts.push_back("option words");
        from = "; the " + parts[0];
        for (std::size_t i = 1; i < parts.size(); ++i) from += (i + 1 == parts.size() ? " and " : ", ") + parts[i];
        from += " of " + args.base;
    }
    return (id.empty() ? "" : "; ID " + id) + from + (leftOut.empty() ? "" : "; " + leftOut);
}

// The list loaded onto `radio`, with what the load noted.
LoadResult listOnto(const Page& radio, const WriteArgs& args, Run& run, bool skipUnfit) {
    LoadOptions options;
    options.renumber = args.renumber;
    options.skipUnfit = skipUnfit;
    options.baseName = ownBase;
    return loadNamedFile(run, args.file, args.format, radio, options);
}

// A channel list on its own, before any radio is read, loaded onto an empty
// radio of 14 channels of each band. What its load says that is the same for
// every radio it goes onto (rows placed in file order, columns left out,
// values the keyboard would not take) comes from the band that takes it with
// the fewest warnings; a list that neither band takes says nothing here, and
// each radio says why it refuses it. Which channels a radio keeps is said in
// that radio's line. The channel names are those of the band whose rows they
// are (the other band's radio takes none of them), rows it cannot hold left out.
struct ListOnItsOwn {
    std::vector<std::string> notes;
    std::vector<Problem> problems;
    Page named = defaultPage();
};

ListOnItsOwn listOnItsOwn(const WriteArgs& args, Run& run) {
    ListOnItsOwn list;
    std::optional<std::ptrdiff_t> fewestWarnings;
    for (Band band : {Band::vhf, Band::uhf}) {
        const LoadResult loaded = listOnto(programming::emptyRadio(band), args, run, false);
        // A list that fits loads alike with --skip-unfit: only one that does
        // not is loaded again for its names.
        std::optional<LoadResult> fitted;
        if (!loaded.ok()) fitted = listOnto(programming::emptyRadio(band), args, run, true);
        const LoadResult& forNames = fitted ? *fitted : loaded;
        if (forNames.ok() && namedChannels(forNames.page) > namedChannels(list.named)) list.named = forNames.page;
        if (!loaded.ok()) continue;
        const std::ptrdiff_t warnings =
            std::count_if(loaded.problems.begin(), loaded.problems.end(), [](const Problem& p) { return p.warning; });
        if (fewestWarnings && warnings >= *fewestWarnings) continue;
        fewestWarnings = warnings;
        list.notes.clear();
        for (const std::string& note : loaded.notes)
            if (note != loaded.keptNote) list.notes.push_back(note);
        list.problems = loaded.problems;
    }
    return list;
}

} // namespace

// How each radio's write loads the channel list onto what that radio holds.
std::function<LoadResult(const Page&, const LoadOptions&)> listLoader(Run& run, const WriteArgs& args) {
    return [&run, file = args.file, format = args.format](const Page& onto, const LoadOptions& options) {
        return loadNamedFile(run, file, format, onto, options);
    };
}

bool isChannelList(const WriteArgs& args) {
    return formatOfFile(args.file, args.format) == FileFormat::csv && args.base.empty();
}

programming::WritePlan planOf(const WriteJob& job) {
    const WriteArgs& args = job.invocation.write;
    programming::WritePlan plan;
    plan.page = job.page;
    plan.fileName = inputName(args.file);
    plan.wordFile = job.wordFile;
    plan.channelList = job.channelList;
    if (job.channelList) plan.loadList = listLoader(job.run, args);
    plan.renumber = args.renumber;
    plan.keepId = args.keepId;
    plan.writeOptionWords = args.writeOptionWords;
    plan.quietLink = args.quietLink;
    plan.verify = args.verify;
    plan.fitChannels = args.fitChannels;
    plan.idFrom = args.idFrom;
    if (!args.backup.empty()) plan.backupFolder = fs::path(args.backup);
    return plan;
}

namespace {

std::string keptIn(const std::optional<std::string>& backup) {
    return backup ? "; the old programming is in " + *backup : "";
}

// The line of a radio whose write failed, as the stage it failed in says it.
std::string failedWriteText(const programming::Failure& failure, const WriteJob& job) {
    using programming::FailureKind;
    using programming::Phase;
    const WriteArgs& args = job.invocation.write;
    TransferContext transfer;
    transfer.writing = failure.phase == Phase::writing;
    transfer.imageBand = job.page.bandFlag;
    transfer.file = inputName(args.file);
    const bool first = failure.phase == Phase::backup || failure.phase == Phase::reading;
    if (failure.kind == FailureKind::stopped) {
        if (failure.phase == Phase::backup)
            return stoppedText(job.platform) + " while reading the backup; nothing was written";
        if (failure.phase == Phase::reading)
            return stoppedText(job.platform) + " while reading the radio; nothing was written";
        if (failure.phase == Phase::verifying)
            return stoppedText(job.platform) + " while verifying; all " + std::to_string(failure.written.size()) +
                   " words were written" + keptIn(failure.backup);
        return stoppedText(job.platform) + ": " +
               writtenWords(failure.written, failure.mayHaveBeenWritten, !failure.irregular || failure.readBack) +
               "; the port was closed without the end byte" + keptIn(failure.backup);
    }
    if (failure.kind == FailureKind::file)
        return "the backup " + failure.path +
               " cannot be written: " + (failure.fault ? faultWords(failure.fault->number) : failure.reason) +
               "; nothing was written";
    if (failure.kind == FailureKind::refused) return failure.reason + keptIn(failure.backup);
    if (failure.kind == FailureKind::notVerified) {
        std::string differing;
        for (const programming::WordDifference& d : failure.differing)
            differing += std::string(differing.empty() ? "" : ", ") + "word " + std::to_string(d.address) +
                         " reads 0x" + hexWordText(d.read) + ", not 0x" + hexWordText(d.written);
        return "verification failed, " + std::to_string(failure.differing.size()) + " of " +
               std::to_string(failure.written.size()) + " words differ: " + differing + keptIn(failure.backup);
    }
    const std::string text = failureText(failure, transfer);
    if (first)
        return (failure.phase == Phase::backup ? "reading the backup: " : "reading the radio first: ") + text +
               "; nothing was written";
    if (failure.phase == Phase::verifying)
        return "written, but reading it back failed: " + text + keptIn(failure.backup);
    return text + keptIn(failure.backup);
}

// What became of the ID --id-from gave a radio that then failed: it holds
// it, it may hold part of it, or the ID went to no radio.
std::string idOfFailed(const programming::Failure& failure) {
    if (failure.id.empty()) return "";
    if (failure.idAfter) return "; the radio holds its ID " + failure.id;
    const auto isId = [](int a) { return a == wordAt::idFirst || a == wordAt::idSecond; };
    if (std::any_of(failure.written.begin(), failure.written.end(), isId) ||
        (failure.mayHaveBeenWritten && isId(*failure.mayHaveBeenWritten)))
        return "; its ID " + failure.id + " may be partly written";
    return "; its ID " + failure.id + " was not used";
}

programming::Events eventsOf(const WriteJob& job) {
    programming::Events events;
    events.phaseStarted = [&job](int at, programming::Phase phase, int total) {
        job.board.start(at, phaseName(phase), total);
    };
    events.wordsDone = [&job](int at, int done) { job.board.update(at, done); };
    events.idKnown = [&job](int at, const std::string& id) {
        if (job.idColumn) job.board.identify(at, id.empty() ? "none" : id);
    };
    return events;
}

PortReport reportOf(const WriteJob& job, const programming::RadioOutcome& outcome) {
    const WriteArgs& args = job.invocation.write;
    PortReport report;
    report.outcome = outcome;
    if (!outcome) {
        const programming::Failure& failure = outcome.error();
        report.stopped = failure.kind == programming::FailureKind::stopped;
        report.text = failedWriteText(failure, job) + idOfFailed(failure);
        report.written = failure.written;
        report.backup = failure.backup.value_or("");
        report.idBefore = failure.idBefore;
        report.idAfter = failure.idAfter;
        report.paceNotes = paceNoteTexts(failure.paceNotes);
        return report;
    }
    const programming::RadioResult& result = *outcome;
    report.ok = true;
    report.verified = result.verified;
    report.written = result.written;
    report.backup = result.backup ? result.backup->string() : "";
    report.idBefore = result.idBefore;
    report.idAfter = result.idAfter;
    report.keptNote = result.keptNote;
    report.paceNotes = paceNoteTexts(result.paceNotes);
    // A fast write that fell back read the radio back and mended what a lost byte did.
    if (!result.repaired.empty())
        report.paceNotes.push_back("read back after the fall-back, " +
                                   std::string(result.repaired.size() == 1 ? "word " : "words ") +
                                   wordRanges(result.repaired) + " written again");
    const std::string count = std::to_string(result.written.size());
    report.text = (args.verify ? "written and verified, " + count + " words read back alike"
                               : "written, " + count + " words each confirmed by its echo") +
                  named(result.id, result.leftOut, result.keptNote, job) +
                  keptIn(result.backup ? std::optional<std::string>(result.backup->string()) : std::nullopt);
    return report;
}

} // namespace

// The port's line says the pace too, and where the radio needed the described one.
PortReport portReport(const WriteJob& job, const programming::RadioOutcome& outcome) {
    PortReport report = reportOf(job, outcome);
    if (!report.stopped) report.text += paceNotes(job.run.pacing.pace, report.paceNotes);
    return report;
}

PortReport writeOne(const WriteJob& job, int slot, const std::string& device, int number) {
    return portReport(job, programming::writeRadioOn(programming::stationOf(job.platform, job.run.pacing), planOf(job),
                                                     device, slot, number, eventsOf(job)));
}

namespace {

// What the one question before a write names: the file, the ports, what is kept.
std::string shownId(const Page& page) {
    std::string id = page.settingText[valueAt::idNumber];
    while (!id.empty() && id.back() == ' ') id.pop_back();
    while (!id.empty() && id.front() == ' ') id.erase(0, 1);
    return id.empty() ? "(blank)" : id;
}

// IDs in order, runs of consecutive ones as "0000003-0000005".
std::string idList(const std::vector<std::string>& ids) {
    std::string out;
    for (std::size_t i = 0; i < ids.size();) {
        std::size_t j = i;
        while (j + 1 < ids.size() && std::stol(ids[j + 1]) == std::stol(ids[j]) + 1) ++j;
        const std::string run = j > i ? ids[i] + "-" + ids[j] : ids[i];
        out += (out.empty() ? "" : ", ") + run;
        i = j + 1;
    }
    return out;
}

// Who gets which ID, in plain words.
std::string idPlan(const WriteArgs& args, const Page& page, std::size_t radios) {
    if (args.keepId) return "each radio keeps its ID";
    if (!args.idFrom.empty()) {
        if (args.watch) return "each radio plugged in gets the next ID from " + args.idFrom + " up";
        if (radios == 1) return "the radio gets the ID " + args.idFrom;
        return std::to_string(radios) + " radios get IDs " + args.idFrom + "-" +
               idFrom(args.idFrom, static_cast<int>(radios) - 1).value_or("") + " in port order";
    }
    if (radios == 1) return "the ID is the file's";
    return "all " + std::to_string(radios) + " radios get the ID " + shownId(page);
}

std::string confirmation(const WriteArgs& args, const Page& page, bool wordFile,
                         const std::vector<std::string>& devices) {
    std::string ports;
    for (std::size_t i = 0; i < devices.size(); ++i)
        ports += (i == 0 ? "" : i + 1 == devices.size() ? " and " : ", ") + devices[i];
    std::string keeps;
    // The ID --id-from writes is no ID a radio or the base keeps.
    const std::string keptWords = args.idFrom.empty() ? "settings, ID and option words" : "settings and option words";
    if (formatOfFile(args.file, args.format) == FileFormat::csv) {
        keeps += args.base.empty()
                     ? "only the channels of the list; each radio is read first and keeps its " + keptWords
                     : "the channels of the list with the " + keptWords + " of " + args.base;
        if (!args.idFrom.empty()) keeps += ", " + idPlan(args, page, devices.size());
    } else
        keeps += idPlan(args, page, devices.size());
    if (wordFile) {
        keeps += ", every word as the file holds it, option words 4 to 7 too";
    } else {
        keeps += args.writeOptionWords ? ", option words 4 to 7 are written" : ", option words 4 to 7 are left alone";
        keeps += args.quietLink ? ", QUIETLINK on" : ", QUIETLINK off";
    }
    keeps += args.backup.empty() ? ", no backup kept" : ", old programming saved in " + args.backup;
    return "write " + inputName(args.file) + " to " + ports + " (" + keeps + ")? [y/N] ";
}

bool confirmed(Run& run, const std::string& question) {
    // The question names files, ports and a directory the user gave: a crafted
    // name must not repaint it into naming other ports.
    run.err << "zok-editor: " << printable(question);
    run.err.flush();
    std::string answer;
    if (!std::getline(run.in, answer)) return false;
    return answer == "y" || answer == "Y" || answer == "yes" || answer == "YES" || answer == "Yes";
}

} // namespace

bool isWordFile(const WriteArgs& args) { return formatOfFile(args.file, args.format) == FileFormat::words; }

// A word file's words go as they are; any other file's are its texts encoded.
Page pageToWrite(const Page& page, const WriteArgs& args) {
    Page encoded = page;
    if (!isWordFile(args))
        encodePage(encoded, args.quietLink);
    else if (args.quietLink)
        encoded.imageMemory[wordAt::scan] |= static_cast<std::uint16_t>(scanBits::quietLink.mask());
    return encoded;
}

int writeCommand(const Invocation& given, const Platform& platform, Run& run) {
    // The backups' folder is settled below, once the file and the ports are
    // known to be right: from then on it is the folder the user named.
    Invocation invocation = given;
    WriteArgs& args = invocation.write;
    // A channel list changes only channels: without --base each radio is read
    // first and keeps all else it holds, in a dry run and a watch too.
    const bool channelList = isChannelList(args);
    const std::optional<FileFormat> format = formatOfFile(args.file, args.format);
    std::optional<Page> page = defaultPage();
    if (format == FileFormat::csv && !args.base.empty()) {
        std::optional<Page> base = loadAndTell(args.base, defaultPage(), run.err);
        if (!base) return exitFailed;
        page = loadAndTell(run, args.file, args.format, *base, false, args.renumber, args.base);
    } else if (!channelList) {
        page = loadAndTell(run, args.file, args.format, defaultPage());
    } else if (isStandardStream(args.file)) {
        // Each radio's write loads the list onto what that radio holds, on
        // threads of their own: standard input is read here, once, and all
        // they share. A list that does not fit a radio is told on its line.
        const Expected<const std::string*, std::string> read = standardInputBytes(run);
        if (!read) {
            run.err << message("standard input: " + read.error());
            return exitFailed;
        }
        const std::string* bytes = *read;
        if (bytes->empty() || bytes->size() > largestRadioFile()) {
            for (const Problem& problem : loadRadioBytes(*bytes, *format, "standard input", defaultPage()).problems)
                run.err << problemText(problem) << "\n";
            return exitFailed;
        }
    }
    if (!page) return exitFailed;
    // A radio keeps no channel names: said once, however many radios there
    // are, and for a channel list before each radio takes it.
    std::optional<ListOnItsOwn> list;
    if (channelList) {
        list = listOnItsOwn(args, run);
        for (const std::string& note : list->notes) run.err << message(inputName(args.file) + ": " + note);
        for (const Problem& problem : list->problems) run.err << problemText(problem) << "\n";
        // A list no radio can take is refused before the first radio is read.
        programming::WritePlan listPlan;
        listPlan.fileName = inputName(args.file);
        listPlan.channelList = true;
        listPlan.renumber = args.renumber;
        listPlan.loadList = listLoader(run, args);
        if (const auto fits = programming::refusedBeforeAnyRadio(listPlan); !fits) {
            for (const Problem& problem : fits.error().problems) run.err << problemText(problem) << "\n";
            run.err << message(outside(fits.error().reason));
            return exitFailed;
        }
    }
    if (std::optional<std::string> note = namesLeftOut(list ? list->named : *page, "a radio"))
        run.err << message(inputName(args.file) + ": " + *note);
    std::vector<std::string> devices;
    for (const std::string& port : args.ports) devices.push_back(deviceOf(port, invocation.options));
    if (devices.empty() && !args.watch) {
        const std::optional<std::string> named = portDevice("", invocation, platform, run);
        if (!named) return exitUsage;
        devices.push_back(*named);
    }
    // One radio named twice is refused before any radio is touched or any question asked.
    if (const auto distinct = programming::distinctRadios(devices); !distinct) {
        run.err << message(outside(distinct.error().reason) + "; nothing was written");
        return exitFailed;
    }
    if (args.dryRun) return dryRunWrite(invocation, platform, run, *page, devices);
    if (!args.noBackup && args.backup.empty()) {
        const std::optional<fs::path> folder =
            programming::defaultBackupFolder(run.userFolders.dataHome, run.userFolders.home);
        if (!folder) {
            run.err << message("no folder for the backups: neither XDG_DATA_HOME nor HOME names an absolute "
                               "folder; give --backup DIR, or --no-backup to keep none; nothing was written");
            return exitFailed;
        }
        if (const auto made = programming::makeBackupFolder(*folder); !made) {
            run.err << message(outside(made.error()) +
                               "; the folder for the backups cannot be made (--backup DIR names another, "
                               "--no-backup keeps none); nothing was written");
            return exitFailed;
        }
        args.backup = folder->string();
    } else if (!args.backup.empty()) {
        std::error_code error;
        if (!fs::is_directory(args.backup, error)) {
            const bool there = fs::exists(args.backup, error);
            run.err << message(args.backup +
                               (there ? ": not a directory; --backup names the directory for the backups"
                                      : ": no such directory for the backups") +
                               "; nothing was written");
            return exitFailed;
        }
    }
    if (!args.watchDir.empty()) {
        std::error_code error;
        if (!fs::is_directory(args.watchDir, error)) {
            const bool there = fs::exists(args.watchDir, error);
            run.err << message(outside(args.watchDir) +
                               (there ? ": not a directory; --watch-dir names the directory to watch for radios"
                                      : ": no such directory to watch for radios") +
                               "; nothing was written");
            return exitFailed;
        }
    }
    // The log is opened before any radio is touched: a production line
    // that cannot keep its record does not start.
    std::unique_ptr<WriteLog> log;
    if (!args.log.empty()) {
        auto opened = WriteLog::open(args.log, invocation);
        if (!opened) {
            run.err << message(outside(args.log) + ": the log " + opened.error().reason + "; nothing was written");
            return exitFailed;
        }
        log = std::move(*opened);
        log->describeFile(args.file, isStandardStream(args.file) ? bytesSha256(run.standardInput.value_or(""))
                                                                 : fileSha256(args.file));
    }
    // IDs that would count past the last refuse the fleet before any radio is
    // touched; every radio refused has its line in the log, with the reason.
    if (!args.watch && !args.idFrom.empty() &&
        !programming::idFrom(args.idFrom, static_cast<int>(devices.size()) - 1)) {
        const std::string reason = idsRunOut(args.idFrom, devices.size()) + "; nothing was written";
        if (log)
            for (const std::string& device : devices) {
                PortReport report;
                report.text = reason;
                report.outcome = programming::RadioOutcome(
                    unexpected(programming::refusedBecause(reason, programming::Phase::reading)));
                if (!log->record(platform, device, report))
                    run.err << message("the log " + outside(log->path()) + " could not be written: the line of " +
                                       outside(device) + " is missing from it");
            }
        run.err << message(reason);
        return exitUsage;
    }
    if (!args.yes &&
        !confirmed(run, confirmation(args, *page, isWordFile(args),
                                     args.watch ? std::vector<std::string>{"every radio plugged in"} : devices))) {
        // Ctrl-C at the question is an answer too.
        const bool stopped = platform.stop.requested();
        run.err << (stopped ? "\n" : "")
                << message(stopped ? stoppedText(platform) + "; nothing was written" : "nothing was written");
        return stopped ? stoppedStatus(platform) : exitFailed;
    }

    if (args.watch) return watchWrite(invocation, platform, run, *page, log.get());

    const bool wordFile = isWordFile(args);
    const Page encoded = pageToWrite(*page, args);
    std::vector<PortReport> reports(devices.size());
    std::vector<std::string> unused; // IDs of the plan no radio was left holding
    {
        ProgressBoard board(run.err, progressShown(invocation, run), platform.clock, devices, columnsOf(platform));
        WriteJob job{invocation, platform, run, board, encoded, wordFile, log.get(), channelList};
        programming::Events events = eventsOf(job);
        // Each radio's line is logged and told as it ends, from its own thread.
        events.radioEnded = [&](int slot, const programming::RadioOutcome& outcome) {
            const auto at = static_cast<std::size_t>(slot);
            reports[at] = portReport(job, outcome);
            recordRadio(job, devices[at], reports[at]);
            board.end(slot, reports[at].ok        ? (invocation.write.verify ? "verified" : "written")
                            : reports[at].stopped ? "stopped"
                                                  : "failed");
            // A failure is told at once, above the bars, not only at the end.
            if (!reports[at].ok && !reports[at].stopped)
                board.say(message(outside(devices[at]) + ": " + reports[at].text));
        };
        const auto fleet =
            programming::writeFleet(programming::stationOf(platform, run.pacing), planOf(job), devices, events);
        if (!fleet) {
            board.close();
            run.err << message(outside(fleet.error().reason) + "; nothing was written");
            return exitFailed;
        }
        unused = programming::unusedIds(planOf(job), devices.size(), *fleet);
    }
    bool allOk = true;
    bool anyStopped = false;
    for (std::size_t slot = 0; slot < devices.size(); ++slot) {
        allOk = allOk && reports[slot].ok;
        anyStopped = anyStopped || reports[slot].stopped;
        if (!reports[slot].ok || !invocation.quiet) run.err << message(devices[slot] + ": " + reports[slot].text);
    }
    // The IDs the question promised that no radio got: the numbering has gaps or ends short.
    if (!unused.empty())
        run.err << message(std::string(unused.size() == 1 ? "the ID " : "the IDs ") + idList(unused) +
                           (unused.size() == 1 ? " was" : " were") + " left unused");
    // Nobody was asked: the end says that the file's one ID went to many radios.
    int writtenRadios = 0;
    for (const PortReport& report : reports) writtenRadios += report.ok ? 1 : 0;
    if (args.yes && devices.size() > 1 && !args.keepId && args.idFrom.empty() && !channelList && writtenRadios > 0)
        run.err << message((writtenRadios == 1 ? std::string("the radio written has")
                                               : "the " + std::to_string(writtenRadios) + " radios written all have") +
                           " the ID " + shownId(*page) + " of " +
                           (args.base.empty() ? inputName(args.file) : args.base) +
                           " (--keep-id keeps each radio's own, --id-from NNNNNNN numbers them)");
    if (anyStopped) return stoppedStatus(platform);
    return allOk && !(log && log->failed()) ? exitDone : exitFailed;
}

namespace {

// A count of radios is written in decimal digits: "0x10" or "1e2" is no
// count, and neither is 0 (a watch that ends before its first radio) nor one
// too large for the count to hold.
std::string decimalCount(const std::string& value) {
    if (value.empty() || !std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c); }))
        return "a number of radios, in digits";
    const std::size_t first = value.find_first_not_of('0');
    if (first == std::string::npos) return "a number of radios, 1 or more";
    if (value.size() - first > 9) return "a number of radios, at most 999999999";
    return "";
}

void declare(OptionDeclarations& write, Invocation& invocation) {
    write.option("file", invocation.write.file, "the radio file to write; - for standard input (with --format)")
        .required()
        .typeName("FILE")
        .check(notEmpty);
    addFormatOption(write, "--format", invocation.write.format,
                    "with FILE - (standard input): its format (fil, toml, json, csv or hex, as the extensions); "
                    "--yes is then needed");
    write
        .option("--port", invocation.write.ports,
                "a radio's serial device, or COM1: or COM2:; repeat it to write several radios at once "
                "(default: ZOK_EDITOR_PORT, else the config file's port)")
        .typeName("DEVICE")
        .takeAll()
        .check(notEmpty);
    write.flag("--keep-id", invocation.write.keepId, "each radio keeps its own ID (RDYID)").noValue();
    write
        .flag("--write-option-words", invocation.write.writeOptionWords,
              "also write EEPROM locations 4 to 7, the option words (left alone without it)")
        .noValue();
    write.flag("--quietlink", invocation.write.quietLink, "enable the user QUIETLINK (off without it)").noValue();
    write
        .option("--backup", invocation.write.backup,
                "keep each radio's words, read before the write, in DIR, as a word file (.hex) named by its "
                "ID, its port and the time, with a .FIL beside it when its texts give back the same words "
                "(default: $XDG_DATA_HOME/zok-editor/backups, else ~/.local/share/zok-editor/backups)")
        .typeName("DIR")
        .check(notEmpty);
    write.flag("--no-backup", invocation.write.noBackup, "keep no backup of what the radios held").noValue();
    write
        .flag("--fit-channels", invocation.write.fitChannels,
              "a 2-channel radio takes channels 1 and 2 of a plan that uses more, and its line says what was "
              "left out (refused without it)")
        .noValue();
    write
        .option("--id-from", invocation.write.idFrom,
                "give the radios the IDs NNNNNNN, NNNNNNN+1, ... in the order of their --port options, or with "
                "--watch in the order they are plugged in")
        .typeName("NNNNNNN")
        .check(notEmpty);
    write
        .option("--base", invocation.write.base,
                "a CSV channel list goes with the settings, ID and option words of FILE on every radio "
                "(without it each radio is read first and keeps its own)")
        .typeName("FILE")
        .check(notEmpty);
    write
        .flag("--renumber", invocation.write.renumber,
              "CSV rows fill channels 1, 2, 3 ... in file order, whatever their Location")
        .noValue();
    write.flag("--verify", invocation.write.verify, "read each radio back and compare every word").noValue();
    write.flag("-y,--yes", invocation.write.yes, "write without asking (needed when not on a terminal)").noValue();
    write
        .flag("--dry-run", invocation.write.dryRun,
              "read each radio and show what the write would change, as diff does; nothing is written "
              "(exit 0 no change, 1 changes, 2 trouble)")
        .noValue();
    write
        .flag("--watch", invocation.write.watch,
              "wait for radios to be plugged in and write each one as it comes, until Ctrl-C")
        .noValue();
    write
        .option("--watch-dir", invocation.write.watchDir,
                "with --watch: watch DIR for new devices instead of /dev and /dev/serial/by-id")
        .typeName("DIR")
        .check(notEmpty);
    write
        .option("--match", invocation.write.match,
                "with --watch: only device names matching GLOB count (default: the USB serial adapters)")
        .typeName("GLOB")
        .check(notEmpty);
    write.option("--count", invocation.write.count, "with --watch: end once N radios are written")
        .check(decimalCount)
        .typeName("N");
    write
        .option("--log", invocation.write.log,
                "append one JSON line per radio to FILE: time, port, IDs, file and its SHA-256, options, "
                "words written, verification, backup, failure")
        .typeName("FILE")
        .check(notEmpty);
    addRunOptions(write, invocation);
}

std::string conflicts(const Invocation& invocation, bool inputIsTerminal) {
    const WriteArgs& write = invocation.write;
    std::set<std::string> devices;
    for (const std::string& port : write.ports)
        if (!devices.insert(deviceOf(port, invocation.options)).second)
            return "the port " + port + " is named twice: one radio per port";
    const std::string& idFromText = write.idFrom;
    if (!idFromText.empty() && !programming::idFromAcceptable(idFromText))
        return "--id-from " + idFromText + ": an ID of 7 digits, as 0001234";
    if (!idFromText.empty() && write.keepId) return "--id-from and --keep-id cannot go together";
    if (!write.backup.empty() && write.noBackup) return "--backup and --no-backup cannot go together";
    // A watch with --count numbers that many radios; one without it, as far as the IDs go.
    const std::size_t radios =
        write.watch ? static_cast<std::size_t>(std::max(write.count, 1)) : std::max<std::size_t>(write.ports.size(), 1);
    // With --log a fleet's radios are refused once the log is open, each with its record.
    if (!idFromText.empty() && !programming::idFrom(idFromText, static_cast<int>(radios) - 1) &&
        (write.watch || write.log.empty()))
        return idsRunOut(idFromText, radios);
    if (!write.watch) {
        if (!write.watchDir.empty()) return "--watch-dir goes with --watch";
        if (!write.match.empty()) return "--match goes with --watch";
        if (write.count != 0) return "--count goes with --watch";
    } else {
        if (!write.ports.empty()) return "--watch writes the radios as they are plugged in: give no --port with it";
        if (write.dryRun) return "--dry-run and --watch cannot go together";
    }
    if (write.dryRun && !write.log.empty()) return "--log records what was written, and a dry run writes nothing";
    if (!write.yes && !write.dryRun && !inputIsTerminal)
        return "write asks before it writes, and standard input is no terminal: give --yes";
    return "";
}

} // namespace

extern const CommandEntry writeEntry;
const CommandEntry writeEntry{"write", "write FILE to the radio, or to several radios at once", declare, conflicts,
                              writeCommand};

} // namespace zok::cli
