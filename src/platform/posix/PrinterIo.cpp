#include "platform/posix/PrinterIo.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace zok {

IgnoreSigpipe::IgnoreSigpipe() {
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &previous_);
}

IgnoreSigpipe::~IgnoreSigpipe() { sigaction(SIGPIPE, &previous_, nullptr); }

int millisecondsUntil(PrinterClock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - PrinterClock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

namespace {
// False at the deadline; true when writable or when the next write will report an error.
bool waitUntilWritable(int fd, PrinterClock::time_point deadline) {
    for (;;) {
        pollfd pfd{fd, POLLOUT, 0};
        int ready = ::poll(&pfd, 1, millisecondsUntil(deadline));
        if (ready > 0) return true;
        if (ready == 0) return false;
        if (errno != EINTR) return true;
    }
}
} // namespace

int writeWithin(int fd, std::string_view bytes, PrinterClock::time_point deadline) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitUntilWritable(fd, deadline)) return printerTimedOut;
        } else {
            return n < 0 ? errno : EIO;
        }
    }
    return 0;
}

} // namespace zok
