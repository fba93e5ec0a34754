#pragma once
// What the machine's watches for devices share, whichever part of the kernel
// tells of the devices (udev's monitor, inotify on folders): a wait on that
// source's descriptor that wake() ends at once from any thread, and the
// names looked up on the file system as they are now.
#include <string>

#include "core/FileDescriptor.h"
#include "platform/FolderWatch.h"

namespace zok {

class DeviceEventWatch : public FolderWatch {
  public:
    void wake() override;
    std::string deviceBehind(const std::string& path) override;
    bool there(const std::string& path) override;

  protected:
    // Throws std::system_error, named `what`, when the waker cannot be had.
    explicit DeviceEventWatch(const char* what);
    // Waits at most `seconds` for `events` to have something to take, or for
    // wake(); true when it has (a wake is taken here and said by false).
    bool waitFor(int events, double seconds);

  private:
    FileDescriptor waker_;
};

} // namespace zok
