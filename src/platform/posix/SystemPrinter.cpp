#include "platform/posix/SystemPrinter.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

#include "platform/posix/PrinterIo.h"
#include "core/Fault.h"
#include "core/FileDescriptor.h"
#include "core/FaultLocations.h"

namespace zok {

std::unique_ptr<PrintJob> SystemPrinter::start() {
    if (!destination_.empty() && destination_.front() == '|')
        return startPrinterCommand(destination_.substr(1), timeLimit_);
    return startPrinterFile(destination_, timeLimit_);
}

namespace {

// Appends every line as it comes, so that a failure keeps the lines before it.
class PrinterFileJob : public PrintJob {
  public:
    PrinterFileJob(FileDescriptor fd, std::chrono::milliseconds timeLimit)
        : fd_(std::move(fd)), deadline_(PrinterClock::now() + timeLimit) {}
    PrinterFileJob(const PrinterFileJob&) = delete;
    PrinterFileJob& operator=(const PrinterFileJob&) = delete;

    void send(const std::string& bytes) override {
        writeWithin(
            fd_.get(), bytes, deadline_, [] { throw Fault(faultNumber::deviceTimeout, faultAt::printerFileTimeout); },
            [](int error) { throw Fault(faultNumberForErrno(error), faultAt::printerFileWrite); });
    }

    void finish() override { fd_.close(faultAt::printerFileClose); }

  private:
    IgnoreSigpipe ignoreSigpipe_; // a fifo whose reader has gone is a write error
    FileDescriptor fd_;
    PrinterClock::time_point deadline_;
};

} // namespace

std::unique_ptr<PrintJob> startPrinterFile(const std::string& path, std::chrono::milliseconds timeLimit) {
    // Non-blocking, so that a printer device that stops taking data is a
    // time-out rather than a hang.
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666));
    if (!fd) throw Fault(faultNumberForErrno(errno), faultAt::printerFileOpen);
    return std::make_unique<PrinterFileJob>(std::move(fd), timeLimit);
}

} // namespace zok
