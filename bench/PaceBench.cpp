// The fast pace from the outside: zok-editor read and write with --pace fast
// against the simulator answering after 2 ms, each beside its floor (the
// bytes of the transfer at 4800 baud and the radio's 2 ms per answer, no wait
// of the program's own) and beside the same transfer at the described
// pacing; eight radios written at once at the fast pace beside one.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchCommand.h"
#include "BenchSimulator.h"
#include "TimedRadio.h"

namespace {

using zok::bench::notMeasured;
using zok::bench::Run;
using zok::bench::runEditor;
using zok::bench::Scratch;
using zok::bench::Simulator;
using zok::bench::startPageFile;

constexpr double answerAfter = 0.002;
const std::vector<std::string> promptRadio = {"--answer-after", "2"};

// A read's bytes: the wake-up (85), its answer, the handshake and the
// parameter byte, 64 requests of one byte and 64 answers of two, the end byte.
constexpr int readBytes = 85 + 1 + 1 + 1 + 64 * 3 + 1;
// A write's own bytes: the same opening and end, 60 requests of three bytes
// and 60 echoes of two.
constexpr int writeBytes = 85 + 1 + 1 + 1 + 60 * 5 + 1;

// The time the wire and the radio need: every byte at 4800 baud, and the
// radio's time before each answer.
double floorOf(int bytes, int answers) { return bytes * zok::sim::byteSeconds + answers * answerAfter; }

void beside(benchmark::State& state, const char* figure, const Run& fast, const Run& described, double floor,
            double aim) {
    if (fast.status != 0 || described.status != 0) {
        notMeasured(figure, fast.status != 0 ? fast : described);
        state.SkipWithError("the command failed");
        return;
    }
    state.SetIterationTime(fast.seconds);
    state.counters["ratio"] = fast.seconds / floor;
    state.counters["speed_up"] = described.seconds / fast.seconds;
    std::printf("| %s | %.3f s (floor %.3f s, ratio %.4f; described pacing %.3f s, %.1f times as long) | ratio at "
                "most %.2f |\n",
                figure, fast.seconds, floor, fast.seconds / floor, described.seconds, described.seconds / fast.seconds,
                aim);
}

void fastRead64Words(benchmark::State& state) {
    Simulator radio(promptRadio);
    Scratch scratch;
    const std::string file = (scratch.path / "RADIO.FIL").string();
    for (auto _ : state) {
        Run described = runEditor({"read", "--port", radio.device, "-o", file, "--quiet"});
        Run fast = runEditor({"read", "--port", radio.device, "-o", file, "--quiet", "--pace", "fast"});
        beside(state, "fast pace: read 64 words, radio answering after 2 ms", fast, described, floorOf(readBytes, 64),
               1.15);
    }
}

// Without --write-option-words: the 60 words of a plain write, which at the
// fast pace reads the radio first; its floor is that read's and its own.
void fastWrite60Words(benchmark::State& state) {
    Simulator radio(promptRadio);
    Scratch scratch;
    const std::string file = startPageFile(scratch.path).string();
    for (auto _ : state) {
        Run described = runEditor({"write", file, "--port", radio.device, "--yes", "--quiet", "--no-backup"});
        Run fast =
            runEditor({"write", file, "--port", radio.device, "--yes", "--quiet", "--pace", "fast", "--no-backup"});
        beside(state, "fast pace: write 60 words with its read first, radio answering after 2 ms", fast, described,
               floorOf(readBytes + writeBytes, 64 + 60), 1.25);
    }
}

// One radio and then eight at once, in the same run, so the machine's load
// weighs on both alike.
void fastFleet(benchmark::State& state) {
    constexpr int fleetSize = 8;
    const char* figure = "fast pace: write 8 radios at once beside 1";
    Scratch scratch;
    const std::string file = startPageFile(scratch.path).string();
    std::vector<std::unique_ptr<Simulator>> radios;
    for (int i = 0; i < fleetSize; ++i) radios.push_back(std::make_unique<Simulator>(promptRadio));
    auto writeTo = [&](std::size_t count) {
        std::vector<std::string> args = {"write", file, "--yes", "--quiet", "--pace", "fast", "--no-backup"};
        for (std::size_t i = 0; i < count; ++i) {
            args.push_back("--port");
            args.push_back(radios[i]->device);
        }
        return runEditor(args);
    };
    for (auto _ : state) {
        Run one = writeTo(1);
        Run eight = writeTo(fleetSize);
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

} // namespace

BENCHMARK(fastRead64Words)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(fastWrite60Words)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(fastFleet)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
