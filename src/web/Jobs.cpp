#include "web/Jobs.h"

namespace zok::web {

// One job: its state as the API shows it, guarded by its own lock, and the
// thread that runs it.
class Job {
  public:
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
    ~Job() {
        stop();
        if (thread_.joinable()) thread_.join();
    }
    void run(const Bench& bench, EditedPage& edited, EventStream& events) {
        thread_ = std::thread([this, &bench, &edited, &events] { work(bench, edited, events); });
    }
    nlohmann::json state() {
        std::lock_guard<std::mutex> lock(mutex_);
        return state_;
    }
    void stop() { stop_ = true; }

  private:
    void changeRadio(EventStream& events, std::size_t slot, const std::function<void(nlohmann::json&)>& change) {
        nlohmann::json row;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            change(state_["radios"][slot]);
            row = state_["radios"][slot];
        }
        row["job"] = id_;
        row["slot"] = slot;
        events.publish("radio", row.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
    void changeJob(EventStream& events, const std::string& to) {
        nlohmann::json job;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            state_["state"] = to;
            job = {{"id", id_}, {"verb", request_.verb}, {"state", to}};
        }
        events.publish("job", job.dump());
    }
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
    static nlohmann::json resultJson(const RadioResult& result, const std::string& done) {
        nlohmann::json json = {{"result", result.ok ? done : (result.stopped ? "stopped" : "failed")},
                               {"words_transferred", result.wordsTransferred},
                               {"word_count", result.wordCount}};
        if (!result.ok)
            json["failure"] = {
                {"kind", result.failureKind}, {"message", result.failure}, {"number", result.faultNumber}};
        return json;
    }
    void work(const Bench& bench, EditedPage& edited, EventStream& events) {
        changeJob(events, "running");
        const std::function<bool()> stopped = [this] { return stop_.load(); };
        bool allDone = true;
        if (request_.verb == "read") {
            RadioResult result = readRadioAt(bench, request_.ports.front(), eventsOf(events, 0), stopped);
            if (result.ok && result.page) edited.set(*result.page, "");
            allDone = result.ok;
            changeRadio(events, 0, [&](nlohmann::json& row) {
                row["phase"] = "ended";
                row.update(resultJson(result, "read"));
            });
        } else {
            const Page page = request_.page ? *request_.page : edited.page();
            // One thread per radio, as a fleet is written: each port on its own.
            std::vector<RadioResult> results(request_.ports.size());
            std::vector<std::thread> radios;
            for (std::size_t slot = 0; slot < request_.ports.size(); ++slot)
                radios.emplace_back([&, slot] {
                    results[slot] = writeRadioAt(bench, request_.ports[slot], page, request_.write,
                                                 eventsOf(events, slot), stopped);
                    changeRadio(events, slot, [&](nlohmann::json& row) {
                        row["phase"] = "ended";
                        row.update(resultJson(results[slot], "written"));
                    });
                });
            for (std::thread& radio : radios) radio.join();
            for (const RadioResult& result : results) allDone = allDone && result.ok;
        }
        changeJob(events, stop_ ? "stopped" : (allDone ? "done" : "failed"));
    }

    std::string id_;
    JobRequest request_;
    std::mutex mutex_;
    nlohmann::json state_;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

JobBoard::~JobBoard() {
    stopAll();
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.clear(); // each job's destructor waits for its thread
}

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

bool JobBoard::stop(const std::string& id) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = jobs_.find(id);
    if (it == jobs_.end()) return false;
    it->second->stop();
    return true;
}

void JobBoard::stopAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [id, job] : jobs_) job->stop();
}

} // namespace zok::web
