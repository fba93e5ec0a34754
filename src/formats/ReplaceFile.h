#pragma once
// Writing a file so that it is never left half written: the new contents go to
// a temporary file beside it, which takes the old file's place only when it is
// complete and on disk.
#include <cstdint>
#include <filesystem>
#include <span>

namespace zok {

// Creates or replaces `path` with `bytes`. A failure raises the fault of the
// file system's error; the old file then stays as it was and no temporary file
// is left behind. A directory of that name, or a read-only file, is not replaced.
void replaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// Raises the fault replaceFile raises for a directory or a read-only file at
// `path`; nothing when the name holds a file that may be replaced, or nothing.
void checkReplaceable(const std::filesystem::path& path);

} // namespace zok
