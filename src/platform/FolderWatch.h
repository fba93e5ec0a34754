#pragma once
// Names appearing in and going from folders, as the kernel tells of them
// (a serial adapter plugged in makes its device under /dev and its stable
// name under /dev/serial/by-id); nothing is polled.
#include <string>
#include <vector>

namespace zok {

struct FolderChange {
    bool appeared = true; // else it went
    std::string path;     // the folder and the name
};

class FolderWatch {
  public:
    virtual ~FolderWatch() = default;
    // The names there are now in the folders watched, as paths.
    virtual std::vector<std::string> present() = 0;
    // Waits at most `seconds` for names to appear or go (or for wake); what changed, in order.
    virtual std::vector<FolderChange> wait(double seconds) = 0;
    // Ends a wait at once; safe from any thread.
    virtual void wake() = 0;
};

} // namespace zok
