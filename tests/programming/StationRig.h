#pragma once
// Radios on named devices for the verbs' tests: each device leads to its own
// model radio in-process, on the fake clock; a device no radio is on does
// not open. The station is what a face would hand the verbs.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "FakeClock.h"
#include "ModelPort.h"
#include "core/FaultLocations.h"
#include "programming/Events.h"
#include "programming/Station.h"

namespace zok::test {

struct RadioOnDevice {
    RadioOnDevice(int parameterByte, std::vector<std::uint16_t> eeprom, sim::Misbehaviour misbehaviour)
        : radio(parameterByte, std::move(eeprom), misbehaviour) {}
    sim::RadioModel radio;
    WireRecord wire;
    std::optional<sim::Timing> timing; // set: the radio in time, on the rig's clock
};

// The fake clock is shared by the radios of a fleet: it jumps to the latest
// wait of any thread, which is all a test of what was said needs.
class ThreadSafeFakeClock : public Clock {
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

struct StationRig {
    ThreadSafeFakeClock clock;
    std::map<std::string, std::unique_ptr<RadioOnDevice>> radios;
    std::atomic<bool> stop{false};
    int stopSignal = 0;
    // Set: the device opens but raises this fault number at this location.
    std::map<std::string, Fault> openFaults;

    RadioOnDevice& plug(const std::string& device, int parameterByte, std::vector<std::uint16_t> eeprom = {},
                        sim::Misbehaviour misbehaviour = {}) {
        if (eeprom.empty()) eeprom = sampleEeprom(sim::RadioModel::eepromWordsFor(parameterByte));
        radios[device] = std::make_unique<RadioOnDevice>(parameterByte, std::move(eeprom), misbehaviour);
        return *radios[device];
    }

    programming::Station station() {
        programming::Station s(clock);
        s.openDevice = [this](const std::string& device) -> std::unique_ptr<SerialPort> {
            if (auto fault = openFaults.find(device); fault != openFaults.end()) throw fault->second;
            auto it = radios.find(device);
            if (it == radios.end()) throw Fault(faultNumber::pathNotFound, faultAt::serialOpen);
            return std::make_unique<ModelPort>(it->second->radio, clock, it->second->wire, it->second->timing);
        };
        s.describeDevice = [this](const std::string& device) {
            DeviceReport report;
            report.exists = radios.count(device) > 0 || openFaults.count(device) > 0;
            report.group = "dialout";
            for (const auto& [name, radio] : radios) report.serialDevices.push_back(name);
            return report;
        };
        s.timeStamp = [] { return std::string("20261222-141500"); };
        s.stopRequested = [this] { return stop.load(); };
        s.stopSignal = [this] { return stopSignal; };
        return s;
    }
};

// Everything the events said, per slot, in order.
struct EventLog {
    std::mutex mutex;
    std::vector<std::string> said;
    std::map<int, std::vector<programming::Phase>> phases;
    std::map<int, int> lastDone;
    std::map<int, std::vector<std::string>> ids;
    std::map<int, int> ended;

    programming::Events events() {
        programming::Events e;
        e.phaseStarted = [this](int slot, programming::Phase phase, int) {
            std::lock_guard lock(mutex);
            phases[slot].push_back(phase);
        };
        e.wordsDone = [this](int slot, int done) {
            std::lock_guard lock(mutex);
            lastDone[slot] = done;
        };
        e.idKnown = [this](int slot, const std::string& id) {
            std::lock_guard lock(mutex);
            ids[slot].push_back(id);
        };
        e.radioEnded = [this](int slot, const programming::RadioOutcome&) {
            std::lock_guard lock(mutex);
            ++ended[slot];
        };
        return e;
    }
};

} // namespace zok::test
