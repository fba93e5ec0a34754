#pragma once
// The serial ports "COM1:" and "COM2:" on this machine's serial devices,
// driven through POSIX termios.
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

// "COM1:" and "COM2:" on the serial devices given on the command line.
class PosixSerialPorts : public SerialPorts {
  public:
    PosixSerialPorts(std::string com1Device, std::string com2Device, Clock& clock, bool ignoreDsr = false)
        : com1_(std::move(com1Device)), com2_(std::move(com2Device)), clock_(clock), ignoreDsr_(ignoreDsr) {}
    std::unique_ptr<SerialPort> open(const std::string& portName) override;

  private:
    std::string com1_;
    std::string com2_;
    Clock& clock_;
    bool ignoreDsr_;
};

// Ports named by their device paths, for the command line, which names
// devices rather than "COM1:" and "COM2:". Wrapped by applyTrace, each
// port's trace lines then name its device.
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
