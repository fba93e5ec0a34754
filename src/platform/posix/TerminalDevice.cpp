/*
 * Picks the streams the editor draws on and reads from: stdin and stdout when standard output is a
 * terminal, otherwise two streams opened on /dev/tty. The owned flag keeps the two cases apart, so
 * the destructor leaves the process's standard streams open.
 */
#include "platform/posix/TerminalDevice.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zok {

Expected<std::unique_ptr<TerminalDevice>, std::string> TerminalDevice::open() {
    if (::isatty(STDOUT_FILENO) == 1) return std::unique_ptr<TerminalDevice>(new TerminalDevice(stdin, stdout, false));
    int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return unexpected("the editor needs a terminal: standard output is no terminal and there is no controlling "
                          "terminal (/dev/tty: " +
                          std::string(std::strerror(errno)) + "); the commands (zok-editor --help) work without one");
    // One stream each way on the same descriptor pair, as the terminal
    // library wants them.
    int second = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    // Each stream needs a descriptor of its own, because fclose closes the one beneath it.
    FILE* in = second < 0 ? nullptr : ::fdopen(second, "r");
    FILE* out = ::fdopen(fd, "w");
    if (in == nullptr || out == nullptr) {
        // The reason is read before the cleanup, whose closes may change errno.
        const std::string why =
            "the editor needs a terminal: /dev/tty cannot be used (" + std::string(std::strerror(errno)) + ")";
        // After a successful fdopen the stream owns its descriptor, so each is closed one way or
        // the other, not both.
        if (in != nullptr)
            std::fclose(in);
        else if (second >= 0)
            ::close(second);
        if (out != nullptr)
            std::fclose(out);
        else
            ::close(fd);
        return unexpected(why);
    }
    return std::unique_ptr<TerminalDevice>(new TerminalDevice(in, out, true));
}

TerminalDevice::~TerminalDevice() {
    if (!owned_) return;
    std::fclose(input_);
    std::fclose(output_);
}

} // namespace zok
