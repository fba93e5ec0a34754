// The link against the radio simulator, on the real clock: a 64-word read and
// a 64-word write, each beside the floor the protocol's own waits set.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/posix/MonotonicClock.h"
#include "MachineDoubles.h"
#include "MemoryConsole.h"
#include "platform/posix/PosixSerial.h"
#include "programming/Ports.h"
#include "link/Transfers.h"
#include "shell/Program.h"
#include "BenchSimulator.h"


namespace {

using zok::bench::Simulator;

class NoPrinter : public zok::Printer {
  public:
    std::unique_ptr<zok::PrintJob> start() override { return nullptr; }
};

struct Measurement {
    double seconds;
    double floor;
};

// One transfer on the real clock; `keys` answer the transfer screen and the questions.
Measurement transfer(const std::string& device, bool writing, const std::string& answers) {
    zok::MemoryConsole console;
    console.pressF(1).type(answers);
    zok::MonotonicClock clock;
    zok::Speaker speaker(clock);
    zok::DefaultRandom random;
    zok::DeviceSerialPorts devices(clock);
    zok::ComPorts serial(device, device, devices);
    zok::Drives drives;
    NoPrinter printer;
    zok::test::MachineDoubles machine;
    zok::Platform platform = machine.platformWith(console, clock, speaker, random, serial, drives, printer, devices);
    zok::Session state;
    zok::startUp(state, platform);

    const double start = clock.now();
    if (writing)
        zok::writeImage(state, platform);
    else
        zok::readImage(state, platform);
    const double seconds = clock.now() - start;

    // The prescribed waits: two link delays to open; then for a read every
    // tone but the last, which sounds on after the activity; for a write one
    // link delay per word.
    double floor = 2 * 0.2;
    if (writing) {
        floor += 64 * 0.2;
    } else {
        const auto& tones = speaker.history();
        for (std::size_t i = 0; i + 1 < tones.size(); ++i)
            floor += tones[i].ticks * zok::tickSeconds;
    }
    return {seconds, floor};
}

void report(benchmark::State& state, const char* name, const Measurement& m) {
    state.SetIterationTime(m.seconds);
    state.counters["floor_s"] = m.floor;
    state.counters["seconds"] = m.seconds;
    state.counters["ratio"] = m.seconds / m.floor;
    // One row of the table `make bench` prints.
    std::printf("| %s against the simulator | %.3f s (floor %.3f s, ratio %.4f) | within 3 %% of the floor |\n",
                name, m.seconds, m.floor, m.seconds / m.floor);
}

void read64Words(benchmark::State& state) {
    Simulator sim;
    for (auto _ : state)
        report(state, "read 64 words", transfer(sim.device, false, ""));
}

void write64Words(benchmark::State& state) {
    Simulator sim;
    // Yes to every question: the QUIETLINK one, if asked, and both about locations 4 to 7.
    for (auto _ : state)
        report(state, "write 64 words", transfer(sim.device, true, "Y\rY\rY\r"));
}

} // namespace

BENCHMARK(read64Words)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(write64Words)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
