#pragma once
// The write log's records: a record is appended whole or not at all, so that
// a full disk or a failing write never leaves half a line for the next
// record to be glued onto.
#include <string>

#include "core/Expected.h"
#include "programming/Failure.h"

namespace zok::programming {

// Appends `record` (one line, without its line end) and a line end to the
// file at `path`, made when it is not there. A file whose last byte is no
// line end gets one first. When the bytes cannot all be written, the file
// is cut back to the length it had and file trouble is returned.
Expected<void, Failure> appendRecord(const std::string& path, const std::string& record);

} // namespace zok::programming
