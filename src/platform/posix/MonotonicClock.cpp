#include "platform/posix/MonotonicClock.h"

#include <cerrno>
#include <cmath>
#include <ctime>
#include <unistd.h>

namespace zok {

double MonotonicClock::now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void MonotonicClock::waitUntil(double t) {
    if (now() >= t) return;
    if (beforeWait_) beforeWait_();
#if defined(_POSIX_CLOCK_SELECTION) && _POSIX_CLOCK_SELECTION > 0 && defined(TIMER_ABSTIME)
    // A sleep to a point on the monotonic clock: a signal in between does
    // not stretch the wait.
    timespec target{};
    target.tv_sec = static_cast<time_t>(std::floor(t));
    target.tv_nsec = static_cast<long>((t - std::floor(t)) * 1e9);
    if (target.tv_nsec >= 1000000000L) {
        target.tv_sec += 1;
        target.tv_nsec -= 1000000000L;
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &target, nullptr) == EINTR) {
    }
#else
    // Without sleeps to a point in time: relative sleeps, each measured
    // again on the monotonic clock.
    for (double left = t - now(); left > 0; left = t - now()) {
        timespec pause{};
        pause.tv_sec = static_cast<time_t>(std::floor(left));
        pause.tv_nsec = static_cast<long>((left - std::floor(left)) * 1e9);
        nanosleep(&pause, nullptr);
    }
#endif
}


} // namespace zok
