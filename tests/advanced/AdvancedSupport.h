#pragma once
// Helpers of the advanced programming tests: fixture files, a scratch
// directory, and a rig whose printer is one of the test's choosing.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "TestRig.h"

namespace zok::test {

inline std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string fixtureBytes(const std::string& name) {
    return readBytes(std::filesystem::path(ZOK_FIXTURES) / name);
}

// A fresh directory, removed with everything in it at the end of the test.
class ScratchDirectory {
  public:
    ScratchDirectory() {
        std::random_device seed;
        path_ = std::filesystem::temp_directory_path() / ("zok-advanced-" + std::to_string(seed()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// The test rig's console, clock and drives with another printer.
struct RigWithPrinter {
    TestRig rig;
    Printer& printer;
    Platform platform = rig.machine.platformWith(rig.console, rig.clock, rig.speaker, rig.random, rig.serial,
                                                 rig.drives, printer, rig.serial);
    explicit RigWithPrinter(Printer& p) : printer(p) {}
    // Start-up, then the program until the key script runs out.
    bool run();
};

} // namespace zok::test
