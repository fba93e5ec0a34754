/*
 * Starts a write thread for each adapter that turns up and settles, and collects its result once
 * it ends. One stepping thread drives this: step() applies the watch's changes, ends finished
 * writes, drops names that are gone, then settles those whose time has come. Only that thread
 * changes plugged_, so it may read it unlocked, but it makes its changes under mutex_, which
 * radios(), tally() and over() take. Joins and events happen with the mutex released, so a handler
 * may call those three.
 */
#include "programming/ProductionLine.h"

#include <algorithm>

namespace zok::programming {

LineEnd endOf(const RadioOutcome& outcome) {
    if (outcome) return LineEnd::written;
    return outcome.error().kind == FailureKind::stopped ? LineEnd::stopped : LineEnd::failed;
}

// True also for a write that failed after its ID words went out, so that its number is not handed
// to a second radio.
bool idWritten(const RadioOutcome& outcome) {
    return outcome ? outcome->idAfter.has_value() : outcome.error().idAfter.has_value();
}

// One write on its thread. `finished` is set last: then `result` may be read.
struct ProductionLine::Run {
    LineRadio radio;
    std::thread thread;
    std::atomic<bool> finished{false};
    RadioOutcome result = unexpected(Failure{});
};

ProductionLine::ProductionLine(FolderWatch& watch, Clock& clock, LineSettings settings, WriteRadio write,
                               LineEvents events, std::function<bool()> stopRequested)
    : watch_(watch), clock_(clock), settings_(std::move(settings)), write_(std::move(write)),
      events_(std::move(events)), stopRequested_(std::move(stopRequested)) {}

// Asks no write to stop, only waits. A run is stored before its thread starts, hence the
// joinable() check. The watch must still be alive here, as each thread ends by waking it.
ProductionLine::~ProductionLine() {
    for (auto& [path, entry] : plugged_)
        if (entry.run && entry.run->thread.joinable()) entry.run->thread.join();
}

void ProductionLine::begin() {
    const std::vector<std::string> there = watch_.present();
    std::lock_guard lock(mutex_);
    for (const std::string& path : there)
        if (settings_.counts(path)) plugged_[path].stage = LineRow::State::leftAlone;
}

bool ProductionLine::stopped() const { return stop_ || (stopRequested_ && stopRequested_()); }

void ProductionLine::stop() {
    stop_ = true;
    watch_.wake();
}

// The caller holds mutex_. It is not recursive, so locking here would deadlock under over() and
// settle().
int ProductionLine::running() const {
    return static_cast<int>(std::count_if(plugged_.begin(), plugged_.end(),
                                          [](const auto& p) { return p.second.stage == LineRow::State::writing; }));
}

bool ProductionLine::over() const {
    if (stopped()) return true;
    std::lock_guard lock(mutex_);
    return settings_.count > 0 && tally_.written >= settings_.count && running() == 0;
}

// Writes in progress count as if they will succeed: with a count of 5, 3 written and 2 running
// leave no room. If one of them fails, the sum drops to 4 and the next adapter may start.
bool ProductionLine::mayStart() const { return settings_.count == 0 || tally_.written + running() < settings_.count; }

// The lowest place of the ID order no radio holds or has used: one given back
// by a write that ended before its ID words goes to the next radio.
std::optional<int> ProductionLine::takeNumber() {
    // Places given back go first, smallest first: with 0, 1 and 2 handed out and 1 given back, the
    // next call gives 1 and the one after it 3, if `ids` reaches that far.
    if (!returned_.empty()) {
        const int number = *returned_.begin();
        returned_.erase(returned_.begin());
        return number;
    }
    if (nextNumber_ >= *settings_.ids) return std::nullopt;
    return nextNumber_++;
}

void ProductionLine::step() {
    double wait = settings_.idleSeconds;
    const double now = clock_.now();
    {
        std::lock_guard lock(mutex_);
        // Sleep no longer than the nearest settling name needs: idle 0.2, settle 0.3, appeared at
        // 10.0 and now 10.25 give a wait of 0.05. An overdue name gives a negative value, raised
        // to 0 below.
        for (const auto& [path, entry] : plugged_)
            if (entry.stage == LineRow::State::settling)
                wait = std::min(wait, entry.appeared + settings_.settleSeconds - now);
    }
    const std::vector<FolderChange> changes = watch_.wait(std::max(wait, 0.0));
    std::unique_lock lock(mutex_);
    // Applied before ended writes are looked for, so that an unplug seen in this wait is known
    // when end() judges them.
    for (const FolderChange& change : changes) {
        if (!settings_.counts(change.path)) continue;
        if (change.appeared)
            appeared(change.path);
        else
            went(change.path);
    }
    std::vector<std::string> ended;
    for (auto& [path, entry] : plugged_)
        if (entry.run && entry.run->finished) ended.push_back(path);
    lock.unlock();
    for (const std::string& path : ended) end(path, plugged_.at(path));
    lock.lock();
    // Drops unplugged names whose write has now been ended. One plugged in again was reset by
    // end(), with `gone` cleared, and stays.
    std::erase_if(plugged_, [](const auto& p) { return p.second.gone && !p.second.run; });
    const double later = clock_.now();
    std::vector<std::string> settled;
    for (auto& [path, entry] : plugged_)
        if (entry.stage == LineRow::State::settling && later >= entry.appeared + settings_.settleSeconds)
            settled.push_back(path);
    lock.unlock();
    for (const std::string& path : settled)
        if (auto found = plugged_.find(path); found != plugged_.end()) settle(path, found->second);
}

void ProductionLine::appeared(const std::string& path) {
    auto found = plugged_.find(path);
    if (found == plugged_.end()) {
        plugged_[path].appeared = clock_.now();
        return;
    }
    // A repeated report of a name still there changes nothing. After an unplug during a write, the
    // return is only noted, and end() acts on it.
    if (found->second.gone) found->second.back = true;
}

void ProductionLine::went(const std::string& path) {
    auto found = plugged_.find(path);
    if (found == plugged_.end()) return;
    // The entry holds the run that end() must join, so it stays until then. A second unplug
    // cancels an earlier return.
    if (found->second.run) {
        found->second.gone = true;
        found->second.back = false;
    } else {
        plugged_.erase(found);
    }
}

void ProductionLine::settle(const std::string& path, Plugged& entry) {
    const std::string device = watch_.deviceBehind(path);
    std::unique_lock lock(mutex_);
    entry.device = device;
    if (entry.device.empty()) {
        entry.gone = true; // a name that leads nowhere: gone before it could be opened
        return;
    }
    // A twin still settling does not count, so the first name to settle wins. step() settles in
    // name order: if both are due together, a /dev/serial link starts and /dev/ttyUSB0 becomes
    // sameAdapter.
    const bool taken = std::any_of(plugged_.begin(), plugged_.end(), [&](const auto& other) {
        return other.first != path && other.second.device == entry.device &&
               (other.second.stage == LineRow::State::writing || other.second.stage == LineRow::State::done);
    });
    if (taken) {
        entry.stage = LineRow::State::sameAdapter;
        return;
    }
    if (!mayStart()) {
        entry.stage = LineRow::State::leftAlone;
        return;
    }
    std::optional<int> number;
    if (settings_.ids) {
        number = takeNumber();
        if (!number) {
            entry.stage = LineRow::State::leftAlone;
            attempted({path, std::nullopt, LineRefusal::idsRunOut, LineEnd::failed});
            lock.unlock();
            if (events_.refused) events_.refused(path, LineRefusal::idsRunOut);
            return;
        }
    }
    entry.stage = LineRow::State::writing;
    entry.slot = slots_++;
    auto run = std::make_shared<Run>();
    run->radio = {*entry.slot, path, entry.device, number};
    entry.run = run;
    lock.unlock();
    // Told before the thread exists, so the write cannot begin until the handler has returned.
    if (events_.started) events_.started(run->radio);
    // The thread shares ownership of its run. An exception leaving a thread's function would
    // terminate the whole program, hence the catch-all.
    run->thread = std::thread([this, run] {
        try {
            run->result = write_(run->radio);
        } catch (const std::exception& e) {
            // The face's write tells its own failures; one it let through is counted here as failed.
            run->result = unexpected(refusedBecause(std::string("unexpected failure: ") + e.what(), Phase::probing));
        } catch (...) {
            run->result = unexpected(refusedBecause("unexpected failure", Phase::probing));
        }
        run->finished = true;
        watch_.wake();
    });
}

void ProductionLine::end(const std::string& path, Plugged& entry) {
    // When called from finish() the write may still be going: the join waits for it and makes
    // `result` readable without a look at `finished`.
    entry.run->thread.join();
    LineEnding ending{entry.run->radio, entry.run->result, false};
    const LineEnd how = endOf(ending.result);
    const bool written = how == LineEnd::written;
    // Asking the watch as well catches an unplug that no change has reported yet.
    ending.unplugged = how == LineEnd::failed && (entry.gone || !watch_.there(path));
    {
        std::lock_guard lock(mutex_);
        if (ending.unplugged) entry.gone = true;
        if (ending.radio.number && !idWritten(ending.result)) returned_.insert(*ending.radio.number);
        entry.run.reset();
        if (written) ++tally_.written;
        if (how == LineEnd::stopped) ++tally_.stopped;
        attempted({path, ending.radio.slot, std::nullopt, how});
        entry.stage = LineRow::State::done;
        if (entry.back) {
            // Out and in again while it was being written: a new plug-in.
            entry = Plugged{};
            // The settle time counts from the end of the old write, not from the moment the name
            // came back.
            entry.appeared = clock_.now();
        }
    }
    if (events_.ended) events_.ended(ending);
}

// Keeps the last attempt on each name: a name is left not written only when
// its last attempt was not written.
void ProductionLine::attempted(LineAttempt attempt) {
    const std::string path = attempt.path;
    const bool written = !attempt.refusal && attempt.end == LineEnd::written;
    // Compared before the old attempt is overwritten: failed, failed, written adds one, while
    // stopped, written adds none.
    if (const auto before = last_.find(path);
        written && before != last_.end() && (before->second.refusal || before->second.end == LineEnd::failed))
        ++tally_.rewritten;
    last_[path] = std::move(attempt);
    // Moves the name to the end: A fails, B fails, A fails again gives B, A. If B is then written,
    // only A is left in notWritten.
    std::erase(order_, path);
    order_.push_back(path);
    tally_.notWritten.clear();
    for (const std::string& name : order_) {
        const LineAttempt& last = last_.at(name);
        if (last.refusal || last.end == LineEnd::failed) tally_.notWritten.push_back(last);
    }
}

void ProductionLine::finish() {
    std::vector<std::string> running;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [path, entry] : plugged_)
            if (entry.run) running.push_back(path);
    }
    for (const std::string& path : running) end(path, plugged_.at(path));
}

LineTally ProductionLine::run() {
    begin();
    while (!over()) step();
    finish();
    return tally();
}

LineTally ProductionLine::tally() const {
    std::lock_guard lock(mutex_);
    return tally_;
}

std::vector<LineRow> ProductionLine::radios() const {
    std::lock_guard lock(mutex_);
    std::vector<LineRow> rows;
    for (const auto& [path, entry] : plugged_) rows.push_back({path, entry.stage, entry.slot});
    return rows;
}

} // namespace zok::programming
