#include "platform/posix/MonotonicClock.h"

#include <cerrno>
#include <cmath>
#include <ctime>

namespace zok {

double MonotonicClock::now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void MonotonicClock::waitUntil(double t) {
    if (now() >= t) return;
    if (beforeWait_) beforeWait_();
    timespec target{};
    target.tv_sec = static_cast<time_t>(std::floor(t));
    target.tv_nsec = static_cast<long>((t - std::floor(t)) * 1e9);
    if (target.tv_nsec >= 1000000000L) {
        target.tv_sec += 1;
        target.tv_nsec -= 1000000000L;
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &target, nullptr) == EINTR) {
    }
}


} // namespace zok
