// A crash of the editor gives the terminal back before the process dies of it:
// a child takes a pseudo-terminal as the editor takes its terminal, crashes,
// and the terminal must have its modes back and the screen its normal state.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/posix/TerminalConsole.h"
#include "platform/posix/TerminalDevice.h"

namespace zok::test {
namespace {

// What the child writes on its terminal once the console is drawn: everything
// before it is the console's own output, everything after it the crash's.
constexpr char drawnMark[] = "<console drawn>";

// Reads what the child wrote on the terminal until the text read ends with
// `mark`. A pseudo-terminal hands on what was written to it a moment later,
// so the text is awaited rather than taken as there once the child says so.
void readUntilMark(int master, const std::string& mark, std::string& screen) {
    while (!screen.ends_with(mark)) {
        pollfd fd{master, POLLIN, 0};
        if (::poll(&fd, 1, 10000) <= 0) return;
        char byte;
        if (::read(master, &byte, 1) != 1) return;
        screen.push_back(byte);
    }
}

// Reads what the child wrote on the terminal until `until` is readable (or
// has ended); the child may block on a full terminal otherwise.
void drainUntil(int master, int until, std::string& screen) {
    for (;;) {
        pollfd fds[2] = {{master, POLLIN, 0}, {until, POLLIN, 0}};
        if (::poll(fds, 2, 10000) <= 0) return;
        if (fds[0].revents & POLLIN) {
            char buffer[4096];
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n > 0) screen.append(buffer, static_cast<std::size_t>(n));
        }
        if (fds[1].revents & (POLLIN | POLLHUP)) return;
        if ((fds[0].revents & (POLLHUP | POLLERR)) && !(fds[0].revents & POLLIN)) return;
    }
}

// Reads the rest of what was written on the terminal. Every end of the
// terminal's other side must be closed: the read then ends (with an error) only
// once all that was written has been read, however late it is handed on.
void readToTheEnd(int master, std::string& screen) {
    for (;;) {
        pollfd fd{master, POLLIN, 0};
        if (::poll(&fd, 1, 10000) <= 0) return;
        char buffer[4096];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0) return;
        screen.append(buffer, static_cast<std::size_t>(n));
    }
}

// Runaway recursion: each frame keeps a buffer the compiler cannot drop, and
// the depth it would stop at lies far beyond any stack.
volatile int farBeyondAnyStack = 1 << 30;
[[gnu::noinline]] int runAway(int depth) {
    volatile char frame[4096];
    frame[0] = static_cast<char>(depth);
    if (depth >= farBeyondAnyStack) return frame[0];
    return runAway(depth + 1) + frame[0];
}

// The child: the terminal as the editor's, the console on it, then the crash
// (signal 0: the stack runs out).
[[noreturn]] void crashOnTerminal(int slave, int go, int sig) {
    ::setsid();
    ::ioctl(slave, TIOCSCTTY, 0);
    for (int fd = 0; fd <= 2; ++fd) ::dup2(slave, fd);
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::setenv("TERM", "xterm", 1);
    auto terminal = TerminalDevice::open();
    if (!terminal) _exit(90);
    TerminalConsole console(**terminal);
    console.write("EDITING");
    console.present();
    if (::write(STDOUT_FILENO, drawnMark, sizeof drawnMark - 1) != sizeof drawnMark - 1) _exit(91);
    char byte;
    if (::read(go, &byte, 1) != 1) _exit(92);
    if (sig == 0) _exit(runAway(0) == 0 ? 94 : 95);
    ::raise(sig);
    _exit(93); // the signal did not end the process
}

struct Crash {
    termios before{};
    termios during{};
    termios after{};
    int status = 0;
    std::string screenBefore; // up to the console being drawn
    std::string screenAfter;  // from the crash on
};

Crash crashWith(int sig) {
    Crash crash;
    int master = -1;
    int slave = -1;
    winsize size{25, 80, 0, 0};
    if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0) ADD_FAILURE() << "no pseudo-terminal";
    ::tcgetattr(slave, &crash.before);
    int alive[2]; // the child holds its write end until it dies
    int go[2];
    if (::pipe(alive) != 0 || ::pipe(go) != 0) ADD_FAILURE() << "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(master);
        ::close(alive[0]);
        ::close(go[1]);
        crashOnTerminal(slave, go[0], sig);
    }
    ::close(alive[1]);
    ::close(go[0]);
    readUntilMark(master, drawnMark, crash.screenBefore);
    ::tcgetattr(slave, &crash.during);
    if (::write(go[1], "!", 1) != 1) ADD_FAILURE() << "the child is gone";
    // The terminal is read while the child ends, so that it never blocks on it
    // (the child's end of the pipe closes as it dies).
    drainUntil(master, alive[0], crash.screenAfter);
    ::waitpid(child, &crash.status, 0);
    ::tcgetattr(slave, &crash.after);
    ::close(slave);
    readToTheEnd(master, crash.screenAfter);
    ::close(alive[0]);
    ::close(go[1]);
    ::close(master);
    return crash;
}

TEST(CrashSignals, GiveTheTerminalBackThenDieOfTheSameSignal) {
    const std::pair<int, const char*> crashes[] = {
        {SIGSEGV, "SIGSEGV"}, {SIGABRT, "SIGABRT"}, {SIGBUS, "SIGBUS"}, {SIGFPE, "SIGFPE"}, {SIGILL, "SIGILL"}};
    for (const auto& [sig, name] : crashes) {
        SCOPED_TRACE(name);
        const Crash crash = crashWith(sig);
        // The console had the terminal: no line editing, no echo.
        ASSERT_EQ(crash.during.c_lflag & ICANON, 0u);
        ASSERT_EQ(crash.during.c_lflag & ECHO, 0u);
        ASSERT_NE(crash.screenBefore.find("EDITING"), std::string::npos);

        ASSERT_TRUE(WIFSIGNALED(crash.status)) << "status " << crash.status;
        EXPECT_EQ(WTERMSIG(crash.status), sig);
        EXPECT_EQ(crash.after.c_lflag, crash.before.c_lflag);
        EXPECT_EQ(crash.after.c_iflag, crash.before.c_iflag);
        EXPECT_EQ(crash.after.c_oflag, crash.before.c_oflag);
        // The cursor is shown again and the normal screen is back.
        EXPECT_NE(crash.screenAfter.find("\x1b[?25h"), std::string::npos);
        EXPECT_NE(crash.screenAfter.find("\x1b[?1049l"), std::string::npos);
    }
}

TEST(CrashSignals, AStackThatRanOutStillGivesTheTerminalBack) {
    const Crash crash = crashWith(0);
    ASSERT_EQ(crash.during.c_lflag & ICANON, 0u);
    ASSERT_TRUE(WIFSIGNALED(crash.status)) << "status " << crash.status;
    EXPECT_EQ(WTERMSIG(crash.status), SIGSEGV);
    EXPECT_EQ(crash.after.c_lflag, crash.before.c_lflag);
    EXPECT_NE(crash.screenAfter.find("\x1b[?1049l"), std::string::npos);
}

} // namespace
} // namespace zok::test
