#pragma once
// Writing to a printer that may stop taking data: the descriptor is
// non-blocking and every wait for it has the printout's deadline.
#include <chrono>
#include <csignal>
#include <string_view>

#include "core/FileDescriptor.h"

namespace zok {

using PrinterClock = std::chrono::steady_clock;

// A printer command or printer fifo whose reader has gone must come back as an
// error of the write, not end the program: SIGPIPE is ignored while a
// printout is sent.
class IgnoreSigpipe {
  public:
    IgnoreSigpipe();
    ~IgnoreSigpipe();
    IgnoreSigpipe(const IgnoreSigpipe&) = delete;
    IgnoreSigpipe& operator=(const IgnoreSigpipe&) = delete;

  private:
    struct sigaction previous_{};
};

// Milliseconds until the deadline, 0 once it has passed.
int millisecondsUntil(PrinterClock::time_point deadline);

// False at the deadline; true when writable or when the next write will report an error.
bool waitUntilWritable(int fd, PrinterClock::time_point deadline);

// Writes all the bytes to the non-blocking descriptor. When it takes nothing
// more until the deadline, `onTimeout()` throws the caller's fault; a write
// that fails calls `onError(errno)`, which throws it too.
template <typename OnTimeout, typename OnError>
void writeWithin(int fd, std::string_view bytes, PrinterClock::time_point deadline, OnTimeout&& onTimeout,
                 OnError&& onError) {
    writeAll(
        fd, asBytes(bytes),
        [&](std::size_t) {
            if (!waitUntilWritable(fd, deadline)) onTimeout();
        },
        onError);
}

} // namespace zok
