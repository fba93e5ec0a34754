/*
 * Joins an event source's descriptor and an eventfd in one poll, so a waiting thread can be
 * released from another.
 */
#include "platform/posix/DeviceEventWatch.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <system_error>

namespace zok {

namespace fs = std::filesystem;

DeviceEventWatch::DeviceEventWatch(const char* what) : waker_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    if (waker_.get() < 0) throw std::system_error(errno ? errno : EIO, std::generic_category(), what);
}

bool DeviceEventWatch::waitFor(int events, double seconds) {
    pollfd fds[2] = {{events, POLLIN, 0}, {waker_.get(), POLLIN, 0}};
    // Rounded up: 0.0004 s becomes 1 ms, where rounding down would give 0 and make a waiting loop
    // spin. A negative time polls once without waiting.
    const int timeout = static_cast<int>(std::ceil(std::max(seconds, 0.0) * 1000));
    if (::poll(fds, 2, timeout) <= 0) return false;
    if (fds[1].revents & POLLIN) {
        // Reading sets the counter back to 0, so several wakes before this point count as one;
        // left unread, it would end later waits at once.
        std::uint64_t count = 0;
        [[maybe_unused]] ssize_t n = ::read(waker_.get(), &count, sizeof count);
    }
    return (fds[0].revents & POLLIN) != 0;
}

void DeviceEventWatch::wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(waker_.get(), &one, sizeof one);
}

std::string DeviceEventWatch::deviceBehind(const std::string& path) {
    std::error_code error;
    fs::path real = fs::canonical(path, error);
    return error ? std::string() : real.string();
}

bool DeviceEventWatch::there(const std::string& path) {
    std::error_code error;
    return fs::exists(path, error);
}

} // namespace zok
