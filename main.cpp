// zok-editor: reads, edits and writes the EEPROM of a radio over a serial cable,
// full-screen or, with a command, from scripts.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <streambuf>

#include "cli/Commands.h"
#include "cli/CommandLine.h"
#include "cli/Files.h"
#include "cli/Messages.h"
#include "platform/posix/CommandEnvironment.h"
#include "platform/posix/EndingSignals.h"
#include "platform/posix/MonotonicClock.h"
#include "platform/posix/PosixSerial.h"
#include "platform/posix/StandardDescriptors.h"
#include "platform/posix/SystemMachine.h"
#include "platform/posix/SystemPrinter.h"
#include "platform/posix/TerminalConsole.h"
#include "platform/posix/TerminalDevice.h"
#include "platform/posix/TraceFile.h"
#include "programming/LoadRadioFile.h"
#include "programming/Ports.h"
#include "platform/posix/SystemRandom.h"
#include "shell/Program.h"
#include "shell/StartFile.h"
#include "web/Serve.h"

namespace {

// Standard output that was closed when the program started: it takes nothing.
class ClosedOutput : public std::streambuf {
  protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

// The commands and the bench take no terminal: the console is one they never
// use, whose keyboard has ended.
class NoTerminal : public zok::Console {
  public:
    zok::Key waitKey() override { throw zok::InputEnded{}; }
    void beep() override {}
};

// This machine as every face uses it, built once: the clock, the serial
// devices (the editor's COM1: and COM2: among them), the drives, the printer
// and the seams the commands and the bench use besides.
class Machine {
  public:
    explicit Machine(const zok::Options& options)
        : devices_(clock, options.ignoreDsr), comPorts_(options.com1, options.com2, devices_), drives_{options.drives},
          printer_(options.printer), speaker_(clock) {
        speaker_.keepHistory(false);
    }

    // --trace: the editor's trace names the ports COM1: and COM2:, a
    // command's names the devices it opens. Throws TraceFileError.
    void traceEditorPorts(const zok::Options& options) {
        serial_ = &zok::applyTrace(options.trace, comPorts_, clock, trace_);
        if (trace_) trace_->trace().remark("COM1: is " + options.com1 + ", COM2: is " + options.com2);
    }
    void traceDevices(const std::string& path) { opened_ = &zok::applyTrace(path, devices_, clock, trace_); }
    // A trace with holes would be taken for the whole exchange: what to say of it, or empty.
    std::string traceProblem() const {
        if (trace_ && !trace_->trace().complete())
            return "the trace file " + trace_->path() + " could not be written in full";
        return "";
    }

    // The one Platform, on `console` (the editor's terminal, or none).
    zok::Platform platform(zok::Console& console) {
        return {console,
                clock,
                speaker_,
                random_,
                *serial_,
                drives_,
                printer_,
                *opened_,
                seams_.directory,
                seams_.watcher,
                seams_.wallClock,
                seams_.stop,
                seams_.standardFiles};
    }

    zok::MonotonicClock clock;

  private:
    zok::DeviceSerialPorts devices_;
    zok::ComPorts comPorts_;
    zok::Drives drives_;
    zok::SystemPrinter printer_;
    zok::DefaultRandom random_;
    zok::Speaker speaker_;
    zok::SystemMachine seams_;
    std::unique_ptr<zok::TraceFile> trace_;
    zok::SerialPorts* serial_ = &comPorts_;
    zok::SerialPorts* opened_ = &devices_;
};

int runCommand(const zok::cli::Invocation& invocation, bool inputIsTerminal) {
    Machine machine(invocation.options);
    try {
        machine.traceDevices(invocation.options.trace);
    } catch (const zok::TraceFileError& e) {
        std::cerr << zok::cli::message(e.what());
        return zok::cli::exitFailed;
    }
    NoTerminal console;
    const zok::Platform platform = machine.platform(console);
    zok::StopOnInterrupt interrupt;
    zok::cli::Run run{std::cout, std::cerr, std::cin, inputIsTerminal, zok::isTerminal(2), zok::isTerminal(1)};
    run.userFolders = zok::userFolders();
    int status = zok::cli::runCommand(invocation, platform, run);
    if (const std::string problem = machine.traceProblem(); !problem.empty()) {
        std::cerr << zok::cli::message(problem);
        if (status == zok::cli::exitDone) status = zok::cli::exitFailed;
    }
    return status;
}

// The bench in a browser, served until Ctrl-C.
int runServe(const zok::cli::Invocation& invocation) {
    const zok::cli::ServeArgs& args = invocation.serve;
    zok::web::ServeRequest request{args.listen, args.allowRemote};
    zok::web::ListenAddress listen;
    if (const std::string problem = zok::web::listenProblem(request, listen); !problem.empty()) {
        std::cerr << zok::cli::message(problem);
        return zok::cli::exitUsage;
    }
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::canonical(
        args.dir.empty() ? std::filesystem::path(".") : std::filesystem::path(args.dir), error);
    if (error || !std::filesystem::is_directory(folder)) {
        std::cerr << zok::cli::message("--dir " + args.dir + ": no folder there");
        return zok::cli::exitUsage;
    }
    zok::Page page = zok::defaultPage();
    if (!args.file.empty()) {
        std::optional<zok::Page> loaded = zok::cli::loadAndTell(args.file, zok::defaultPage(), std::cerr);
        if (!loaded) return zok::cli::exitFailed;
        page = *loaded;
    }
    Machine machine(invocation.options);
    NoTerminal console;
    const zok::Platform platform = machine.platform(console);
    // 256 bits from the system's random source: a new key for every run.
    zok::web::Bench bench(platform, zok::randomHex(32), listen, folder);
    bench.page = page;
    bench.pageName = args.file.empty() ? "" : zok::cli::nameOfFile(args.file);
    bench.userFolders = zok::userFolders();
    zok::StopOnInterrupt interrupt;
    return zok::web::serve(std::move(bench), std::cout, std::cerr, [&platform] { return platform.stop.requested(); });
}

int runEditor(zok::Options options) {
    if (!options.com1Given) {
        // A default port the user named stands behind COM1:; without one,
        // COM1: stays the device it always was.
        const zok::DefaultPort chosen = zok::userDefaultPort();
        if (!chosen.problem.empty()) {
            std::cerr << zok::startUpMessage(chosen.problem);
            return 2;
        }
        if (!chosen.port.empty()) options.com1 = zok::deviceOf(chosen.port, options);
    }
    // A file to start with is read and checked before the terminal is taken,
    // so that its problems are told on a plain terminal.
    std::optional<zok::Page> loaded;
    if (!options.file.empty()) {
        loaded = zok::loadStartFile(options.file, std::cerr);
        if (!loaded) return 1;
    }
    auto opened = zok::TerminalDevice::open();
    if (!opened) {
        std::cerr << zok::startUpMessage(opened.error());
        return 1;
    }
    std::unique_ptr<zok::TerminalDevice> terminal = std::move(*opened);
    Machine machine(options);
    try {
        // The trace file is opened before the terminal is taken, so that a
        // wrong one is told on a plain terminal.
        machine.traceEditorPorts(options);
        zok::TerminalConsole console(*terminal);
        machine.clock.setBeforeWait([&console] { console.present(); });
        zok::Platform platform = machine.platform(console);
        zok::Session session;
        zok::startUp(session, platform);
        if (loaded) zok::startWithFile(session, *loaded, zok::nameOfRadioFile(options.file));
        session.fastPace = options.fastPace;
        session.stop = {zok::armTransferStop, zok::transferStopRequested};
        zok::runEditor(session, platform);
    } catch (const zok::TransferStopped& stopped) {
        // The console and the port have given the terminal and the line back by now.
        std::cerr << zok::startUpMessage(stopped.text);
        return 128 + stopped.signal;
    } catch (const zok::TraceFileError& e) {
        std::cerr << zok::startUpMessage(e.what());
        return 1;
    } catch (const zok::TerminalUnusable& e) {
        std::cerr << zok::startUpMessage(e.what());
        return 1;
    } catch (const zok::InputEnded&) {
        std::cerr << "zok-editor: the terminal's input has ended\n";
        return 1;
    } catch (const std::exception& e) {
        // The console's destructor has given the terminal back by now.
        std::cerr << zok::startUpMessage(std::string("unexpected failure: ") + e.what());
        return 1;
    }
    if (const std::string problem = machine.traceProblem(); !problem.empty()) {
        std::cerr << zok::startUpMessage(problem);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Standard output found closed holds /dev/null now, so that no port lands
    // on it; what is printed to it fails as it would have, and the commands
    // say so instead of reporting a result nobody got.
    // Never destroyed: the standard streams are flushed at exit after the
    // statics of this file are gone, and would reach a buffer that is no more.
    if (zok::openClosedStandardDescriptors().output) std::cout.rdbuf(new ClosedOutput);
    // A file that reaches the size limit (a backup, a saved file, the trace)
    // is a write that failed, told where it happens.
    zok::ignoreFileSizeLimitSignal();
    const bool inputIsTerminal = zok::isTerminal(0);
    zok::cli::Parsed parsed = zok::cli::parseCommandLine(argc, argv, inputIsTerminal);
    if (!parsed.invocation) {
        std::cout << parsed.out << std::flush;
        std::cerr << parsed.err;
        // Help or a version that did not arrive (a full disk, a closed pipe) is told, not taken for done.
        if (!std::cout) {
            std::cerr << zok::cli::message("standard output: cannot be written in full");
            return zok::cli::exitTrouble;
        }
        return parsed.exitStatus;
    }
    const zok::cli::Invocation& invocation = *parsed.invocation;
    if (invocation.command == zok::cli::Command::serve) return runServe(invocation);
    if (invocation.command != zok::cli::Command::editor) return runCommand(invocation, inputIsTerminal);
    return runEditor(invocation.options);
}
