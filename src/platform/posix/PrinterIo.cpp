/*
 * Helpers for writing to a printer under a deadline: SIGPIPE is ignored during a guard's lifetime,
 * and waits for room are bounded by the time left.
 */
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

// Never negative, because poll would take that as no limit; under one millisecond counts as 0.
int millisecondsUntil(PrinterClock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - PrinterClock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

bool waitUntilWritable(int fd, PrinterClock::time_point deadline) {
    for (;;) {
        pollfd pfd{fd, POLLOUT, 0};
        int ready = ::poll(&pfd, 1, millisecondsUntil(deadline));
        if (ready > 0) return true;
        if (ready == 0) return false;
        // True only ends the wait and promises no room. After a signal the time left is computed
        // afresh.
        if (errno != EINTR) return true;
    }
}

} // namespace zok
