/*
 * Starts a print job on the configured destination, a command after a leading '|' or otherwise a
 * file to append to. The file job owns its descriptor: callers send bytes, then call finish once
 * to learn whether the close worked. Failures are thrown as Fault, with a number derived from
 * errno and the place where it happened.
 */
#include "advanced/SystemPrinter.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "shell/Fault.h"
#include "shell/FaultLocations.h"

namespace zok {

std::unique_ptr<PrintJob> SystemPrinter::start() {
    if (!destination_.empty() && destination_.front() == '|')
        return startPrinterCommand(destination_.substr(1), commandTimeLimit_);
    return startPrinterFile(destination_);
}

namespace {

// Appends every line as it comes, so that a failure keeps the lines before it.
class PrinterFileJob : public PrintJob {
  public:
    explicit PrinterFileJob(int fd) : fd_(fd) {}
    ~PrinterFileJob() override {
        if (fd_ >= 0) ::close(fd_);
    }
    PrinterFileJob(const PrinterFileJob&) = delete;
    PrinterFileJob& operator=(const PrinterFileJob&) = delete;

    void send(const std::string& bytes) override {
        std::size_t done = 0;
        while (done < bytes.size()) {
            // A write may take only part: if 50 of 82 bytes go, the next round sends the last 32.
            ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) throw Fault(faultNumberForErrno(n < 0 ? errno : EIO), faultAt::printerFileWrite);
            done += static_cast<std::size_t>(n);
        }
    }

    void finish() override {
        int fd = fd_;
        // Cleared before the close, so that the destructor cannot close the same number again when
        // this throws.
        fd_ = -1;
        if (::close(fd) != 0 && errno != EINTR) throw Fault(faultNumberForErrno(errno), faultAt::printerFileClose);
    }

  private:
    int fd_;
};

} // namespace

std::unique_ptr<PrintJob> startPrinterFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) throw Fault(faultNumberForErrno(errno), faultAt::printerFileOpen);
    return std::make_unique<PrinterFileJob>(fd);
}

} // namespace zok
