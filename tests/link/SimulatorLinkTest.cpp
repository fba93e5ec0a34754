// The simulator's --link against a name already taken.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "DiskFixture.h"
#include "SimulatorProcess.h"

extern char** environ;

namespace zok::test {
namespace {

namespace fs = std::filesystem;

struct Ended {
    int status = -1;
    std::string err;
};

// The simulator run with `args` until it ends or names its device; what it
// said on standard error. A simulator that started is told to end.
Ended simulatorWith(std::vector<std::string> args, const TempDirectory& dir) {
    const std::string program = std::string(ZOK_BUILD_DIR) + "/zok-radio-sim";
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string err = (dir / "sim.err").string();
    int out[2];
    if (::pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    Ended ended;
    if (failed != 0) {
        ::close(out[0]);
        return ended;
    }
    // Its device's line, or the end of its output when it ends first.
    char c = 0;
    std::string device;
    while (::read(out[0], &c, 1) == 1 && c != '\n') device += c;
    ::close(out[0]);
    if (!device.empty()) ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ended.status = device.empty() && WIFEXITED(status) ? WEXITSTATUS(status) : 0;
    std::ifstream in(err);
    std::ostringstream text;
    text << in.rdbuf();
    ended.err = text.str();
    return ended;
}

// A link to a live device is another radio's (or a terminal's): the simulator
// refuses it and leaves it as it is. A link whose device is gone, as a
// simulator that ended leaves it, is taken over.
TEST(SimulatorLink, ALinkToALiveDeviceIsRefusedAndOneToAGoneDeviceReplaced) {
    TempDirectory dir;
    const fs::path link = dir / "radio";
    {
        SimulatorProcess first({"--link", link.string()});
        Ended second = simulatorWith({"--link", link.string()}, dir);
        EXPECT_EQ(second.status, 2);
        EXPECT_EQ(second.err, "zok-radio-sim: " + link.string() + " already leads to " + first.device() +
                                  ", a device that is there; end what uses it or name another --link\n");
        EXPECT_EQ(fs::read_symlink(link).string(), first.device());
    }
    fs::create_symlink("/dev/pts/zok-gone", link);
    SimulatorProcess taking({"--link", link.string()});
    EXPECT_EQ(fs::read_symlink(link).string(), taking.device());
}

} // namespace
} // namespace zok::test
