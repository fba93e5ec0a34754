#pragma once
// The jobs a page starts (read, write, dry run, watch): each runs on its own
// thread, keeps its state and each radio's result, and tells every step on
// the event stream. Stopping a job stops it as Ctrl-C stops a command:
// between two word exchanges.
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "image/Page.h"
#include "programming/WritePlan.h"
#include "web/Bench.h"
#include "web/Events.h"
#include "web/Radios.h"

namespace zok::web {

// The page being edited, shared by the requests and the jobs.
class EditedPage {
  public:
    EditedPage(Page page, std::string name) : page_(std::move(page)), name_(std::move(name)) {}
    Page page() {
        std::lock_guard<std::mutex> lock(mutex_);
        return page_;
    }
    std::string name() {
        std::lock_guard<std::mutex> lock(mutex_);
        return name_;
    }
    void set(const Page& page, const std::string& name) {
        std::lock_guard<std::mutex> lock(mutex_);
        page_ = page;
        name_ = name;
    }

  private:
    std::mutex mutex_;
    Page page_;
    std::string name_;
};

// A write's options, as the command line's write takes them.
struct WriteChoices {
    std::optional<programming::Pace> pace; // none: the bench's
    bool keepId = false;
    bool writeOptionWords = false;
    bool quietLink = false;
    bool verify = false;
    bool fitChannels = false;
    std::optional<std::filesystem::path> backupFolder; // where each radio's old programming is kept
};

// What a job is asked to do, checked before it starts.
struct JobRequest {
    std::string verb; // "read", "write", "dry-run", "watch"
    std::vector<std::string> ports;
    WriteChoices write;
    std::optional<Page> page; // a write's own page (a file of the folder); else the page being edited
    std::string fileName;     // that file's name; empty: the page being edited
    bool wordFile = false;    // that file is a word file: its words go to the radio as they are
    // A watch: the folders watched, the names that count (a pattern; empty:
    // the adapters' names), the radios to write (0: until stopped), the first ID.
    std::vector<std::string> watchFolders;
    std::string match;
    int count = 0;
    std::string idFrom;
};

class Job;

class JobBoard {
  public:
    JobBoard(const Bench& bench, EditedPage& edited, EventStream& events)
        : bench_(bench), edited_(edited), events_(events) {}
    ~JobBoard(); // stops every job and waits for it
    // Starts the job; its number.
    std::string start(const JobRequest& request);
    // The job's state and its radios' results; null when there is no such job.
    nlohmann::json state(const std::string& id);
    nlohmann::json list();
    // Asks the job to stop; false when there is no such job.
    bool stop(const std::string& id);
    void stopAll();

  private:
    const Bench& bench_;
    EditedPage& edited_;
    EventStream& events_;
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<Job>> jobs_;
    int next_ = 1;
};

} // namespace zok::web
