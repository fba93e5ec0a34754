#pragma once
// The one reader of radio files from disk: LOAD's image files and every file
// the command line loads. Non-blocking, so that a FIFO of that name cannot
// hold the program; only a regular file is read. A stream (standard input,
// where a command is given "-") is read the same way, up to a limit.
#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <string>

#include "core/Expected.h"

namespace zok {

// Why a file could not be read.
struct FileReadFailure {
    enum Kind { cannotOpen, notRegular, readError } kind = cannotOpen;
    int error = 0; // the system's error number, for cannotOpen and readError
};

// The file's first `limit` bytes (all of it when it is shorter), or why it
// cannot be read.
Expected<std::string, FileReadFailure> readFileBytes(const std::filesystem::path& path, std::size_t limit);

// The stream's first `limit` bytes (all it holds when it ends before), or
// why it cannot be read. Nothing after the limit is read, so an endless
// stream costs no more than `limit` bytes.
Expected<std::string, FileReadFailure> readStreamBytes(std::istream& in, std::size_t limit);

} // namespace zok
