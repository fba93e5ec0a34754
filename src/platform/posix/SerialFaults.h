#pragma once
// How the serial port's failures become the program's fault numbers. Every
// throw site of the serial driver goes through here, so the mapping lives in
// one place.
#include "core/Fault.h"
#include "platform/ReceiveFaults.h"

namespace zok {

// The fault number for a failure of the serial device reported as errno.
int serialFaultNumber(int error);

// Throws the fault for errno `error` at `location`.
[[noreturn]] void throwSerialFault(int error, int location);

// DSR not on in time: device time-out.
Fault dsrTimeoutFault(int location);

} // namespace zok
