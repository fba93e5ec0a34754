#pragma once
// Doubles of the machine's seams that the commands and the bench use: each
// answers what its fields say, and by default the machine has no serial
// ports, watches no folder, keeps a fixed time and was asked for no stop.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Machine.h"
#include "platform/Platform.h"

namespace zok::test {

class TestDeviceDirectory : public DeviceDirectory {
  public:
    std::function<std::vector<SerialPortInfo>()> listed = [] { return std::vector<SerialPortInfo>{}; };
    std::function<SerialPortInfo(const std::string&)> described = [](const std::string& device) {
        SerialPortInfo info;
        info.device = device;
        return info;
    };
    std::function<DeviceReport(const std::string&)> reported = [](const std::string&) { return DeviceReport{}; };
    std::function<DefaultPort()> chosen = [] { return DefaultPort{}; };

    std::vector<SerialPortInfo> ports() override { return listed(); }
    SerialPortInfo port(const std::string& device) override { return described(device); }
    DeviceReport report(const std::string& device) override { return reported(device); }
    DefaultPort defaultPort() override { return chosen(); }
};

class TestFolderWatcher : public FolderWatcher {
  public:
    // Makes the watch; by default the machine cannot watch (none).
    std::function<std::unique_ptr<FolderWatch>(const std::vector<std::string>&)> make = {};
    std::unique_ptr<FolderWatch> watch(const std::vector<std::string>& folders) override {
        return make ? make(folders) : nullptr;
    }
};

class TestWallClock : public WallClock {
  public:
    std::string stampText = "20261222-141500";
    std::string isoText = "2026-12-22T14:15:00+0000";
    std::string stamp() override { return stampText; }
    std::string isoTime() override { return isoText; }
};

class TestStopFlag : public StopFlag {
  public:
    std::atomic<bool> asked{false};
    std::atomic<int> bySignal{0}; // 0 is Ctrl-C
    bool requested() override { return asked.load(); }
    int signal() override { return bySignal.load(); }
};

class TestStandardFiles : public StandardFiles {
  public:
    int columns = 80;
    std::function<bool(const std::string&)> inputAt = [](const std::string&) { return false; };
    std::function<bool(const std::string&)> outputAt = [](const std::string&) { return false; };
    int errorColumns() override { return columns; }
    bool inputIs(const std::string& path) override { return inputAt(path); }
    bool outputIs(const std::string& path) override { return outputAt(path); }
};

struct MachineDoubles {
    TestDeviceDirectory directory;
    TestFolderWatcher watcher;
    TestWallClock wallClock;
    TestStopFlag stop;
    TestStandardFiles standardFiles;

    // The Platform of the editor's seams given, the serial devices the
    // commands open, and these doubles of the machine's.
    Platform platformWith(Console& console, Clock& clock, Speaker& speaker, Random& random, SerialPorts& serial,
                          Drives& drives, Printer& printer, SerialPorts& devices) {
        return {console, clock,     speaker, random,    serial, drives,       printer,
                devices, directory, watcher, wallClock, stop,   standardFiles};
    }
};

} // namespace zok::test
