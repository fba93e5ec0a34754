#pragma once
// The radio simulator beside zok-bench in the build directory, for as long
// as the object lives: a fourteen-channel VHF radio on a pseudo-terminal.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SpawnSimulator.h"

namespace zok::bench {

// The directory zok-bench runs from: zok-editor and zok-radio-sim are there too.
inline std::filesystem::path buildDirectory() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

class Simulator {
  public:
    // `more`: further options, such as the timing of the radio.
    explicit Simulator(std::vector<std::string> more = {}) {
        std::vector<std::string> args = {"--channels", "14", "--band", "vhf", "--log", "/dev/null"};
        args.insert(args.end(), more.begin(), more.end());
        zok::sim::SpawnedSimulator spawned =
            zok::sim::spawnSimulator((buildDirectory() / "zok-radio-sim").string(), args);
        pid_ = spawned.pid;
        device = spawned.device;
    }
    ~Simulator() {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;
    std::string device;

  private:
    pid_t pid_ = -1;
};

} // namespace zok::bench
