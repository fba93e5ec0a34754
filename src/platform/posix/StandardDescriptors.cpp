#include "platform/posix/StandardDescriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace zok {

ClosedStandardDescriptors openClosedStandardDescriptors() {
    ClosedStandardDescriptors closed;
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        (fd == STDIN_FILENO ? closed.input : fd == STDOUT_FILENO ? closed.output : closed.error) = true;
        // The lowest free descriptor is this one, the lower ones being open.
        const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
    return closed;
}

} // namespace zok
