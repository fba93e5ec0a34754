#pragma once
// Writing a file so that it is never left half written and keeps what it was.
// Where it is safe, the new contents go to a temporary file beside the old one,
// which takes the old file's place, owner, group and permission bits only
// when it is complete and on disk. Where a rename would change what the file
// is - a symbolic link, a file with a second hard link, a file this user may
// not give away, a writable file in a directory this user may not write - the
// new contents are written over the old ones, and put back should that fail.
#include <cstdint>
#include <filesystem>
#include <span>

namespace zok {

// Creates or replaces `path` with `bytes`. A symbolic link is written
// through. A failure raises the fault of the file system's error; the old
// file then holds its old bytes and no temporary file is left behind. A
// directory of that name, or a read-only file, is not replaced. Temporary
// files that a killed writer left in the directory are removed first.
void replaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// A file at `path` (a link followed) that SAVE would refuse as read-only: no
// write permission bit, or none that this user has.
bool isReadOnlyFile(const std::filesystem::path& path);

} // namespace zok
