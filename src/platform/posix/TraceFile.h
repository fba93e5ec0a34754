#pragma once
// --trace FILE: the file a run's trace of the cable is appended to.
#include <memory>
#include <ostream>
#include <stdexcept>
#include <streambuf>
#include <string>

#include "core/FileDescriptor.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/SerialTrace.h"

namespace zok {

// A trace file that cannot be opened; what() is a message a person can act on.
struct TraceFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Writes straight to a file descriptor, one write per flush, nothing buffered
// in between (the trace flushes after every line).
class DescriptorBuffer : public std::streambuf {
  public:
    explicit DescriptorBuffer(int fd) : fd_(fd) {}

  protected:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char* data, std::streamsize size) override;

  private:
    int fd_;
};

class TraceFile {
  public:
    // Opens `path` for appending (created when missing) and writes a remark
    // with the date and the meaning of the columns.
    TraceFile(const std::string& path, Clock& clock);
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

    SerialTrace& trace() { return *trace_; }
    const std::string& path() const { return path_; }
    // `ports`, traced into this file (the returned ports live as long as this).
    SerialPorts& traced(SerialPorts& ports);

  private:
    // Declared first, closed last: everything below writes into it.
    FileDescriptor fd_;
    std::string path_;
    std::unique_ptr<DescriptorBuffer> buffer_;
    std::unique_ptr<std::ostream> stream_;
    std::unique_ptr<SerialTrace> trace_;
    std::unique_ptr<TracedSerialPorts> ports_;
};

// The --trace option for the editor and every command: with a path, opens
// the trace file into `trace` and returns `ports` traced into it; with an
// empty path, returns `ports` as they are. Throws TraceFileError.
SerialPorts& applyTrace(const std::string& path, SerialPorts& ports, Clock& clock,
                        std::unique_ptr<TraceFile>& trace);

} // namespace zok
