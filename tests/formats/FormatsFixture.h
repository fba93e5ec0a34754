#pragma once
// A temporary directory for the files a formats test writes, and the page
// the editor starts with.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/State.h"

namespace zok::test {

class ScratchDirectory {
  public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// The page as start-up leaves it (defaults, banner, labels).
State startPage();

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& contents);
// A fixture of tests/fixtures, whole.
std::string fixture(const std::string& name);

} // namespace zok::test
