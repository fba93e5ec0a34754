/*
 * Runs reads, dry runs, writes and watches against radios, each job on a background thread, while
 * requests ask for its state or stop it. JobBoard numbers and keeps the jobs; Job::work picks the
 * verb's method, which drives the radios and ends their rows. Progress comes back through the
 * RadioEvents callbacks into changeRadio, which edits the job's JSON under its lock and then
 * publishes a copy. Stopping raises an atomic flag that the running code polls, and destroying a
 * job waits for its thread, so the bench, the edited page and the event stream must outlive the
 * board.
 */
#include "web/Jobs.h"

#include <chrono>
#include <set>

#include <fnmatch.h>

#include <filesystem>

#include "formats/JsonFile.h"
#include "programming/Fleet.h"
#include "programming/ProductionLine.h"
#include "programming/WritePlan.h"

namespace zok::web {

namespace {

// Every field of a page as the JSON radio file names it, with its text.
std::string textOf(const nlohmann::json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

// Flattens a page into one map so that two pages compare key by key: a setting keeps its own name,
// such as id_number, a channel's field gets "channel " and the channel's key in front, an option
// word gets "option word ". changesOf relies on these prefixes.
std::map<std::string, std::string> fieldsOf(const Page& page) {
    std::map<std::string, std::string> fields;
    // With exceptions off, a text that fails to parse gives a discarded value, which is no object,
    // so the result is an empty map and not a throw.
    const nlohmann::json json = nlohmann::json::parse(jsonFileText(page), nullptr, false);
    if (!json.is_object()) return fields;
    if (json.contains("settings"))
        for (const auto& item : json["settings"].items()) fields[item.key()] = textOf(item.value());
    if (json.contains("channels"))
        for (const auto& channel : json["channels"].items())
            for (const auto& item : channel.value().items())
                fields["channel " + channel.key() + " " + item.key()] = textOf(item.value());
    if (json.contains("option_words"))
        for (const auto& item : json["option_words"].items())
            fields["option word " + item.key()] = textOf(item.value());
    return fields;
}

// What a write of `page` (the page the plan gives this radio) would change
// on the radio that holds `radio`: the fields that differ, each with the
// radio's text and the page's. The radio keeps its ID words with keep-id and
// its option words unless they are written.
nlohmann::json changesOf(const Page& radio, const Page& page, const WriteChoices& choices) {
    const std::map<std::string, std::string> before = fieldsOf(radio);
    const std::map<std::string, std::string> after = fieldsOf(page);
    // The union of both key sets, so that a field only one side holds is compared too, the missing
    // side counting as empty text.
    std::set<std::string> keys;
    for (const auto& [key, value] : before) keys.insert(key);
    for (const auto& [key, value] : after) keys.insert(key);
    nlohmann::json changes = nlohmann::json::array();
    for (const std::string& key : keys) {
        if (choices.keepId && key == "id_number") continue;
        // rfind from position 0 can match only at the start, which makes this a prefix test.
        if (!choices.writeOptionWords && key.rfind("option word ", 0) == 0) continue;
        // The radio holds no names: a name is no change a write makes.
        if (key.size() > 5 && key.compare(key.size() - 5, 5, " name") == 0) continue;
        auto one = before.find(key);
        auto other = after.find(key);
        const std::string a = one == before.end() ? "" : one->second;
        const std::string b = other == after.end() ? "" : other->second;
        if (a != b) changes.push_back({{"field", key}, {"radio", a}, {"page", b}});
    }
    return changes;
}

// The names a watch of /dev counts: the plugged-in adapters'.
bool adapterName(const std::string& path, const JobRequest& request) {
    // Patterns see the last part of the path alone: /dev/ttyUSB0 is tested as ttyUSB0. A pattern
    // in the request replaces the built-in list in every folder. Without one, a name directly in
    // /dev must look like an adapter, so /dev/ttyS0 does not count, while a name in another folder
    // does.
    const std::string name = std::filesystem::path(path).filename().string();
    if (!request.match.empty()) return ::fnmatch(request.match.c_str(), name.c_str(), 0) == 0;
    if (std::filesystem::path(path).parent_path() != "/dev") return true;
    for (const char* pattern : {"ttyUSB*", "ttyACM*", "ttyXRUSB*", "rfcomm*"})
        if (::fnmatch(pattern, name.c_str(), 0) == 0) return true;
    return false;
}

} // namespace

// One job: its state as the API shows it, guarded by its own lock, and the
// thread that runs it.
class Job {
  public:
    // The state says "running" before run() has made the thread, so it can be asked for at once.
    // Rows are made in port order, which makes a port's index its slot; a watch appends more
    // through addRow.
    Job(std::string id, JobRequest request) : id_(std::move(id)), request_(std::move(request)) {
        state_ = {{"id", id_},
                  {"verb", request_.verb},
                  {"ports", request_.ports},
                  {"state", "running"},
                  {"radios", nlohmann::json::array()}};
        for (const std::string& port : request_.ports)
            state_["radios"].push_back({{"port", port},
                                        {"phase", "waiting"},
                                        {"words_done", 0},
                                        {"words", 0},
                                        {"id", nullptr},
                                        {"result", nullptr}});
    }
    // The flag goes up before the wait, or the join would last until the work ended by itself. The
    // join is needed because the thread uses this object, and because destroying a joinable
    // std::thread ends the process.
    ~Job() {
        stop();
        if (thread_.joinable()) thread_.join();
    }
    // To be called once per job: assigning to a thread that is still joinable ends the process.
    // The three arguments are captured by reference and must live until the thread is joined.
    void run(const Bench& bench, EditedPage& edited, EventStream& events) {
        thread_ = std::thread([this, &bench, &edited, &events] { work(bench, edited, events); });
    }
    nlohmann::json state() {
        std::lock_guard<std::mutex> lock(mutex_);
        return state_;
    }
    // Returns at once, and the flag is never lowered again; the work ends when its code next polls
    // it.
    void stop() { stop_ = true; }

  private:
    // The change runs with mutex_ held, so it must not call state(), addRow or changeRadio, which
    // would lock the same mutex again. The row is copied under the lock and published after it, so
    // a slow stream does not hold up state(). The job, verb, slot and time go into the copy alone.
    void changeRadio(EventStream& events, std::size_t slot, const std::function<void(nlohmann::json&)>& change) {
        nlohmann::json row;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            change(state_["radios"][slot]);
            row = state_["radios"][slot];
        }
        row["job"] = id_;
        row["verb"] = request_.verb;
        row["slot"] = slot;
        // When the row changed, by the wall clock: a page's log keeps it, and the lag of an event shows in it.
        row["at_ms"] =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        // Text from outside, such as a port's name, need not be valid UTF-8, on which dump throws
        // by default; with replace the bad bytes become U+FFFD.
        events.publish("radio", row.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
    void changeJob(EventStream& events, const std::string& to) {
        nlohmann::json job;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            state_["state"] = to;
            job = {{"id", id_}, {"verb", request_.verb}, {"state", to}};
            // write() stores this list before work() makes the last change of state, so the
            // closing event of a fleet write carries it.
            if (state_.contains("unused_ids")) job["unused_ids"] = state_["unused_ids"];
        }
        events.publish("job", job.dump());
    }
    // The callbacks may come from a radio's own thread, since changeRadio locks. The slot is
    // captured by value and stays right because rows are only appended, never removed or moved.
    RadioEvents eventsOf(EventStream& events, std::size_t slot) {
        RadioEvents radio;
        radio.phase = [this, &events, slot](const std::string& phase) {
            changeRadio(events, slot, [&](nlohmann::json& row) { row["phase"] = phase; });
        };
        radio.words = [this, &events, slot](int done, int total) {
            changeRadio(events, slot, [&](nlohmann::json& row) {
                row["words_done"] = done;
                row["words"] = total;
            });
        };
        radio.idKnown = [this, &events, slot](const std::string& id) {
            changeRadio(events, slot, [&](nlohmann::json& row) { row["id"] = id; });
        };
        return radio;
    }
    // The write every radio of the job is given, as the command line's write plans it.
    programming::WritePlan planOf(const Page& page) const {
        programming::WritePlan plan;
        plan.page = programming::pageToWrite(page, request_.wordFile, request_.write.quietLink);
        plan.fileName = request_.fileName.empty() ? "the page" : request_.fileName;
        plan.wordFile = request_.wordFile;
        plan.keepId = request_.write.keepId;
        plan.writeOptionWords = request_.write.writeOptionWords;
        plan.quietLink = request_.write.quietLink;
        plan.verify = request_.write.verify;
        plan.fitChannels = request_.write.fitChannels;
        plan.idFrom = request_.idFrom;
        plan.backupFolder = request_.write.backupFolder;
        return plan;
    }
    // The outcome's keys are merged over the row, so the port and the word counts stay. The extra
    // change comes last, still under the lock, and the phase and the result go out in one event.
    void endRow(EventStream& events, std::size_t slot, const programming::RadioOutcome& outcome,
                const std::string& done, const std::function<void(nlohmann::json&)>& more = {}) {
        changeRadio(events, slot, [&](nlohmann::json& row) {
            row["phase"] = "ended";
            row.update(outcomeJson(outcome, done));
            if (more) more(row);
        });
    }
    // Whatever is not one of the three verbs compared here goes to write(), so the verb must have
    // been checked before the job is made.
    void work(const Bench& bench, EditedPage& edited, EventStream& events) {
        changeJob(events, "running");
        bool allDone = true;
        if (request_.verb == "read")
            allDone = read(bench, edited, events);
        else if (request_.verb == "dry-run")
            allDone = dryRun(bench, edited, events);
        else if (request_.verb == "watch")
            allDone = watch(bench, edited, events);
        else
            allDone = write(bench, edited, events);
        // A stop wins over the result: a job told to stop just after its last radio succeeded
        // still ends as "stopped".
        changeJob(events, stop_ ? "stopped" : (allDone ? "done" : "failed"));
    }
    std::function<bool()> stopped() {
        return [this] { return stop_.load(); };
    }
    // Reads the first port alone, so the request must name at least one.
    bool read(const Bench& bench, EditedPage& edited, EventStream& events) {
        const programming::RadioOutcome outcome =
            readRadioAt(bench, request_.ports.front(), eventsOf(events, 0), stopped(), request_.write.pace);
        // The edited page is replaced only by a successful read, and before the row ends, so
        // whoever fetches the page on the "ended" event finds the radio's page there.
        if (outcome) edited.set(outcome->page, "");
        endRow(events, 0, outcome, "read");
        return outcome.hasValue();
    }
    // Each port on a thread of its own, as a fleet goes.
    bool eachPort(const std::function<bool(std::size_t slot)>& one) {
        // Chars and not vector<bool>, whose elements share bytes: threads setting neighbouring
        // slots would then race.
        std::vector<char> done(request_.ports.size(), 0);
        std::vector<std::thread> radios;
        for (std::size_t slot = 0; slot < request_.ports.size(); ++slot)
            radios.emplace_back([&, slot] { done[slot] = one(slot) ? 1 : 0; });
        // All threads are joined before the results are looked at, so one failed port does not cut
        // the others short.
        for (std::thread& radio : radios) radio.join();
        bool all = true;
        for (char d : done) all = all && d;
        return all;
    }
    bool dryRun(const Bench& bench, EditedPage& edited, EventStream& events) {
        // The page is taken once, before the ports go their own ways, so every radio is compared
        // with the same page even if it is edited meanwhile.
        const programming::WritePlan plan = planOf(request_.page ? *request_.page : edited.page());
        return eachPort([&](std::size_t slot) {
            programming::RadioOutcome outcome =
                readRadioAt(bench, request_.ports[slot], eventsOf(events, slot), stopped(), request_.write.pace);
            if (!outcome) {
                endRow(events, slot, outcome, "compared");
                return false;
            }
            // What the write would give this radio, its ID and fitting too.
            const Page radio = outcome->page;
            auto planned = programming::planForRadio(plan, radio, static_cast<int>(slot));
            if (planned) {
                // A page that does not fit the radio turns the plan into an error, so the one
                // refusal below serves planning and fitting alike.
                auto fits = programming::fitToShape(plan, planned->page, outcome->parameterByte);
                if (!fits) planned = unexpected(fits.error());
            }
            if (!planned) {
                endRow(events, slot, unexpected(planned.error()), "compared");
                return false;
            }
            endRow(events, slot, outcome, "compared", [&](nlohmann::json& row) {
                // Compares with what was just read, under the same choices a write would follow,
                // so kept fields are not listed as changes.
                row["changes"] = changesOf(radio, planned->page, request_.write);
                if (!planned->id.empty()) row["id_after"] = planned->id;
                row["left_out"] = planned->leftOut;
            });
            return true;
        });
    }
    // The ports as one fleet, as the command line writes them: the IDs of
    // --id-from go in port order to the radios that take the write, and the
    // job tells the IDs no radio was left holding.
    bool write(const Bench& bench, EditedPage& edited, EventStream& events) {
        const programming::WritePlan plan = planOf(request_.page ? *request_.page : edited.page());
        std::vector<RadioEvents> radios;
        // One set of callbacks per port, in port order, because writeFleetAt picks them by slot
        // number.
        for (std::size_t slot = 0; slot < request_.ports.size(); ++slot) radios.push_back(eventsOf(events, slot));
        const auto fleet = writeFleetAt(
            bench, request_.ports, plan, radios,
            [&](std::size_t slot, const programming::RadioOutcome& outcome) {
                endRow(events, slot, outcome, "written");
            },
            stopped(), request_.write.pace);
        if (!fleet) {
            // Refused before any radio was touched: every row says why.
            for (std::size_t slot = 0; slot < request_.ports.size(); ++slot)
                endRow(events, slot, programming::RadioOutcome(unexpected(fleet.error())), "written");
            return false;
        }
        bool all = true;
        for (const programming::RadioOutcome& outcome : *fleet) all = all && outcome.hasValue();
        const std::vector<std::string> unused = programming::unusedIds(plan, request_.ports.size(), *fleet);
        {
            // Kept in the state and not published here; changeJob adds it to the job's last event.
            std::lock_guard<std::mutex> lock(mutex_);
            state_["unused_ids"] = unused;
        }
        return all;
    }
    // A row of its own for each radio the line starts.
    std::size_t addRow(const std::string& port) {
        // Appending and taking the index share one lock, so two radios starting together cannot
        // get the same row. No event goes out for the new row until changeRadio first touches it.
        std::lock_guard<std::mutex> lock(mutex_);
        state_["radios"].push_back({{"port", port},
                                    {"phase", "waiting"},
                                    {"words_done", 0},
                                    {"words", 0},
                                    {"id", nullptr},
                                    {"result", nullptr}});
        return state_["radios"].size() - 1;
    }
    bool watch(const Bench& bench, EditedPage& edited, EventStream& events) {
        std::unique_ptr<FolderWatch> watcher = bench.platform.watcher.watch(request_.watchFolders);
        // Without a watcher the job ends with no row at all.
        if (!watcher) return false;
        const programming::WritePlan plan = planOf(request_.page ? *request_.page : edited.page());
        programming::LineSettings settings;
        settings.counts = [this](const std::string& path) { return adapterName(path, request_); };
        settings.count = request_.count;
        // A watch that tells of names once their devices are ready needs no settling.
        settings.settleSeconds = watcher->tellsOfReadyDevices() ? 0.0 : 0.3;
        // How many seven-digit IDs are left, the first one and 9999999 included: from 9999990 that
        // is 10. The text must be a number, since stoi throws on anything else.
        if (!request_.idFrom.empty()) settings.ids = 9999999 - std::stoi(request_.idFrom) + 1;
        // Guards rowOf, the line's slot to the row's index. It is taken before mutex_ (inside
        // addRow) and never while mutex_ is held; the other order could deadlock.
        std::mutex rowsMutex;
        std::map<int, std::size_t> rowOf;
        auto write = [&](const programming::LineRadio& radio) {
            std::size_t row = 0;
            {
                std::lock_guard<std::mutex> lock(rowsMutex);
                // Both this and the started callback make the row when it is missing, so it does
                // not matter which sees a slot first, and a slot has one row.
                row = rowOf.count(radio.slot) ? rowOf[radio.slot] : (rowOf[radio.slot] = addRow(radio.path));
            }
            // The check is made only when the bench supplies one. The row is filled by hand, and
            // the same refusal is returned as an outcome so that the line learns of it too.
            if (bench.isSerialDevice && !bench.isSerialDevice(radio.device)) {
                changeRadio(events, row, [&](nlohmann::json& json) {
                    json["phase"] = "ended";
                    json["result"] = "failed";
                    json["failure"] = {{"kind", "refused"}, {"phase", "probing"}, {"message", "no serial device"}};
                });
                return programming::RadioOutcome(
                    unexpected(programming::refusedBecause("no serial device", programming::Phase::probing)));
            }
            // Progress goes to the row's index, which need not equal the line's slot; the number
            // handed to the write is the line's own where it gives one, else the slot.
            const programming::RadioOutcome outcome =
                writeRadioAt(bench, radio.device, plan, radio.number.value_or(radio.slot), eventsOf(events, row),
                             stopped(), request_.write.pace);
            endRow(events, row, outcome, "written", [&](nlohmann::json& json) { json["device"] = radio.device; });
            return outcome;
        };
        programming::LineEvents lineEvents;
        lineEvents.started = [&](const programming::LineRadio& radio) {
            std::lock_guard<std::mutex> lock(rowsMutex);
            if (!rowOf.count(radio.slot)) rowOf[radio.slot] = addRow(radio.path);
        };
        // Made after everything its callbacks capture by reference, and so destroyed before them.
        programming::ProductionLine line(*watcher, bench.platform.clock, settings, write, lineEvents,
                                         [this] { return stop_.load(); });
        line.begin();
        // The names there now are the line's before it: a radio plugged in from now on is written.
        {
            std::lock_guard<std::mutex> lock(mutex_);
            state_["watching"] = true;
        }
        // Built by hand because changeJob sends no "watching" key; the state already has it, so a
        // state fetched on this event agrees.
        events.publish(
            "job",
            nlohmann::json{{"id", id_}, {"verb", request_.verb}, {"state", "running"}, {"watching", true}}.dump());
        while (!line.over()) line.step();
        line.finish();
        programming::LineTally tally = line.tally();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            state_["tally"] = {
                {"written", tally.written}, {"stopped", tally.stopped}, {"not_written", tally.notWritten.size()}};
        }
        // The not-written list alone decides: stopped radios are counted apart and do not make the
        // watch fail.
        return tally.notWritten.empty();
    }

    // The id and the request do not change after the constructor, so every thread reads them
    // without the lock.
    std::string id_;
    JobRequest request_;
    // Guards state_, which the job's thread, the radios' threads and the API's requests share.
    std::mutex mutex_;
    nlohmann::json state_;
    // Atomic because requests set it while the radios' threads poll it, with no lock on either
    // side.
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

// All jobs are told to stop first, so they wind down side by side and not one by one as the map is
// cleared. stopAll has let mutex_ go before it is locked here, as it cannot be locked twice.
// Waiting under the lock cannot block a job's thread, which never uses the board.
JobBoard::~JobBoard() {
    stopAll();
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.clear(); // each job's destructor waits for its thread
}

// The job is in the map before it runs, so a stop arriving in between is not lost: the thread
// finds the flag already up. Ended jobs stay in the map, and their results can be asked for until
// the board goes.
std::string JobBoard::start(const JobRequest& request) {
    std::shared_ptr<Job> job;
    std::string id;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        id = std::to_string(next_++);
        job = std::make_shared<Job>(id, request);
        jobs_[id] = job;
    }
    job->run(bench_, edited_, events_);
    return id;
}

// The shared pointer keeps the job alive once the board's lock is let go, so copying a long state
// does not hold up requests for other jobs.
nlohmann::json JobBoard::state(const std::string& id) {
    std::shared_ptr<Job> job;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = jobs_.find(id);
        if (it == jobs_.end()) return nullptr;
        job = it->second;
    }
    return job->state();
}

// Gathers the pointers under the board's lock and asks each job after it. The ids are sorted as
// text, so job "10" comes before job "2".
nlohmann::json JobBoard::list() {
    std::vector<std::shared_ptr<Job>> jobs;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& [id, job] : jobs_) jobs.push_back(job);
    }
    nlohmann::json list = nlohmann::json::array();
    for (auto& job : jobs) list.push_back(job->state());
    return list;
}

// True means the job was found and told, not that it has ended; one that finished earlier gives
// true as well.
bool JobBoard::stop(const std::string& id) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = jobs_.find(id);
    if (it == jobs_.end()) return false;
    it->second->stop();
    return true;
}

// Does not wait for the jobs; only their destructors do.
void JobBoard::stopAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [id, job] : jobs_) job->stop();
}

} // namespace zok::web
