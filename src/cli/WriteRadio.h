#pragma once
// One radio of a write: the backup, the write, the verification, and the
// line that says what happened. The fleet write runs it once per port, the
// watch once per radio plugged in; the dry run reads what it would change.
#include <optional>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/Run.h"
#include "cli/Link.h"
#include "cli/Progress.h"
#include "image/Page.h"
#include "programming/Backup.h"
#include "programming/Events.h"
#include "programming/WritePlan.h"

namespace zok::cli {

using programming::idFrom;

class WriteLog;

// Progress is drawn on a terminal, unless --quiet.
bool progressShown(const Invocation& invocation, const Run& run);

// What happened to one radio of a write.
struct PortReport {
    bool ok = false;
    bool stopped = false;
    std::string text;                    // the port's line at the end
    std::vector<int> written;            // the words written and confirmed, in order
    bool verified = false;               // read back alike (--verify)
    std::string backup;                  // where the old programming went; empty: nowhere
    std::optional<std::string> idBefore; // the radio's ID before, when it was read
    std::optional<std::string> idAfter;  // the ID the radio holds after, when written
    std::vector<std::string> paceNotes;  // how each transfer at the fast pace went over to the described pacing
    // A channel list's channels this radio kept of its own ("channels 3-13 kept from the radio"); empty: none.
    std::string keptNote;
    // The verb's own account, which the log's record is built from; none
    // when the radio was left alone before any transfer.
    std::optional<programming::RadioOutcome> outcome;
};

struct WriteJob {
    const Invocation& invocation;
    const Platform& platform;
    Run& run;
    ProgressBoard& board;
    const Page& page; // the file's page, its words encoded
    // The file is a word file: its words go to the radio exactly, option
    // words too, and only to a radio of its channel count.
    bool wordFile = false;
    WriteLog* log = nullptr; // --log: where each radio's line goes
    // The file is a channel list written onto each radio's own programming:
    // the radio is read first and only its channels change.
    bool channelList = false;
    // The board shows each radio's ID as soon as it is known (the watch's table).
    bool idColumn = false;
};

// The file is a CSV channel list without --base: each radio keeps all but its channels.
bool isChannelList(const WriteArgs& args);

// The write's plan as the verbs take it: the job's page, its file, and the
// options of the command line.
programming::WritePlan planOf(const WriteJob& job);

// Puts the radio's line in the log, if there is one; a line that could not
// be written is said (and WriteLog::failed then ends the command with exit 1).
void recordRadio(const WriteJob& job, const std::string& device, const PortReport& report);

// `number` is the radio's place in the order --id-from counts (0 for the first).
PortReport writeOne(const WriteJob& job, int slot, const std::string& device, int number);

// The page a write sends: a word file's words as they are (QUIETLINK set
// when asked), any other file's texts encoded.
Page pageToWrite(const Page& page, const WriteArgs& args);
bool isWordFile(const WriteArgs& args);

// write --dry-run: reads each radio of `devices` and prints what writing
// `page` with the write's options would change; exit 0 nothing, 1 changes, 2 trouble.
int dryRunWrite(const Invocation& invocation, const Platform& platform, Run& run, const Page& page,
                const std::vector<std::string>& devices);

// write --watch: writes `page` to each radio plugged in, once per plug-in,
// until Ctrl-C or --count; exit 0 all written, 1 a failure, 130 a write cut short.
int watchWrite(const Invocation& invocation, const Platform& platform, Run& run, const Page& page,
               WriteLog* log = nullptr);

} // namespace zok::cli
