// The API's jobs over HTTP: radios read, written, compared and written as
// they are plugged in, on in-process model radios and a clock that jumps.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <nlohmann/json.hpp>

#include "ModelPort.h"
#include "RunningBench.h"
#include "core/FaultLocations.h"
#include "programming/Transfer.h"

namespace zok::test {
namespace {

// Jobs are started over HTTP, polled until they end, and then checked twice: by the JSON the
// server gives and by the words left in the model radios. ModelBench joins the parts: the server
// opens its ports through ModelDevices, hears of new radios through PlugWatch and takes its time
// from the clock here. A wait on this clock moves the time forward at once and never back, so a
// radio's timeout costs no real time. The server's threads and the test share these objects, so
// each has a mutex; tests plug in the radios before the job that uses them and look at their words
// after it.
class SharedFakeClock : public Clock {
  public:
    double now() override {
        std::lock_guard lock(mutex_);
        return now_;
    }
    void waitUntil(double t) override {
        std::lock_guard lock(mutex_);
        if (t > now_) now_ = t;
    }

  private:
    std::mutex mutex_;
    double now_ = 1000.0;
};

// The radio outlives the ports opened on it, so what one job writes is there for the next job and
// for the test to look at.
struct RadioOnDevice {
    explicit RadioOnDevice(std::vector<std::uint16_t> eeprom, sim::Misbehaviour misbehaviour = {})
        : radio(1, std::move(eeprom), misbehaviour) {}
    sim::RadioModel radio;
    WireRecord wire;
};

// Devices by name, each with its model radio.
struct ModelDevices : SerialPorts {
    explicit ModelDevices(Clock& clock) : clock_(clock) {}
    std::unique_ptr<SerialPort> open(const std::string& device) override {
        std::lock_guard lock(mutex);
        auto it = radios.find(device);
        // A name never plugged in fails as a missing device does, with a Fault and not a null
        // port.
        if (it == radios.end()) throw Fault(faultNumber::pathNotFound, faultAt::serialOpen);
        return std::make_unique<ModelPort>(it->second->radio, clock_, it->second->wire);
    }
    // Plugging in a name again replaces its radio, and references to the earlier one dangle.
    RadioOnDevice& plug(const std::string& device, std::vector<std::uint16_t> eeprom = {},
                        sim::Misbehaviour misbehaviour = {}) {
        // No words given means 64 words of 0x1111, which tests can tell from radios filled with
        // zeros.
        if (eeprom.empty()) eeprom.assign(64, 0x1111);
        std::lock_guard lock(mutex);
        radios[device] = std::make_unique<RadioOnDevice>(std::move(eeprom), misbehaviour);
        return *radios[device];
    }
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<RadioOnDevice>> radios;

  private:
    // Held by reference, so the clock has to outlive the devices and every port they open.
    Clock& clock_;
};

// Plug-ins as the test makes them.
class PlugWatch : public FolderWatch {
  public:
    std::vector<std::string> present() override { return {}; }
    std::vector<FolderChange> wait(double seconds) override {
        std::unique_lock lock(mutex_);
        // This wait takes real time, unlike the fake clock, so it is cut short: asked for 2
        // seconds, it lasts at most 0.05. Changes already queued end it at once, and without any
        // the result is empty.
        changed_.wait_for(lock, std::chrono::duration<double>(std::min(seconds, 0.05)),
                          [&] { return !changes_.empty(); });
        // Copied and cleared under one lock, so a plug-in made meanwhile is neither lost nor told
        // twice.
        std::vector<FolderChange> changes(changes_.begin(), changes_.end());
        changes_.clear();
        return changes;
    }
    // Waking adds no change, so a waiter finds its condition still false and goes on until its
    // 0.05 seconds are up; that limit is what lets the watch notice a stop soon.
    void wake() override { changed_.notify_all(); }
    // Paths and device names are the same here, so a test plugs in a radio by its name in
    // ModelDevices.
    std::string deviceBehind(const std::string& path) override { return path; }
    bool there(const std::string&) override { return true; }
    bool tellsOfReadyDevices() const override { return true; }
    // The change stays queued until the next wait, so a radio plugged in before the watch has
    // begun is still found.
    void plugIn(const std::string& path) {
        {
            // The lock ends with this block, so the woken thread does not run into it.
            std::lock_guard lock(mutex_);
            changes_.push_back({true, path});
        }
        changed_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<FolderChange> changes_;
};

// The order of the members matters: the server uses the clock, the devices and the plug-ins from
// its own threads, so it is built last and destroyed first.
struct ModelBench {
    SharedFakeClock clock;
    ModelDevices devices{clock};
    PlugWatch plugs;
    RunningBench bench{[this](web::Bench& b, MachineDoubles& machine) {
                           // Only a plugged-in name counts as a serial device, which is why a job
                           // on /etc/passwd is refused before anything is opened.
                           b.isSerialDevice = [this](const std::string& port) {
                               // The server calls this from its own threads, while a test may be
                               // plugging in a radio.
                               std::lock_guard lock(devices.mutex);
                               return devices.radios.count(port) > 0;
                           };
                           // The folders asked for are ignored: plug-ins come from the test alone.
                           machine.watcher.make = [this](const std::vector<std::string>&) {
                               // The line owns its watch; the test keeps plugging into this one.
                               struct Borrowed : FolderWatch {
                                   explicit Borrowed(PlugWatch& w) : w_(w) {}
                                   std::vector<std::string> present() override { return w_.present(); }
                                   std::vector<FolderChange> wait(double s) override { return w_.wait(s); }
                                   void wake() override { w_.wake(); }
                                   std::string deviceBehind(const std::string& p) override {
                                       return w_.deviceBehind(p);
                                   }
                                   bool there(const std::string& p) override { return w_.there(p); }
                                   bool tellsOfReadyDevices() const override { return true; }
                                   PlugWatch& w_;
                               };
                               return std::unique_ptr<FolderWatch>(std::make_unique<Borrowed>(plugs));
                           };
                       },
                       &clock, &devices};

    // A job is taken with 202 and runs on after the answer, so callers pass the id to ended() or
    // until(). An answer that is not JSON gives a discarded value and does not throw.
    nlohmann::json post(const std::string& path, const nlohmann::json& body, int status = 202) {
        auto result = bench.client->Post(path, bench.withToken(), body.dump(), "application/json");
        EXPECT_TRUE(result);
        EXPECT_EQ(result->status, status) << result->body;
        return nlohmann::json::parse(result->body, nullptr, false);
    }
    // The status is not checked here; the caller judges by what the answer holds.
    nlohmann::json get(const std::string& path) {
        auto result = bench.client->Get(path, bench.withToken());
        return nlohmann::json::parse(result->body, nullptr, false);
    }
    // Waits (on the job's own events, at most a minute) until the job has ended.
    nlohmann::json ended(const std::string& id) {
        std::uint64_t after = 0;
        // 600 rounds of 100 ms make a minute. The sleep is real, since the job runs on the
        // server's own threads even though its radios live on the fake clock.
        for (int round = 0; round < 600; ++round) {
            nlohmann::json job = get("/api/jobs/" + id);
            // An answer without a state, such as an error, ends the wait too, and the caller's
            // checks then show it.
            if (job["state"] != "running") return job;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            (void)after;
        }
        ADD_FAILURE() << "job " << id << " did not end";
        return get("/api/jobs/" + id);
    }
};

TEST(BenchJobs, AReadPutsTheRadioIntoThePageAndAWriteGivesTheRadioThePage) {
    ModelBench m;
    // Zeros in one radio and 0x1111 in the other, so each word shows where it came from.
    std::vector<std::uint16_t> words(64, 0);
    m.devices.plug("radio-a", words);
    m.devices.plug("radio-b");
    nlohmann::json read = m.ended(m.post("/api/jobs", {{"verb", "read"}, {"ports", {"radio-b"}}})["id"]);
    EXPECT_EQ(read["state"], "done");
    EXPECT_EQ(read["radios"][0]["result"], "read");
    EXPECT_EQ(read["radios"][0]["words_transferred"], 64);
    nlohmann::json page = m.get("/api/page");
    EXPECT_EQ(page["option_words"],
              nlohmann::json::parse(R"({"word_1":"0x1111","word_2":"0x1111","word_3":"0x1111","word_4":"0x1111"})"))
        << page.dump();
    // The page as read goes to the other radio, which keeps its own option words.
    nlohmann::json write = m.ended(m.post("/api/jobs", {{"verb", "write"}, {"ports", {"radio-a"}}})["id"]);
    EXPECT_EQ(write["state"], "done") << write.dump();
    EXPECT_EQ(write["radios"][0]["result"], "written");
    const std::vector<std::uint16_t>& after = m.devices.radios["radio-a"]->radio.eeprom();
    // Words 4 to 7 are the option words. The page holds 0x1111 for them from radio-b, so zeros
    // here mean the write left them alone.
    for (int word = 4; word < 8; ++word) EXPECT_EQ(after[word], 0) << "option word " << word;
    // Reading radio-a back puts its content in the page, to be compared with the page that was
    // written.
    EXPECT_EQ(m.ended(m.post("/api/jobs", {{"verb", "read"}, {"ports", {"radio-a"}}})["id"])["state"], "done");
    nlohmann::json again = m.get("/api/page");
    // The option words now come from radio-a and differ by design, so they are left out on both
    // sides.
    again.erase("option_words");
    page.erase("option_words");
    EXPECT_EQ(again, page);
}

TEST(BenchJobs, ADryRunTellsTheChangesAndWritesNothing) {
    ModelBench m;
    m.devices.plug("radio-a", std::vector<std::uint16_t>(64, 0));
    // A copy, so it keeps the old words whatever the job does to the radio.
    const std::vector<std::uint16_t> before = m.devices.radios["radio-a"]->radio.eeprom();
    nlohmann::json page = m.get("/api/page");
    page["channels"]["1"]["rx_freq"] = "146.52";
    page["channels"]["1"]["name"] = "<img src=x onerror=alert(1)>";
    auto put = m.bench.client->Put("/api/page", m.bench.withToken(), page.dump(), "application/json");
    // Without the changed page on the server the dry run would have nothing of it to tell, so the
    // test stops here.
    ASSERT_EQ(put->status, 200) << put->body;
    // The name comes back as the text it is, for the page to show as text.
    EXPECT_EQ(m.get("/api/page")["channels"]["1"]["name"], "<img src=x onerror=alert(1)>");
    nlohmann::json job = m.ended(m.post("/api/jobs", {{"verb", "dry-run"}, {"ports", {"radio-a"}}})["id"]);
    EXPECT_EQ(job["state"], "done");
    // Stays false when no change names the field, so a missing row fails just as a wrong value
    // does.
    bool told = false;
    for (const auto& change : job["radios"][0]["changes"])
        if (change["field"] == "channel 1 rx_freq") told = change["page"] == "146.52";
    EXPECT_TRUE(told) << job.dump();
    EXPECT_EQ(m.devices.radios["radio-a"]->radio.eeprom(), before);
}

TEST(BenchJobs, AWrongJobIsRefusedWithItsReason) {
    ModelBench m;
    m.devices.plug("radio-a");
    struct Case {
        nlohmann::json body;
        int status;
    };
    // Each body has one thing wrong. An unknown verb, port or option, an empty list of ports and a
    // two-digit ID give 400; the two that name a file or folder elsewhere give 403.
    for (const Case& c : {Case{{{"verb", "erase"}, {"ports", {"radio-a"}}}, 400},
                          Case{{{"verb", "read"}, {"ports", {"/etc/passwd"}}}, 400},
                          Case{{{"verb", "read"}, {"ports", nlohmann::json::array()}}, 400},
                          Case{{{"verb", "write"}, {"ports", {"radio-a"}}, {"options", {{"bogus", true}}}}, 400},
                          Case{{{"verb", "write"}, {"ports", {"radio-a"}}, {"options", {{"id-from", "12"}}}}, 400},
                          Case{{{"verb", "write"}, {"ports", {"radio-a"}}, {"options", {{"file", "../x.json"}}}}, 403},
                          Case{{{"verb", "watch"}, {"options", {{"watch-dir", "/tmp"}}}}, 403}}) {
        SCOPED_TRACE(c.body.dump());
        nlohmann::json answer = m.post("/api/jobs", c.body, c.status);
        EXPECT_TRUE(answer.contains("error"));
    }
    // None of the jobs above was taken, so no job has this number.
    EXPECT_EQ(m.bench.client->Get("/api/jobs/99", m.bench.withToken())->status, 404);
}

// Polls the job (a generous deadline) until `done` holds of it.
nlohmann::json until(ModelBench& m, const std::string& id, const std::function<bool(const nlohmann::json&)>& done) {
    // The same minute as in ended(), but this can stop at a job still running, as a watch without
    // a count has to be looked at before it is stopped.
    for (int round = 0; round < 600; ++round) {
        nlohmann::json job = m.get("/api/jobs/" + id);
        if (done(job)) return job;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ADD_FAILURE() << "job " << id << " never came to that";
    return m.get("/api/jobs/" + id);
}

// The job must have its "radios" and each row its "result": operator[] on a const JSON object does
// not add a missing key.
int rowsEnded(const nlohmann::json& job, const std::string& result) {
    int rows = 0;
    for (const auto& row : job["radios"])
        if (row["result"] == result) ++rows;
    return rows;
}

TEST(BenchJobs, AWatchWritesEachRadioPluggedInWithTheNextIdUntilStopped) {
    ModelBench m;
    m.devices.plug("radio-a", std::vector<std::uint16_t>(64, 0));
    m.devices.plug("radio-b", std::vector<std::uint16_t>(64, 0));
    // The ID is text and not a number, so its leading zeros survive.
    const std::string id = m.post("/api/jobs", {{"verb", "watch"}, {"options", {{"id-from", "0000100"}}}})["id"];
    m.plugs.plugIn("radio-a");
    m.plugs.plugIn("radio-b");
    // Both radios have to be written before the stop is sent, or it could cut off the second.
    nlohmann::json job = until(m, id, [](const nlohmann::json& j) { return rowsEnded(j, "written") == 2; });
    EXPECT_EQ(job["state"], "running") << "a watch without a count goes on until stopped";
    ASSERT_EQ(m.bench.client->Delete("/api/jobs/" + id, m.bench.withToken())->status, 200);
    // The answer to the stop does not mean the job has ended, so its final state is waited for.
    job = m.ended(id);
    EXPECT_EQ(job["state"], "stopped") << job.dump();
    ASSERT_EQ(job["radios"].size(), 2u) << job.dump();
    EXPECT_EQ(job["tally"]["written"], 2);
    // Which radio gets which ID is left open; the set shows that both were given and none twice.
    std::set<std::string> ids;
    for (const auto& row : job["radios"]) {
        EXPECT_EQ(row["result"], "written") << row.dump();
        const std::vector<std::uint16_t>& words = m.devices.radios[row["device"].get<std::string>()]->radio.eeprom();
        // Words 2 and 3 hold the ID, so the row is checked against the radio itself and not only
        // against the plan.
        EXPECT_EQ(row["id"], programming::idOfWords(words[2], words[3])) << "the row names the ID the radio holds";
        ids.insert(row["id"].get<std::string>());
    }
    EXPECT_EQ(ids, (std::set<std::string>{"0000100", "0000101"}));
}

// A write of several ports numbers them as the command line's fleet does:
// the IDs of --id-from go in port order to the radios that take the write; a
// radio refused or failed before it leaves its ID to the next, and the job
// names the IDs no radio was left holding.
TEST(BenchJobs, AWriteOfSeveralPortsGivesTheIdsInPortOrderToTheRadiosWritten) {
    struct Case {
        const char* what;
        std::string idFrom;
        std::vector<std::string> ports;  // "silent": a radio that never answers
        std::vector<std::string> ids;    // each row's ID after; "" for a radio not written
        std::vector<std::string> unused; // the IDs no radio was left holding
        std::string reason;              // what a radio not written is told, in part
    };
    // In the second case three ports plan 0000100 to 0000102: "a" takes the first, "silent" fails
    // before its write, "b" takes 0000101, and 0000102 is left over. In the last case "a" and "b"
    // take 9999998 and 9999999, the highest number of seven digits, so "c" gets none and is told
    // so; no ID is left unused.
    const std::vector<Case> cases = {
        {"all written", "0000100", {"a", "b"}, {"0000100", "0000101"}, {}, ""},
        {"a radio that fails before its write leaves its ID to the next",
         "0000100",
         {"a", "silent", "b"},
         {"0000100", "", "0000101"},
         {"0000102"},
         "no answer to the wake-up"},
        {"the first radio failing leaves its ID too",
         "0000100",
         {"silent", "a"},
         {"", "0000100"},
         {"0000101"},
         "no answer to the wake-up"},
        {"the IDs run out", "9999998", {"a", "b", "c"}, {"9999998", "9999999", ""}, {}, "9999999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new bench for each case, so no page, radio or ID carries over.
        ModelBench m;
        sim::Misbehaviour silent;
        // The radio fails at the wake-up, before any word is sent to it, so it uses up no ID.
        silent.noWakeUpAnswer = true;
        for (const std::string& port : c.ports)
            m.devices.plug(port, std::vector<std::uint16_t>(64, 0), port == "silent" ? silent : sim::Misbehaviour{});
        nlohmann::json job = m.ended(m.post(
            "/api/jobs",
            {{"verb", "write"}, {"ports", c.ports}, {"options", {{"id-from", c.idFrom}, {"no-backup", true}}}})["id"]);
        // One radio not written makes the whole job "failed", though the others are still written.
        const bool allWritten = std::find(c.ids.begin(), c.ids.end(), "") == c.ids.end();
        EXPECT_EQ(job["state"], allWritten ? "done" : "failed") << job.dump();
        ASSERT_EQ(job["radios"].size(), c.ports.size()) << job.dump();
        for (std::size_t slot = 0; slot < c.ports.size(); ++slot) {
            // Rows come in the order of the ports asked for, not in the order the radios finish.
            const nlohmann::json& row = job["radios"][slot];
            SCOPED_TRACE(row.dump());
            if (c.ids[slot].empty()) {
                EXPECT_EQ(row["result"], "failed");
                EXPECT_TRUE(row["id"].is_null()) << "a radio not written holds no ID of the plan";
                EXPECT_NE(row["failure"]["message"].get<std::string>().find(c.reason), std::string::npos);
                EXPECT_EQ(m.devices.radios[c.ports[slot]]->radio.eeprom(), std::vector<std::uint16_t>(64, 0))
                    << "a radio not written is left as it was";
                continue;
            }
            EXPECT_EQ(row["result"], "written");
            EXPECT_EQ(row["id"], c.ids[slot]);
            const std::vector<std::uint16_t>& words = m.devices.radios[c.ports[slot]]->radio.eeprom();
            EXPECT_EQ(programming::idOfWords(words[2], words[3]), c.ids[slot]) << "the radio holds the row's ID";
        }
        // An empty list becomes [] and not null, so the job has to give the list even when no ID
        // is left over.
        EXPECT_EQ(job["unused_ids"], nlohmann::json(c.unused));
    }
}

TEST(BenchJobs, AWatchWithACountEndsOnceThatManyAreWritten) {
    ModelBench m;
    m.devices.plug("radio-a");
    // No stop is sent in this test: the count alone has to end the watch, and the state is then
    // "done" where a stopped watch says "stopped".
    const std::string id = m.post("/api/jobs", {{"verb", "watch"}, {"options", {{"count", 1}}}})["id"];
    m.plugs.plugIn("radio-a");
    nlohmann::json job = m.ended(id);
    EXPECT_EQ(job["state"], "done") << job.dump();
    EXPECT_EQ(rowsEnded(job, "written"), 1);
}

// Each radio's row carries what the write's verb reported of it.
TEST(BenchJobs, AWritesRowsCarryTheVerbsResultAndFailure) {
    ModelBench m;
    // The backup option is given relative to the served folder, where the backup is looked for
    // below.
    std::filesystem::create_directory(m.bench.folder.path() / "kept");
    sim::Misbehaviour wrongEcho;
    // The radio answers word 10 with another value, so the write fails right there.
    wrongEcho.wrongEchoAtWord = 10;
    sim::Misbehaviour storesOtherwise;
    // Word 12 is echoed correctly but stored otherwise, so the write itself sees nothing wrong;
    // only the read-back asked for by "verify" finds it.
    storesOtherwise.changeAfterEchoAtWord = 12;
    m.devices.plug("good", std::vector<std::uint16_t>(64, 0));
    m.devices.plug("echo", std::vector<std::uint16_t>(64, 0), wrongEcho);
    m.devices.plug("keeps", std::vector<std::uint16_t>(64, 0), storesOtherwise);
    nlohmann::json job = m.ended(m.post("/api/jobs", {{"verb", "write"},
                                                      {"ports", {"good", "echo", "keeps"}},
                                                      {"options", {{"verify", true}, {"backup", "kept"}}}})["id"]);
    // The job fails for the two faulty radios, but the row of the good one still says "written".
    EXPECT_EQ(job["state"], "failed");
    const nlohmann::json& good = job["radios"][0];
    EXPECT_EQ(good["result"], "written") << good.dump();
    EXPECT_EQ(good["verified"], true);
    EXPECT_FALSE(good["written"].empty());
    // Reading a null as a string would throw, so the test stops here if no backup is named.
    ASSERT_TRUE(good["backup"].is_string()) << good.dump();
    EXPECT_EQ(std::filesystem::path(good["backup"].get<std::string>()).parent_path(), m.bench.folder.path() / "kept");
    EXPECT_TRUE(std::filesystem::exists(good["backup"].get<std::string>()));

    const nlohmann::json& echo = job["radios"][1];
    EXPECT_EQ(echo["result"], "failed");
    EXPECT_EQ(echo["failure"]["kind"], "link") << echo.dump();
    EXPECT_EQ(echo["failure"]["phase"], "writing");
    // 7 is the link failure for a word the radio echoed with another value.
    EXPECT_EQ(echo["failure"]["link_failure"], 7);
    EXPECT_EQ(echo["failure"]["word"], 10);
    EXPECT_TRUE(echo["failure"]["backup"].is_string()) << "a failure after the backup names it";

    const nlohmann::json& keeps = job["radios"][2];
    EXPECT_EQ(keeps["failure"]["kind"], "not-verified") << keeps.dump();
    // Exactly one word differs, so the read-back blames no word but the altered one.
    ASSERT_EQ(keeps["failure"]["differing"].size(), 1u);
    EXPECT_EQ(keeps["failure"]["differing"][0]["word"], 12);
    EXPECT_EQ(keeps["failure"]["written"], good["written"]) << "every word was written and confirmed";
}

// A write job keeps its backups in the user's data folder unless it names a
// folder or asks for none, as the command line does; a dry run keeps none.
TEST(BenchJobs, AWriteKeepsABackupByDefault) {
    ModelBench m;
    const std::filesystem::path folder = m.bench.dataHome.path() / "zok-editor" / "backups";
    m.devices.plug("radio-a", std::vector<std::uint16_t>(64, 0));
    // The two jobs that keep no backup come first: once the third has made the folder, its absence
    // could no longer be checked.
    nlohmann::json dry = m.ended(m.post("/api/jobs", {{"verb", "dry-run"}, {"ports", {"radio-a"}}})["id"]);
    EXPECT_NE(dry["state"], "running") << dry.dump();
    EXPECT_FALSE(std::filesystem::exists(folder)) << "a dry run backs up nothing";

    nlohmann::json none = m.ended(
        m.post("/api/jobs", {{"verb", "write"}, {"ports", {"radio-a"}}, {"options", {{"no-backup", true}}}})["id"]);
    EXPECT_EQ(none["state"], "done") << none.dump();
    // The key is there but null, so the row says plainly that no backup was kept.
    EXPECT_TRUE(none["radios"][0]["backup"].is_null()) << none.dump();
    EXPECT_FALSE(std::filesystem::exists(folder));

    nlohmann::json kept = m.ended(m.post("/api/jobs", {{"verb", "write"}, {"ports", {"radio-a"}}})["id"]);
    EXPECT_EQ(kept["state"], "done") << kept.dump();
    ASSERT_TRUE(kept["radios"][0]["backup"].is_string()) << kept.dump();
    const std::filesystem::path backup = kept["radios"][0]["backup"].get<std::string>();
    EXPECT_EQ(backup.parent_path(), folder);
    EXPECT_TRUE(std::filesystem::exists(backup));

    std::filesystem::create_directory(m.bench.folder.path() / "kept");
    // Naming a folder and asking for no backup contradict each other, so the job is refused and
    // neither option wins. The folder exists, so it cannot be the reason.
    EXPECT_TRUE(
        m.post("/api/jobs",
               {{"verb", "write"}, {"ports", {"radio-a"}}, {"options", {{"backup", "kept"}, {"no-backup", true}}}}, 400)
            .contains("error"));
}

// A server that knows no home refuses a write job that names no backup
// folder, before any radio is touched, and takes one that asks for none.
TEST(BenchJobs, AWriteWithNoHomeForItsBackupsIsRefused) {
    // Empty user folders stand for a server without a home. No model radios are needed, as the
    // test looks only at whether the job is taken.
    RunningBench bench([](web::Bench& b) { b.userFolders = {}; });
    const auto post = [&](const nlohmann::json& options) {
        const nlohmann::json body = {{"verb", "write"}, {"ports", {"/dev/null"}}, {"options", options}};
        return bench.client->Post("/api/jobs", bench.withToken(), body.dump(), "application/json");
    };
    // An explicit empty object, as plain braces would make a JSON null.
    auto refused = post(nlohmann::json::object());
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400);
    EXPECT_NE(refused->body.find("no folder for the backups"), std::string::npos) << refused->body;
    auto taken = post({{"no-backup", true}});
    ASSERT_TRUE(taken);
    // 202 says only that the job was taken, not that a write to /dev/null succeeds.
    EXPECT_EQ(taken->status, 202) << taken->body;
}

TEST(BenchJobs, AProbeTellsTheRadioAndWritesNothing) {
    ModelBench m;
    std::vector<std::uint16_t> words(64, 0);
    // An ID unlike the zeros around it, so one read from the wrong words would show.
    words[2] = 0x1234;
    words[3] = 0x567F;
    m.devices.plug("radio-a", words);
    sim::Misbehaviour silent;
    silent.noWakeUpAnswer = true;
    m.devices.plug("silent", {}, silent);
    // A probe is no job: its answer comes with the request, as 200 and without an id to poll.
    nlohmann::json probed = m.post("/api/probe", {{"port", "radio-a"}}, 200);
    EXPECT_EQ(probed["word_count"], 64) << probed.dump();
    EXPECT_EQ(probed["id"], programming::idOfWords(0x1234, 0x567F));
    EXPECT_EQ(m.devices.radios["radio-a"]->radio.eeprom(), words);
    // 502 says the radio behind the server failed, where 400 below says the request itself was
    // wrong. Link failure 4 is the wake-up that got no answer.
    nlohmann::json failed = m.post("/api/probe", {{"port", "silent"}}, 502);
    EXPECT_EQ(failed["failure"]["kind"], "link") << failed.dump();
    EXPECT_EQ(failed["failure"]["link_failure"], 4);
    EXPECT_TRUE(m.post("/api/probe", {{"port", "/etc/passwd"}}, 400).contains("error"));
}

} // namespace
} // namespace zok::test
