#pragma once
// What a command works with: its three standard streams, whether they are
// terminals, the clock, and the machine's serial devices. main.cpp gives the
// real ones; a test gives its own streams and the simulator's devices.
#include <atomic>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/DefaultPort.h"
#include "platform/DeviceReport.h"
#include "platform/FolderWatch.h"
#include "platform/Platform.h"
#include "platform/SerialInventory.h"
#include "platform/UserFolders.h"
#include "radio/Radio.h"

namespace zok::cli {

struct Context {
    std::ostream& out;
    std::ostream& err;
    std::istream& in;
    bool inputIsTerminal = false; // a person can answer a question
    bool errorIsTerminal = false; // progress bars can be drawn
    int errorColumns = 80;        // the width of that terminal
    Clock& clock;                 // safe to use from several threads at once
    // Opens a serial device by its path as the link wants it (traced with --trace).
    std::function<std::unique_ptr<SerialPort>(const std::string& device)> openDevice;
    // What the machine knows of a device that would not open.
    std::function<DeviceReport(const std::string& device)> describeDevice;
    // The local time for the names of backup files, YYYYMMDD-HHMMSS.
    std::function<std::string()> timeStamp;
    // Set by Ctrl-C: the transfers stop after the word exchange in progress.
    std::atomic<bool>& stopRequested;
    // The machine's serial ports, and what is known of one device; neither opens anything.
    std::function<std::vector<SerialPortInfo>()> listPorts = {};
    std::function<SerialPortInfo(const std::string& device)> describePort = {};
    // The width of the terminal on standard error now (it may be resized
    // while a transfer runs); without it, errorColumns.
    std::function<int()> errorColumnsNow = {};
    // Watches folders for devices that appear and go (write --watch).
    std::function<std::unique_ptr<FolderWatch>(const std::vector<std::string>& folders)> watchFolders = {};
    // How every transfer's word loops are paced (--pace, --guard): runCommand
    // sets it from the command line before any command runs.
    radio::Pacing pacing = {};
    // The local time with its offset from UTC, "2026-12-22T14:15:00+0100", for write --log.
    std::function<std::string()> logTime = {};
    // The signal that set stopRequested (SIGTERM, SIGHUP, ...); without it,
    // or when it gives 0 or SIGINT, the stop was Ctrl-C.
    std::function<int()> stopSignal = {};
    // The port the user named for commands given no --port; without it, none.
    std::function<DefaultPort()> defaultPort = {};
    // Standard output is a terminal: no binary .FIL goes to it.
    bool outputIsTerminal = false;
    // Whether standard input or standard output is the regular file at a
    // path (as a file converted into itself would be); without them, neither is.
    std::function<bool(const std::string& path)> inputIsFile = {};
    std::function<bool(const std::string& path)> outputIsFile = {};
    // Standard input's bytes once a command has read them for a file "-": a
    // pipe is read once, and what it held serves every load of "-" after.
    std::optional<std::string> standardInput = {};
    // Set once a command has said that standard output did not take what it
    // printed, so that the check after every command does not say it again.
    bool outputFailureTold = false;
    // XDG_DATA_HOME and HOME as the program started with them: a write keeps
    // its backups in their folder unless told otherwise.
    UserFolders userFolders = {};
};

// "stopped by Ctrl-C", or "stopped by SIGTERM" and so on, as every port that
// was stopped says it.
std::string stoppedText(const Context& context);
// The exit status of a command that was stopped: 130 for Ctrl-C, 128 and
// the signal's number for any other (143 for SIGTERM), as a shell reports it.
int stoppedStatus(const Context& context);

// The width of standard error's terminal as the progress bars ask for it.
inline std::function<int()> columnsOf(const Context& context) {
    if (context.errorColumnsNow) return context.errorColumnsNow;
    return [columns = context.errorColumns] { return columns; };
}

} // namespace zok::cli
