#pragma once
// The serial devices of this machine from sysfs and /dev, read without
// opening any device. The roots can be moved, so that a test can lay out a
// machine of its own.
#include <string>
#include <vector>

#include "platform/SerialInventory.h"

namespace zok {

struct InventoryRoots {
    std::string sys = "/sys"; // holds class/tty/NAME
    std::string dev = "/dev"; // holds NAME and serial/by-id/
};

// Every serial port with a device behind it (USB adapters, and built-in
// ports whose UART is there), sorted by device path.
std::vector<SerialPortInfo> listSerialPorts(const InventoryRoots& roots = {});

// What is known of one device path (a /dev name or a by-id link); a device
// sysfs does not know keeps only its path, access and holders.
SerialPortInfo describeSerialPort(const std::string& device, const InventoryRoots& roots = {});

} // namespace zok
