// write FILE --watch: a production line. Each radio is written as its cable's
// adapter appears, once per plug-in, several at once, by the same per-radio
// code as a fleet write.
#include <fnmatch.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <thread>

#include "programming/Backup.h"
#include "cli/Commands.h"
#include "cli/Files.h"
#include "cli/WriteLog.h"
#include "cli/WriteRadio.h"
#include "programming/RadioPage.h"

namespace zok::cli {

namespace fs = std::filesystem;

namespace {

// A device node is made before its group and mode are set, and the stable
// name follows it: a new name is left this long before it is opened.
constexpr double settleSeconds = 0.3;
// How often Ctrl-C is looked at while nothing happens.
constexpr double idleSeconds = 0.2;

const std::vector<std::string> systemFolders = {"/dev", "/dev/serial/by-id"};
// In /dev only the names of plugged-in serial adapters count.
const char* const adapterNames[] = {"ttyUSB*", "ttyACM*", "ttyXRUSB*", "rfcomm*"};

bool counts(const std::string& path, const WriteArgs& args) {
    const std::string name = fs::path(path).filename().string();
    if (!args.match.empty()) return ::fnmatch(args.match.c_str(), name.c_str(), 0) == 0;
    if (!args.watchDir.empty() || fs::path(path).parent_path() != "/dev") return true;
    return std::any_of(std::begin(adapterNames), std::end(adapterNames),
                       [&](const char* pattern) { return ::fnmatch(pattern, name.c_str(), 0) == 0; });
}

std::string deviceBehind(const std::string& path) {
    std::error_code error;
    fs::path real = fs::canonical(path, error);
    return error ? std::string() : real.string();
}

struct Run {
    std::thread thread;
    std::atomic<bool> finished{false};
    PortReport report;
};

enum class Stage {
    leftAlone, // there when the watch began, or not taken: written only after it is plugged in again
    settling,  // just appeared
    alias,     // another name of a device being written or written
    running,
    done,
};

struct Plugged {
    Stage stage = Stage::settling;
    double appeared = 0;
    std::string device; // what the name leads to, once settled
    bool gone = false;  // unplugged while being written
    bool back = false;  // plugged in again before that run had ended
    int slot = -1;
    std::unique_ptr<Run> run;
};

struct Tally {
    int written = 0;
    int verified = 0;
    int stopped = 0;
    std::vector<std::string> failures; // "DEVICE: why"
};

std::string unpluggedText(const PortReport& report) {
    return "unplugged before the write was done: " +
           (report.written.empty() ? std::string("nothing was written")
                                   : "words " + wordRanges(report.written) + " were written, the rest unchanged") +
           (report.backup.empty() ? "" : "; the old programming is in " + report.backup) +
           "; plug it in again to write it again";
}

// The row's last words: the result and the radio's ID.
std::string rowEnd(const PortReport& report) {
    if (report.stopped) return "stopped";
    if (!report.ok) return "failed";
    const std::optional<std::string>& id = report.idAfter ? report.idAfter : report.idBefore;
    return std::string(report.verified ? "verified" : "written") + (id ? ", ID " + (id->empty() ? "none" : *id) : "");
}

class Line {
  public:
    Line(const Invocation& invocation, Context& context, FolderWatch& watch, const Page& page, WriteLog* log)
        : invocation_(invocation), args_(invocation.write), context_(context), watch_(watch),
          board_(context.err, progressShown(invocation, context), context.clock, {}, columnsOf(context)),
          job_{invocation, context, board_, page, isWordFile(invocation.write), log, isChannelList(invocation.write),
               true} {}

    int run(const std::vector<std::string>& folders) {
        for (const std::string& path : watch_.present())
            if (counts(path, args_)) plugged_[path].stage = Stage::leftAlone;
        if (!invocation_.quiet) {
            std::string names;
            for (const std::string& folder : folders) names += (names.empty() ? "" : " and ") + outside(folder);
            say(message("waiting for radios in " + names + "; Ctrl-C ends" +
                        (args_.count > 0 ? ", or " + std::to_string(args_.count) + " radios written" : "")));
        }
        while (!context_.stopRequested && !countReached()) step();
        for (auto& [path, entry] : plugged_)
            if (entry.run) finish(path, entry);
        board_.close();
        return summary();
    }

  private:
    bool countReached() const { return args_.count > 0 && tally_.written >= args_.count && running() == 0; }
    int running() const {
        return static_cast<int>(std::count_if(plugged_.begin(), plugged_.end(),
                                              [](const auto& p) { return p.second.stage == Stage::running; }));
    }
    bool mayStart() const { return args_.count == 0 || tally_.written + running() < args_.count; }

    void step() {
        double wait = idleSeconds;
        const double now = context_.clock.now();
        for (const auto& [path, entry] : plugged_)
            if (entry.stage == Stage::settling) wait = std::min(wait, entry.appeared + settleSeconds - now);
        for (const FolderChange& change : watch_.wait(std::max(wait, 0.0))) {
            if (!counts(change.path, args_)) continue;
            if (change.appeared)
                appeared(change.path);
            else
                went(change.path);
        }
        for (auto& [path, entry] : plugged_)
            if (entry.run && entry.run->finished) finish(path, entry);
        std::erase_if(plugged_, [](const auto& p) { return p.second.gone && !p.second.run; });
        const double later = context_.clock.now();
        for (auto& [path, entry] : plugged_)
            if (entry.stage == Stage::settling && later >= entry.appeared + settleSeconds) settle(path, entry);
    }

    void appeared(const std::string& path) {
        auto found = plugged_.find(path);
        if (found == plugged_.end()) {
            plugged_[path].appeared = context_.clock.now();
            return;
        }
        if (found->second.gone) found->second.back = true;
    }

    void went(const std::string& path) {
        auto found = plugged_.find(path);
        if (found == plugged_.end()) return;
        if (found->second.run) {
            found->second.gone = true;
            found->second.back = false;
        } else {
            plugged_.erase(found);
        }
    }

    void settle(const std::string& path, Plugged& entry) {
        entry.device = deviceBehind(path);
        if (entry.device.empty()) {
            entry.gone = true; // a name that leads nowhere: gone before it could be opened
            return;
        }
        const bool taken = std::any_of(plugged_.begin(), plugged_.end(), [&](const auto& other) {
            return other.first != path && other.second.device == entry.device &&
                   (other.second.stage == Stage::running || other.second.stage == Stage::done);
        });
        if (taken) {
            entry.stage = Stage::alias;
            return;
        }
        if (!mayStart()) {
            entry.stage = Stage::leftAlone;
            return;
        }
        // Each write started takes the next --id-from ID, in the order the radios came.
        if (!args_.idFrom.empty() && !idFrom(args_.idFrom, numbered_)) {
            entry.stage = Stage::leftAlone;
            const std::string failure = outside(path) + ": not written: the IDs from " + args_.idFrom +
                                        " have counted up to 9999999; start the line again with a new --id-from";
            say(message(failure));
            tally_.failures.push_back(failure);
            return;
        }
        const int number = numbered_++;
        entry.stage = Stage::running;
        entry.slot = board_.add(path);
        entry.run = std::make_unique<Run>();
        Run& run = *entry.run;
        const int slot = entry.slot;
        run.thread = std::thread([this, &run, slot, number, path] {
            try {
                run.report = writeOne(job_, slot, path, number);
            } catch (const std::exception& e) {
                run.report.text = std::string("unexpected failure: ") + e.what();
            }
            run.finished = true;
            watch_.wake();
        });
    }

    void finish(const std::string& path, Plugged& entry) {
        entry.run->thread.join();
        PortReport report = std::move(entry.run->report);
        entry.run.reset();
        std::error_code error;
        if (!report.ok && !report.stopped && (entry.gone || !fs::exists(path, error))) {
            entry.gone = true;
            report.text = unpluggedText(report);
        }
        recordRadio(job_, path, report);
        board_.end(entry.slot, rowEnd(report));
        board_.bell();
        const std::string line = message(outside(path) + ": " + report.text);
        if (progressShown(invocation_, context_)) {
            // A row says how the radio ended; the channels it kept of its own go above the table.
            if (!report.ok)
                board_.say(line);
            else if (!report.keptNote.empty())
                board_.say(message(outside(path) + ": " + report.keptNote));
        } else if (!report.ok || !invocation_.quiet) {
            context_.err << line;
            context_.err.flush();
        }
        if (report.ok) {
            ++tally_.written;
            if (report.verified) ++tally_.verified;
        } else if (report.stopped) {
            ++tally_.stopped;
        } else {
            tally_.failures.push_back(outside(path) + ": " + report.text);
        }
        entry.stage = Stage::done;
        if (entry.back) {
            // Out and in again while it was being written: a new plug-in.
            entry = Plugged{};
            entry.appeared = context_.clock.now();
        }
    }

    void say(const std::string& line) {
        if (progressShown(invocation_, context_)) {
            board_.say(line);
        } else {
            context_.err << line;
            context_.err.flush();
        }
    }

    int summary() {
        const int failed = static_cast<int>(tally_.failures.size());
        if (context_.stopRequested) context_.err << "\n";
        std::string text = std::to_string(tally_.written) + (tally_.written == 1 ? " radio" : " radios") + " written" +
                           (args_.verify ? " (" + std::to_string(tally_.verified) + " verified)" : "") + ", " +
                           std::to_string(failed) + " failed";
        if (tally_.stopped > 0) text += ", " + std::to_string(tally_.stopped) + " " + stoppedText(context_);
        context_.err << message(text + (failed > 0 ? ":" : ""));
        for (const std::string& failure : tally_.failures) context_.err << "  " << failure << "\n";
        context_.err.flush();
        if (tally_.stopped > 0) return stoppedStatus(context_);
        return failed > 0 || (job_.log && job_.log->failed()) ? exitFailed : exitDone;
    }

    const Invocation& invocation_;
    const WriteArgs& args_;
    Context& context_;
    FolderWatch& watch_;
    ProgressBoard board_;
    WriteJob job_;
    std::map<std::string, Plugged> plugged_;
    Tally tally_;
    int numbered_ = 0; // the writes started so far: the next one's place in the --id-from order
};

} // namespace

int watchWrite(const Invocation& invocation, Context& context, const Page& page, WriteLog* log) {
    const WriteArgs& args = invocation.write;
    const std::vector<std::string> folders = args.watchDir.empty() ? systemFolders : std::vector{args.watchDir};
    std::unique_ptr<FolderWatch> watch;
    try {
        if (context.watchFolders) watch = context.watchFolders(folders);
    } catch (const std::exception& e) {
        context.err << message(std::string("cannot watch for radios: ") + e.what());
        return exitFailed;
    }
    if (!watch) {
        context.err << message("this machine cannot watch for radios being plugged in");
        return exitFailed;
    }
    const Page encoded = pageToWrite(page, args);
    Line line(invocation, context, *watch, encoded, log);
    return line.run(folders);
}

} // namespace zok::cli
