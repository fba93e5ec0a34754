#pragma once
// How the serial port's failures become the program's fault numbers. Every
// throw site of the serial driver goes through here, so the mapping lives in
// one place.
#include "core/Fault.h"

namespace zok {

// The fault number for a failure of the serial device reported as errno.
int serialFaultNumber(int error);

// Throws the fault for errno `error` at `location`.
[[noreturn]] void throwSerialFault(int error, int location);

// A byte received with overrun, parity, framing or break: device I/O error.
Fault receiveErrorFault();
// The input buffer overflowed: communication-buffer overflow.
Fault bufferOverflowFault();
// DSR not on in time: device time-out.
Fault dsrTimeoutFault(int location);

// True for the two faults a received byte can carry (as opposed to a failing
// device): only these are ignored on the first read of the connection drain.
bool isReceiveFault(const Fault& fault);

} // namespace zok
