#include "platform/posix/CommandEnvironment.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <ctime>
#include <map>

#include "platform/posix/EndingSignals.h"

namespace zok {

namespace {

std::atomic<bool> stopRequested{false};
std::atomic<int> stopSignal{0};
std::map<int, struct sigaction> previousActions;

extern "C" void onStopSignal(int sig) {
    int none = 0;
    stopSignal.compare_exchange_strong(none, sig);
    if (stopRequested.exchange(true)) {
        // The second one: no more waiting for the exchange in progress.
        restoreOpenLines();
        ::signal(sig, SIG_DFL);
        ::raise(sig);
    }
}

} // namespace

bool isTerminal(int fd) { return ::isatty(fd) == 1; }

int terminalColumns(int fd) {
    winsize size{};
    if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

std::string localTimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

std::string localIsoTime() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
    return text;
}

StopOnInterrupt::StopOnInterrupt() {
    stopRequested = false;
    stopSignal = 0;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    for (int sig : stopSignals()) ::sigaction(sig, &action, &previousActions[sig]);
}

StopOnInterrupt::~StopOnInterrupt() {
    for (auto& [sig, previous] : previousActions) ::sigaction(sig, &previous, nullptr);
    previousActions.clear();
}

std::atomic<bool>& StopOnInterrupt::requested() { return stopRequested; }

int StopOnInterrupt::signal() { return stopSignal.load(); }

} // namespace zok
