/*
 * Runs the radio simulator as a child process and learns what it did from the log and EEPROM files
 * in a temporary directory. A map keyed by device path lets code that knows only a device name
 * find the simulator behind it. The clock compares byte counts in the log with those of the
 * connected port and moves fake time on once they agree or a guard runs out. The rig joins the
 * two: opening COM1: connects a counting port to the clock, and destroying that port disconnects
 * it. Each connection first waits for the bytes of the earlier ones, because its counts start from
 * there.
 */
#include "SimulatorProcess.h"

#include "SpawnSimulator.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/posix/PosixSerial.h"
#include "core/Fault.h"
#include "shell/Program.h"


namespace zok::test {

namespace {

std::filesystem::path makeTemporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zok-sim-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X's in place, so the pattern has to be a
    // writable string.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// A port whose closing the rig can count.
class ClosingPort : public CountingPort {
  public:
    ClosingPort(std::unique_ptr<SerialPort> inner, SimulatorRig& rig)
        : CountingPort(std::move(inner)), rig_(rig) {}
    // This body runs before the CountingPort base is destroyed, so disconnect() can still read the
    // port's count of sent bytes.
    ~ClosingPort() override {
        ++rig_.portsClosed;
        rig_.clock.disconnect();
    }

  private:
    SimulatorRig& rig_;
};

// The simulators of this process, by the device each serves.
std::mutex runningMutex;
// The pointers do not own; constructor and destructor enter and remove them, and every access
// holds runningMutex.
std::map<std::string, SimulatorProcess*> running;

// Resolves symbolic links, so a --link name and the device it leads to give the same key. If the
// path cannot be resolved, the name itself is the key.
std::string deviceKey(const std::string& device) {
    std::error_code ignored;
    std::filesystem::path path = std::filesystem::weakly_canonical(device, ignored);
    return path.empty() ? device : path.string();
}

} // namespace

SimulatorProcess::SimulatorProcess(std::vector<std::string> options, const std::vector<std::uint16_t>& eeprom)
    : dir_(makeTemporaryDirectory()) {
    // Without words no file is written. It is written before the spawn, so it is in place whenever
    // the simulator opens it.
    if (!eeprom.empty()) {
        std::ofstream out(dir_ / "eeprom.txt");
        for (auto w : eeprom) {
            char text[8];
            std::snprintf(text, sizeof text, "%04X\n", w);
            out << text;
        }
    }
    // Options are compared whole, so a value must be an entry of its own after its option.
    for (const std::string& option : options)
        if (option == "--answer-after" || option == "--busy-after-write" || option == "--jitter" ||
            option == "--flood-after-wakeup")
            answersAtOnce_ = false;
    std::vector<std::string> args = {"--log", (dir_ / "log.txt").string(), "--eeprom", (dir_ / "eeprom.txt").string()};
    args.insert(args.end(), options.begin(), options.end());
    sim::SpawnedSimulator spawned = sim::spawnSimulator(std::string(ZOK_BUILD_DIR) + "/zok-radio-sim", args);
    pid_ = spawned.pid;
    device_ = spawned.device;
    std::lock_guard<std::mutex> lock(runningMutex);
    running[deviceKey(device_)] = this;
}

SimulatorProcess::~SimulatorProcess() {
    {
        std::lock_guard<std::mutex> lock(runningMutex);
        // The entry goes before the process does, so noteSent cannot reach an object that is being
        // destroyed. The comparison with `this` spares an entry that a later simulator on the same
        // device name has taken over.
        auto it = running.find(deviceKey(device_));
        if (it != running.end() && it->second == this) running.erase(it);
    }
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        // Waiting reaps the child and ensures it no longer writes into the directory removed
        // below.
        waitpid(pid_, nullptr, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

std::vector<LoggedByte> SimulatorProcess::log() const {
    std::ifstream in(dir_ / "log.txt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<LoggedByte> entries;
    std::istringstream lines(text);
    std::string line;
    // Only whole lines: the simulator may be writing the next one.
    while (std::getline(lines, line) && !lines.eof()) {
        double t;
        // Four letters and the terminator: "lost" just fits, and %4s keeps longer text out.
        char dir[5];
        unsigned value;
        // Lines without all three fields are skipped. Any direction but "tx" counts as towards the
        // radio.
        if (std::sscanf(line.c_str(), "%lf %4s %x", &t, dir, &value) == 3)
            entries.push_back(
                {t, std::string(dir) != "tx", static_cast<std::uint8_t>(value), std::string(dir) == "lost"});
    }
    return entries;
}

std::vector<std::uint8_t> SimulatorProcess::received() const {
    std::vector<std::uint8_t> bytes;
    for (auto& e : log())
        if (e.toRadio && !e.lost) bytes.push_back(e.value);
    return bytes;
}

std::vector<std::uint8_t> SimulatorProcess::lost() const {
    std::vector<std::uint8_t> bytes;
    for (auto& e : log())
        if (e.lost) bytes.push_back(e.value);
    return bytes;
}

std::vector<std::uint8_t> SimulatorProcess::sent() const {
    std::vector<std::uint8_t> bytes;
    for (auto& e : log())
        if (!e.toRadio) bytes.push_back(e.value);
    return bytes;
}

// Lost bytes do not count as taken here, unlike in countLog. Running out of time is not reported;
// the caller's own comparison then fails.
void SimulatorProcess::waitForLog(std::size_t received, std::size_t sent) const {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < limit) {
        std::size_t taken = 0, given = 0;
        for (const LoggedByte& e : log()) {
            if (!e.toRadio)
                ++given;
            else if (!e.lost)
                ++taken;
        }
        if (taken >= received && given >= sent) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void SimulatorProcess::noteSent(const std::string& device, long count) {
    // The lock is held during the addition, so the simulator cannot be unregistered and destroyed
    // in between.
    std::lock_guard<std::mutex> lock(runningMutex);
    auto it = running.find(deviceKey(device));
    if (it != running.end()) it->second->noted_ += count;
}

SimulatorProcess* SimulatorProcess::serving(const std::string& device) {
    // The simulator stays registered while it is used: only the test that
    // owns it destroys it, and not while its own command is still running.
    std::lock_guard<std::mutex> lock(runningMutex);
    auto it = running.find(deviceKey(device));
    return it != running.end() ? it->second : nullptr;
}

void SimulatorProcess::settle(const std::string& device) {
    if (SimulatorProcess* sim = serving(device)) sim->awaitNoted();
}

SimulatorProcess::LogCount SimulatorProcess::countLog() const {
    LogCount count;
    // A lost byte counts as received, because the port counted it as sent; otherwise the two sums
    // could never match after a loss.
    for (auto& e : log()) (e.toRadio ? count.received : count.sent) += 1;
    return count;
}

// Each poll reads the whole log again and calls `done`, which may therefore store what it saw. The
// caller is not told whether the condition held or the guard ran out.
void SimulatorProcess::awaitLog(const std::function<bool(const LogCount&)>& done,
                                std::chrono::milliseconds guard) const {
    const auto limit = std::chrono::steady_clock::now() + guard;
    while (std::chrono::steady_clock::now() < limit) {
        if (done(countLog())) return;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void SimulatorProcess::awaitNoted() const {
    // Taken or lost: every byte the line brought.
    awaitLog([this](const LogCount& count) { return count.received >= noted_; }, std::chrono::seconds(5));
}

// A file that is not there gives an empty vector.
std::vector<std::uint16_t> SimulatorProcess::eeprom() const {
    std::ifstream in(dir_ / "eeprom.txt");
    std::vector<std::uint16_t> words;
    std::string field;
    while (in >> field)
        words.push_back(static_cast<std::uint16_t>(std::stoul(field, nullptr, 16)));
    return words;
}

namespace {
// Only a hang guard: the simulator answers in microseconds.
constexpr std::chrono::seconds hangGuard(20);
} // namespace

void SimulatorClock::catchUp() {
    sim_.awaitLog(
        [this](const SimulatorProcess::LogCount& count) {
            // With rxBase_ 100 and 3 bytes sent on this connection, the log must show 103
            // received. Below, the bytes logged as sent must equal those read plus those waiting:
            // more means some are still under way, fewer that their log lines are still to come.
            if (count.received - rxBase_ != port_->sent) return false;
            return floodBacklog_ > 0 ? count.sent - txBase_ - port_->read >= floodBacklog_
                                     : count.sent - txBase_ == port_->read + port_->waiting();
        },
        hangGuard);
}

void SimulatorClock::settle() {
    sim_.awaitLog(
        [this](const SimulatorProcess::LogCount& count) {
            // Stored at every poll, so the values of the last one remain as the starting counts of
            // the next connection.
            rxBase_ = count.received;
            txBase_ = count.sent;
            return rxBase_ == sentTotal_;
        },
        hangGuard);
}

void SimulatorClock::connect(CountingPort* port) {
    // The starting counts must be taken before the new port sends its first byte.
    settle();
    port_ = port;
}

void SimulatorClock::disconnect() {
    // The count is saved before the pointer is dropped. A second call adds nothing.
    if (port_) sentTotal_ += port_->sent;
    port_ = nullptr;
}

void SimulatorClock::waitUntil(double t) {
    if (port_) catchUp();
    // A time already past never sets the clock back, though the wait for the simulator still takes
    // place.
    if (t > now_) now_ = t;
}

SimulatorRig::SimulatorRig(std::vector<std::string> options, const std::vector<std::uint16_t>& eeprom)
    : RunningSimulator(std::move(options), eeprom), PlatformDoubles<SimulatorClock>(sim) {
    serial.opener = [this](const std::string& name) -> std::unique_ptr<SerialPort> {
        if (name != "COM1:") throw Fault(faultNumber::deviceUnavailable, 1);
        // A failed open throws here, before portsOpened is raised, so the two counters differ only
        // when a port was left open.
        auto port = std::make_unique<ClosingPort>(openPosixSerial(sim.device(), clock), *this);
        ++portsOpened;
        clock.connect(port.get());
        return port;
    };
}

void SimulatorRig::run() {
    startUp(state, platform);
    if (startUpImage) startUpImage(state);
    TestRig::untilScriptEnds([this] { runEditor(state, platform); });
    // The log is read after run() returns, so the last bytes sent must have reached it first.
    clock.settle();
}

} // namespace zok::test
