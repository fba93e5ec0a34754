/*
 * Reads what the environment, the file system and the terminal tell a command, and turns ending
 * signals into a request to stop. A default port comes from the environment or, failing that, from
 * a config file whose text is fetched within bounds and then judged line by line. The signal
 * handler and StopOnInterrupt share the flags and the table of earlier actions below, one set for
 * the whole process, so two StopOnInterrupt objects must not overlap.
 */
#include "platform/posix/CommandEnvironment.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>

#include "core/Expected.h"
#include "core/FileDescriptor.h"
#include "platform/posix/EndingSignals.h"

namespace zok {

namespace {

std::atomic<bool> stopRequested{false};
std::atomic<int> stopSignal{0};
std::map<int, struct sigaction> previousActions;

// The exchange from 0 keeps the first signal: after SIGTERM and then SIGINT, stopSignal still
// holds SIGTERM, while SIGINT ends the program. The raised signal is blocked while its own handler
// runs, so the default action strikes on return, after the lines have been given back.
extern "C" void onStopSignal(int sig) {
    int none = 0;
    stopSignal.compare_exchange_strong(none, sig);
    if (stopRequested.exchange(true)) {
        // The second one: no more waiting for the exchange in progress.
        restoreOpenLines();
        ::signal(sig, SIG_DFL);
        ::raise(sig);
    }
}

// The carriage return counts as blank, so a file with CRLF line ends reads the same. Text of
// blanks alone gives an empty string.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// A config file holds a line or two; more than this is no config file.
constexpr off_t configFileLimit = 64 * 1024;

const char* kindOfFile(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "no regular file";
}

// The config file's text, or what is wrong with it. A file that cannot be
// opened (a missing one above all) is an empty config, which names no port.
// Opened without waiting, so that a named pipe cannot hold every command up,
// and read only when it is a regular file within the limit, so that a device
// cannot feed it without end.
Expected<std::string, std::string> readConfigFile(const std::string& path) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file) return std::string();
    struct stat status {};
    // Asked of the open descriptor, not the path, so the file checked is the one read even if the
    // path is replaced meanwhile.
    if (::fstat(file.get(), &status) != 0) return unexpected(std::string("cannot be read: ") + std::strerror(errno));
    if (!S_ISREG(status.st_mode))
        return unexpected(std::string("is ") + kindOfFile(status.st_mode) +
                          ", not a text file; the config file takes a line port = DEVICE");
    const std::string tooLarge = "is larger than a config file can be (64 KiB); it takes a line port = DEVICE";
    // Exactly 65536 bytes still pass; 65537 do not.
    if (status.st_size > configFileLimit) return unexpected(tooLarge);
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return unexpected(std::string("cannot be read: ") + std::strerror(errno));
        if (got == 0) return text;
        text.append(buffer, static_cast<std::size_t>(got));
        // It grew while being read.
        if (text.size() > static_cast<std::size_t>(configFileLimit)) return unexpected(tooLarge);
    }
}

} // namespace

std::string configFilePath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config) return std::string(config) + "/zok-editor/config";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.config/zok-editor/config";
}

// The first line that is neither blank nor a comment decides, and no line after it is looked at.
// When the variable names the port, configFile stays empty because the file was not consulted.
DefaultPort userDefaultPort() {
    DefaultPort result;
    const char* variable = std::getenv("ZOK_EDITOR_PORT");
    if (variable && *variable) {
        result.port = variable;
        return result;
    }
    const std::string path = configFilePath();
    result.configFile = path;
    const Expected<std::string, std::string> content = readConfigFile(path);
    if (!content) {
        result.problem = path + ": " + content.error();
        return result;
    }
    std::istringstream file(*content);
    std::string line;
    // Skipped lines are counted too, so the number in a problem matches what a text editor shows.
    for (int number = 1; std::getline(file, line); ++number) {
        const std::string text = trimmed(line);
        if (text.empty() || text[0] == '#') continue;
        const auto equals = text.find('=');
        // Only the first equals sign splits: port = /dev/a=b gives the value /dev/a=b. A line
        // without one becomes a key with no value and is refused below, even a bare port.
        const std::string key = equals == std::string::npos ? text : trimmed(text.substr(0, equals));
        const std::string value = equals == std::string::npos ? "" : trimmed(text.substr(equals + 1));
        if (key != "port" || value.empty()) {
            result.problem = path + " line " + std::to_string(number) +
                             ": not understood; the config file takes a line port = DEVICE";
            return result;
        }
        result.port = value;
        return result;
    }
    return result;
}

UserFolders userFolders() {
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    return {data ? data : "", home ? home : ""};
}

bool isTerminal(int fd) { return ::isatty(fd) == 1; }

bool isRegularFileAt(int fd, const std::string& path) {
    struct stat stream {
    }, file{};
    // An inode number is unique only within its file system, so the device must match as well.
    return ::fstat(fd, &stream) == 0 && S_ISREG(stream.st_mode) && ::stat(path.c_str(), &file) == 0 &&
           stream.st_dev == file.st_dev && stream.st_ino == file.st_ino;
}

int terminalColumns(int fd) {
    winsize size{};
    if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

std::string localTimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

std::string localIsoTime() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
    return text;
}

// The flags are cleared before the handlers go in, so a signal that arrives during the loop is not
// wiped out.
StopOnInterrupt::StopOnInterrupt() {
    stopRequested = false;
    stopSignal = 0;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    for (int sig : stopSignals()) ::sigaction(sig, &action, &previousActions[sig]);
}

// The flags keep their values, so signal() can still be asked after the object is gone, until the
// next one is built.
StopOnInterrupt::~StopOnInterrupt() {
    for (auto& [sig, previous] : previousActions) ::sigaction(sig, &previous, nullptr);
    previousActions.clear();
}

std::atomic<bool>& StopOnInterrupt::requested() { return stopRequested; }

int StopOnInterrupt::signal() { return stopSignal.load(); }

} // namespace zok
