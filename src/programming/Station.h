#pragma once
// The seams a transfer with radios needs, as a face hands them to the verbs:
// how a device is opened and described, the clock, the wall time for the
// names of backups, the stop flag, and the pace of the word loops. Every
// member may be used from several threads at once (a fleet runs one per radio).
#include <functional>
#include <memory>
#include <string>

#include "platform/Clock.h"
#include "platform/DeviceReport.h"
#include "platform/Platform.h"
#include "programming/Pacing.h"

namespace zok::programming {

struct Station {
    explicit Station(Clock& stationClock) : clock(stationClock) {}

    Clock& clock;
    // Opens a serial device by its path (a fault, thrown, when it cannot be).
    std::function<std::unique_ptr<SerialPort>(const std::string& device)> openDevice;
    // What the machine knows of a device that would not open.
    std::function<DeviceReport(const std::string& device)> describeDevice = {};
    // The local time for the names of backup files, YYYYMMDD-HHMMSS.
    std::function<std::string()> timeStamp = {};
    // True once a stop was asked for: transfers end after the word exchange in progress.
    std::function<bool()> stopRequested = {};
    // The signal that asked for the stop (0: Ctrl-C, or none known).
    std::function<int()> stopSignal = {};
    Pacing pacing = {};

    bool stopping() const { return stopRequested && stopRequested(); }
    int signalOfStop() const { return stopSignal ? stopSignal() : 0; }
};

// The station of a face's Platform: its serial devices by path, what the
// machine says of one that would not open, its clock, its wall time and its
// stop, with the word loops paced at `pacing`.
Station stationOf(const Platform& platform, Pacing pacing = {});

} // namespace zok::programming
