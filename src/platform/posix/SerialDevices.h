#pragma once
// What this machine can say about a serial device that would not open:
// the device's group from its owner, its holders from /proc, and the
// serial devices under /dev.
#include <string>
#include <vector>

#include "platform/DeviceReport.h"

namespace zok {

DeviceReport describeDevice(const std::string& device);

// The serial devices there are: /dev/ttyS*, ttyUSB*, ttyACM* and the like,
// and the stable names under /dev/serial/by-id; sorted.
std::vector<std::string> serialDevices();

// The processes other than this one that have `device` open (by /proc/*/fd).
std::vector<DeviceHolder> deviceHolders(const std::string& device);

} // namespace zok
