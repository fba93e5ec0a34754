#pragma once
// What the machine says of its serial devices, without opening any: where
// each is, its stable name, the USB adapter behind it, who may open it and
// who holds it now.
#include <string>
#include <vector>

#include "platform/DeviceReport.h"

namespace zok {

struct SerialPortInfo {
    std::string device;                // "/dev/ttyUSB0"
    std::string byId;                  // "/dev/serial/by-id/usb-FTDI_...-if00-port0"; empty when there is none
    bool usb = false;                  // a USB serial adapter (else a built-in or other port)
    std::string vendorId;              // "0403", USB only
    std::string productId;             // "6001", USB only
    std::string manufacturer;          // "FTDI", USB only, as the adapter says it
    std::string product;               // "FT232R USB UART"
    std::string serial;                // the adapter's serial number
    std::string driver;                // "ftdi_sio", "serial8250"
    std::string owner;                 // "root"
    std::string group;                 // "dialout"
    unsigned mode = 0;                 // the permission bits, e.g. 0660
    bool mayOpen = false;              // this user may open it for reading and writing
    std::vector<DeviceHolder> holders; // the processes that have it open now
};

// "crw-rw----": the permission bits as ls shows them for a character device.
std::string modeText(unsigned mode);

} // namespace zok
