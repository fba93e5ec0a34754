/*
 * Sorts errno values into the program's fault numbers with one switch, several errors often
 * sharing a number. A value not listed, 0 included, becomes pathFileAccessError.
 */
#include "core/Fault.h"

#include <cerrno>

namespace zok {

int faultNumberForErrno(int error) {
    switch (error) {
    case ENOENT: return faultNumber::fileNotFound;
    case ENOTDIR: return faultNumber::pathNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return faultNumber::permissionDenied;
    case EEXIST: return faultNumber::fileAlreadyExists;
    case ENOSPC:
    // A used-up quota and a file over the size limit count as a full disk.
    case EDQUOT:
    case EFBIG: return faultNumber::diskFull;
    case ENAMETOOLONG:
    case EINVAL:
    case EISDIR: return faultNumber::badFileName;
    case EMFILE:
    case ENFILE: return faultNumber::tooManyFiles;
    case EBUSY:
    case ENODEV:
    case ENXIO: return faultNumber::deviceUnavailable;
    case EIO: return faultNumber::deviceIoError;
#ifdef ENOMEDIUM // Linux: no medium in the drive
    // The label stands only where the system defines the name, and shares the result of ESTALE.
    case ENOMEDIUM:
#endif
    case ESTALE: return faultNumber::diskNotReady;
    case ETIMEDOUT: return faultNumber::deviceTimeout;
    case EPIPE: return faultNumber::deviceFault;
    default: return faultNumber::pathFileAccessError;
    }
}

} // namespace zok
