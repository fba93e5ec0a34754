#pragma once
// What a command of the command line needs from this machine besides the
// serial ports: whether a stream is a terminal, the local time for file
// names, and Ctrl-C as a request to stop.
#include <atomic>
#include <string>

#include "platform/DefaultPort.h"
#include "platform/UserFolders.h"

namespace zok {

bool isTerminal(int fd);
// The stream `fd` is the regular file at `path` (a link followed).
bool isRegularFileAt(int fd, const std::string& path);
// The width of the terminal on `fd`; 80 when it does not say.
int terminalColumns(int fd);

// The local time as YYYYMMDD-HHMMSS.
std::string localTimeStamp();
// The local time with its offset, as ISO 8601 writes it: 2026-12-22T14:15:00+0100.
std::string localIsoTime();

// While it lives, Ctrl-C (SIGINT) and every other signal a person or a
// program sends to end it (SIGTERM, SIGHUP, SIGUSR1, ...: stopSignals) do not
// end the program at once: the first sets `requested` and `signal`, which the
// transfers look at between word exchanges, so that each port is closed as a
// stopped transfer closes it and the line says what was written. A second one
// while the first is still being acted on ends the program at once, for a
// technician who cannot wait; the serial lines get their settings back even then.
// The config file: $XDG_CONFIG_HOME/zok-editor/config, or
// ~/.config/zok-editor/config when XDG_CONFIG_HOME is unset or empty.
std::string configFilePath();

// The port the user named: ZOK_EDITOR_PORT when set and not empty, else the
// first "port = DEVICE" line of the config file. A missing file names none;
// a line other than that, a blank line or a "#" comment is a problem.
DefaultPort userDefaultPort();

// XDG_DATA_HOME and HOME as the environment has them now.
UserFolders userFolders();

class StopOnInterrupt {
  public:
    StopOnInterrupt();
    ~StopOnInterrupt();
    StopOnInterrupt(const StopOnInterrupt&) = delete;
    StopOnInterrupt& operator=(const StopOnInterrupt&) = delete;
    static std::atomic<bool>& requested();
    // The first signal that asked to stop; 0 for none.
    static int signal();
};

} // namespace zok
