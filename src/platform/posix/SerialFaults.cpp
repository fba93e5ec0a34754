/*
 * Sorts errno values into the program's fault numbers with one switch, and pairs the number with
 * the location the caller passes in.
 */
#include "platform/posix/SerialFaults.h"

#include <cerrno>

#include "core/FaultLocations.h"

namespace zok {

int serialFaultNumber(int error) {
    switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case ENOTTY:
    case EBUSY:
    case EWOULDBLOCK:
    case ENOTDIR:
    case EISDIR: return faultNumber::deviceUnavailable;
    case EACCES:
    case EPERM:
    case EROFS: return faultNumber::permissionDenied;
    case ETIMEDOUT: return faultNumber::deviceTimeout;
    case EMFILE:
    case ENFILE: return faultNumber::tooManyFiles;
    case EIO:
    // An errno without a case of its own, such as EINVAL, is reported like EIO.
    default: return faultNumber::deviceIoError;
    }
}

void throwSerialFault(int error, int location) {
    throw Fault(serialFaultNumber(error), location);
}

// Returns the fault instead of throwing it, so the caller has to throw.
Fault dsrTimeoutFault(int location) {
    return Fault(faultNumber::deviceTimeout, location);
}

} // namespace zok
