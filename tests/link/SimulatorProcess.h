#pragma once
// The real radio simulator (build/zok-radio-sim) on a real pseudo-terminal,
// and a clock that keeps the editor in step with it without depending on how
// fast either runs.
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FakeClock.h"
#include "TestRig.h"

namespace zok::test {

struct LoggedByte {
    double time;
    bool toRadio; // "rx" in the simulator's log (or "lost")
    std::uint8_t value;
    bool lost = false; // "lost": a busy radio did not take it
};

class SimulatorProcess {
  public:
    // Starts the simulator with these options (besides its log and EEPROM file).
    explicit SimulatorProcess(std::vector<std::string> options,
                              const std::vector<std::uint16_t>& eeprom = {});
    ~SimulatorProcess();
    SimulatorProcess(const SimulatorProcess&) = delete;
    SimulatorProcess& operator=(const SimulatorProcess&) = delete;

    const std::string& device() const { return device_; }
    std::vector<LoggedByte> log() const;
    std::vector<std::uint8_t> received() const; // every byte the radio got
    std::vector<std::uint8_t> lost() const;     // every byte a busy radio lost
    std::vector<std::uint8_t> sent() const;     // every byte the radio sent
    std::vector<std::uint16_t> eeprom() const;  // the EEPROM file as saved
    // The simulator logs a byte just after it passes, so a test that has seen
    // the last answer arrive may read the log a moment before its line is
    // there: waits (a few seconds at most) until the log holds at least this
    // many bytes taken and sent.
    void waitForLog(std::size_t received, std::size_t sent) const;

    // A command that ends has had its last answer, but the simulator logs a
    // byte and saves its EEPROM only after answering it: ports note here what
    // they send to a device, and a test that is to read the log or the EEPROM
    // file waits (a few seconds at most) until the simulator serving that
    // device has logged every byte noted. A device no simulator of this
    // process serves is left alone.
    static void noteSent(const std::string& device, long count);
    static void settle(const std::string& device);
    // The simulator of this process that serves the device (null: none), and
    // whether it answers at once: not in time, and not flooding the line.
    static SimulatorProcess* serving(const std::string& device);
    bool answersAtOnce() const { return answersAtOnce_; }
    // The bytes its log tells of so far: taken (or lost) and sent.
    struct LogCount {
        long received = 0;
        long sent = 0;
    };
    LogCount countLog() const;
    // Waits, for real, until `done` holds of the log's count, or until `guard`
    // has passed (only a guard against a hang: the simulator logs each byte
    // within microseconds).
    void awaitLog(const std::function<bool(const LogCount&)>& done, std::chrono::milliseconds guard) const;

  private:
    void awaitNoted() const;
    std::filesystem::path dir_;
    std::string device_;
    pid_t pid_ = -1;
    std::atomic<long> noted_{0};
    bool answersAtOnce_ = true;
};

// A port that counts what passes, so the clock can tell when the simulator has caught up.
class CountingPort : public SerialPort {
  public:
    explicit CountingPort(std::unique_ptr<SerialPort> inner) : inner_(std::move(inner)) {}
    void send(const std::vector<std::uint8_t>& bytes) override {
        inner_->send(bytes);
        sent += static_cast<long>(bytes.size());
    }
    int waiting() override { return inner_->waiting(); }
    int readByte() override {
        int b = inner_->readByte();
        ++read;
        return b;
    }
    std::optional<int> readByteWithin(double seconds) override {
        auto b = inner_->readByteWithin(seconds);
        if (b) ++read;
        return b;
    }
    void note(const std::string& text) override { inner_->note(text); }
    std::optional<bool> takesWireTime() override { return inner_->takesWireTime(); }
    long sent = 0;
    long read = 0;

  private:
    std::unique_ptr<SerialPort> inner_;
};

// Fake time; before time moves on, it waits (for real, bounded only by a
// generous guard against a hang) until the simulator has taken every byte
// sent and everything it answered has arrived at the port.
class SimulatorClock : public Clock {
  public:
    explicit SimulatorClock(const SimulatorProcess& sim) : sim_(sim) {}
    double now() override { return now_; }
    void waitUntil(double t) override;
    // A connection starts or ends; the counts of the log start afresh for each.
    void connect(CountingPort* port);
    void disconnect();
    // Waits until the simulator has taken every byte of the connections so far.
    void settle();
    // The simulator floods: what it sends never settles, so time moves on once
    // it has taken every byte sent and has sent at least `backlog` bytes more
    // than were read (the pseudo-terminal holds them, so a reader cannot
    // overtake the flood however slowly the simulator runs).
    void answersNeverEnd(long backlog) { floodBacklog_ = backlog; }

  private:
    void catchUp();
    CountingPort* port_ = nullptr;
    long sentTotal_ = 0; // by the connections before
    long rxBase_ = 0;
    long txBase_ = 0;
    const SimulatorProcess& sim_;
    double now_ = 1000.0;
    long floodBacklog_ = 0;
};

// The simulator process, started before the clock that watches it.
struct RunningSimulator {
    RunningSimulator(std::vector<std::string> options, const std::vector<std::uint16_t>& eeprom)
        : sim(std::move(options), eeprom) {}
    SimulatorProcess sim;
};

// The editor on a scripted console, with COM1: the simulator's device.
struct SimulatorRig : RunningSimulator, PlatformDoubles<SimulatorClock> {
    explicit SimulatorRig(std::vector<std::string> options, const std::vector<std::uint16_t>& eeprom = {});
    // Runs after start-up, before the editor: puts an image in place.
    std::function<void(Session&)> startUpImage;
    int portsOpened = 0;
    int portsClosed = 0;
    // Start-up, then the editor until the script runs out.
    void run();
};

} // namespace zok::test
