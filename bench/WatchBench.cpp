// write --watch from the outside: eight radios plugged in at once (eight
// simulators placing their links in the watched folder together), timed from
// the plug-in to the watch's own end at --count 8, beside one plain write of
// one radio in the same run; and the same at the fast pace beside a watch of
// one radio.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BenchCommand.h"
#include "BenchSimulator.h"

// Measures how well the editor serves several radios that appear while it is already running. One
// ordinary write, run to completion through runEditor, gives the reference time. Then startEditor
// launches the watch in the background, so the benchmark can create the simulators while it runs
// and afterwards collect its exit status. The watch time divided by the reference is the reported
// ratio.
extern char** environ;

namespace {

using zok::bench::monotonicSeconds;
using zok::bench::notMeasured;
using zok::bench::Run;
using zok::bench::runEditor;
using zok::bench::Scratch;
using zok::bench::Simulator;
using zok::bench::startPageFile;

// Unlike runEditor, returns while the child is still running, so the caller must waitpid on the
// result; -1 means nothing was started. Standard error is discarded too, so a failed watch leaves
// only its exit status.
pid_t startEditor(const std::vector<std::string>& args) {
    const std::string program = (zok::bench::buildDirectory() / "zok-editor").string();
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers go into the strings of `all`, which must stay unchanged until the spawn.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // posix_spawn returns an error number and may leave pid unspecified on failure, hence the
    // reset.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// A watch of `radios` plugged in at once into the folder `line`, from the
// plug-in to the watch's end; nullopt when the watch failed.
std::optional<double> watchOf(int radios, const std::string& file, const std::filesystem::path& line,
                              const std::vector<std::string>& options, const std::vector<std::string>& radio) {
    std::filesystem::create_directories(line);
    std::vector<std::string> args = {"write", file, "--watch", "--watch-dir", line.string()};
    args.insert(args.end(), {"--count", std::to_string(radios)});
    args.insert(args.end(), options.begin(), options.end());
    const pid_t watch = startEditor(args);
    if (watch <= 0) return std::nullopt;
    // The watch has listed the folder and is waiting.
    usleep(500000);
    const double plugged = monotonicSeconds();
    std::vector<std::unique_ptr<Simulator>> plugs;
    for (int i = 0; i < radios; ++i) {
        std::vector<std::string> more = radio;
        more.insert(more.end(), {"--link", (line / ("radio" + std::to_string(i))).string()});
        plugs.push_back(std::make_unique<Simulator>(more));
    }
    int status = 0;
    waitpid(watch, &status, 0);
    const double seconds = monotonicSeconds() - plugged;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return seconds;
}

void watchEightAtOnce(benchmark::State& state) {
    constexpr int radios = 8;
    const char* figure = "command line: write --watch, 8 radios plugged in at once beside 1 written";
    Scratch scratch;
    const auto file = startPageFile(scratch.path);
    const std::vector<std::string> options = {"--write-option-words", "--yes", "--quiet", "--no-backup"};
    for (auto _ : state) {
        Run one;
        {
            Simulator radio;
            std::vector<std::string> args = {"write", file.string(), "--port", radio.device};
            args.insert(args.end(), options.begin(), options.end());
            one = runEditor(args);
        }
        const auto seconds = watchOf(radios, file.string(), scratch.path / "line", options, {});
        if (one.status != 0 || !seconds) {
            Run failed = one;
            if (one.status == 0) failed.status = 1;
            notMeasured(figure, failed);
            state.SkipWithError("the command failed");
            continue;
        }
        state.SetIterationTime(*seconds);
        state.counters["ratio"] = *seconds / one.seconds;
        std::printf("| %s | %.3f s beside %.3f s (ratio %.4f) | at most 1.05 |\n", figure, *seconds, one.seconds,
                    *seconds / one.seconds);
    }
}

// At the fast pace a radio's write is short beside the watch's wait before it
// opens a new device, so eight are set beside a watch of one, which waits as
// long; the radios answer after 2 ms.
void fastWatchEightAtOnce(benchmark::State& state) {
    constexpr int radios = 8;
    const char* figure = "fast pace: write --watch, 8 radios plugged in at once beside 1 plugged in";
    Scratch scratch;
    const auto file = startPageFile(scratch.path);
    const std::vector<std::string> options = {"--yes", "--quiet", "--pace", "fast", "--no-backup"};
    const std::vector<std::string> radio = {"--answer-after", "2"};
    for (auto _ : state) {
        const auto one = watchOf(1, file.string(), scratch.path / "one", options, radio);
        const auto eight = watchOf(radios, file.string(), scratch.path / "eight", options, radio);
        if (!one || !eight) {
            Run failed;
            failed.status = 1;
            notMeasured(figure, failed);
            state.SkipWithError("the command failed");
            continue;
        }
        state.SetIterationTime(*eight);
        state.counters["ratio"] = *eight / *one;
        std::printf("| %s | %.3f s beside %.3f s (ratio %.4f) | at most 1.05 |\n", figure, *eight, *one, *eight / *one);
    }
}

} // namespace

BENCHMARK(watchEightAtOnce)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(fastWatchEightAtOnce)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
