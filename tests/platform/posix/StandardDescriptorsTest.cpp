#include "platform/posix/StandardDescriptors.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>

#include "FakeClock.h"
#include "core/Fault.h"
#include "platform/posix/PosixSerial.h"

namespace zok::test {
namespace {

// `body` in a child process; its exit status (0: every check held).
int inChild(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) _exit(body());
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

bool isDevNull(int fd) {
    struct stat a {};
    struct stat b {};
    return ::fstat(fd, &a) == 0 && ::stat("/dev/null", &b) == 0 && S_ISCHR(a.st_mode) && a.st_rdev == b.st_rdev;
}

TEST(StandardDescriptors, EachClosedOneGetsDevNullAndAnOpenOneStaysAsItIs) {
    EXPECT_EQ(inChild([] {
                  int pipeEnds[2];
                  if (::pipe(pipeEnds) != 0 || ::dup2(pipeEnds[1], STDERR_FILENO) < 0) return 10;
                  ::close(STDIN_FILENO);
                  ::close(STDOUT_FILENO);
                  openClosedStandardDescriptors();
                  int wrong = 0;
                  if (!isDevNull(STDIN_FILENO) || (::fcntl(STDIN_FILENO, F_GETFL) & O_ACCMODE) != O_RDONLY) wrong |= 1;
                  if (!isDevNull(STDOUT_FILENO) || (::fcntl(STDOUT_FILENO, F_GETFL) & O_ACCMODE) != O_WRONLY)
                      wrong |= 2;
                  if (isDevNull(STDERR_FILENO)) wrong |= 4;
                  // Nothing more is held open: the next file lands just above them.
                  const int next = ::open("/dev/null", O_RDONLY);
                  if (next != pipeEnds[1] + 1 && next != 3) wrong |= 8;
                  return wrong;
              }),
              0);
}

// A port that took a closed standard descriptor is the port, not the
// terminal the program runs on.
TEST(StandardDescriptors, APortOnAClosedStandardDescriptorIsAPort) {
    int master = -1, slave = -1;
    char name[256] = {};
    ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
    for (int closed : {STDIN_FILENO, STDOUT_FILENO}) {
        SCOPED_TRACE(closed);
        EXPECT_EQ(inChild([&] {
                      ::setsid(); // no controlling terminal: only the descriptors count
                      ::close(closed);
                      FakeClock clock;
                      try {
                          auto port = openPosixSerial(name, clock);
                          return ::fcntl(closed, F_GETFD) == -1 ? 20 : 0; // it did take the descriptor
                      } catch (const Fault&) {
                          return 30;
                      }
                  }),
                  0);
    }
    ::close(slave);
    ::close(master);
}

} // namespace
} // namespace zok::test
