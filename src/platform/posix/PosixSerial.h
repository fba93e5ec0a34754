#pragma once
// This machine's serial devices, driven through POSIX termios. Which device
// "COM1:" and "COM2:" stand for is the program's (programming/Ports.h).
#include <string>

#include "platform/Clock.h"
#include "platform/Platform.h"

namespace zok {

// Opens one device as the radio link wants it: raw 8N1 at 4800 baud, every
// byte unchanged, no flow control, RTS off and DTR on, used exclusively while
// open. The clock paces the waits for DSR and for room in the output buffer.
// With `ignoreDsr` (for cables that do not wire DSR) neither the open nor a
// send waits for DSR.
std::unique_ptr<SerialPort> openPosixSerial(const std::string& device, Clock& clock, bool ignoreDsr = false);

// Ports named by their device paths. Wrapped by applyTrace, each port's
// trace lines then name its device.
class DeviceSerialPorts : public SerialPorts {
  public:
    explicit DeviceSerialPorts(Clock& clock, bool ignoreDsr = false) : clock_(clock), ignoreDsr_(ignoreDsr) {}
    std::unique_ptr<SerialPort> open(const std::string& device) override {
        return openPosixSerial(device, clock_, ignoreDsr_);
    }

  private:
    Clock& clock_;
    bool ignoreDsr_;
};

} // namespace zok
