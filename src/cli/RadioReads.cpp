// What read, diff and write share: the stop as a port tells it, a radio read
// with its bar, and the device a command's --port names.
#include <algorithm>
#include <filesystem>
#include <istream>
#include <mutex>
#include <ostream>

#include "programming/Backup.h"
#include "cli/Commands.h"
#include "cli/RadioReads.h"
#include "cli/Files.h"
#include "cli/Link.h"
#include "cli/PageDiff.h"
#include "cli/Progress.h"
#include "cli/StandardStreams.h"
#include "cli/WriteLog.h"
#include "cli/WriteRadio.h"
#include "core/Printable.h"
#include "formats/ChannelNames.h"
#include "formats/ImageFile.h"
#include "formats/PageText.h"
#include "formats/RadioFile.h"
#include "formats/WordFile.h"
#include "image/Codec.h"
#include "image/ImageMemory.h"
#include "image/WordMap.h"
#include "programming/Transfer.h"
#include "programming/Ports.h"
#include "programming/RadioPage.h"
#include "programming/StopWords.h"
#include "programming/WritePlan.h"
#include "programming/Fleet.h"
#include "programming/WriteRadio.h"

namespace zok::cli {

std::string stoppedText(const Platform& platform) { return stoppedBy(platform.stop.signal()); }

int stoppedStatus(const Platform& platform) {
    const int sig = platform.stop.signal();
    return sig == 0 ? exitStopped : 128 + sig;
}

bool progressShown(const Invocation& invocation, const Run& run) { return run.errorIsTerminal && !invocation.quiet; }

// A read's pace note as the read's line says it: "at the described pacing
// from word 12 on: no answer within 0.165 s"; empty when it did not fall back.
std::string readPaceNote(const std::vector<programming::PaceNote>& notes) {
    if (notes.empty()) return "";
    return "at the described pacing from word " + std::to_string(notes.back().fromWord) +
           " on: " + notes.back().because;
}

// Reads one radio with its own progress line, ended as the read ended.
programming::RadioOutcome readOneRadio(const std::string& device, const Invocation& invocation,
                                       const Platform& platform, Run& run) {
    ProgressBoard board(run.err, progressShown(invocation, run), platform.clock, {device}, columnsOf(platform));
    programming::Events events;
    events.phaseStarted = [&board](int slot, programming::Phase, int total) { board.start(slot, "reading", total); };
    events.wordsDone = [&board](int slot, int done) { board.update(slot, done); };
    programming::RadioOutcome read =
        programming::readRadioOn(programming::stationOf(platform, run.pacing), device, 0, events);
    board.end(0, read ? "read" : read.error().kind == programming::FailureKind::stopped ? "stopped" : "failed");
    return read;
}

bool stopped(const programming::RadioOutcome& read) {
    return !read && read.error().kind == programming::FailureKind::stopped;
}

// A read that failed, in one line without the device.
std::string readFailure(const programming::Failure& failure) { return failureText(failure, TransferContext{}); }

// The device a command's --port names; without one, the device of the port
// the user named as the default. None, told on standard error, when neither
// names one or the config file has a line not understood.
std::optional<std::string> portDevice(const std::string& port, const Invocation& invocation, const Platform& platform,
                                      Run& run) {
    if (!port.empty()) return deviceOf(port, invocation.options);
    const DefaultPort chosen = platform.directory.defaultPort();
    if (!chosen.problem.empty()) {
        run.err << message(outside(chosen.problem));
        return std::nullopt;
    }
    if (chosen.port.empty()) {
        run.err << message(noPortGiven(platform.directory.report(""), chosen.configFile));
        return std::nullopt;
    }
    return deviceOf(chosen.port, invocation.options);
}

} // namespace zok::cli
