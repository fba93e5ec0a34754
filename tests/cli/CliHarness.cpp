#include "CliHarness.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "MachineDoubles.h"
#include "SimulatorProcess.h"
#include "MemoryConsole.h"
#include "TestRig.h"
#include "platform/posix/InotifyWatch.h"
#include "platform/posix/PosixSerial.h"
#include "platform/posix/SerialDevices.h"

// POSIX leaves this declaration to the program; it is passed on so that the child gets the test's
// environment.
extern char** environ;

namespace zok::test {

namespace fs = std::filesystem;

namespace {

// The arguments with the fast pace after the command word, for a command that
// talks to a radio and names no pace. The simulator answers at once and sends
// nothing unasked unless a test makes it, so there is no guard time to wait.
std::vector<std::string> atFastPace(std::vector<std::string> args) {
    if (std::find(args.begin(), args.end(), "--pace") != args.end()) return args;
    for (auto at = args.begin(); at != args.end(); ++at) {
        if (at->rfind("-", 0) == 0) continue;
        if (*at == "read" || *at == "write" || *at == "diff" || *at == "ports")
            args.insert(at + 1, {"--pace", "fast", "--guard", "0"});
        break;
    }
    return args;
}

// The text without the note of the fast pace the harness asked for, as the
// lines read at the pace the test named (none: the described one). A note
// with more to say (where the pace fell back) stays.
std::string withoutFastPaceNote(std::string text) {
    const std::string note = " (fast pace)";
    for (std::size_t at = text.find(note); at != std::string::npos; at = text.find(note, at)) {
        const std::size_t end = at + note.size();
        if (end == text.size() || text[end] == '\n')
            text.erase(at, note.size());
        else
            at = end;
    }
    return text;
}

// A port that notes each byte it has sent, so that a test can await the
// simulator on the device having taken them all.
class NotingPort : public SerialPort {
  public:
    NotingPort(std::unique_ptr<SerialPort> inner, std::string device)
        : inner_(std::move(inner)), device_(std::move(device)) {}
    void send(const std::vector<std::uint8_t>& bytes) override {
        inner_->send(bytes);
        SimulatorProcess::noteSent(device_, static_cast<long>(bytes.size()));
    }
    int waiting() override { return inner_->waiting(); }
    int readByte() override { return inner_->readByte(); }
    std::optional<int> readByteWithin(double seconds) override { return inner_->readByteWithin(seconds); }
    void note(const std::string& text) override { inner_->note(text); }
    std::optional<bool> takesWireTime() override { return inner_->takesWireTime(); }

  private:
    std::unique_ptr<SerialPort> inner_;
    std::string device_;
};

} // namespace

CliHarness::CliHarness() { userFolders.dataHome = dataHome_.path().string(); }

CliRun CliHarness::run(const std::vector<std::string>& given) {
    const std::vector<std::string> args = describedPace ? given : atFastPace(given);
    const bool paceAdded = args.size() != given.size();
    std::vector<const char*> argv = {"zok-editor"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    CliRun result;
    cli::Parsed parsed = cli::parseCommandLine(static_cast<int>(argv.size()), argv.data(), inputIsTerminal);
    if (!parsed.invocation) {
        result.status = parsed.exitStatus;
        result.out = parsed.out;
        result.err = parsed.err;
        return result;
    }
    std::ostringstream out;
    errorText_.clear();
    std::ostream err(&errorText_);
    std::istringstream in(input);
    // A device that takes no byte, as /dev/full: a write to it fails, and a
    // command that writes nothing leaves the stream good.
    struct TakesNothing : std::streambuf {
        int_type overflow(int_type) override { return traits_type::eof(); }
        std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
    } takesNothing;
    if (outputFails) static_cast<std::ostream&>(out).rdbuf(&takesNothing);
    // The Platform as main.cpp builds it for a command, with the harness's doubles.
    MemoryConsole console;
    Speaker speaker(clock);
    SequenceRandom random{{0.5}};
    Drives drives;
    MemoryPrinter printer;
    struct Devices : SerialPorts {
        CliHarness& harness;
        // Every device the command opened (a command may open its radios'
        // ports from threads of its own): once it ends, the test may read
        // what the simulators there logged and saved.
        std::vector<std::string> opened;
        std::mutex openedMutex;
        explicit Devices(CliHarness& h) : harness(h) {}
        std::unique_ptr<SerialPort> open(const std::string& device) override {
            {
                std::lock_guard<std::mutex> lock(openedMutex);
                opened.push_back(device);
            }
            std::unique_ptr<SerialPort> port = std::make_unique<SimulatorPort>(
                std::make_unique<NotingPort>(openPosixSerial(device, harness.clock), device), device);
            return harness.wrap ? harness.wrap(std::move(port), device) : std::move(port);
        }
    } devices(*this);
    MachineDoubles machine;
    machine.directory.listed = listPorts;
    machine.directory.described = describePort;
    machine.directory.reported = describeDevice;
    machine.directory.chosen = defaultPort;
    machine.watcher.make = watchFolders;
    machine.wallClock.stampText = timeStamp;
    struct Stop : StopFlag {
        CliHarness& harness;
        explicit Stop(CliHarness& h) : harness(h) {}
        bool requested() override { return harness.stopRequested.load(); }
        int signal() override { return harness.stopSignal.load(); }
    } stop(*this);
    const auto isFile = [](const std::string& stream, const std::string& path) {
        std::error_code error;
        return !stream.empty() && fs::equivalent(stream, path, error);
    };
    machine.standardFiles.inputAt = [this, isFile](const std::string& path) { return isFile(inputFile, path); };
    machine.standardFiles.outputAt = [this, isFile](const std::string& path) { return isFile(outputFile, path); };
    const Platform platform{console,
                            clock,
                            speaker,
                            random,
                            devices,
                            drives,
                            printer,
                            devices,
                            machine.directory,
                            machine.watcher,
                            machine.wallClock,
                            stop,
                            machine.standardFiles};
    cli::Run run{out, err, in, inputIsTerminal, errorIsTerminal, outputIsTerminal};
    run.userFolders = userFolders;
    result.status = cli::runCommand(*parsed.invocation, platform, run);
    for (const std::string& device : devices.opened) SimulatorProcess::settle(device);
    result.out = paceAdded ? withoutFastPaceNote(out.str()) : out.str();
    result.err = paceAdded ? withoutFastPaceNote(errorSoFar()) : errorSoFar();
    return result;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A line end at the very end adds no empty line: "a\nb\n" and "a\nb" both give two lines, and
    // an empty text gives none.
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

namespace {

// A file that cannot be opened reads as an empty string.
std::string wholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

namespace {

// The test's environment with `changes` made: "NAME=VALUE" sets, "NAME" unsets.
std::vector<std::string> changedEnvironment(const std::vector<std::string>& changes) {
    std::vector<std::string> all;
    for (char** entry = environ; *entry; ++entry) all.emplace_back(*entry);
    for (const std::string& change : changes) {
        const std::string name = change.substr(0, change.find('='));
        all.erase(std::remove_if(all.begin(), all.end(),
                                 [&](const std::string& entry) { return entry.rfind(name + "=", 0) == 0; }),
                  all.end());
        if (change.find('=') != std::string::npos) all.push_back(change);
    }
    return all;
}

} // namespace

CliRun runProgram(const std::vector<std::string>& given, const std::string& input,
                  const std::function<void(int pid)>& whileRunning, bool withoutTerminal, long fileSizeLimit,
                  const std::vector<std::string>& environment) {
    const std::vector<std::string> args = atFastPace(given);
    const bool paceAdded = args.size() != given.size();
    ScratchDir dir;
    const std::string inPath = dir / "in", outPath = dir / "out", errPath = dir / "err";
    std::ofstream(inPath, std::ios::binary) << input;
    std::vector<std::string> changes = {"XDG_DATA_HOME=" + (dir / "data")};
    changes.insert(changes.end(), environment.begin(), environment.end());
    std::vector<std::string> variables = changedEnvironment(changes);
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    const std::string program = std::string(ZOK_BUILD_DIR) + "/zok-editor";
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (withoutTerminal) posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = -1;
    // The child takes the limit with it; the test puts its own back at once.
    rlimit unlimited{};
    getrlimit(RLIMIT_FSIZE, &unlimited);
    if (fileSizeLimit > 0) {
        rlimit limited = unlimited;
        limited.rlim_cur = static_cast<rlim_t>(fileSizeLimit);
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    int failed = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    if (fileSizeLimit > 0) setrlimit(RLIMIT_FSIZE, &unlimited);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) throw std::runtime_error("cannot start " + program);
    if (whileRunning) whileRunning(pid);
    int status = 0;
    waitpid(pid, &status, 0);
    CliRun result;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = paceAdded ? withoutFastPaceNote(wholeFile(outPath)) : wholeFile(outPath);
    result.err = paceAdded ? withoutFastPaceNote(wholeFile(errPath)) : wholeFile(errPath);
    return result;
}

} // namespace zok::test
