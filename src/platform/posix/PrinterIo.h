#pragma once
// Writing to a printer that may stop taking data: the descriptor is
// non-blocking and every wait for it has the printout's deadline.
#include <chrono>
#include <csignal>
#include <string_view>

namespace zok {

using PrinterClock = std::chrono::steady_clock;

inline constexpr int printerTimedOut = -1;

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

// Writes all the bytes. Returns 0 when written, printerTimedOut when the
// descriptor took nothing more until the deadline, or the errno of the write
// that failed.
int writeWithin(int fd, std::string_view bytes, PrinterClock::time_point deadline);

} // namespace zok
