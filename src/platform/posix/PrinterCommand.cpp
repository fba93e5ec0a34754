// The printer command: a child process under /bin/sh that takes the printout
// on its standard input. Running the technician's own command line through
// the shell is what --printer "|command" asks for.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <utility>

#include "core/Fault.h"
#include "core/FaultLocations.h"
#include "core/FileDescriptor.h"
#include "platform/posix/EndingSignals.h"
#include "platform/posix/PrinterIo.h"
#include "platform/posix/SystemPrinter.h"

namespace zok {

namespace {

// The fault number a finished command stands for; 0 when it printed.
int faultNumberForStatus(int status) {
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return 0;
    if (WIFEXITED(status) && WEXITSTATUS(status) == printerOutOfPaperStatus) return faultNumber::outOfPaper;
    return faultNumber::deviceFault;
}

// The pipe to the command, both ends closed on exec (the command gets its
// end as standard input only).
bool makePipe(int fds[2]) {
#if defined(__linux__) || defined(__FreeBSD__) || defined(__NetBSD__) || defined(__OpenBSD__)
    return ::pipe2(fds, O_CLOEXEC) == 0;
#else
    if (::pipe(fds) != 0) return false;
    for (int i = 0; i < 2; ++i) {
        if (::fcntl(fds[i], F_SETFD, FD_CLOEXEC) != 0) {
            int error = errno;
            ::close(fds[0]);
            ::close(fds[1]);
            errno = error;
            return false;
        }
    }
    return true;
#endif
}

// How many bytes of the printout wait in the pipe, read by nobody yet. On
// Linux the writing end answers that; elsewhere it cannot be measured and
// the command's exit status alone decides.
std::optional<int> bytesUnread(int input) {
#if defined(__linux__)
    int count = 0;
    if (::ioctl(input, FIONREAD, &count) == 0) return count;
#else
    (void)input;
#endif
    return std::nullopt;
}

// Only async-signal-safe calls between fork and exec.
[[noreturn]] void runCommandInChild(int input, const char* command, const sigset_t& mask) {
    setpgid(0, 0); // its own group, so that a time-out stops all it started
    // The program's own handlers have no business in the command.
    for (int sig : endingSignals()) signal(sig, SIG_DFL);
    sigprocmask(SIG_SETMASK, &mask, nullptr);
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
        if (!makePipe(fds)) throw Fault(faultNumberForErrno(errno), faultAt::printerCommandStart);
        FileDescriptor readEnd(fds[0]);
        FileDescriptor writeEnd(fds[1]);
        // No signal handler of the program may run in the child before its
        // exec, and none may miss the command's group in the parent.
        sigset_t all;
        sigset_t previous;
        sigfillset(&all);
        endingSignals(); // built before the fork: the child only reads it
        sigprocmask(SIG_BLOCK, &all, &previous);
        pid_t pid = fork();
        if (pid == 0) runCommandInChild(readEnd.get(), command.c_str(), previous);
        int error = errno;
        if (pid > 0) {
            setpgid(pid, pid); // also here, so the group exists before any time-out
            child_ = pid;
            setRunningPrinterGroup(pid);
        }
        sigprocmask(SIG_SETMASK, &previous, nullptr);
        readEnd.reset();
        if (pid < 0) {
            writeEnd.reset();
            bool busy = error == EAGAIN || error == ENOMEM;
            int number = busy ? faultNumber::deviceFault : faultNumberForErrno(error);
            throw Fault(number, faultAt::printerCommandStart);
        }
        input_ = std::move(writeEnd);
        // Without it a command that stops reading would hang the program
        // instead of timing out.
        int flags = ::fcntl(input_.get(), F_GETFL);
        if (flags < 0 || ::fcntl(input_.get(), F_SETFL, flags | O_NONBLOCK) != 0) {
            int number = faultNumberForErrno(errno);
            stop();
            throw Fault(number, faultAt::printerCommandNonBlocking);
        }
    }

    // A job abandoned half way (a fault, an exception) stops the command and
    // all it started: nothing of it outlives the printout.
    ~PrinterCommandJob() override { stop(); }
    PrinterCommandJob(const PrinterCommandJob&) = delete;
    PrinterCommandJob& operator=(const PrinterCommandJob&) = delete;

    void send(const std::string& bytes) override {
        writeWithin(
            input_.get(), bytes, deadline_, [this] { throw timedOut(); },
            [this](int) {
                // The command closed its input early: its own status says why.
                closeInput();
                int number = faultNumberForStatus(awaitEnd());
                throw Fault(number != 0 ? number : faultNumber::deviceFault, faultAt::printerCommandWrite);
            });
    }

    // The command has printed when it has taken the whole printout and ended
    // with status 0. One that ends while part of the printout still waits in
    // the pipe has not printed it, whatever its status says.
    void finish() override {
        bool ended = awaitTaken();
        std::optional<int> unread = bytesUnread(input_.get());
        closeInput();
        int number = faultNumberForStatus(awaitEnd());
        if (number != 0) throw Fault(number, faultAt::printerCommandStatus);
        if (ended && unread.value_or(0) > 0) throw Fault(faultNumber::deviceFault, faultAt::printerCommandUnread);
    }

  private:
    void closeInput() { input_.reset(); }

    // True once the command has ended (it stays unreaped, so that its group
    // is still its own).
    bool hasEnded() {
        siginfo_t info{};
        for (;;) {
            if (::waitid(P_PID, static_cast<id_t>(child_), &info, WEXITED | WNOHANG | WNOWAIT) == 0)
                return info.si_pid == child_;
            if (errno != EINTR) return true; // no such child: nothing to wait for
        }
    }

    // Waits until the pipe is empty or the command has ended; true when it
    // ended. A command that neither reads nor ends is stopped at the deadline.
    bool awaitTaken() {
        int pause = 1;
        for (;;) {
            if (hasEnded()) return true;
            if (bytesUnread(input_.get()).value_or(0) == 0) return false;
            pauseBeforeDeadline(pause);
        }
    }

    // The command's wait status, once it has ended; whatever it left running
    // in its group is stopped. A command still running at the deadline is
    // stopped with its whole group and reported as a time-out.
    int awaitEnd() {
        int pause = 1;
        while (!hasEnded()) pauseBeforeDeadline(pause);
        return stop();
    }

    void pauseBeforeDeadline(int& pause) {
        if (millisecondsUntil(deadline_) == 0) throw timedOut();
        ::poll(nullptr, 0, std::min(pause, millisecondsUntil(deadline_)));
        pause = std::min(pause * 2, 20);
    }

    // Kills the command's group (the command itself is still unreaped, so the
    // group cannot be another's) and reaps the command; its wait status.
    int stop() {
        closeInput();
        if (child_ <= 0) return 0;
        ::kill(-child_, SIGKILL);
        ::kill(child_, SIGKILL);
        int status = 0;
        while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
        }
        setRunningPrinterGroup(0);
        child_ = -1;
        return status;
    }

    Fault timedOut() {
        stop();
        return Fault(faultNumber::deviceTimeout, faultAt::printerCommandTimeout);
    }

    IgnoreSigpipe ignoreSigpipe_;
    PrinterClock::time_point deadline_;
    pid_t child_ = -1;
    FileDescriptor input_;
};

} // namespace

std::unique_ptr<PrintJob> startPrinterCommand(const std::string& command,
                                              std::chrono::milliseconds timeLimit) {
    if (command.find_first_not_of(" \t") == std::string::npos)
        throw Fault(faultNumber::deviceUnavailable, faultAt::printerCommandStart);
    return std::make_unique<PrinterCommandJob>(command, timeLimit);
}

} // namespace zok
