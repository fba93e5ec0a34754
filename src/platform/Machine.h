#pragma once
// The seams of the machine that the commands and the bench use besides the
// editor's: what is known of the serial devices (without opening one), the
// folders watched for adapters plugged in, the wall time, the request to stop,
// and what the standard streams are. Each is used from several threads at once
// (a fleet writes one radio per thread).
#include <memory>
#include <string>
#include <vector>

#include "platform/DefaultPort.h"
#include "platform/DeviceReport.h"
#include "platform/FolderWatch.h"
#include "platform/SerialInventory.h"

namespace zok {

// The machine's serial devices, opening none.
class DeviceDirectory {
  public:
    virtual ~DeviceDirectory() = default;
    // Every serial port there is now.
    virtual std::vector<SerialPortInfo> ports() = 0;
    // What is known of one device.
    virtual SerialPortInfo port(const std::string& device) = 0;
    // What the machine knows of a device that would not open: its group, who holds it, the others there.
    virtual DeviceReport report(const std::string& device) = 0;
    // The port the user named for the commands given none (none named: empty).
    virtual DefaultPort defaultPort() = 0;
};

// Watches folders for devices that appear and go.
class FolderWatcher {
  public:
    virtual ~FolderWatcher() = default;
    virtual std::unique_ptr<FolderWatch> watch(const std::vector<std::string>& folders) = 0;
};

// The local wall time, for names and records (the monotonic Clock paces the transfers).
class WallClock {
  public:
    virtual ~WallClock() = default;
    // YYYYMMDD-HHMMSS, for the names of backup files.
    virtual std::string stamp() = 0;
    // With its offset from UTC, "2026-12-22T14:15:00+0100", for the write log.
    virtual std::string isoTime() = 0;
};

// A request to stop (Ctrl-C, SIGTERM, ...): transfers end after the word exchange in progress.
class StopFlag {
  public:
    virtual ~StopFlag() = default;
    virtual bool requested() = 0;
    // The signal that asked for the stop; 0 for Ctrl-C or none.
    virtual int signal() = 0;
};

// What the standard streams are on this machine now.
class StandardFiles {
  public:
    virtual ~StandardFiles() = default;
    // The width of the terminal on standard error now (it may be resized while a transfer runs).
    virtual int errorColumns() = 0;
    // Standard input or output is the regular file at `path` (as a file converted into itself would be).
    virtual bool inputIs(const std::string& path) = 0;
    virtual bool outputIs(const std::string& path) = 0;
};

} // namespace zok
