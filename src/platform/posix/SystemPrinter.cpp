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
    PrinterFileJob(int fd, std::chrono::milliseconds timeLimit)
        : fd_(fd), deadline_(PrinterClock::now() + timeLimit) {}
    ~PrinterFileJob() override {
        if (fd_ >= 0) ::close(fd_);
    }
    PrinterFileJob(const PrinterFileJob&) = delete;
    PrinterFileJob& operator=(const PrinterFileJob&) = delete;

    void send(const std::string& bytes) override {
        writeWithin(
            fd_, bytes, deadline_, [] { throw Fault(faultNumber::deviceTimeout, faultAt::printerFileTimeout); },
            [](int error) { throw Fault(faultNumberForErrno(error), faultAt::printerFileWrite); });
    }

    void finish() override {
        int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 && errno != EINTR)
            throw Fault(faultNumberForErrno(errno), faultAt::printerFileClose);
    }

  private:
    IgnoreSigpipe ignoreSigpipe_; // a fifo whose reader has gone is a write error
    int fd_;
    PrinterClock::time_point deadline_;
};

} // namespace

std::unique_ptr<PrintJob> startPrinterFile(const std::string& path, std::chrono::milliseconds timeLimit) {
    // Non-blocking, so that a printer device that stops taking data is a
    // time-out rather than a hang.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) throw Fault(faultNumberForErrno(errno), faultAt::printerFileOpen);
    return std::make_unique<PrinterFileJob>(fd, timeLimit);
}

} // namespace zok
