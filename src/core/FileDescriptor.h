#pragma once
// An open file descriptor with one owner, and the loop that writes a whole
// buffer to one. A descriptor is owned from the moment open() returns it:
// wrap the call itself, `FileDescriptor fd(::open(...))`, so that no way out
// between opening and owning can leak it.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <unistd.h>

#include "core/Fault.h"

namespace zok {

class FileDescriptor {
  public:
    FileDescriptor() noexcept = default;
    // Takes `fd` over; a negative value (a failed open) owns nothing.
    explicit FileDescriptor(int fd) noexcept : fd_(fd < 0 ? -1 : fd) {}
    ~FileDescriptor() { reset(); }

    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const noexcept { return fd_; }
    bool isOpen() const noexcept { return fd_ >= 0; }
    explicit operator bool() const noexcept { return isOpen(); }

    // Gives the descriptor up without closing it.
    int release() noexcept {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

    // Closes what is held (a failure of that close goes unreported: use
    // close() where it matters) and takes `fd` over.
    void reset(int fd = -1) noexcept {
        if (fd_ >= 0) {
            int errorBefore = errno; // a destructor running while a failure is examined keeps its errno
            ::close(fd_);
            errno = errorBefore;
        }
        fd_ = fd < 0 ? -1 : fd;
    }

    // Closes now. A failing close (written data that never reached the file,
    // say) raises the fault of its error at `location`. Either way the
    // descriptor is gone afterwards; an interrupted close has closed it too.
    void close(int location) {
        int fd = release();
        if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) throw Fault(faultNumberForErrno(errno), location);
    }

  private:
    int fd_ = -1;
};

inline std::span<const std::uint8_t> asBytes(std::string_view text) noexcept {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Writes every byte of `bytes` to `fd`, going on after short writes and
// interrupted calls. When a non-blocking descriptor takes nothing for now,
// `whenFull(written)` is called with the number of bytes written so far: it
// waits until the descriptor may take more and returns, or throws the
// caller's fault (a time-out). A write that fails calls `onError(errno)`,
// which must throw the caller's fault; a write that takes nothing without an
// error counts as EIO.
template <typename WhenFull, typename OnError>
void writeAll(int fd, std::span<const std::uint8_t> bytes, WhenFull&& whenFull, OnError&& onError) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            whenFull(done);
        } else {
            const int error = n < 0 ? errno : EIO;
            onError(error);
            throw Fault(faultNumberForErrno(error), 0); // only reached when onError broke its promise
        }
    }
}

// writeAll for a blocking descriptor: any failure, a full non-blocking one
// included, raises the fault of its error at `location`.
inline void writeAll(int fd, std::span<const std::uint8_t> bytes, int location) {
    auto fail = [location](int error) { throw Fault(faultNumberForErrno(error), location); };
    writeAll(fd, bytes, [&fail](std::size_t) { fail(EAGAIN); }, fail);
}

} // namespace zok
