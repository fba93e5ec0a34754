/*
 * Checks that a descriptor has one owner through moves, reset, release and close, and that
 * writeAll delivers all bytes or raises a fault. Most tests work on a real pipe and ask the kernel
 * whether a number is still open, instead of relying on the wrapper's own state. The writeAll
 * tests use non-blocking ends, so that one thread can fill a pipe and empty it again without
 * hanging. Errors arrive as a Fault, whose location comes from the caller and whose number can be
 * derived from errno.
 */
#include "core/FileDescriptor.h"

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <type_traits>
#include <unistd.h>
#include <vector>

#include "core/FaultLocations.h"

namespace zok {
namespace {

// A copy would leave two owners that close the same number, so copying must not even compile.
static_assert(!std::is_copy_constructible_v<FileDescriptor>);
static_assert(!std::is_copy_assignable_v<FileDescriptor>);
static_assert(std::is_nothrow_move_constructible_v<FileDescriptor>);
static_assert(std::is_nothrow_move_assignable_v<FileDescriptor>);

// F_GETFD only reads the descriptor's flags and fails for a number that is not open. The kernel
// hands out freed numbers again, so ask before anything else is opened.
bool isOpenDescriptor(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

// Both ends of a pipe, owned.
struct Pipe {
    FileDescriptor readEnd, writeEnd;
    Pipe() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        readEnd = FileDescriptor(fds[0]);
        writeEnd = FileDescriptor(fds[1]);
    }
    // What the pipe holds now (or, once the write end is closed, all that is left).
    std::string drain() {
        std::string out;
        char buffer[4096];
        // Reading stops at end of file or on an error. On a non-blocking read end an empty pipe
        // ends the loop with EAGAIN; on a blocking one it would wait until the write end is
        // closed.
        ssize_t n;
        while ((n = ::read(readEnd.get(), buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(n));
        return out;
    }
};

TEST(FileDescriptor, ClosesWhatItOwnsExactlyOnce) {
    Pipe pipe;
    int fd = pipe.readEnd.get();
    {
        // Ownership passes from the pipe to moved and then to assigned, while the number stays the
        // same and open. Leaving the block destroys the last owner, and only that closes it.
        FileDescriptor moved(std::move(pipe.readEnd));
        EXPECT_FALSE(pipe.readEnd.isOpen());
        EXPECT_EQ(moved.get(), fd);
        FileDescriptor assigned;
        assigned = std::move(moved);
        EXPECT_FALSE(moved);
        EXPECT_TRUE(isOpenDescriptor(fd));
    }
    EXPECT_FALSE(isOpenDescriptor(fd));
}

TEST(FileDescriptor, ResetAndMoveAssignmentCloseTheOldDescriptor) {
    Pipe first, second;
    int old = first.readEnd.get();
    first.readEnd = std::move(second.readEnd);
    EXPECT_FALSE(isOpenDescriptor(old));
    int held = first.writeEnd.get();
    first.writeEnd.reset();
    EXPECT_FALSE(isOpenDescriptor(held));
}

TEST(FileDescriptor, ReleaseGivesUpWithoutClosing) {
    Pipe pipe;
    // From here on the test owns the number and has to close it itself.
    int fd = pipe.writeEnd.release();
    EXPECT_FALSE(pipe.writeEnd.isOpen());
    EXPECT_TRUE(isOpenDescriptor(fd));
    ::close(fd);
}

TEST(FileDescriptor, AFailedOpenOwnsNothing) {
    FileDescriptor fd(::open("/nonexistent/zok", O_RDONLY | O_CLOEXEC));
    EXPECT_FALSE(fd.isOpen());
    EXPECT_EQ(fd.get(), -1);
    // Closing an owner that holds -1 does nothing; passing -1 on to the system would raise EBADF.
    EXPECT_NO_THROW(fd.close(faultAt::unexpected));
}

TEST(FileDescriptor, CloseOfABadDescriptorRaisesItsFaultAtTheGivenLocation) {
    Pipe pipe;
    FileDescriptor stale(pipe.writeEnd.get()); // a second owner: the first close below removes it
    pipe.writeEnd.close(faultAt::unexpected);
    try {
        stale.close(faultAt::imageFileFlush);
        FAIL() << "closing a descriptor that is gone must fail";
    } catch (const Fault& fault) {
        EXPECT_EQ(fault.location, faultAt::imageFileFlush);
        EXPECT_EQ(fault.number, faultNumberForErrno(EBADF));
    }
    // The owner lets go of the number even when close throws. Otherwise its destructor would close
    // it again, perhaps after the kernel had given it to another file.
    EXPECT_FALSE(stale.isOpen());
}

TEST(WriteAll, WritesEveryByteThroughAFullNonBlockingPipe) {
    Pipe pipe;
    // A full pipe must answer EAGAIN instead of blocking, since the only reader runs in this same
    // thread, inside the callback. The read end is non-blocking so that drain returns once the
    // pipe is empty.
    ASSERT_EQ(::fcntl(pipe.writeEnd.get(), F_SETFL, O_NONBLOCK), 0);
    ASSERT_EQ(::fcntl(pipe.readEnd.get(), F_SETFL, O_NONBLOCK), 0);
    std::string bytes(300000, '\0'); // several times what a pipe holds
    // As 7 and 256 share no factor, the pattern repeats only every 256 bytes, and a lost or
    // doubled stretch of another length shows up in the comparison.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    std::string received;
    std::vector<std::size_t> writtenWhenFull;
    writeAll(
        pipe.writeEnd.get(), asBytes(bytes),
        [&](std::size_t written) {
            writtenWhenFull.push_back(written);
            received += pipe.drain();
        },
        [](int error) { throw Fault(faultNumberForErrno(error), faultAt::unexpected); });
    pipe.writeEnd.reset();
    received += pipe.drain();
    EXPECT_EQ(received, bytes);
    ASSERT_FALSE(writtenWhenFull.empty());
    // The first call comes after some bytes went in, and the last while some are still to be
    // written, so the callback is not used to report completion.
    EXPECT_GT(writtenWhenFull.front(), 0u);
    EXPECT_LT(writtenWhenFull.back(), bytes.size());
}

TEST(WriteAll, AFailingWriteReachesTheCallersFault) {
    struct sigaction ignore {}, previous{};
    // By default SIGPIPE would end the test process; ignored, it lets write return EPIPE. The old
    // action is put back after the catch.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previous);
    Pipe pipe;
    pipe.readEnd.reset();
    int seen = 0;
    try {
        writeAll(
            pipe.writeEnd.get(), asBytes("abc"), [](std::size_t) { FAIL() << "not full"; },
            [&](int error) {
                seen = error;
                // The fault thrown here is deliberately not derived from the error, so catching it
                // shows that writeAll passes on the caller's fault unchanged.
                throw Fault(faultNumber::deviceFault, faultAt::unexpected);
            });
        ADD_FAILURE() << "writing into a pipe without reader must fail";
    } catch (const Fault& fault) {
        EXPECT_EQ(fault.number, faultNumber::deviceFault);
    }
    sigaction(SIGPIPE, &previous, nullptr);
    EXPECT_EQ(seen, EPIPE);
}

TEST(WriteAll, TheBlockingFormRaisesAFullDescriptorAsAFaultAtItsLocation) {
    Pipe pipe;
    // Without this flag the write would wait forever, because nobody reads. This form has no
    // callback for a full pipe, so EAGAIN itself becomes the fault.
    ASSERT_EQ(::fcntl(pipe.writeEnd.get(), F_SETFL, O_NONBLOCK), 0);
    std::vector<std::uint8_t> bytes(1 << 20, 0x55);
    try {
        writeAll(pipe.writeEnd.get(), bytes, faultAt::imageFileWrite);
        FAIL() << "a pipe nobody reads cannot take a megabyte";
    } catch (const Fault& fault) {
        EXPECT_EQ(fault.location, faultAt::imageFileWrite);
        EXPECT_EQ(fault.number, faultNumberForErrno(EAGAIN));
    }
}

} // namespace
} // namespace zok
