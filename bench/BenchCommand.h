#pragma once
// The real zok-editor binary run from the outside for the benchmarks: its
// exit status and its time from start to exit; a scratch directory; the
// start page as a file to write.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchSimulator.h"
#include "MachineDoubles.h"
#include "MemoryConsole.h"
#include "formats/ImageFile.h"
#include "platform/Clock.h"
#include "shell/Program.h"

extern char** environ;

namespace zok::bench {

inline double monotonicSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct Run {
    int status = -1; // the exit status, -1 when it did not exit by itself
    double seconds = 0;
    std::string firstError; // the first line it wrote on standard error
};

// Runs zok-editor with `args`, standard input and output on /dev/null.
inline Run runEditor(const std::vector<std::string>& args) {
    const std::string program = (zok::bench::buildDirectory() / "zok-editor").string();
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    char errorsPath[] = "/tmp/zok-bench-errors-XXXXXX";
    int errors = mkstemp(errorsPath);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (errors >= 0) posix_spawn_file_actions_adddup2(&actions, errors, STDERR_FILENO);

    // A write's backups go to a folder of this run's own, never into the home
    // of whoever runs the benchmarks.
    char dataPath[] = "/tmp/zok-bench-data-XXXXXX";
    const bool dataMade = mkdtemp(dataPath) != nullptr;
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry)
        if (std::string(*entry).rfind("XDG_DATA_HOME=", 0) != 0) variables.emplace_back(*entry);
    if (dataMade) variables.push_back(std::string("XDG_DATA_HOME=") + dataPath);
    std::vector<char*> envp;
    for (auto& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);

    Run run;
    pid_t pid = -1;
    const double start = monotonicSeconds();
    int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    int status = 0;
    if (failed == 0) waitpid(pid, &status, 0);
    run.seconds = monotonicSeconds() - start;
    posix_spawn_file_actions_destroy(&actions);
    if (failed == 0 && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    if (dataMade) {
        std::error_code error;
        std::filesystem::remove_all(dataPath, error);
    }
    if (errors >= 0) {
        std::ifstream in(errorsPath);
        std::getline(in, run.firstError);
        close(errors);
        unlink(errorsPath);
    }
    return run;
}

// A scratch directory for the files of one benchmark.
struct Scratch {
    Scratch() {
        char name[] = "/tmp/zok-bench-XXXXXX";
        if (mkdtemp(name)) path = name;
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

// The page the editor starts with, as an image file: a fourteen-channel VHF
// radio, so the simulator takes it.
inline std::filesystem::path startPageFile(const std::filesystem::path& dir) {
    zok::MemoryConsole console;
    struct StillClock : zok::Clock {
        double now() override { return 0; }
        void waitUntil(double) override {}
    } clock;
    zok::Speaker speaker(clock);
    struct NoRandom : zok::Random {
        double next() override { return 0; }
    } random;
    struct NoPorts : zok::SerialPorts {
        std::unique_ptr<zok::SerialPort> open(const std::string&) override { return nullptr; }
    } serial;
    struct NoPrinter : zok::Printer {
        std::unique_ptr<zok::PrintJob> start() override { return nullptr; }
    } printer;
    zok::Drives drives;
    zok::test::MachineDoubles machine;
    zok::Platform platform = machine.platformWith(console, clock, speaker, random, serial, drives, printer, serial);
    zok::Session state;
    zok::startUp(state, platform);
    auto path = dir / "START.FIL";
    zok::writeImageFile(state.page, path);
    return path;
}

inline void notMeasured(const char* figure, const Run& run) {
    std::printf("| %s | not measured: exit %d%s%s | |\n", figure, run.status, run.firstError.empty() ? "" : ": ",
                run.firstError.c_str());
}

} // namespace zok::bench
