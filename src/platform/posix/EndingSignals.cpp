#include "platform/posix/EndingSignals.h"

#include <csignal>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace zok {

namespace {

// Only what a signal handler may touch: plain values set before any signal
// can arrive, and one sig_atomic_t the program changes while it runs.
void (*terminalRestore)() = nullptr;
volatile sig_atomic_t printerGroup = 0;
bool installed = false;

// The open serial lines: a slot is taken under the mutex, its settings
// written, then its descriptor; a handler reads the descriptor first and
// trusts the settings only then. More ports than slots are simply not given
// back on a signal (a fleet of 32 is far beyond a bench).
struct OpenLine {
    std::atomic<int> fd{-1};
    termios before{};
};
OpenLine openLines[32];
std::mutex openLinesMutex;

// While a transfer of the editor runs, a signal a person or a program sends
// (stopSignals) asks it to stop between two words; `stopSignal` is the first.
volatile sig_atomic_t transferArmed = 0;
volatile sig_atomic_t transferStopSignal = 0;
bool stopsTransfer[NSIG] = {};
struct sigaction endingAction {};

void endingSignal(int sig) {
    if (transferArmed && sig > 0 && sig < NSIG && stopsTransfer[sig] && transferStopSignal == 0) {
        transferStopSignal = sig;
        // SA_RESETHAND took the handler away: a second signal must still give
        // the terminal back.
        sigaction(sig, &endingAction, nullptr);
        return;
    }
    pid_t group = printerGroup;
    if (group > 0) ::kill(-group, SIGKILL);
    restoreOpenLines();
    if (terminalRestore != nullptr) terminalRestore();
    // A second signal while a transfer was stopping ends the program as the
    // first would have once stopped: with the signal's status.
    if (sig == SIGINT || sig == SIGQUIT) _exit(transferStopSignal != 0 ? 128 + sig : 0);
    // The handler was reset on entry (SA_RESETHAND): the signal, raised again,
    // takes its default action once the handler returns, so the parent learns
    // the true cause and a crash leaves its core.
    ::raise(sig);
}

std::vector<int> makeEndingSignals() {
    std::vector<int> signals = {SIGINT,  SIGQUIT, SIGTERM, SIGHUP,  SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGVTALRM,
                                SIGPROF, SIGXCPU, SIGSYS,  SIGTRAP, SIGSEGV, SIGABRT, SIGBUS,  SIGFPE,  SIGILL};
#ifdef SIGSTKFLT
    signals.push_back(SIGSTKFLT);
#endif
#ifdef SIGPWR
    signals.push_back(SIGPWR);
#endif
#if defined(SIGPOLL) && defined(__linux__)
    signals.push_back(SIGPOLL); // its default action ends the process on Linux
#endif
#ifdef SIGEMT
    signals.push_back(SIGEMT);
#endif
#ifdef SIGLOST
    signals.push_back(SIGLOST);
#endif
#ifdef SIGRTMIN
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) signals.push_back(sig);
#endif
    return signals;
}

} // namespace

const std::vector<int>& endingSignals() {
    static const std::vector<int> signals = makeEndingSignals();
    return signals;
}

void installEndingSignalHandlers(void (*restoreTerminal)()) {
    if (installed) return;
    installed = true;
    terminalRestore = restoreTerminal;
    // A stack of its own for the handler: a crash that ran out of stack
    // (runaway recursion) still gives the terminal back.
    static char handlerStack[64 * 1024];
    stack_t alternate{};
    alternate.ss_sp = handlerStack;
    alternate.ss_size = sizeof handlerStack;
    const bool haveAlternate = sigaltstack(&alternate, nullptr) == 0;
    for (int sig : stopSignals())
        if (sig > 0 && sig < NSIG) stopsTransfer[sig] = true;
    struct sigaction& ending = endingAction;
    ending.sa_handler = endingSignal;
    sigfillset(&ending.sa_mask); // one handler at a time: the restore runs once
    ending.sa_flags = SA_RESETHAND | (haveAlternate ? SA_ONSTACK : 0);
    for (int sig : endingSignals()) sigaction(sig, &ending, nullptr);
}

void armTransferStop(bool armed) {
    if (armed) transferStopSignal = 0;
    transferArmed = armed ? 1 : 0;
}

int transferStopRequested() { return transferStopSignal; }

void setRunningPrinterGroup(pid_t group) { printerGroup = static_cast<sig_atomic_t>(group); }

const std::vector<int>& stopSignals() {
    static const std::vector<int> signals = [] {
        const int faults[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
        std::vector<int> sent;
        for (int sig : endingSignals())
            if (std::find(std::begin(faults), std::end(faults), sig) == std::end(faults)) sent.push_back(sig);
        return sent;
    }();
    return signals;
}

void ignoreFileSizeLimitSignal() { ::signal(SIGXFSZ, SIG_IGN); }

void registerOpenLine(int fd, const termios& before) {
    std::lock_guard lock(openLinesMutex);
    for (OpenLine& line : openLines) {
        if (line.fd.load() >= 0) continue;
        line.before = before;
        line.fd.store(fd);
        return;
    }
}

void unregisterOpenLine(int fd) {
    std::lock_guard lock(openLinesMutex);
    for (OpenLine& line : openLines)
        if (line.fd.load() == fd) line.fd.store(-1);
}

void restoreOpenLines() {
    for (OpenLine& line : openLines) {
        const int fd = line.fd.exchange(-1);
        if (fd < 0) continue;
        (void)tcsetattr(fd, TCSANOW, &line.before);
        (void)::close(fd);
    }
}

} // namespace zok
