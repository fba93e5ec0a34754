#pragma once
// Starts the radio simulator as a child process and reads the device path it
// prints first; shared by the link tests and the link benchmark.
#include <spawn.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace zok::sim {

struct SpawnedSimulator {
    pid_t pid = -1;
    std::string device;
};

inline SpawnedSimulator spawnSimulator(const std::string& program, std::vector<std::string> args) {
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    SpawnedSimulator sim;
    int failed = posix_spawn(&sim.pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (failed != 0) {
        close(out[0]);
        throw std::runtime_error("cannot start " + program);
    }
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') sim.device += c;
    close(out[0]);
    if (sim.device.empty()) throw std::runtime_error("the simulator named no device");
    return sim;
}

} // namespace zok::sim
