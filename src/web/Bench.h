#pragma once
// What the bench server works with: the machine's serial devices, its clock,
// the folder it serves and the page being edited at start. main.cpp gives the
// real ones; a test gives the simulator's devices and a folder of its own.
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "image/Page.h"
#include "platform/Clock.h"
#include "platform/DeviceReport.h"
#include "platform/FolderWatch.h"
#include "platform/Platform.h"
#include "platform/SerialInventory.h"
#include "platform/UserFolders.h"
#include "programming/Pacing.h"
#include "web/Guard.h"

namespace zok::web {

struct Bench {
    Bench(const Platform& benchPlatform, std::string runToken, ListenAddress address,
          std::filesystem::path servedFolder)
        : platform(benchPlatform), token(std::move(runToken)), listen(std::move(address)),
          folder(std::move(servedFolder)) {}
    // The machine: its clock, its serial devices opened by their paths, its
    // ports, the folder watch, the wall time for backups and the stop.
    const Platform& platform;
    std::string token;            // the run's secret, every request's key
    ListenAddress listen;         // where to listen (port 0: a free one)
    std::filesystem::path folder; // the only folder whose files are served and saved
    Page page = defaultPage();    // the page being edited at start
    std::string pageName;         // the file it came from; empty when none
    // How the transfers' word loops are paced, unless a job asks for its own pace.
    programming::Pacing pacing = {};
    // Whether a port a job names is a serial device it may open; without it,
    // any character device is.
    std::function<bool(const std::string& port)> isSerialDevice = {};
    // XDG_DATA_HOME and HOME as the server started with them: a write job
    // keeps its backups in their folder unless it names one or asks for none.
    UserFolders userFolders = {};
};

} // namespace zok::web
