#pragma once
// The machine's seams as this POSIX system gives them: the serial devices
// under /sys and /dev, the folder watch (udev where it runs), the local time,
// the stop that StopOnInterrupt's signals ask for, and standard input,
// output and error as the descriptors 0, 1 and 2.
#include "platform/Machine.h"

namespace zok {

class SystemDeviceDirectory : public DeviceDirectory {
  public:
    std::vector<SerialPortInfo> ports() override;
    SerialPortInfo port(const std::string& device) override;
    DeviceReport report(const std::string& device) override;
    DefaultPort defaultPort() override;
};

class SystemFolderWatcher : public FolderWatcher {
  public:
    std::unique_ptr<FolderWatch> watch(const std::vector<std::string>& folders) override;
};

class SystemWallClock : public WallClock {
  public:
    std::string stamp() override;
    std::string isoTime() override;
};

// Set while a StopOnInterrupt lives and one of its signals came.
class InterruptStopFlag : public StopFlag {
  public:
    bool requested() override;
    int signal() override;
};

class SystemStandardFiles : public StandardFiles {
  public:
    int errorColumns() override;
    bool inputIs(const std::string& path) override;
    bool outputIs(const std::string& path) override;
};

// One of each, for main.cpp to hand to the Platform.
struct SystemMachine {
    SystemDeviceDirectory directory;
    SystemFolderWatcher watcher;
    SystemWallClock wallClock;
    InterruptStopFlag stop;
    SystemStandardFiles standardFiles;
};

} // namespace zok
