#include "platform/posix/PosixSerial.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <utility>
#if defined(__linux__)
#include <linux/major.h>  // the pseudo-terminals' device numbers
#include <linux/serial.h> // the driver's error counters (TIOCGICOUNT)
#include <sys/sysmacros.h>
#define ZOK_HAVE_ERROR_COUNTERS 1
#endif

#include <algorithm>
#include <cerrno>
#include <optional>

#include "core/FileDescriptor.h"
#include "platform/posix/EndingSignals.h"
#include "platform/posix/ReceivedBytes.h"
#include "platform/posix/SerialFaults.h"
#include "core/FaultLocations.h"

namespace zok {

namespace {

constexpr double dsrWaitAtOpen = 10.0;
constexpr double dsrWaitBeforeSend = 1.0;
constexpr double outputStallLimit = 1.0;
// Long enough for a full output buffer of the link (85 bytes) at 4800 baud, many times over.
constexpr double drainLimit = 2.0;
constexpr double pollStep = 0.002;

class PosixSerialPort : public SerialPort {
  public:
    PosixSerialPort(FileDescriptor file, Clock& clock, bool ignoreDsr)
        : file_(std::move(file)), fd_(file_.get()), clock_(clock), ignoreDsr_(ignoreDsr) {}
    ~PosixSerialPort() override { closePort(); }
    PosixSerialPort(const PosixSerialPort&) = delete;
    PosixSerialPort& operator=(const PosixSerialPort&) = delete;

    void refuseOwnTerminal();
    void takeExclusive();
    void setUp();
    void send(const std::vector<std::uint8_t>& bytes) override;
    int waiting() override;
    int readByte() override;
    std::optional<int> readByteWithin(double seconds) override;
    std::optional<bool> takesWireTime() override { return wireTime_; }

  private:
    void fill();
    // True when the device has input before `seconds` are over.
    bool inputWithin(double seconds);
    void checkCounters();
    bool dsrOn();
    void waitForDsr(double seconds, int location);
    void drainOutput();
    void closePort();

    FileDescriptor file_; // owns the line
    int fd_;              // the line's descriptor while it is open, -1 once closed
    Clock& clock_;
    bool ignoreDsr_;
    bool exclusive_ = false;
    bool modemLines_ = false;
    std::optional<bool> wireTime_;
    std::optional<termios> savedSettings_; // the line settings before ours, put back at close
    ReceivedBytes input_;
#if ZOK_HAVE_ERROR_COUNTERS
    std::optional<serial_icounter_struct> counters_;
#endif
    std::optional<Fault> pendingFault_;
};

// The same terminal device, whatever name it was opened by.
bool sameDevice(int fd, int other) {
    struct stat a{};
    struct stat b{};
    return ::fstat(fd, &a) == 0 && ::fstat(other, &b) == 0 && S_ISCHR(a.st_mode) && S_ISCHR(b.st_mode) &&
           a.st_rdev == b.st_rdev;
}

// A serial line carries each byte in its time. A pseudo-terminal hands it
// over at once, unless what serves it keeps the pace of the wire and says so
// with the speed it set on it before this program opened it: 4800 baud (the
// radio simulator in time does). A pseudo-terminal at any other speed, as
// one is made, delivers at once. Where pseudo-terminals cannot be told by
// their device numbers, the port cannot tell.
std::optional<bool> lineTakesWireTime(int fd, const termios& found) {
#if defined(__linux__)
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return std::nullopt;
    const unsigned kind = major(st.st_rdev);
    const bool pseudo = (kind >= UNIX98_PTY_SLAVE_MAJOR && kind < UNIX98_PTY_SLAVE_MAJOR + UNIX98_PTY_MAJOR_COUNT) ||
                        kind == PTY_SLAVE_MAJOR;
    if (!pseudo) return true;
    return cfgetospeed(&found) == B4800;
#else
    (void)fd;
    (void)found;
    return std::nullopt;
#endif
}

// The terminal the editor runs on is no radio port: the wake-up would go
// into the screen and the line settings would take the keyboard. Refused
// before anything about it is changed, whether it is named as /dev/tty, by
// its own name, or is the terminal of the console's input or output.
void PosixSerialPort::refuseOwnTerminal() {
    pid_t session = ::getsid(0);
    pid_t ownerSession = ::tcgetsid(fd_);
    bool controlling = session >= 0 && ownerSession == session;
    bool console = false;
    // A port opened while a standard descriptor was closed is that
    // descriptor: it is the port itself, not the console's terminal.
    for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        console = console || (stream != fd_ && ::isatty(stream) && sameDevice(fd_, stream));
    if (controlling || console) throw Fault(faultNumber::deviceUnavailable, faultAt::serialOwnTerminal);
}

// Exclusive while open: an advisory lock against programs that honour it,
// and the terminal's own exclusive mode against every other open.
void PosixSerialPort::takeExclusive() {
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0)
        throwSerialFault(errno == EWOULDBLOCK ? EBUSY : errno, faultAt::serialBusy);
    if (ioctl(fd_, TIOCEXCL) != 0) throwSerialFault(errno, faultAt::serialExclusive);
    exclusive_ = true;
}

void PosixSerialPort::setUp() {
    termios tio{};
    if (tcgetattr(fd_, &tio) != 0) throwSerialFault(errno, faultAt::serialSettings);
    savedSettings_ = tio;
    wireTime_ = lineTakesWireTime(fd_, tio);
    // Raw bytes both ways. Bytes received with a parity, framing or break
    // condition are marked by the driver (0xFF 0x00 byte; a real 0xFF comes as
    // 0xFF 0xFF) so that the read of that very byte can report the fault.
    tio.c_iflag = INPCK | PARMRK;
    tio.c_oflag = 0;
    tio.c_cflag = CS8 | CREAD | CLOCAL | HUPCL;
    tio.c_lflag = 0;
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    cfsetispeed(&tio, B4800);
    cfsetospeed(&tio, B4800);
    if (tcsetattr(fd_, TCSANOW, &tio) != 0) throwSerialFault(errno, faultAt::serialSetup);
    registerOpenLine(fd_, *savedSettings_);
    // Whatever came before the connection is no part of it.
    if (tcflush(fd_, TCIFLUSH) != 0) throwSerialFault(errno, faultAt::serialFlush);

    // A pseudo-terminal and some USB adapters have no modem-control lines:
    // DSR cannot be read there and counts as on.
    int lines = 0;
    if (ioctl(fd_, TIOCMGET, &lines) == 0) {
        modemLines_ = true;
        // The interface draws its power from DTR and must see RTS off.
        int rts = TIOCM_RTS;
        int dtr = TIOCM_DTR;
        if (ioctl(fd_, TIOCMBIC, &rts) != 0 || ioctl(fd_, TIOCMBIS, &dtr) != 0)
            throwSerialFault(errno, faultAt::serialModemLines);
        waitForDsr(dsrWaitAtOpen, faultAt::serialDsrAtOpen);
    }
#if ZOK_HAVE_ERROR_COUNTERS
    // Not every driver counts its errors; without counters an overrun is
    // seen only in the bytes the driver marks.
    serial_icounter_struct counters{};
    if (ioctl(fd_, TIOCGICOUNT, &counters) == 0) counters_ = counters;
#endif
}

bool PosixSerialPort::dsrOn() {
    int lines = 0;
    if (ioctl(fd_, TIOCMGET, &lines) != 0) return true;
    return (lines & TIOCM_DSR) != 0;
}

void PosixSerialPort::waitForDsr(double seconds, int location) {
    if (!modemLines_ || ignoreDsr_) return;
    double deadline = clock_.now() + seconds;
    while (!dsrOn()) {
        if (clock_.now() >= deadline) throw dsrTimeoutFault(location);
        clock_.waitFor(0.01);
    }
}

void PosixSerialPort::send(const std::vector<std::uint8_t>& bytes) {
    waitForDsr(dsrWaitBeforeSend, faultAt::serialDsrBeforeSend);
    // The output buffer may fill; it must take something at least once a second.
    std::size_t doneBefore = 0;
    double stalledSince = clock_.now();
    writeAll(
        fd_, bytes,
        [&](std::size_t done) {
            if (done != doneBefore) {
                doneBefore = done;
                stalledSince = clock_.now();
            }
            if (clock_.now() - stalledSince >= outputStallLimit)
                throw Fault(faultNumber::deviceTimeout, faultAt::serialWriteStalled);
            clock_.waitFor(pollStep);
        },
        [](int error) { throwSerialFault(error, faultAt::serialWrite); });
}

void PosixSerialPort::checkCounters() {
#if ZOK_HAVE_ERROR_COUNTERS
    if (!counters_) return;
    serial_icounter_struct now{};
    if (ioctl(fd_, TIOCGICOUNT, &now) != 0) return;
    if (now.buf_overrun != counters_->buf_overrun)
        pendingFault_ = bufferOverflowFault();
    else if (now.overrun != counters_->overrun)
        pendingFault_ = receiveErrorFault();
    counters_ = now;
#endif
}

void PosixSerialPort::fill() {
    checkCounters();
    int count = 0;
    if (ioctl(fd_, FIONREAD, &count) != 0) throwSerialFault(errno, faultAt::serialWaiting);
    if (count <= 0) return;
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(count));
    ssize_t n;
    do {
        n = ::read(fd_, raw.data(), raw.size());
    } while (n < 0 && errno == EINTR);
    if (n < 0 && errno != EAGAIN) throwSerialFault(errno, faultAt::serialRead);
    if (n > 0) input_.take(raw.data(), static_cast<std::size_t>(n));
}

int PosixSerialPort::waiting() {
    fill();
    return static_cast<int>(input_.size());
}

int PosixSerialPort::readByte() {
    for (;;) {
        fill();
        if (pendingFault_) {
            Fault fault = *pendingFault_;
            pendingFault_.reset();
            throw fault;
        }
        if (!input_.empty()) {
            ReceivedBytes::Byte& next = input_.front();
            if (next.error) {
                // Reported once; the byte itself stays to be read again.
                next.error = false;
                throw receiveErrorFault();
            }
            int value = next.value;
            input_.pop();
            return value;
        }
        pollfd p{fd_, POLLIN, 0};
        int r = ::poll(&p, 1, -1);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) throwSerialFault(errno, faultAt::serialPoll);
        if ((p.revents & (POLLERR | POLLHUP | POLLNVAL)) && !(p.revents & POLLIN))
            throw Fault(faultNumber::deviceIoError, faultAt::serialHangUp);
    }
}

bool PosixSerialPort::inputWithin(double seconds) {
    timespec timeout{};
    timeout.tv_nsec = static_cast<long>(std::max(0.0, seconds) * 1e9);
    pollfd p{fd_, POLLIN, 0};
    return ::ppoll(&p, 1, &timeout, nullptr) > 0 && (p.revents & POLLIN) != 0;
}

std::optional<int> PosixSerialPort::readByteWithin(double seconds) {
    double deadline = clock_.now() + seconds;
    for (;;) {
        if (waiting() > 0 || pendingFault_) return readByte();
        double now = clock_.now();
        if (now >= deadline) return std::nullopt;
        // Asleep on the device for the step, so that a byte is taken the
        // moment it arrives; the clock has the last word on the time.
        const double step = std::min(deadline, now + pollStep);
        if (!inputWithin(step - now)) clock_.waitUntil(step);
    }
}

void PosixSerialPort::drainOutput() {
    double deadline = clock_.now() + drainLimit;
    for (;;) {
        int queued = 0;
        if (ioctl(fd_, TIOCOUTQ, &queued) != 0) {
            tcdrain(fd_);
            return;
        }
        if (queued <= 0 || clock_.now() >= deadline) return;
        clock_.waitFor(pollStep);
    }
}

void PosixSerialPort::closePort() {
    if (fd_ < 0) return;
    // A close must not fail: whatever goes wrong here, the port is given up,
    // so the results below are deliberately not checked.
    if (exclusive_) {
        try {
            drainOutput();
        } catch (...) {
        }
        if (modemLines_) {
            int both = TIOCM_DTR | TIOCM_RTS;
            (void)ioctl(fd_, TIOCMBIC, &both);
        }
    }
    // As a terminal program does, the line is left with the settings it had.
    unregisterOpenLine(fd_);
    if (savedSettings_) (void)tcsetattr(fd_, TCSANOW, &*savedSettings_);
    if (exclusive_) {
        (void)ioctl(fd_, TIOCNXCL);
        (void)flock(fd_, LOCK_UN);
    }
    file_.reset();
    fd_ = -1;
}

} // namespace

std::unique_ptr<SerialPort> openPosixSerial(const std::string& device, Clock& clock, bool ignoreDsr) {
    FileDescriptor file(::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!file) throwSerialFault(errno, faultAt::serialOpen);
    const int fd = file.get();
    auto port = std::make_unique<PosixSerialPort>(std::move(file), clock, ignoreDsr);
    if (!isatty(fd)) throwSerialFault(ENOTTY, faultAt::serialNotTerminal);
    port->refuseOwnTerminal();
    port->takeExclusive();
    port->setUp();
    return port;
}

} // namespace zok
