#pragma once
// FolderWatch on udev's monitor, for the machine's serial adapters: udev
// tells of a serial device once it has set its mode and made its links
// (/dev/serial/by-id), so a device it names is ready to be opened at once,
// and it names each adapter once, by its device, whatever links it has.
// Where udev does not run (a container, a machine without it) and for a
// folder of the user's, the watch is inotify's on the folders.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/FolderWatch.h"

namespace zok {

// udev runs here: its daemon keeps its control socket in `runDirectory`.
bool udevRuns(const std::filesystem::path& runDirectory = "/run/udev");

// The folders of the machine's serial adapters, as a watch names them.
const std::vector<std::string>& adapterFolders();

enum class WatchKind { udev, inotify };
// udev's monitor for the adapter folders where udev runs; inotify for any other folder.
WatchKind watchKindFor(const std::vector<std::string>& folders, bool udevRunning);

// What one of udev's events of a tty device means to a watch: its device
// came ("add") or went ("remove"); nothing for any other event, or a device
// without a node.
std::optional<FolderChange> changeOfDeviceEvent(const std::string& action, const std::string& deviceNode);

// The watch for `folders` of the kind watchKindFor chooses. Throws
// std::system_error when neither udev nor inotify can be had.
std::unique_ptr<FolderWatch> watchForRadios(const std::vector<std::string>& folders);

} // namespace zok
