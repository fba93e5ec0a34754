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
    // The device a name leads to (a link followed to its end); empty when it
    // leads nowhere. Two names of one adapter lead to one device.
    virtual std::string deviceBehind(const std::string& path) = 0;
    // The name is there now.
    virtual bool there(const std::string& path) = 0;
    // A name this watch tells of is ready to be opened at once (its mode and
    // links are set); else a new name is left a moment to settle.
    virtual bool tellsOfReadyDevices() const { return false; }
};

} // namespace zok
