// The production line on its own: a scripted folder watch on the fake clock,
// and model radios in-process behind the serial seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "FakeClock.h"
#include "ModelPort.h"
#include "programming/ProductionLine.h"
#include "radio/Radio.h"

namespace zok::test {
namespace {

using programming::LineEnding;
using programming::LineRadio;
using programming::LineRefusal;
using programming::LineSettings;
using programming::LineTally;
using programming::ProductionLine;
using programming::RadioOutcome;
using End = programming::LineEnd;

// Longer than any settling, so that a wait this long is one with no deadline.
constexpr double idle = 10;

// A folder watch that tells of its batches of changes one by one, each once
// its condition holds. While the next one waits, a wait that has a deadline
// (a name settling) passes on the fake clock; one that has none waits for a
// wake: the end of a write, or poke() from the test.
class ScriptedWatch : public FolderWatch {
  public:
    struct Batch {
        std::vector<FolderChange> changes;
        std::function<bool()> when = [] { return true; };
        std::function<void()> then = [] {};
    };
    explicit ScriptedWatch(FakeClock& clock) : clock_(clock) {}

    void script(Batch batch) { batches_.push_back(std::move(batch)); }
    // `path` is there before the line begins, leading to `device`.
    void before(const std::string& path, const std::string& device) {
        there_.insert(path);
        devices_[path] = device;
    }
    void leadsTo(const std::string& path, const std::string& device) { devices_[path] = device; }

    std::vector<std::string> present() override { return {there_.begin(), there_.end()}; }
    std::vector<FolderChange> wait(double seconds) override {
        std::unique_lock lock(mutex_);
        if (!batches_.empty() && batches_.front().when()) {
            Batch batch = std::move(batches_.front());
            batches_.pop_front();
            for (const FolderChange& change : batch.changes)
                if (change.appeared)
                    there_.insert(change.path);
                else
                    there_.erase(change.path);
            lock.unlock();
            batch.then();
            return batch.changes;
        }
        if (seconds < idle) {
            clock_.advance(seconds);
            return {};
        }
        // Nothing is due by time: something must happen, or the test has gone wrong.
        if (!woken_.wait_for(lock, std::chrono::seconds(20), [&] { return wakes_ > 0; }))
            ADD_FAILURE() << "the line waited for what never came";
        wakes_ = 0;
        clock_.advance(seconds);
        return {};
    }
    void wake() override { poke(); }
    void poke() {
        {
            std::lock_guard lock(mutex_);
            ++wakes_;
        }
        woken_.notify_all();
    }
    std::string deviceBehind(const std::string& path) override {
        std::lock_guard lock(mutex_);
        if (there_.count(path) == 0) return "";
        auto found = devices_.find(path);
        return found == devices_.end() ? path : found->second;
    }
    bool there(const std::string& path) override {
        std::lock_guard lock(mutex_);
        return there_.count(path) > 0;
    }

  private:
    FakeClock& clock_;
    std::mutex mutex_;
    std::condition_variable woken_;
    int wakes_ = 0;
    std::deque<Batch> batches_;
    std::set<std::string> there_;
    std::map<std::string, std::string> devices_;
};

FolderChange in(const std::string& path) { return {true, path}; }
FolderChange out(const std::string& path) { return {false, path}; }

// A 14-channel VHF radio on the bench for each device, written by the
// engine; the ID of its place in the order goes into words 2 and 3.
struct Bench {
    struct Radio {
        sim::RadioModel model{1, plausibleRadio()};
        WireRecord wire;
    };
    std::map<std::string, std::unique_ptr<Radio>> radios;
    std::mutex mutex;
    std::vector<LineRadio> writes; // in the order they started
    // Called after each word confirmed; it may throw, as a port pulled out does.
    std::function<void(const LineRadio&, int address)> duringWrite = [](const LineRadio&, int) {};
    std::function<bool()> stopRequested = [] { return false; };
    // Told of each write as it starts, on the write's thread.
    std::function<void()> started = [] {};

    void place(const std::string& device) { radios[device] = std::make_unique<Radio>(); }
    Radio& at(const std::string& device) { return *radios.at(device); }

    // The verb's account of the write: its result, or its failure with the
    // words written (the ID words among them when they went).
    RadioOutcome write(const LineRadio& radio) {
        {
            std::lock_guard lock(mutex);
            writes.push_back(radio);
        }
        started();
        auto found = radios.find(radio.device);
        if (found == radios.end()) // no radio answers on it
            return unexpected(
                programming::linkFailed(LinkFault(LinkFailure::interfaceTimeout), programming::Phase::probing, false));
        FakeClock clock;
        Speaker speaker(clock);
        ModelPort port(found->second->model, clock, found->second->wire);
        radio::Words words{};
        words[2] = static_cast<std::uint16_t>(0x1000 + radio.number.value_or(0xfff));
        std::set<int> done;
        radio::WriteOptions options;
        options.progress = [&](int address, int) {
            done.insert(address);
            duringWrite(radio, address);
        };
        options.stopRequested = [&] { return stopRequested(); };
        const auto account = [&](auto&& result) {
            if (done.count(2) > 0 && done.count(3) > 0) result.idAfter = "ID";
            result.written.assign(done.begin(), done.end());
        };
        try {
            const radio::Outcome outcome = radio::writeRadio({port, clock, speaker}, words, options);
            if (outcome.stopped) {
                programming::Failure stopped =
                    programming::stoppedBy(0, programming::Phase::writing, static_cast<int>(done.size()));
                account(stopped);
                return unexpected(std::move(stopped));
            }
            programming::RadioResult result;
            result.device = radio.device;
            account(result);
            return result;
        } catch (const std::exception&) {
            programming::Failure failed =
                programming::linkFailed(LinkFault(LinkFailure::incompleteAnswer), programming::Phase::writing, true);
            account(failed);
            return unexpected(std::move(failed));
        }
    }
    // The ID word the radio holds, as write() puts it there.
    int idWord(const std::string& device) { return at(device).model.eeprom()[2]; }
    int endBytes(const std::string& device) { return at(device).model.connectionsEnded(); }
};

// The line, its watch, the bench and what the line told, in the order told.
struct Rig {
    FakeClock clock;
    ScriptedWatch watch{clock};
    Bench bench;
    LineSettings settings;
    std::vector<LineEnding> endings;
    std::vector<double> startedAt; // on the line's clock
    std::vector<std::pair<std::string, LineRefusal>> refusals;
    std::unique_ptr<ProductionLine> line;

    Rig() {
        settings.idleSeconds = idle;
        bench.started = [this] { watch.poke(); };
    }
    LineTally run() {
        line = std::make_unique<ProductionLine>(
            watch, clock, settings, [this](const LineRadio& radio) { return bench.write(radio); },
            programming::LineEvents{
                [this](const LineRadio&) { startedAt.push_back(clock.now()); },
                [this](const LineEnding& ending) { endings.push_back(ending); },
                [this](const std::string& path, LineRefusal why) { refusals.emplace_back(path, why); }});
        return line->run();
    }
    // The batch that ends the line once `n` writes have ended and no name is settling.
    void stopAfter(std::size_t n) {
        watch.script({{},
                      [this, n] {
                          const auto rows = line->radios();
                          return endings.size() >= n && std::none_of(rows.begin(), rows.end(), [](const auto& row) {
                                     return row.state == programming::LineRow::State::settling;
                                 });
                      },
                      [this] { line->stop(); }});
    }
};

TEST(ProductionLine, OneAdapterUnderTwoNamesIsWrittenOnce) {
    const std::string device = "/dev/ttyUSB0";
    const std::string link = "/dev/serial/by-id/usb-FTDI_FT232R_A1-if00-port0";
    const auto afterFirstWrite = [](Rig& rig) { return [&rig] { return !rig.bench.writes.empty(); }; };
    for (int order = 0; order < 3; ++order) {
        SCOPED_TRACE(order);
        Rig rig;
        rig.bench.place(device);
        rig.watch.leadsTo(link, device);
        if (order == 0) rig.watch.script({{in(device), in(link)}}); // both at once
        if (order == 1) {
            // The link a moment later, while the device is being written.
            rig.watch.script({{in(device)}});
            rig.watch.script({{in(link)}, afterFirstWrite(rig)});
        }
        if (order == 2) {
            // The link first, the device's own name after it.
            rig.watch.script({{in(link)}});
            rig.watch.script({{in(device)}, afterFirstWrite(rig)});
        }
        rig.stopAfter(1);
        const LineTally tally = rig.run();
        ASSERT_EQ(rig.bench.writes.size(), 1u);
        EXPECT_EQ(rig.bench.writes[0].device, device);
        EXPECT_EQ(rig.bench.endBytes(device), 1);
        EXPECT_EQ(tally.written, 1);
        EXPECT_TRUE(tally.notWritten.empty());
    }
}

TEST(ProductionLine, ANameIsLeftToSettleBeforeItIsOpened) {
    for (double settle : {0.3, 0.0}) {
        SCOPED_TRACE(settle);
        Rig rig;
        rig.bench.place("/dev/ttyUSB0");
        double appeared = 0;
        rig.watch.script({{in("/dev/ttyUSB0")}, [] { return true; }, [&] { appeared = rig.clock.now(); }});
        rig.stopAfter(1);
        // A watch that tells of ready devices needs no settling.
        rig.settings.settleSeconds = settle;
        rig.run();
        ASSERT_EQ(rig.startedAt.size(), 1u);
        EXPECT_NEAR(rig.startedAt[0] - appeared, settle, 1e-9);
        EXPECT_EQ(endOf(rig.endings.at(0).result), End::written);
    }
}

// Unplugged while it is written and plugged in again before the write has
// given up: the failed write is told as unplugged, and the radio is written
// again as a new plug-in. Its last attempt was written: nothing is left.
TEST(ProductionLine, ARadioPluggedInAgainWhileItIsWrittenIsWrittenAgain) {
    Rig rig;
    const std::string port = "/dev/ttyUSB0";
    rig.bench.place(port);
    std::mutex mutex;
    std::condition_variable replugged;
    bool back = false;
    rig.watch.script({{in(port)}});
    // Out and in again while the first write is at word 10.
    rig.watch.script({{out(port), in(port)},
                      [&] { return !rig.bench.writes.empty(); },
                      [&] {
                          std::lock_guard lock(mutex);
                          back = true;
                          replugged.notify_all();
                      }});
    rig.bench.duringWrite = [&](const LineRadio& radio, int address) {
        if (radio.slot != 0 || address != 10) return;
        std::unique_lock lock(mutex);
        replugged.wait(lock, [&] { return back; });
        throw std::runtime_error("the port went");
    };
    rig.stopAfter(2);
    const LineTally tally = rig.run();
    ASSERT_EQ(rig.endings.size(), 2u);
    EXPECT_TRUE(rig.endings[0].unplugged);
    ASSERT_EQ(endOf(rig.endings[0].result), End::failed);
    // The ending carries the write's own failure, with the words it wrote.
    EXPECT_EQ(rig.endings[0].result.error().kind, programming::FailureKind::link);
    EXPECT_EQ(rig.endings[0].result.error().written.size(), 11u);
    EXPECT_EQ(rig.endings[1].radio.slot, 1);
    EXPECT_EQ(endOf(rig.endings[1].result), End::written);
    EXPECT_FALSE(rig.endings[1].unplugged);
    EXPECT_EQ(rig.bench.endBytes(port), 1);
    EXPECT_EQ(tally.written, 1);
    EXPECT_EQ(tally.rewritten, 1);
    EXPECT_TRUE(tally.notWritten.empty());
}

// A radio that failed and was not plugged in again is left not written; so
// is one whose write failed while it stayed plugged in.
TEST(ProductionLine, ANameWhoseLastAttemptFailedIsLeftNotWritten) {
    Rig rig;
    rig.bench.place("/dev/ttyUSB0");
    rig.bench.place("/dev/ttyUSB1");
    rig.bench.duringWrite = [](const LineRadio& radio, int address) {
        if (radio.path == "/dev/ttyUSB1" && address == 20) throw std::runtime_error("no echo");
    };
    rig.watch.script({{in("/dev/ttyUSB0"), in("/dev/ttyUSB1"), in("/dev/ttyUSB2")}});
    rig.stopAfter(3);
    const LineTally tally = rig.run();
    EXPECT_EQ(tally.written, 1);
    ASSERT_EQ(tally.notWritten.size(), 2u);
    std::set<std::string> left{tally.notWritten[0].path, tally.notWritten[1].path};
    EXPECT_EQ(left, (std::set<std::string>{"/dev/ttyUSB1", "/dev/ttyUSB2"}));
    for (const LineEnding& ending : rig.endings) EXPECT_FALSE(ending.unplugged) << ending.radio.path;
}

// --count ends the line once that many are written, and starts no more
// writes than could still be needed; names there before the line began are
// left alone until plugged in again.
TEST(ProductionLine, CountEndsTheLineAndNamesThereBeforeAreLeftAlone) {
    Rig rig;
    for (const char* port : {"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyUSB2", "/dev/ttyUSB3"}) rig.bench.place(port);
    rig.watch.before("/dev/ttyUSB3", "/dev/ttyUSB3");
    rig.settings.count = 2;
    rig.watch.script({{in("/dev/ttyUSB0"), in("/dev/ttyUSB1"), in("/dev/ttyUSB2")}});
    const LineTally tally = rig.run();
    EXPECT_EQ(tally.written, 2);
    EXPECT_EQ(rig.bench.writes.size(), 2u);
    EXPECT_TRUE(rig.bench.at("/dev/ttyUSB3").wire.toRadio.empty());
    int untouched = 0;
    for (const char* port : {"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyUSB2"})
        untouched += rig.bench.at(port).wire.toRadio.empty() ? 1 : 0;
    EXPECT_EQ(untouched, 1);
    EXPECT_TRUE(tally.notWritten.empty());
}

// An ID is used up only when a radio's ID words were written: a radio that
// failed before them leaves its ID for the next one; one that failed after
// them keeps it. Past the last ID a radio is refused, and that is told.
TEST(ProductionLine, IdsGoToTheRadiosWhoseIdWordsWereWritten) {
    Rig rig;
    rig.settings.ids = 3;
    for (const char* port : {"/dev/ttyUSB1", "/dev/ttyUSB2", "/dev/ttyUSB3"}) rig.bench.place(port);
    // ttyUSB0 has no radio: it fails before any word. ttyUSB2 fails after its ID.
    rig.bench.duringWrite = [](const LineRadio& radio, int address) {
        if (radio.path == "/dev/ttyUSB2" && address == 30) throw std::runtime_error("no echo");
    };
    const auto ended = [&](std::size_t n) { return [&rig, n] { return rig.endings.size() >= n; }; };
    rig.watch.script({{in("/dev/ttyUSB0")}});
    rig.watch.script({{in("/dev/ttyUSB1")}, ended(1)});
    rig.watch.script({{in("/dev/ttyUSB2")}, ended(2)});
    rig.watch.script({{in("/dev/ttyUSB3")}, ended(3)});
    rig.watch.script({{in("/dev/ttyUSB4")}, ended(4)});
    rig.watch.script({{}, [&] { return !rig.refusals.empty(); }, [&] { rig.line->stop(); }});
    const LineTally tally = rig.run();
    ASSERT_EQ(rig.bench.writes.size(), 4u);
    std::vector<int> numbers;
    for (const LineRadio& radio : rig.bench.writes) numbers.push_back(radio.number.value_or(-1));
    EXPECT_EQ(numbers, (std::vector<int>{0, 0, 1, 2}));
    EXPECT_EQ(rig.bench.idWord("/dev/ttyUSB1"), 0x1000);
    EXPECT_EQ(rig.bench.idWord("/dev/ttyUSB3"), 0x1002);
    ASSERT_EQ(rig.refusals.size(), 1u);
    EXPECT_EQ(rig.refusals[0].first, "/dev/ttyUSB4");
    EXPECT_EQ(rig.refusals[0].second, LineRefusal::idsRunOut);
    std::vector<std::string> left;
    for (const auto& attempt : tally.notWritten) left.push_back(attempt.path);
    EXPECT_EQ(left, (std::vector<std::string>{"/dev/ttyUSB0", "/dev/ttyUSB2", "/dev/ttyUSB4"}));
    EXPECT_FALSE(tally.notWritten[2].slot);
}

// stop() from another thread ends the line; the write running sees the stop
// through its own flag, and the line waits for it and counts it stopped.
TEST(ProductionLine, StopEndsTheLineAndTheWriteRunning) {
    Rig rig;
    rig.bench.place("/dev/ttyUSB0");
    std::atomic<bool> stopping{false};
    rig.bench.stopRequested = [&] { return stopping.load(); };
    std::thread stopper;
    rig.bench.duringWrite = [&](const LineRadio&, int address) {
        if (address != 5 || stopper.joinable()) return;
        stopper = std::thread([&] {
            stopping = true;
            rig.line->stop();
        });
        stopper.join();
    };
    rig.watch.script({{in("/dev/ttyUSB0")}});
    const LineTally tally = rig.run();
    EXPECT_TRUE(rig.line->stopped());
    ASSERT_EQ(rig.endings.size(), 1u);
    EXPECT_EQ(endOf(rig.endings[0].result), End::stopped);
    EXPECT_EQ(tally.stopped, 1);
    EXPECT_EQ(tally.written, 0);
    EXPECT_TRUE(tally.notWritten.empty());
    EXPECT_EQ(rig.bench.endBytes("/dev/ttyUSB0"), 0);
}

} // namespace
} // namespace zok::test
