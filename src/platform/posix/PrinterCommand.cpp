// The printer command: a child process under /bin/sh that takes the printout
// on its standard input. Running the technician's own command line through
// the shell is what --printer "|command" asks for.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/posix/PrinterIo.h"
#include "platform/posix/SystemPrinter.h"
#include "core/Fault.h"
#include "core/FaultLocations.h"

namespace zok {

namespace {

// The fault number a finished command stands for; 0 when it printed.
int faultNumberForStatus(int status) {
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return 0;
    if (WIFEXITED(status) && WEXITSTATUS(status) == printerOutOfPaperStatus) return faultNumber::outOfPaper;
    return faultNumber::deviceFault;
}

// Only async-signal-safe calls between fork and exec.
[[noreturn]] void runCommandInChild(int input, const char* command) {
    setpgid(0, 0); // its own group, so that a time-out stops all it started
    signal(SIGPIPE, SIG_DFL);
    int nothing = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (input != STDIN_FILENO && dup2(input, STDIN_FILENO) < 0) _exit(126);
    if (nothing < 0 || dup2(nothing, STDOUT_FILENO) < 0 || dup2(nothing, STDERR_FILENO) < 0) _exit(126);
    execl("/bin/sh", "sh", "-c", command, static_cast<char*>(nullptr));
    _exit(127);
}

class PrinterCommandJob : public PrintJob {
  public:
    PrinterCommandJob(const std::string& command, std::chrono::milliseconds timeLimit)
        : deadline_(PrinterClock::now() + timeLimit) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) throw Fault(faultNumberForErrno(errno), faultAt::printerCommandStart);
        pid_t pid = fork();
        if (pid < 0) {
            int error = errno;
            ::close(fds[0]);
            ::close(fds[1]);
            bool busy = error == EAGAIN || error == ENOMEM;
            int number = busy ? faultNumber::deviceFault : faultNumberForErrno(error);
            throw Fault(number, faultAt::printerCommandStart);
        }
        if (pid == 0) runCommandInChild(fds[0], command.c_str());
        setpgid(pid, pid); // also here, so the group exists before any time-out
        child_ = pid;
        ::close(fds[0]);
        input_ = fds[1];
        fcntl(input_, F_SETFL, fcntl(input_, F_GETFL) | O_NONBLOCK);
    }

    // An abandoned job still lets the command finish what it has taken.
    ~PrinterCommandJob() override {
        closeInput();
        if (child_ <= 0) return;
        try {
            awaitEnd();
        } catch (const Fault&) {
            // Stopped at the time limit; the fault that abandoned the job is the one to show.
        }
    }
    PrinterCommandJob(const PrinterCommandJob&) = delete;
    PrinterCommandJob& operator=(const PrinterCommandJob&) = delete;

    void send(const std::string& bytes) override {
        int result = writeWithin(input_, bytes, deadline_);
        if (result == printerTimedOut) throw timedOut();
        if (result != 0) {
            // The command closed its input early: its own status says why.
            closeInput();
            int number = faultNumberForStatus(awaitEnd());
            throw Fault(number != 0 ? number : faultNumber::deviceFault, faultAt::printerCommandWrite);
        }
    }

    void finish() override {
        closeInput();
        int number = faultNumberForStatus(awaitEnd());
        if (number != 0) throw Fault(number, faultAt::printerCommandStatus);
    }

  private:
    void closeInput() {
        if (input_ >= 0) ::close(input_);
        input_ = -1;
    }

    // The command's wait status; a command still running at the deadline is
    // stopped with its whole group and reported as a time-out.
    int awaitEnd() {
        int status = 0;
        int pause = 1;
        for (;;) {
            pid_t done = ::waitpid(child_, &status, WNOHANG);
            if (done == child_) break;
            if (done < 0 && errno != EINTR) {
                child_ = -1;
                return 0;
            }
            if (millisecondsUntil(deadline_) == 0) {
                stopChild();
                throw timedOut();
            }
            ::poll(nullptr, 0, std::min(pause, millisecondsUntil(deadline_)));
            pause = std::min(pause * 2, 20);
        }
        child_ = -1;
        return status;
    }

    void stopChild() {
        ::kill(-child_, SIGKILL);
        ::kill(child_, SIGKILL);
        int status = 0;
        while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
        }
        child_ = -1;
    }

    Fault timedOut() {
        closeInput();
        if (child_ > 0) stopChild();
        return Fault(faultNumber::deviceTimeout, faultAt::printerCommandTimeout);
    }

    IgnoreSigpipe ignoreSigpipe_;
    PrinterClock::time_point deadline_;
    pid_t child_ = -1;
    int input_ = -1;
};

} // namespace

std::unique_ptr<PrintJob> startPrinterCommand(const std::string& command,
                                              std::chrono::milliseconds timeLimit) {
    if (command.find_first_not_of(" \t") == std::string::npos)
        throw Fault(faultNumber::deviceUnavailable, faultAt::printerCommandStart);
    return std::make_unique<PrinterCommandJob>(command, timeLimit);
}

} // namespace zok
