#pragma once
// The command line run in the test's own process: its streams are strings,
// its serial devices are real (the simulator's pseudo-terminals), and a test
// may stand between the command and a port.
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "DiskFixture.h"
#include "cli/Commands.h"
#include "cli/CommandLine.h"
#include "platform/UserFolders.h"
#include "SimulatorTime.h"

namespace zok::test {

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

struct CliHarness {
    // The command's waits are not waited out on a simulator that answers at
    // once (see SimulatorTime): the described pacing, the wake-up's link
    // delay and the rest come to what they would, in no time.
    SimulatorTime clock;
    std::atomic<bool> stopRequested{false};
    std::atomic<int> stopSignal{0}; // the signal that set stopRequested; 0 is Ctrl-C
    bool inputIsTerminal = false;
    bool errorIsTerminal = false;
    std::string input; // what standard input holds
    bool outputIsTerminal = false;
    // The files standard input and standard output are, as a shell's < and >
    // would make them; empty: a pipe.
    std::string inputFile;
    std::string outputFile;
    // Standard output takes nothing, as a full disk or a closed pipe.
    bool outputFails = false;
    std::string timeStamp = "20261222-141500";
    // The radio commands run at the fast pace, which waits on the radio's
    // answers rather than on the clock, unless the test names a pace itself
    // or asks for the described pacing here (its subject is the pacing).
    bool describedPace = false;
    // Wraps each port the command opens (by default it is used as it is).
    std::function<std::unique_ptr<SerialPort>(std::unique_ptr<SerialPort>, const std::string& device)> wrap;

    // The machine's serial ports as `ports` sees them (by default: none).
    std::function<std::vector<SerialPortInfo>()> listPorts = [] { return std::vector<SerialPortInfo>{}; };
    std::function<SerialPortInfo(const std::string&)> describePort = [](const std::string& device) {
        SerialPortInfo info;
        info.device = device;
        return info;
    };

    // The port the user named for commands given no --port (by default: none).
    std::function<DefaultPort()> defaultPort = [] { return DefaultPort{}; };

    // The user's folders the command sees: by default XDG_DATA_HOME is a
    // folder of this harness's own, so that a write's default backups never
    // land in the home of whoever runs the tests.
    UserFolders userFolders;

    // Parses `args` (without the program's name) and runs the command.
    CliRun run(const std::vector<std::string>& args);
    // What the command running on another thread has written to standard
    // error so far, so that a test can await a line instead of a moment.
    std::string errorSoFar() const { return errorText_.text(); }

    CliHarness();
    // The folder the default backups of a write go to.
    std::filesystem::path defaultBackups() const { return dataHome_.path() / "zok-editor" / "backups"; }

  private:
    TempDirectory dataHome_;
    // Text that one thread writes while another reads it.
    class SharedText : public std::streambuf {
      public:
        std::string text() const {
            std::lock_guard<std::mutex> lock(mutex_);
            return text_;
        }
        void clear() {
            std::lock_guard<std::mutex> lock(mutex_);
            text_.clear();
        }

      protected:
        int_type overflow(int_type c) override {
            if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
            std::lock_guard<std::mutex> lock(mutex_);
            text_ += traits_type::to_char_type(c);
            return c;
        }
        std::streamsize xsputn(const char* s, std::streamsize n) override {
            std::lock_guard<std::mutex> lock(mutex_);
            text_.append(s, static_cast<std::size_t>(n));
            return n;
        }

      private:
        mutable std::mutex mutex_;
        std::string text_;
    };
    SharedText errorText_;
};

// A scratch directory, removed with everything in it: the shared temporary
// directory, whose entries the command-line tests name as plain strings.
class ScratchDir : public TempDirectory {
  public:
    std::string operator/(const std::string& name) const { return (path() / name).string(); }
};

// Lines of a text, without their line ends.
std::vector<std::string> linesOf(const std::string& text);

// The build's zok-editor run as a process: its exit status and its two outputs.
// `whileRunning` is called with its process id once it has started.
// `withoutTerminal`: in a session of its own, with no controlling terminal.
// `fileSizeLimit`: when not 0, the program runs with files limited to that
// many bytes (ulimit -f). A radio command that names no pace runs at the fast
// pace, as in CliHarness (its note left out of the outputs).
// The program's environment is the test's, with XDG_DATA_HOME a scratch
// folder of this run (a write's default backups go there and are removed
// with it), and then `environment`'s "NAME=VALUE" entries set and its
// "NAME" entries unset.
CliRun runProgram(const std::vector<std::string>& args, const std::string& input = "",
                  const std::function<void(int pid)>& whileRunning = {}, bool withoutTerminal = false,
                  long fileSizeLimit = 0, const std::vector<std::string>& environment = {});

} // namespace zok::test
