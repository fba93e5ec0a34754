#pragma once
// Why a verb could not do what it was asked, as a value every face renders in
// its own words: the command line as its one-line messages, the editor as its
// error screens, the browser as a row. A verb never throws a failure of the
// outside world to its caller; it returns one of these.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Fault.h"
#include "core/LinkFault.h"
#include "platform/DeviceReport.h"

namespace zok::radio {
struct Outcome;
}

namespace zok::programming {

enum class FailureKind {
    couldNotOpen, // the device would not open: missing, or its open failed (`fault`, `device`)
    portRefused,  // the device is there but in use or not permitted (`fault`, `device`)
    link,         // the link failed during a transfer: `linkFault`, or a fault of the port in `fault`
    refused,      // a check or the radio's shape refused it before any word: `reason`
    file,         // a file could not be read or written: `fault` (when there is one), `path`, `reason`
    stopped,      // a signal stopped it between two word exchanges: `signal`
    notVerified,  // written and confirmed, but words read back differ: `differing`
};

// A word read back after a write that is not what the write meant it to
// hold: the word it wrote, or (a fast write's read-back) the radio's own
// word from before where it wrote none.
struct WordDifference {
    int address = 0;
    std::uint16_t read = 0;    // what the radio holds, as the read-back found it
    std::uint16_t written = 0; // what it was meant to hold
    bool operator==(const WordDifference&) const = default;
};

// What a radio's transfer was doing when it failed.
enum class Phase {
    probing,   // the parameter byte and the ID words, nothing written
    reading,   // a read of the radio (or the read a channel list is put onto)
    backup,    // the read whose words are kept before a write
    writing,   // the words going to the radio
    verifying, // the read back after a write
};

// The name of a phase as the faces show it (a progress bar, a row of the
// browser's page, the API): "probing", "reading", "backup", "writing", "verifying".
std::string phaseName(Phase phase);

// How a transfer at the fast pace went over to the described pacing.
struct PaceNote {
    Phase phase = Phase::reading;
    int fromWord = -1;   // the word the radio needed the described pacing from
    std::string because; // why, in the engine's few words
};

struct Failure {
    FailureKind kind = FailureKind::link;
    Phase phase = Phase::reading;
    std::optional<Fault> fault;         // the numbered fault, when one was raised
    std::optional<LinkFault> linkFault; // the link failure with its details
    DeviceReport device;                // what the machine knows of a device that would not open
    bool handshakeSent = false;         // the wake-up was answered and the handshake went out
    std::vector<int> written;           // the words written and confirmed before it, in order
    int wordsTransferred = 0;           // words read, or written and confirmed, before it
    int signal = 0;                     // the signal that stopped it (0: Ctrl-C as the terminal sent it)
    std::string reason;                 // a check's or a shape's refusal, or a file's trouble, as the check says it
    std::string path;                   // the file in trouble
    std::vector<PaceNote> paceNotes;    // how the transfers before it went at the fast pace
    // Set when the failure came after words were written and kept: the
    // backup of what the radio held, so that a face can say where it is.
    std::optional<std::string> backup;
    // notVerified, or a fast write whose last read-back still differs: the
    // words that read back otherwise.
    std::vector<WordDifference> differing;
    // The word whose request was out when the radio stopped answering or
    // echoed wrongly: it may have been written.
    std::optional<int> mayHaveBeenWritten;
    // The whole radio was read back after the write, so every word not in
    // `differing` is known to be as meant (a fast write after anything irregular).
    bool readBack = false;
    // The fast pace fell back during the write: a lost byte may have written
    // a word outside `written`, which only a read-back (`readBack`) rules out.
    bool irregular = false;
    std::vector<int> repaired;           // written again or put back after a read-back, before the failure
    std::optional<std::string> idBefore; // the radio's ID, when it was read before the failure
    std::optional<std::string> idAfter;  // the ID written to it before the failure
    // The ID --id-from gave the radio before it failed; it holds it only
    // when `idAfter` says so (its place in the ID order is then used up).
    std::string id;
};

// The failures a transfer meets, as values.
Failure openFailed(const Fault& fault, const DeviceReport& device);
Failure linkFailed(const LinkFault& fault, Phase phase, bool handshakeSent);
Failure portFailed(const Fault& fault, Phase phase);
Failure refusedBecause(std::string reason, Phase phase);
Failure fileTrouble(std::string path, std::string reason, std::optional<Fault> fault = std::nullopt);
Failure stoppedBy(int signal, Phase phase, int wordsTransferred);
// A stop with what the engine knows of a write it stopped: the word whose
// request was out, whether the pace fell back and whether a read-back
// showed the radio since.
Failure stoppedWith(Failure stopped, const radio::Outcome& outcome);

// A fault at open that says the port is in use or not permitted (rather than missing).
bool isPortRefusal(const Fault& fault);

} // namespace zok::programming
