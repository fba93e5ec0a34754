#pragma once
// The production line: each radio is written as its cable's adapter is
// plugged in, once per plug-in, several at once. The line sees names come and
// go through a folder watch, lets a new name settle, takes one adapter seen
// under two names (/dev/ttyUSB0 and its /dev/serial/by-id link) once, writes a
// radio unplugged half-way again when it is plugged in again, ends after
// `count` radios written, and hands out the places of an ID order so that an
// ID goes only to a radio whose ID words were written.
//
// A face builds the line with the write of one radio, steps it (or runs it to
// its end) on a thread of its own, and hears of each radio through the
// events, which come on the stepping thread. Each write runs on a thread the
// line starts. stop() may be called from any thread; so may radios().
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/Clock.h"
#include "platform/FolderWatch.h"
#include "programming/Events.h"

namespace zok::programming {

// How one radio's write ended, as the line counts it: written, failed, or
// stopped part-way by a signal.
enum class LineEnd { written, failed, stopped };
LineEnd endOf(const RadioOutcome& outcome);
// The radio's ID words went to it: its place in the ID order is used up.
bool idWritten(const RadioOutcome& outcome);

// One write the line started.
struct LineRadio {
    int slot = 0;              // the writes started before it: its row on a face
    std::string path;          // the name it appeared under
    std::string device;        // what that name leads to
    std::optional<int> number; // its place in the ID order (0 for the first ID); none without IDs
};

struct LineEnding {
    LineRadio radio;
    RadioOutcome result;    // the write's own account: the radio's result, or its failure
    bool unplugged = false; // not written, and its name went while it was written
};

// A name the line did not write, and why.
enum class LineRefusal {
    idsRunOut, // every ID of the order was given
};

// The last attempt on one name, as the line's tally keeps it.
struct LineAttempt {
    std::string path;
    std::optional<int> slot;            // the write's slot; none when refused before any
    std::optional<LineRefusal> refusal; // refused, not written
    LineEnd end = LineEnd::failed;
};

struct LineTally {
    int written = 0;                     // writes that ended written
    int stopped = 0;                     // writes stopped part-way
    int rewritten = 0;                   // names whose write failed, then written on a later plug-in
    std::vector<LineAttempt> notWritten; // names whose last attempt ended neither written nor stopped, in order
};

struct LineSettings {
    // Only names this says count are the line's (the adapters' names, --match).
    std::function<bool(const std::string& path)> counts = [](const std::string&) { return true; };
    int count = 0; // end once this many radios are written; 0: until stopped
    // The places of the ID order there are (--id-from up to the last ID); none: no IDs given.
    std::optional<int> ids;
    // How long a new name is left before it is opened (its mode and links
    // may not be set yet); a watch that tells of ready names needs none.
    double settleSeconds = 0.3;
    // How often the stop flag is looked at while nothing happens.
    double idleSeconds = 0.2;
};

struct LineEvents {
    std::function<void(const LineRadio&)> started;
    std::function<void(const LineEnding&)> ended;
    std::function<void(const std::string& path, LineRefusal)> refused;
};

// A row of the line as an observer on another thread sees it.
struct LineRow {
    std::string path;
    enum class State { leftAlone, settling, sameAdapter, writing, done } state = State::settling;
    std::optional<int> slot;
};

class ProductionLine {
  public:
    using WriteRadio = std::function<RadioOutcome(const LineRadio&)>;

    // `stopRequested` (Ctrl-C) ends the line as stop() does; the writes see it
    // themselves through whatever the face gave the one-radio write.
    ProductionLine(FolderWatch& watch, Clock& clock, LineSettings settings, WriteRadio write, LineEvents events = {},
                   std::function<bool()> stopRequested = {});
    ~ProductionLine(); // waits for the writes still running
    ProductionLine(const ProductionLine&) = delete;
    ProductionLine& operator=(const ProductionLine&) = delete;

    // Takes the names there now as there before the line: they are written
    // only once plugged in again. Called once, before the first step.
    void begin();
    // Waits once for names to come or go (at most the idle time) and acts on
    // what it finds: settles, starts and ends writes.
    void step();
    // The line is over: stopped, or `count` radios written and none running.
    bool over() const;
    // begin, steps until over, then waits for the writes still running.
    LineTally run();
    // Waits for the writes still running and tells of each.
    void finish();

    void stop();
    bool stopped() const;
    LineTally tally() const;
    std::vector<LineRow> radios() const;

  private:
    struct Run;
    struct Plugged {
        LineRow::State stage = LineRow::State::settling;
        double appeared = 0;
        std::string device; // what the name leads to, once settled
        bool gone = false;  // unplugged while being written
        bool back = false;  // plugged in again before that write had ended
        std::optional<int> slot;
        std::shared_ptr<Run> run;
    };

    int running() const;
    bool mayStart() const;
    std::optional<int> takeNumber();
    void appeared(const std::string& path);
    void went(const std::string& path);
    void settle(const std::string& path, Plugged& entry);
    void end(const std::string& path, Plugged& entry);
    void attempted(LineAttempt attempt);

    FolderWatch& watch_;
    Clock& clock_;
    LineSettings settings_;
    WriteRadio write_;
    LineEvents events_;
    std::function<bool()> stopRequested_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_; // guards plugged_ and tally_ for observers on other threads
    std::map<std::string, Plugged> plugged_;
    LineTally tally_;
    std::map<std::string, LineAttempt> last_; // the last attempt on each name
    std::vector<std::string> order_;          // names in the order their last attempt ended
    int slots_ = 0;
    int nextNumber_ = 0;
    std::set<int> returned_; // places of the ID order given to writes that ended before the ID was written
};

} // namespace zok::programming
