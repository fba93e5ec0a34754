#pragma once
// The printer of --printer on this machine: a file (or device) the printout is
// appended to, or "|command", a command the printout is piped into.
//
// A printer command runs under /bin/sh with the printout on its standard
// input and its output and errors sent to /dev/null, so nothing of it reaches
// the screen. It has printed when it has read the whole printout and ended
// with exit status 0. Any other end is a printer fault:
//   - exit status 27 means "out of paper" (fault 27), so a wrapper script can
//     report that state of its printer;
//   - any other non-zero status, a death by a signal, a command that cannot
//     be started (the shell's status 127), one that closes its input before
//     it has taken the whole printout, or one that ends with status 0 while
//     part of the printout still waits unread in its pipe (`true`,
//     `head -c 10`) is a device fault (fault 25);
//   - a command that neither takes the printout nor ends within the time
//     limit is stopped (with everything it started) and reported as a device
//     time-out (fault 24).
// The command runs in a process group of its own; whatever way the printout
// ends (printed, a fault, an exception, a signal that ends the program), that
// group is stopped, so nothing the command started outlives it.
// A printer file that cannot be opened or written gives the fault number of
// the file-system error (53 no such directory, 70 permission denied, 61 disk
// full, 68 a device or fifo nobody is reading, ...); a printer device that
// stops taking data for the whole time limit is a device time-out (24).
#include <chrono>
#include <memory>
#include <string>

#include "platform/Platform.h"

namespace zok {

inline constexpr int printerOutOfPaperStatus = 27;
inline constexpr std::chrono::milliseconds defaultPrinterTimeLimit{60'000};

class SystemPrinter : public Printer {
  public:
    explicit SystemPrinter(std::string destination,
                           std::chrono::milliseconds timeLimit = defaultPrinterTimeLimit)
        : destination_(std::move(destination)), timeLimit_(timeLimit) {}
    std::unique_ptr<PrintJob> start() override;

  private:
    std::string destination_;
    std::chrono::milliseconds timeLimit_; // for one whole printout
};

// The two kinds of printer behind a destination.
std::unique_ptr<PrintJob> startPrinterFile(const std::string& path, std::chrono::milliseconds timeLimit);
std::unique_ptr<PrintJob> startPrinterCommand(const std::string& command,
                                              std::chrono::milliseconds timeLimit);

} // namespace zok
