#include "link/PosixSerial.h"

#include "shell/Fault.h"
#include "shell/FaultLocations.h"

namespace zok {

// The serial driver is not in yet: every port is unavailable.
std::unique_ptr<SerialPort> PosixSerialPorts::open(const std::string&) {
    throw Fault(faultNumber::deviceUnavailable, faultAt::unexpected);
}

} // namespace zok
