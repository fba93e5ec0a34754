#pragma once
// write --log FILE: one JSON line per radio, appended, so that a production
// line keeps a record of every radio it touched. The log is checked before
// any radio is opened, and a log that cannot be written stops the command
// there. The record itself is the verbs' (programming/AuditRecord.h); this
// is where the command line fills in its own part and asks for it appended.
#include <atomic>
#include <mutex>
#include <string>

#include "cli/CommandLine.h"
#include "cli/Run.h"
#include "cli/WriteRadio.h"
#include "core/Expected.h"
#include "programming/AuditRecord.h"
#include "programming/Events.h"

namespace zok::cli {

class WriteLog {
  public:
    // The log at `path` for the write `invocation` asks for, when the file
    // can be appended to (made when it is not there); a folder, a FIFO or a
    // device is refused, as the failure says.
    static Expected<std::unique_ptr<WriteLog>, programming::Failure> open(const std::string& path,
                                                                          const Invocation& invocation);

    // The file written and its SHA-256, the same for every radio of the command.
    void describeFile(const std::string& file, const std::string& sha256);

    // One record for one radio; safe from several threads. False when the
    // record could not be appended in full.
    bool record(const Platform& platform, const std::string& device, const PortReport& report);

    const std::string& path() const { return path_; }
    // A record could not be written in full.
    bool failed() const { return failed_; }

  private:
    WriteLog(std::string path, programming::AuditOptions options) : path_(std::move(path)), options_(options) {}
    std::string path_;
    programming::AuditOptions options_;
    std::mutex mutex_;
    std::string file_;
    std::string sha256_;
    std::atomic<bool> failed_{false};
};

// The SHA-256 of a file's bytes in hexadecimal; empty when it cannot be read.
std::string fileSha256(const std::string& path);
using programming::bytesSha256;

} // namespace zok::cli
