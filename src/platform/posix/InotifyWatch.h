#pragma once
// FolderWatch on inotify. A folder that is not there yet (/dev/serial/by-id
// before the first USB adapter) is watched from the moment it appears.
#include <memory>
#include <string>
#include <vector>

#include "platform/FolderWatch.h"

namespace zok {

// Throws std::system_error when inotify itself cannot be had.
std::unique_ptr<FolderWatch> watchFolders(const std::vector<std::string>& folders);

} // namespace zok
