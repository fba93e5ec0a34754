/*
 * Maps the names COM1 and COM2, with or without the colon, to the configured devices. Other names
 * part ways: deviceOf takes them as device paths, ComPorts::open refuses them with a fault.
 */
#include "programming/Ports.h"

#include "core/Fault.h"
#include "core/FaultLocations.h"
#include "core/Format.h"

namespace zok {

std::optional<std::string> comPortDevice(const std::string& port, const std::string& com1, const std::string& com2) {
    const std::string name = upperCase(port);
    if (name == "COM1:" || name == "COM1") return com1;
    if (name == "COM2:" || name == "COM2") return com2;
    return std::nullopt;
}

std::string deviceOf(const std::string& port, const Options& options) {
    if (port.empty()) return options.com1;
    return comPortDevice(port, options.com1, options.com2).value_or(port);
}

std::unique_ptr<SerialPort> ComPorts::open(const std::string& portName) {
    std::optional<std::string> device = comPortDevice(portName, com1_, com2_);
    // An empty name ends here too, whereas deviceOf turns it into com1.
    if (!device) throw Fault(faultNumber::badFileName, faultAt::serialUnknownPort);
    return devices_.open(*device);
}

} // namespace zok
