// zok-radio-sim: a radio's programming interface on a pseudo-terminal.
// The editor opens the device it prints (or the symbolic link it places) as
// its serial port; the simulator answers as the radio does and logs every
// byte both ways with a time stamp.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "RadioModel.h"
#include "TimedRadio.h"

namespace {

struct Settings {
    int parameterByte = 1; // a fourteen-channel VHF radio
    std::string eepromFile;
    std::string linkPath;
    std::string logFile;
    zok::sim::Misbehaviour misbehaviour;
    bool timed = false; // the radio takes its time (any of the timing options)
    zok::sim::Timing timing;
};

const char* usage = "usage: zok-radio-sim [options]\n"
                    "  --eeprom FILE             EEPROM words, 4 hex digits each, loaded at start and\n"
                    "                            saved after every written word (missing: all 0)\n"
                    "  --parameter N             parameter byte sent after the handshake (default 1)\n"
                    "  --channels 2|14           sets the channel bits of the parameter byte\n"
                    "  --band vhf|uhf            sets the band bits of the parameter byte\n"
                    "  --link PATH               also place a symbolic link to the device at PATH\n"
                    "  --log FILE                log every byte here (default: standard error)\n"
                    "  --no-wakeup-answer        stay silent after the wake-up sequence\n"
                    "  --no-handshake-answer     send no parameter byte\n"
                    "  --extra-byte-after-handshake  send one byte more after the parameter byte\n"
                    "  --wakeup-stream N         answer the wake-up with N bytes\n"
                    "  --stop-at-word N          answer nothing from the request for address N on\n"
                    "  --wrong-echo-at-word N    echo the write of address N wrongly\n"
                    "  --change-after-echo-at-word N  echo the write of address N rightly but\n"
                    "                            store a different word\n"
                    "  --extra-byte-after-word N send one byte more after the answer for address N\n"
                    "  --flood-after-wakeup      answer the wake-up with an endless stream of bytes\n"
                    "Timing (any of these also carries every byte at the pace of 4800 baud, both ways;\n"
                    "without them the radio answers at once; the device's speed says which, 4800\n"
                    "baud in time):\n"
                    "  --answer-after MS         take MS milliseconds before answering a read or\n"
                    "                            write request (the wake-up and handshake at once)\n"
                    "  --busy-after-write MS     lose the bytes that arrive within MS milliseconds\n"
                    "                            after an echo, as a radio still writing its EEPROM\n"
                    "  --jitter MS               answer up to MS milliseconds later again, at random\n"
                    "The first line on standard output is the device path.\n";

volatile sig_atomic_t stopRequested = 0;
void requestStop(int) {
    stopRequested = 1;
}

[[noreturn]] void fail(const std::string& what) {
    std::cerr << "zok-radio-sim: " << what << "\n";
    std::exit(2);
}

int numberArgument(const std::string& option, const char* text) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 0);
    if (end == text || *end != '\0' || value < 0 || value > 255) fail(option + " wants a number 0 to 255");
    return static_cast<int>(value);
}

// Milliseconds, fractions allowed, up to ten seconds; kept in seconds.
double millisecondsArgument(const std::string& option, const char* text) {
    char* end = nullptr;
    double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(value >= 0 && value <= 10000))
        fail(option + " wants milliseconds, 0 to 10000");
    return value / 1000.0;
}

Settings parseSettings(int argc, char** argv) {
    Settings s;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << usage;
            std::exit(0);
        }
        if (arg == "--no-wakeup-answer") {
            s.misbehaviour.noWakeUpAnswer = true;
            continue;
        }
        if (arg == "--no-handshake-answer") {
            s.misbehaviour.noHandshakeAnswer = true;
            continue;
        }
        if (arg == "--extra-byte-after-handshake") {
            s.misbehaviour.extraByteAfterHandshake = true;
            continue;
        }
        if (arg == "--flood-after-wakeup") {
            s.misbehaviour.floodAfterWakeUp = true;
            continue;
        }
        if (i + 1 >= argc) fail("unknown option or missing value: " + arg + "\n" + usage);
        const char* value = argv[++i];
        if (arg == "--eeprom")
            s.eepromFile = value;
        else if (arg == "--link")
            s.linkPath = value;
        else if (arg == "--log")
            s.logFile = value;
        else if (arg == "--parameter")
            s.parameterByte = numberArgument(arg, value);
        else if (arg == "--channels") {
            std::string v = value;
            if (v != "2" && v != "14") fail("--channels wants 2 or 14");
            s.parameterByte = (s.parameterByte & ~3) | (v == "14" ? 1 : 0);
        } else if (arg == "--band") {
            std::string v = value;
            if (v != "vhf" && v != "uhf") fail("--band wants vhf or uhf");
            s.parameterByte = (s.parameterByte & ~12) | (v == "uhf" ? 4 : 0);
        } else if (arg == "--wakeup-stream")
            s.misbehaviour.wakeUpStream = numberArgument(arg, value);
        else if (arg == "--stop-at-word")
            s.misbehaviour.stopAtWord = numberArgument(arg, value);
        else if (arg == "--wrong-echo-at-word")
            s.misbehaviour.wrongEchoAtWord = numberArgument(arg, value);
        else if (arg == "--change-after-echo-at-word")
            s.misbehaviour.changeAfterEchoAtWord = numberArgument(arg, value);
        else if (arg == "--extra-byte-after-word")
            s.misbehaviour.extraByteAfterWord = numberArgument(arg, value);
        else if (arg == "--answer-after" || arg == "--busy-after-write" || arg == "--jitter") {
            const double seconds = millisecondsArgument(arg, value);
            (arg == "--answer-after"       ? s.timing.answerAfter
             : arg == "--busy-after-write" ? s.timing.busyAfterWrite
                                           : s.timing.jitter) = seconds;
            s.timed = true;
        } else
            fail("unknown option " + arg + "\n" + usage);
    }
    if (s.timed && s.misbehaviour.floodAfterWakeUp) fail("--flood-after-wakeup goes without the timing options");
    return s;
}

// The EEPROM file: hexadecimal words separated by blanks or lines; "#" starts a comment.
std::vector<std::uint16_t> loadEeprom(const std::string& path, std::size_t words) {
    std::vector<std::uint16_t> eeprom;
    std::ifstream in(path);
    if (!in) return std::vector<std::uint16_t>(words, 0);
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream fields(line);
        std::string field;
        while (fields >> field) {
            char* end = nullptr;
            unsigned long value = std::strtoul(field.c_str(), &end, 16);
            if (*end != '\0' || value > 0xFFFF) fail(path + ": not a hexadecimal word: " + field);
            eeprom.push_back(static_cast<std::uint16_t>(value));
        }
    }
    if (eeprom.size() > words) fail(path + ": more words than this radio's EEPROM holds");
    eeprom.resize(words, 0);
    return eeprom;
}

// The words are written over the file in place, not through a new file and a
// rename: replacing a file by rename can wait for the disk (the file system
// flushes the new data first), and a radio that stalls for that long misses
// the editor's 0.2 s answer window. Every save writes the same length, so a
// reader never finds the file shorter than a whole radio.
void saveEeprom(const std::string& path, const std::vector<std::uint16_t>& eeprom) {
    std::string text;
    for (std::size_t i = 0; i < eeprom.size(); ++i) {
        char word[8];
        std::snprintf(word, sizeof word, "%04X", eeprom[i]);
        text += word;
        text += (i % 4 == 3) ? "\n" : " ";
    }
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) fail("cannot write " + path);
    ssize_t done = ::pwrite(fd, text.data(), text.size(), 0);
    struct stat st {};
    bool ok = done == static_cast<ssize_t>(text.size()) && ::fstat(fd, &st) == 0;
    if (ok && st.st_size > static_cast<off_t>(text.size())) ok = ::ftruncate(fd, static_cast<off_t>(text.size())) == 0;
    if (::close(fd) != 0) ok = false;
    if (!ok) fail("cannot write " + path);
}

double secondsSince(const timespec& start) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec - start.tv_sec) +
           static_cast<double>(now.tv_nsec - start.tv_nsec) * 1e-9;
}

void appendLogLine(std::string& out, double t, const char* direction, std::uint8_t byte) {
    char text[48];
    std::snprintf(text, sizeof text, "%.6f %s %02X\n", t, direction, byte);
    out += text;
}

void writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, 100);
            continue;
        }
        if (n < 0) fail(std::string("write: ") + std::strerror(errno));
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void saveIfWritten(const Settings& settings, const zok::sim::RadioModel& radio, int& written) {
    if (settings.eepromFile.empty() || radio.wordsWritten() == written) return;
    saveEeprom(settings.eepromFile, radio.eeprom());
    written = radio.wordsWritten();
}

// The radio in time. A byte read from the line is taken to arrive one byte
// time after both the moment it was read and the byte before it (4800 baud);
// the radio takes it then, unless busy; its answers are written a byte time
// apart, each when it has fully crossed the wire. The log shows every byte at
// those times, and "lost" for a byte the busy radio did not take.
void serveInTime(int master, zok::sim::RadioModel& radio, const Settings& settings, int logFd, const timespec& start,
                 const sigset_t& waitMask) {
    zok::sim::TimedRadio timed(radio, settings.timing, std::random_device{}());
    zok::sim::OutgoingWire line;
    std::deque<zok::sim::TimedByte> incoming;
    auto& answers = timed.answers();
    int written = 0;
    std::vector<std::uint8_t> buffer(4096);
    while (!stopRequested) {
        const double now = secondsSince(start);
        std::string log;
        for (; !incoming.empty() && incoming.front().at <= now; incoming.pop_front()) {
            const zok::sim::TimedByte byte = incoming.front();
            appendLogLine(log, byte.at, timed.arrive(byte.value, byte.at) ? "rx" : "lost", byte.value);
        }
        for (; !answers.empty() && answers.front().at <= secondsSince(start); answers.pop_front()) {
            writeAll(master, &answers.front().value, 1);
            appendLogLine(log, secondsSince(start), "tx", answers.front().value);
        }
        saveIfWritten(settings, radio, written);
        writeAll(logFd, reinterpret_cast<const std::uint8_t*>(log.data()), log.size());

        // Asleep until the line brings a byte or the next byte is due.
        std::optional<double> next;
        if (!incoming.empty()) next = incoming.front().at;
        if (!answers.empty() && (!next || answers.front().at < *next)) next = answers.front().at;
        timespec timeout{};
        if (next) {
            const double left = std::max(0.0, *next - secondsSince(start));
            timeout.tv_sec = static_cast<time_t>(left);
            timeout.tv_nsec = static_cast<long>((left - static_cast<double>(timeout.tv_sec)) * 1e9);
        }
        pollfd p{master, POLLIN, 0};
        int r = ppoll(&p, 1, next ? &timeout : nullptr, &waitMask);
        if (r < 0) {
            if (errno == EINTR) continue;
            fail(std::string("poll: ") + std::strerror(errno));
        }
        if (r == 0) continue;
        ssize_t n = ::read(master, buffer.data(), buffer.size());
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) break;
        const double readAt = secondsSince(start);
        for (ssize_t i = 0; i < n; ++i) incoming.push_back({buffer[static_cast<std::size_t>(i)], line.arrival(readAt)});
    }
    saveIfWritten(settings, radio, written);
}

} // namespace

int main(int argc, char** argv) {
    Settings settings = parseSettings(argc, argv);
    const std::size_t words =
        static_cast<std::size_t>(zok::sim::RadioModel::eepromWordsFor(settings.parameterByte));
    std::vector<std::uint16_t> eeprom = settings.eepromFile.empty() ? std::vector<std::uint16_t>(words, 0)
                                                                    : loadEeprom(settings.eepromFile, words);
    zok::sim::RadioModel radio(settings.parameterByte, eeprom, settings.misbehaviour);

    int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) fail("cannot create a pseudo-terminal");
    // A flood must never block the simulator on a full line: it would no
    // longer read, nor end when asked.
    if (settings.misbehaviour.floodAfterWakeUp) ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    const char* name = ptsname(master);
    if (!name) fail("no pseudo-terminal name");
    std::string device = name;
    // Holding the device open keeps the pseudo-terminal alive between the
    // editor's connections; raw, so that nothing echoes or translates a byte
    // before the editor has set its own mode.
    int slave = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) fail("cannot open " + device);
    termios tio{};
    tcgetattr(slave, &tio);
    cfmakeraw(&tio);
    // The line's speed tells the program whether this radio keeps the pace
    // of the wire: 4800 baud in time, and as a pseudo-terminal is made
    // (38400) when it answers at once.
    if (settings.timed) cfsetspeed(&tio, B4800);
    tcsetattr(slave, TCSANOW, &tio);

    if (!settings.linkPath.empty()) {
        // Only a link of our own kind is replaced, never a file that happens to be there,
        // and only when the device it leads to is gone (a simulator that ended) or is this
        // one's own (its number given anew): a link to a live device is another radio's or
        // a terminal's, and taking its name would send a program meant for it to this one.
        struct stat existing {};
        if (::lstat(settings.linkPath.c_str(), &existing) == 0) {
            if (!S_ISLNK(existing.st_mode)) fail(settings.linkPath + " exists and is not a symbolic link");
            struct stat target {};
            struct stat own {};
            if (::stat(settings.linkPath.c_str(), &target) == 0 && S_ISCHR(target.st_mode) &&
                !(::fstat(slave, &own) == 0 && own.st_rdev == target.st_rdev)) {
                char to[4096] = {};
                const ssize_t n = ::readlink(settings.linkPath.c_str(), to, sizeof to - 1);
                fail(settings.linkPath + " already leads to " +
                     std::string(to, n > 0 ? static_cast<std::size_t>(n) : 0) +
                     ", a device that is there; end what uses it or name another --link");
            }
            ::unlink(settings.linkPath.c_str());
        }
        if (::symlink(device.c_str(), settings.linkPath.c_str()) != 0)
            fail("cannot place the link " + settings.linkPath);
    }
    int logFd = STDERR_FILENO;
    if (!settings.logFile.empty()) {
        logFd = ::open(settings.logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
        if (logFd < 0) fail("cannot open the log " + settings.logFile);
    }

    sigset_t blocked;
    sigemptyset(&blocked);
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&blocked, sig);
    sigprocmask(SIG_BLOCK, &blocked, nullptr);
    struct sigaction action {};
    action.sa_handler = requestStop;
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        sigaction(sig, &action, nullptr);
    sigset_t waitMask;
    sigemptyset(&waitMask);

    std::cout << device << std::endl;

    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    int written = 0;
    if (settings.timed) serveInTime(master, radio, settings, logFd, start, waitMask);
    std::vector<std::uint8_t> buffer(4096);
    while (!settings.timed && !stopRequested) {
        // A flooding radio sends whenever the line takes more; what it is sent
        // is still read (and ignored), so the line never stops.
        pollfd p{master, static_cast<short>(POLLIN | (radio.flooding() ? POLLOUT : 0)), 0};
        int r = ppoll(&p, 1, nullptr, &waitMask);
        if (r < 0) {
            if (errno == EINTR) continue;
            fail(std::string("poll: ") + std::strerror(errno));
        }
        if (radio.flooding() && (p.revents & POLLOUT)) {
            std::vector<std::uint8_t> flood = radio.flood(1024);
            ssize_t sent = ::write(master, flood.data(), flood.size());
            if (sent < 0 && errno != EINTR && errno != EAGAIN) fail(std::string("write: ") + std::strerror(errno));
            radio.unflood(flood.size() - static_cast<std::size_t>(sent > 0 ? sent : 0));
            std::string log;
            const double t = secondsSince(start);
            for (ssize_t i = 0; i < sent; ++i)
                appendLogLine(log, t, "tx", flood[static_cast<std::size_t>(i)]);
            writeAll(logFd, reinterpret_cast<const std::uint8_t*>(log.data()), log.size());
            if (!(p.revents & POLLIN)) continue;
        }
        ssize_t n = ::read(master, buffer.data(), buffer.size());
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) break;
        // Each byte is answered before the next is taken, and the answers are on
        // their way before the log tells of them: a reader of the log that has
        // seen a byte has also been sent everything it caused.
        std::string log;
        for (ssize_t i = 0; i < n; ++i) {
            std::uint8_t byte = buffer[static_cast<std::size_t>(i)];
            appendLogLine(log, secondsSince(start), "rx", byte);
            std::vector<std::uint8_t> answer = radio.receive(byte);
            if (!answer.empty()) writeAll(master, answer.data(), answer.size());
            double sent = secondsSince(start);
            for (std::uint8_t b : answer)
                appendLogLine(log, sent, "tx", b);
        }
        if (!settings.eepromFile.empty() && radio.wordsWritten() != written) {
            saveEeprom(settings.eepromFile, radio.eeprom());
            written = radio.wordsWritten();
        }
        writeAll(logFd, reinterpret_cast<const std::uint8_t*>(log.data()), log.size());
    }

    if (!settings.eepromFile.empty() && radio.wordsWritten() != written)
        saveEeprom(settings.eepromFile, radio.eeprom());
    if (!settings.linkPath.empty()) {
        char target[4096];
        ssize_t n = ::readlink(settings.linkPath.c_str(), target, sizeof target - 1);
        if (n > 0 && std::string(target, static_cast<std::size_t>(n)) == device)
            ::unlink(settings.linkPath.c_str());
    }
    ::close(slave);
    ::close(master);
    return 0;
}
