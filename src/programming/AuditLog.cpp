/*
 * Adds a record to a file so that a failed write or flush leaves the file at its old length.
 * appendRecord notes the size, sends the bytes through writeAll, flushes them, and on failure cuts
 * the file back to that size. The size holds good while nobody else appends, so callers must take
 * turns.
 */
#include "programming/AuditLog.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zok::programming {

namespace {

Failure logTrouble(const std::string& path, const std::string& because, int error) {
    return fileTrouble(path, because, Fault(faultNumberForErrno(error), 0));
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal that breaks in before any byte moved is tried again; a short write goes on from
        // `done`. A write of 0 counts as failure, or the loop could spin for ever.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

Expected<void, Failure> appendRecord(const std::string& path, const std::string& record) {
    // Open for reading too, because pread below looks at the last byte.
    const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return unexpected(logTrouble(path, "cannot be opened for appending", errno));
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        const int error = errno;
        ::close(fd);
        return unexpected(logTrouble(path, "is not a regular file", error));
    }
    const off_t before = status.st_size;
    std::string bytes;
    if (before > 0) {
        char last = '\n';
        if (::pread(fd, &last, 1, before - 1) == 1 && last != '\n') bytes += '\n';
    }
    // A 3-byte file "abc" given the record "x" gets "\nx\n" and ends at 6 bytes; the cut on
    // failure takes it back to 3.
    bytes += record + "\n";
    // The records of a fleet's threads come one at a time, under the caller's lock.
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
        // Kept before ftruncate and close, either of which may set errno anew.
        const int error = errno;
        if (::ftruncate(fd, before) != 0) {
            // Nothing more can be done for the file: the failure is told all the same.
        }
        ::close(fd);
        return unexpected(logTrouble(path, "could not take the whole record", error));
    }
    if (::close(fd) != 0) return unexpected(logTrouble(path, "could not take the whole record", errno));
    return {};
}

} // namespace zok::programming
