#pragma once
// One run of a command: its three standard streams, whether they are
// terminals, the pace the command line chose, and standard input once read.
// The machine's seams are the Platform's; this is only what one run holds.
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "platform/Platform.h"
#include "platform/UserFolders.h"
#include "programming/Pacing.h"

namespace zok::cli {

struct Run {
    std::ostream& out;
    std::ostream& err;
    std::istream& in;
    bool inputIsTerminal = false;  // a person can answer a question
    bool errorIsTerminal = false;  // progress bars can be drawn
    bool outputIsTerminal = false; // no binary .FIL goes to it
    // How every transfer's word loops are paced (--pace, --guard): runCommand
    // sets it from the command line before any command runs.
    programming::Pacing pacing = {};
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
std::string stoppedText(const Platform& platform);
// The exit status of a command that was stopped: 130 for Ctrl-C, 128 and
// the signal's number for any other (143 for SIGTERM), as a shell reports it.
int stoppedStatus(const Platform& platform);

// The width of standard error's terminal as the progress bars ask for it, now.
inline std::function<int()> columnsOf(const Platform& platform) {
    return [&files = platform.standardFiles] { return files.errorColumns(); };
}

} // namespace zok::cli
