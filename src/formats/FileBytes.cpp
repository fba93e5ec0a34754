/*
 * Reads up to a limit of bytes from a path or an open stream into a string, in pieces of at most
 * 8192 bytes. Failures come back as values with a kind and, where the system gave one, its error
 * number.
 */
#include "formats/FileBytes.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <istream>
#include <sys/stat.h>
#include <unistd.h>

#include "core/FileDescriptor.h"

namespace zok {

Expected<std::string, FileReadFailure> readFileBytes(const std::filesystem::path& path, std::size_t limit) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file) return unexpected(FileReadFailure{FileReadFailure::cannotOpen, errno});
    struct stat status {};
    // Asked of the open descriptor rather than the path, so the file checked is the file read.
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return unexpected(FileReadFailure{FileReadFailure::notRegular, 0});
    std::string bytes;
    char buffer[8192];
    while (bytes.size() < limit) {
        // Never asks beyond the limit: with 10000, the reads want 8192 and then at most 1808.
        const std::size_t wanted = std::min(sizeof buffer, limit - bytes.size());
        const ssize_t n = ::read(file.get(), buffer, wanted);
        if (n < 0) {
            // A signal interrupted the read before any byte came, so it is simply tried again.
            if (errno == EINTR) continue;
            return unexpected(FileReadFailure{FileReadFailure::readError, errno});
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

Expected<std::string, FileReadFailure> readStreamBytes(std::istream& in, std::size_t limit) {
    std::string bytes;
    char buffer[8192];
    while (bytes.size() < limit && in) {
        const std::size_t wanted = std::min(sizeof buffer, limit - bytes.size());
        // Cleared so that an error number left by an earlier call is not reported as this read's.
        errno = 0;
        in.read(buffer, static_cast<std::streamsize>(wanted));
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    // The end of the stream sets eof and fail together; bad alone is a
    // failure of the reading itself.
    if (in.bad()) return unexpected(FileReadFailure{FileReadFailure::readError, errno});
    return bytes;
}

} // namespace zok
