#pragma once
// Helpers of the disk tests: temporary directories as drives, whole-file
// reads and writes, a smaller file-size limit, and a process that is subject
// to file permissions even when it runs as root.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "ObeyFilePermissions.h"

namespace zok::test {

// A fresh directory, removed with everything in it at the end of the test.
class TempDirectory {
  public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

std::vector<std::uint8_t> readBytes(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> bytesOf(const std::string& text);
// The names in a directory, sorted.
std::vector<std::string> namesIn(const std::filesystem::path& directory);

// While alive, no file of this process can grow past `bytes`: a write beyond
// fails half way with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(unsigned long bytes);
    ~FileSizeLimit();

  private:
    unsigned long long oldLimit_;
    void (*oldHandler_)(int);
};

// A directory made read-only for as long as this lives.
class ReadOnlyDirectory {
  public:
    explicit ReadOnlyDirectory(const std::filesystem::path& directory);
    ~ReadOnlyDirectory();

  private:
    std::filesystem::path directory_;
    ObeyFilePermissions obey_;
};

} // namespace zok::test
