#pragma once
// write --log FILE: one JSON line per radio, appended, so that a production
// line keeps a record of every radio it touched. The file is opened before
// any radio is, and a log that cannot be written stops the command there.
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "cli/CommandLine.h"
#include "cli/Context.h"
#include "cli/WriteRadio.h"

namespace zok::cli {

class WriteLog {
  public:
    // Opens `path` for appending (made when it is not there); a folder, a
    // FIFO or a device is refused. Nothing, and `why`, when it cannot be.
    static std::unique_ptr<WriteLog> open(const std::string& path, std::string& why);

    // The file written and its SHA-256, the same for every radio of the command.
    void describeFile(const std::string& file, const std::string& sha256);

    // One line for one radio; safe from several threads. False when the line
    // could not be written in full.
    bool record(const Invocation& invocation, Context& context, const std::string& device, const PortReport& report);

    const std::string& path() const { return path_; }
    // A line could not be written in full.
    bool failed() const { return failed_; }

  private:
    WriteLog(std::string path, std::unique_ptr<std::ostream> out) : path_(std::move(path)), out_(std::move(out)) {}
    std::string path_;
    std::unique_ptr<std::ostream> out_;
    std::mutex mutex_;
    std::string file_;
    std::string sha256_;
    std::atomic<bool> failed_{false};
};

// The SHA-256 of a file's bytes in hexadecimal; empty when it cannot be read.
std::string fileSha256(const std::string& path);
// The SHA-256 of bytes held (a file that came in on standard input), in hexadecimal.
std::string bytesSha256(const std::string& bytes);

} // namespace zok::cli
