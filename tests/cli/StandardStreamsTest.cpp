// The program started with standard input or output closed, as a service
// manager or a careless script may start it: a port opened then would take
// descriptor 0 or 1 and pass for the terminal, and the program's own lines
// would go into the port. /dev/null takes the closed descriptors first.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "CliHarness.h"
#include "RadioPlans.h"
#include "SimulatorProcess.h"
#include "formats/RadioFile.h"

extern char** environ;

namespace zok::test {
namespace {

namespace fs = std::filesystem;

// The build's zok-editor with the standard descriptors in `closed` closed
// and the others on files of `dir`; its exit status.
int runWithClosed(const std::vector<std::string>& args, const std::vector<int>& closed, const ScratchDir& dir) {
    const std::string program = std::string(ZOK_BUILD_DIR) + "/zok-editor";
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string in = dir / "in", out = dir / "out", err = dir / "err";
    std::ofstream(in).flush();
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    for (int fd : closed) posix_spawn_file_actions_addclose(&actions, fd);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(StandardStreams, AClosedOneIsNoPortAndTakesNoLine) {
    const bench::Words words = bench::radioWords(bench::twoChannelRadio("1234567", "146.52  "));
    struct Case {
        const char* what;
        std::vector<int> closed;
    };
    const std::vector<Case> cases = {
        {"standard input", {0}},
        {"standard output", {1}},
        {"standard input and output", {0, 1}},
        {"all three", {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimulatorProcess sim(bench::twoChannelVhf(), words);
        ScratchDir dir;
        const std::string file = dir / "R.FIL";
        EXPECT_EQ(runWithClosed({"read", "--port", sim.device(), "-o", file, "--pace", "fast"}, c.closed, dir), 0)
            << std::ifstream(dir / "err").rdbuf();
        // The simulator logs a byte just after it has taken it, so the
        // program may have ended a moment before the log tells of its end
        // byte: the log is read once it ends with that byte, or after a few seconds.
        std::vector<std::uint8_t> got = sim.received();
        for (int i = 0; i < 500 && (got.empty() || got.back() != 1); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            got = sim.received();
        }
        // The radio got the read and nothing else: no line of the program.
        EXPECT_EQ(bench::writeRequestsTo(sim), std::vector<int>{});
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got.back(), 1) << "the end byte last";
        EXPECT_TRUE(fs::exists(file));
    }
}

} // namespace
} // namespace zok::test
