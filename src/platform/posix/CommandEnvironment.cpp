#include "platform/posix/CommandEnvironment.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <ctime>

namespace zok {

namespace {

std::atomic<bool> stopRequested{false};
struct sigaction previousInterrupt {};

extern "C" void onInterrupt(int signal) {
    if (stopRequested.exchange(true)) {
        // The second one: no more waiting for the exchange in progress.
        ::signal(signal, SIG_DFL);
        ::raise(signal);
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
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, &previousInterrupt);
}

StopOnInterrupt::~StopOnInterrupt() { ::sigaction(SIGINT, &previousInterrupt, nullptr); }

std::atomic<bool>& StopOnInterrupt::requested() { return stopRequested; }

} // namespace zok
