#pragma once
// The write log's record of one radio, as a value: what was written, with
// which options, to which radio, and how it ended. A face fills in what only
// it knows (the time, the port's stable names, its words for a failure) and
// asks for the record to be appended (programming/AuditLog.h).
#include <optional>
#include <string>
#include <vector>

#include "core/Expected.h"
#include "programming/Events.h"
#include "programming/Failure.h"
#include "programming/WritePlan.h"

namespace zok::programming {

// The options of the write, the same in every record of one command.
struct AuditOptions {
    bool keepId = false;
    bool writeOptionWords = false;
    bool quietLink = false;
    bool verify = false;
    std::optional<std::string> backup; // the folder of the backups; none: no backup
    bool watch = false;
    std::optional<std::string> idFrom;
    bool fitChannels = false;
    std::optional<std::string> base;
    bool renumber = false;
    std::string pace = "described";
    std::optional<int> guardMs; // the fast pace's guard
};

struct AuditRecord {
    std::string time;
    std::string port;
    std::optional<std::string> stableName; // the port's /dev/serial/by-id name
    std::optional<std::string> usbSerial;
    std::optional<std::string> idBefore;
    std::optional<std::string> idAfter;
    std::string file;
    std::string sha256;
    AuditOptions options;
    std::vector<int> wordsWritten;
    std::optional<int> wordMayHaveBeenWritten;
    std::vector<WordDifference> wordsDiffering;
    std::optional<bool> verified; // none: no read back was asked for, or nothing was written
    std::optional<std::string> backup;
    std::string result;                 // "verified", "written", "stopped" or "failed"
    std::optional<std::string> failure; // the face's words for the failure
};

// The record of one radio's write as its outcome says it; the time, the
// port's names, the file, its digest and the failure's words are the face's.
AuditRecord auditRecordOf(const RadioOutcome& outcome, const AuditOptions& options);

// The record as one JSON line, without its line end; text that is no UTF-8
// is replaced, never a reason to lose the record.
std::string auditLine(const AuditRecord& record);

// Whether a log can be kept at `path`: a regular file that opens for
// appending, or one that can be made there. Nothing is written to it.
Expected<void, Failure> logUsable(const std::string& path);

// The SHA-256 of a file's bytes, in hexadecimal; file trouble when it cannot be read.
Expected<std::string, Failure> fileSha256(const std::string& path);
// The SHA-256 of bytes held (a file that came in on standard input), in hexadecimal.
std::string bytesSha256(const std::string& bytes);

} // namespace zok::programming
