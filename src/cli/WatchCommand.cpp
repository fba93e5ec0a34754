// write FILE --watch: a production line. Each radio is written as its cable's
// adapter appears, once per plug-in, several at once, by the same per-radio
// code as a fleet write.
#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>

#include "programming/Backup.h"
#include "cli/Commands.h"
#include "cli/Files.h"
#include "cli/WriteLog.h"
#include "cli/WriteRadio.h"
#include "programming/ProductionLine.h"
#include "programming/RadioPage.h"

namespace zok::cli {

namespace fs = std::filesystem;

namespace {

// A device node is made before its group and mode are set, and the stable
// name follows it: a new name is left this long before it is opened.
constexpr double settleSeconds = 0.3;
// How often Ctrl-C is looked at while nothing happens.
constexpr double idleSeconds = 0.2;

// The machine's own adapter folders: main.cpp's watch takes udev's monitor for them where udev runs.
const std::vector<std::string> systemFolders = {"/dev", "/dev/serial/by-id"};
// In /dev only the names of plugged-in serial adapters count.
const char* const adapterNames[] = {"ttyUSB*", "ttyACM*", "ttyXRUSB*", "rfcomm*"};

// A match pattern decides alone, and sees the file name without its folder. Otherwise each name in
// a folder the user chose, or outside /dev itself, counts, and names directly in /dev must fit
// adapterNames: /dev/ttyUSB0 counts, /dev/tty1 does not, and an entry of /dev/serial/by-id does,
// as its parent is not "/dev".
bool counts(const std::string& path, const WriteArgs& args) {
    const std::string name = fs::path(path).filename().string();
    if (!args.match.empty()) return ::fnmatch(args.match.c_str(), name.c_str(), 0) == 0;
    if (!args.watchDir.empty() || fs::path(path).parent_path() != "/dev") return true;
    return std::any_of(std::begin(adapterNames), std::end(adapterNames),
                       [&](const char* pattern) { return ::fnmatch(pattern, name.c_str(), 0) == 0; });
}

// What an unplugged radio holds is known only as far as the write's account
// goes: the rest is as meant only where a read-back showed it.
std::string unpluggedText(const PortReport& report) {
    const programming::Failure* failure = report.outcome && !*report.outcome ? &report.outcome->error() : nullptr;
    std::string held = "nothing was written";
    if (!report.written.empty()) {
        held = "words " + wordRanges(report.written) + " were written";
        if (failure && failure->mayHaveBeenWritten)
            held += ", word " + std::to_string(*failure->mayHaveBeenWritten) + " may have been written";
        held += failure && failure->readBack ? ", the rest as meant" : ", the rest not read back";
    }
    return "unplugged before the write was done: " + held +
           (report.backup.empty() ? "" : "; the old programming is in " + report.backup) +
           "; plug it in again to write it again";
}

// The row's last words: the result and the radio's ID.
std::string rowEnd(const PortReport& report) {
    if (report.stopped) return "stopped";
    if (!report.ok) return "failed";
    // The ID read after the write wins over the one from before. An ID that is present but empty
    // reads "none", while an unknown one is left out: "verified, ID none" against plain
    // "verified".
    const std::optional<std::string>& id = report.idAfter ? report.idAfter : report.idBefore;
    return std::string(report.verified ? "verified" : "written") + (id ? ", ID " + (id->empty() ? "none" : *id) : "");
}

// The production line's face on the command line: the live table or a line
// per radio on standard error, the log, the summary and the exit status.
class Line {
  public:
    Line(const Invocation& invocation, const Platform& platform, Run& run, FolderWatch& watch, const Page& page,
         WriteLog* log)
        : invocation_(invocation), args_(invocation.write), platform_(platform), run_(run),
          board_(run.err, progressShown(invocation, run), platform.clock, {}, columnsOf(platform)),
          job_{invocation, platform,
               run,        board_,
               page,       isWordFile(invocation.write),
               log,        isChannelList(invocation.write),
               true},
          line_(
              watch, platform.clock, settings(watch),
              [this](const programming::LineRadio& radio) { return write(radio); },
              {[this](const programming::LineRadio& radio) { started(radio); },
               [this](const programming::LineEnding& ending) { ended(ending); },
               [this](const std::string& path, programming::LineRefusal) { refused(path); }},
              [&stop = platform.stop] { return stop.requested(); }) {}

    int run(const std::vector<std::string>& folders) {
        line_.begin();
        if (!invocation_.quiet) {
            std::string names;
            for (const std::string& folder : folders) names += (names.empty() ? "" : " and ") + outside(folder);
            say(message("waiting for radios in " + names + "; Ctrl-C ends" +
                        (args_.count > 0 ? ", or " + std::to_string(args_.count) +
                                               (args_.count == 1 ? " radio" : " radios") + " written"
                                         : "")));
        }
        while (!line_.over()) line_.step();
        line_.finish();
        board_.close();
        return summary(line_.tally());
    }

  private:
    programming::LineSettings settings(const FolderWatch& watch) const {
        programming::LineSettings settings;
        settings.counts = [this](const std::string& path) { return counts(path, args_); };
        settings.count = args_.count;
        // The IDs from --id-from up to the last one, 9999999.
        if (!args_.idFrom.empty()) settings.ids = 9999999 - std::stoi(args_.idFrom) + 1;
        settings.settleSeconds = watch.tellsOfReadyDevices() ? 0.0 : settleSeconds;
        settings.idleSeconds = idleSeconds;
        return settings;
    }

    // On the write's own thread. The line counts the radio by the verb's own
    // account; the face keeps its words for the radio's line.
    programming::RadioOutcome write(const programming::LineRadio& radio) {
        int slot = 0;
        {
            std::lock_guard lock(mutex_);
            slot = boardSlots_.at(radio.slot);
        }
        PortReport report;
        try {
            report = writeOne(job_, slot, radio.path, radio.number.value_or(radio.slot));
        } catch (const std::exception& e) {
            report.text = std::string("unexpected failure: ") + e.what();
        }
        programming::RadioOutcome outcome =
            report.outcome ? *report.outcome
                           : unexpected(programming::refusedBecause(report.text, programming::Phase::probing));
        std::lock_guard lock(mutex_);
        reports_[radio.slot] = std::move(report);
        return outcome;
    }

    void started(const programming::LineRadio& radio) {
        const int slot = board_.add(radio.path);
        std::lock_guard lock(mutex_);
        boardSlots_[radio.slot] = slot;
    }

    void ended(const programming::LineEnding& ending) {
        const std::string& path = ending.radio.path;
        PortReport report;
        int slot = 0;
        {
            std::lock_guard lock(mutex_);
            report = reports_.at(ending.radio.slot);
            slot = boardSlots_.at(ending.radio.slot);
        }
        if (ending.unplugged) report.text = unpluggedText(report);
        recordRadio(job_, path, report);
        board_.end(slot, rowEnd(report));
        board_.bell();
        const std::string line = message(outside(path) + ": " + report.text);
        if (progressShown(invocation_, run_)) {
            // A row says how the radio ended; the channels it kept of its own go above the table.
            if (!report.ok)
                board_.say(line);
            else if (!report.keptNote.empty())
                board_.say(message(outside(path) + ": " + report.keptNote));
        } else if (!report.ok || !invocation_.quiet) {
            run_.err << line;
            run_.err.flush();
        }
        if (report.verified) ++verified_;
        std::lock_guard lock(mutex_);
        texts_[ending.radio.slot] = outside(path) + ": " + report.text;
    }

    // Past the last ID: the radio is left alone, said, and kept in the log.
    void refused(const std::string& path) {
        PortReport report;
        report.text = "not written: the IDs from " + args_.idFrom +
                      " have counted up to 9999999; start the line again with a new --id-from";
        const std::string failure = outside(path) + ": " + report.text;
        say(message(failure));
        recordRadio(job_, path, report);
        refusals_[path] = failure;
    }

    void say(const std::string& line) {
        if (progressShown(invocation_, run_)) {
            board_.say(line);
        } else {
            run_.err << line;
            run_.err.flush();
        }
    }

    // A radio unplugged and then written is told as it happened, not as a
    // failure: only the names whose last attempt was not written count.
    int summary(const programming::LineTally& tally) {
        const int failed = static_cast<int>(tally.notWritten.size());
        if (platform_.stop.requested()) run_.err << "\n";
        std::string text = std::to_string(tally.written) + (tally.written == 1 ? " radio" : " radios") + " written" +
                           (args_.verify ? " (" + std::to_string(verified_) + " verified)" : "") + ", " +
                           std::to_string(failed) + " failed";
        if (tally.stopped > 0) text += ", " + std::to_string(tally.stopped) + " " + stoppedText(platform_);
        if (tally.rewritten > 0)
            text += "; " + std::to_string(tally.rewritten) + (tally.rewritten == 1 ? " radio" : " radios") +
                    " written again after a try that failed";
        run_.err << message(text + (failed > 0 ? ":" : ""));
        for (const programming::LineAttempt& attempt : tally.notWritten)
            run_.err << "  " << (attempt.slot ? texts_.at(*attempt.slot) : refusals_.at(attempt.path)) << "\n";
        run_.err.flush();
        if (tally.stopped > 0) return stoppedStatus(platform_);
        return failed > 0 || (job_.log && job_.log->failed()) ? exitFailed : exitDone;
    }

    const Invocation& invocation_;
    const WriteArgs& args_;
    const Platform& platform_;
    Run& run_;
    ProgressBoard board_;
    WriteJob job_;
    std::mutex mutex_;                            // guards the maps below: the writes fill them on their threads
    std::map<int, int> boardSlots_;               // the line's slot -> the board's row
    std::map<int, PortReport> reports_;           // the line's slot -> how its write went
    std::map<int, std::string> texts_;            // the line's slot -> "DEVICE: why", as said
    std::map<std::string, std::string> refusals_; // a name refused -> "DEVICE: why"
    int verified_ = 0;
    programming::ProductionLine line_; // last: its writes use all of the above
};

} // namespace

int watchWrite(const Invocation& invocation, const Platform& platform, Run& run, const Page& page, WriteLog* log) {
    const WriteArgs& args = invocation.write;
    const std::vector<std::string> folders = args.watchDir.empty() ? systemFolders : std::vector{args.watchDir};
    std::unique_ptr<FolderWatch> watch;
    try {
        watch = platform.watcher.watch(folders);
    } catch (const std::exception& e) {
        run.err << message(std::string("cannot watch for radios: ") + e.what());
        return exitFailed;
    }
    if (!watch) {
        run.err << message("this machine cannot watch for radios being plugged in");
        return exitFailed;
    }
    const Page encoded = pageToWrite(page, args);
    Line line(invocation, platform, run, *watch, encoded, log);
    return line.run(folders);
}

} // namespace zok::cli
