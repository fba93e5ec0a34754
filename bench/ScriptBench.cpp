// The command line from the outside: the real zok-editor binary, timed from
// its start to its exit. A read and a write against the simulator beside the
// floor the protocol's own waits set; eight radios written at once beside
// one, in the same run; `show` and `check` of a file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BenchCommand.h"
#include "BenchSimulator.h"
#include "MemoryConsole.h"
#include "formats/ImageFile.h"
#include "platform/Clock.h"
#include "shell/Program.h"

extern char** environ;

namespace {

using zok::bench::notMeasured;
using zok::bench::Run;
using zok::bench::runEditor;
using zok::bench::Scratch;
using zok::bench::Simulator;
using zok::bench::startPageFile;

// The waits the protocol prescribes. Opening: two link delays. A read of n
// words: three silent tones of one tick per word, the last still sounding as
// the read ends. A write of n words: one link delay per word.
constexpr double linkDelay = 0.2;
double readFloor(int words) {
    return 2 * linkDelay + (3 * words - 1) * zok::tickSeconds;
}
double writeFloor(int words) {
    return 2 * linkDelay + words * linkDelay;
}

void againstTheFloor(benchmark::State& state, const char* figure, const Run& run, double floor) {
    if (run.status != 0) {
        notMeasured(figure, run);
        state.SkipWithError("the command failed");
        return;
    }
    state.SetIterationTime(run.seconds);
    state.counters["ratio"] = run.seconds / floor;
    std::printf("| %s | %.3f s (floor %.3f s, ratio %.4f) | within 1 %% of the floor |\n", figure, run.seconds, floor,
                run.seconds / floor);
}

const std::vector<std::string> writeOptions = {"--write-option-words", "--yes", "--quiet", "--no-backup"};

std::vector<std::string> writeArgs(const std::filesystem::path& file, const std::vector<const Simulator*>& radios) {
    std::vector<std::string> args = {"write", file.string()};
    for (const Simulator* radio : radios) {
        args.push_back("--port");
        args.push_back(radio->device);
    }
    args.insert(args.end(), writeOptions.begin(), writeOptions.end());
    return args;
}

void commandLineRead(benchmark::State& state) {
    Simulator radio;
    Scratch scratch;
    for (auto _ : state) {
        Run run = runEditor({"read", "--port", radio.device, "-o", (scratch.path / "RADIO.FIL").string(), "--quiet"});
        againstTheFloor(state, "command line: read 64 words against the simulator", run, readFloor(64));
    }
}

void commandLineWrite(benchmark::State& state) {
    Simulator radio;
    Scratch scratch;
    auto file = startPageFile(scratch.path);
    for (auto _ : state) {
        Run run = runEditor(writeArgs(file, {&radio}));
        againstTheFloor(state, "command line: write 64 words against the simulator", run, writeFloor(64));
    }
}

// One radio and then eight at once, in the same run, so the machine's load
// weighs on both alike.
void commandLineFleet(benchmark::State& state) {
    constexpr int fleetSize = 8;
    const char* figure = "command line: write 8 radios at once beside 1";
    Scratch scratch;
    auto file = startPageFile(scratch.path);
    std::vector<std::unique_ptr<Simulator>> radios;
    for (int i = 0; i < fleetSize; ++i) radios.push_back(std::make_unique<Simulator>());
    std::vector<const Simulator*> all;
    for (const auto& r : radios) all.push_back(r.get());
    for (auto _ : state) {
        Run one = runEditor(writeArgs(file, {all.front()}));
        Run eight = runEditor(writeArgs(file, all));
        if (one.status != 0 || eight.status != 0) {
            notMeasured(figure, one.status != 0 ? one : eight);
            state.SkipWithError("the command failed");
            continue;
        }
        state.SetIterationTime(eight.seconds);
        state.counters["ratio"] = eight.seconds / one.seconds;
        std::printf("| %s | %.3f s beside %.3f s (ratio %.4f) | at most 1.05 |\n", figure, eight.seconds, one.seconds,
                    eight.seconds / one.seconds);
    }
}

// Start to exit of a command on a file, the median of many runs.
void fileCommand(benchmark::State& state, const char* command, const char* figure) {
    constexpr int runs = 101;
    Scratch scratch;
    auto file = startPageFile(scratch.path);
    for (auto _ : state) {
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) {
            Run run = runEditor({command, file.string()});
            // check answers 1 for a page with problems: still a measured run.
            if (run.status != 0 && !(run.status == 1 && std::string(command) == "check")) {
                notMeasured(figure, run);
                state.SkipWithError("the command failed");
                return;
            }
            times.push_back(run.seconds);
        }
        std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
        const double median = times[runs / 2];
        state.SetIterationTime(median);
        std::printf("| %s | %.2f ms (median of %d runs) | under 5 ms |\n", figure, median * 1000, runs);
    }
}

void commandLineShow(benchmark::State& state) {
    fileCommand(state, "show", "command line: show of a file, start to exit");
}
void commandLineCheck(benchmark::State& state) {
    fileCommand(state, "check", "command line: check of a file, start to exit");
}

} // namespace

BENCHMARK(commandLineRead)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(commandLineWrite)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(commandLineFleet)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(commandLineShow)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(commandLineCheck)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
