#pragma once
// What the machine can say about a serial device that would not open, so that
// a message can tell the technician what to do: the group that may use it,
// the programs that hold it, and the serial devices that are there.
#include <string>
#include <vector>

namespace zok {

struct DeviceHolder {
    int pid = 0;
    std::string program; // the command name, e.g. "minicom"
};

struct DeviceReport {
    bool exists = false;
    std::string group;                      // the group owning the device ("dialout"), empty if unknown
    std::vector<DeviceHolder> holders;      // processes with the device open, as far as the system shows them
    std::vector<std::string> serialDevices; // the serial devices of this machine
};

} // namespace zok
