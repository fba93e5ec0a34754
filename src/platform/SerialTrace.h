#pragma once
// The trace of a cable: every byte on the wire, both ways, with a time stamp,
// written to a stream as it passes. A technician whose radio does not answer
// can see whether the wake-up went out, whether anything came back, and when.
//
// The trace sits between the program and the real serial ports as a
// decorator of the serial seam, so the editor and every command get it the
// same way. One line per event:
//
//     13.204611 COM1: sent 41 12 34
//     13.405020 COM1: recv 12
//     13.405031 COM1: recv 34
//
// seconds since the trace began (six decimals), the port, then what happened:
// "sent" and the bytes of one send in hexadecimal (a burst: the 85 bytes of
// the wake-up are one line), "recv" and one byte as it is read, "none within
// 0.50 s" for a bounded read that got nothing, "open", "close", and "fault N"
// when the port reports fault N, and what the link notes of itself, such as
// "pace fast, guard 0.010 s" and "pace described from word 9: no answer
// within 0.200 s" for a transfer at the fast pace. Lines starting with "#"
// are remarks.
// Several ports may be traced into one stream at once (one thread each).
#include <cstdint>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clock.h"
#include "platform/Platform.h"

namespace zok {

class SerialTrace {
  public:
    // The time stamps count from now on `clock`, whose now() must be safe to
    // call from every thread that uses a traced port.
    SerialTrace(std::ostream& out, Clock& clock);

    void remark(std::string_view text);
    void opened(std::string_view port);
    void closed(std::string_view port);
    void sent(std::string_view port, const std::vector<std::uint8_t>& bytes);
    void received(std::string_view port, int byte);
    void nothingWithin(std::string_view port, double seconds);
    void fault(std::string_view port, int number);
    void noted(std::string_view port, std::string_view text);

    // False once a line could not be written (the trace is then incomplete).
    bool complete() const;

  private:
    void line(std::string_view port, std::string_view what);
    void put(const std::string& text);

    mutable std::mutex mutex_;
    std::ostream& out_;
    Clock& clock_;
    double origin_;
    bool complete_ = true;
};

// Wraps a port just opened: everything passes unchanged and is traced under
// `label` (a command that opens devices by their paths labels them so).
std::unique_ptr<SerialPort> tracedPort(std::unique_ptr<SerialPort> port, SerialTrace& trace,
                                       std::string label);

// Wraps a set of ports: each port it opens is traced under its port name,
// from the start of the open (a port that fails to open shows its fault).
class TracedSerialPorts : public SerialPorts {
  public:
    TracedSerialPorts(SerialPorts& inner, SerialTrace& trace) : inner_(inner), trace_(trace) {}
    std::unique_ptr<SerialPort> open(const std::string& portName) override;

  private:
    SerialPorts& inner_;
    SerialTrace& trace_;
};

} // namespace zok
