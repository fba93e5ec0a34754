#include "platform/posix/TraceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "core/FileDescriptor.h"

namespace zok {

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type ch) {
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    char c = traits_type::to_char_type(ch);
    return xsputn(&c, 1) == 1 ? ch : traits_type::eof();
}

std::streamsize DescriptorBuffer::xsputn(const char* data, std::streamsize size) {
    // A trace that cannot be written must not stop the transfer it watches:
    // the stream goes bad and the trace reports itself incomplete.
    struct NotWritten {};
    auto giveUp = [](auto) { throw NotWritten{}; };
    try {
        writeAll(fd_, asBytes({data, static_cast<std::size_t>(size)}), giveUp, giveUp);
    } catch (const NotWritten&) {
        return 0;
    }
    return size;
}

namespace {

std::string startRemark() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return std::string("zok-editor trace of ") + date +
           ": seconds since then, port, sent (to the radio) or recv (from the radio) in hexadecimal";
}

} // namespace

TraceFile::TraceFile(const std::string& path, Clock& clock) : path_(path) {
    // Appended to, never cut short: a trace named after the wrong file loses
    // nothing. Opened without blocking, and kept only when it is a regular
    // file or a device that is no terminal (/dev/null): a FIFO would block the
    // open until someone read it, or every write once its reader stopped, and
    // a terminal would take the bytes into the screen the editor draws.
    struct stat before {};
    if (::stat(path.c_str(), &before) == 0 && S_ISFIFO(before.st_mode))
        throw TraceFileError("the trace file " + path + " is a FIFO (a named pipe); name a regular file");
    fd_ = FileDescriptor(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644));
    if (!fd_) throw TraceFileError("cannot open the trace file " + path + ": " + std::strerror(errno));
    struct stat opened {};
    if (::fstat(fd_.get(), &opened) != 0)
        throw TraceFileError("cannot open the trace file " + path + ": " + std::strerror(errno));
    if (S_ISFIFO(opened.st_mode))
        throw TraceFileError("the trace file " + path + " is a FIFO (a named pipe); name a regular file");
    if (S_ISCHR(opened.st_mode) && ::isatty(fd_.get()) == 1)
        throw TraceFileError("the trace file " + path + " is a terminal; name a regular file");
    if (!S_ISREG(opened.st_mode) && !S_ISCHR(opened.st_mode))
        throw TraceFileError("the trace file " + path + " is neither a file nor a device; name a regular file");
    // From here on each write waits until it is done, as a file's write does.
    const int flags = ::fcntl(fd_.get(), F_GETFL);
    if (flags >= 0) (void)::fcntl(fd_.get(), F_SETFL, flags & ~O_NONBLOCK);
    buffer_ = std::make_unique<DescriptorBuffer>(fd_.get());
    stream_ = std::make_unique<std::ostream>(buffer_.get());
    trace_ = std::make_unique<SerialTrace>(*stream_, clock);
    trace_->remark(startRemark());
}

SerialPorts& TraceFile::traced(SerialPorts& ports) {
    ports_ = std::make_unique<TracedSerialPorts>(ports, *trace_);
    return *ports_;
}

SerialPorts& applyTrace(const std::string& path, SerialPorts& ports, Clock& clock,
                        std::unique_ptr<TraceFile>& trace) {
    if (path.empty()) return ports;
    trace = std::make_unique<TraceFile>(path, clock);
    return trace->traced(ports);
}

} // namespace zok
