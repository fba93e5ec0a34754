#include "platform/posix/EndingSignals.h"

#include <csignal>
#include <unistd.h>

#include <vector>

namespace zok {

namespace {

// Only what a signal handler may touch: plain values set before any signal
// can arrive, and one sig_atomic_t the program changes while it runs.
void (*terminalRestore)() = nullptr;
volatile sig_atomic_t printerGroup = 0;
bool installed = false;

void endingSignal(int sig) {
    pid_t group = printerGroup;
    if (group > 0) ::kill(-group, SIGKILL);
    if (terminalRestore != nullptr) terminalRestore();
    if (sig == SIGINT || sig == SIGQUIT) _exit(0);
    // The handler was reset on entry (SA_RESETHAND): the signal, raised again,
    // takes its default action once the handler returns, so the parent learns
    // the true cause and a crash leaves its core.
    ::raise(sig);
}

std::vector<int> makeEndingSignals() {
    std::vector<int> signals = {SIGINT,  SIGQUIT, SIGTERM, SIGHUP,  SIGUSR1, SIGUSR2, SIGALRM,
                                SIGPIPE, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGSYS,  SIGTRAP,
                                SIGSEGV, SIGABRT, SIGBUS,  SIGFPE,  SIGILL};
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
    struct sigaction ending{};
    ending.sa_handler = endingSignal;
    sigfillset(&ending.sa_mask); // one handler at a time: the restore runs once
    ending.sa_flags = SA_RESETHAND;
    for (int sig : endingSignals()) sigaction(sig, &ending, nullptr);
}

void setRunningPrinterGroup(pid_t group) { printerGroup = static_cast<sig_atomic_t>(group); }

} // namespace zok
