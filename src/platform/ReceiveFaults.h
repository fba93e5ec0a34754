#pragma once
// The two faults a serial port's readByte throws for a byte that arrived
// damaged (as opposed to a failing device). The radio link ignores them on
// the first read of the connection drain and nowhere else.
#include "core/Fault.h"
#include "core/FaultLocations.h"

namespace zok {

// A byte received with overrun, parity, framing or break: device I/O error.
inline Fault receiveErrorFault() {
    return Fault(faultNumber::deviceIoError, faultAt::serialReceiveError);
}

// The input buffer overflowed: communication-buffer overflow.
inline Fault bufferOverflowFault() {
    return Fault(faultNumber::bufferOverflow, faultAt::serialBufferOverflow);
}

inline bool isReceiveFault(const Fault& fault) {
    return fault.location == faultAt::serialReceiveError || fault.location == faultAt::serialBufferOverflow;
}

} // namespace zok
