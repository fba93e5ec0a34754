#pragma once
// What a verb tells while it works, per radio slot, and what it gives back
// for each radio. The command line's bars, the editor's transfer screen and
// the browser's live rows are three sinks of the one stream. Callbacks of a
// fleet come from its radios' threads, each slot from its own.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Expected.h"
#include "image/Page.h"
#include "programming/Failure.h"

namespace zok::programming {

// What happened to one radio that a verb went through with.
struct RadioResult {
    std::string device;
    int parameterByte = 0;
    int wordCount = 0;        // the radio's words: 16 or 64
    int wordsTransferred = 0; // of the last transfer: read, or written and confirmed
    Page page;                // a read: the radio's page; a write: the page sent
    std::vector<int> written; // the words written and confirmed, in order
    // Words a fast write read back and wrote again (or put back) after its
    // pace fell back: the radio now holds them as meant.
    std::vector<int> repaired;
    bool verified = false;                            // read back alike
    std::optional<std::filesystem::path> backup;      // the word file of what the radio held before
    std::optional<std::filesystem::path> backupImage; // a .FIL beside it, when it gives back the same words
    std::optional<std::string> idBefore;              // the radio's ID before, when it was read
    std::optional<std::string> idAfter;               // the ID the radio holds after, when written
    std::string id;                                   // the ID the plan gave this radio (--id-from); empty: none
    std::string leftOut;                              // what fitting to a 2-channel radio left out
    std::string keptNote;                             // a channel list's channels this radio kept of its own
    std::vector<PaceNote> paceNotes;                  // how each transfer at the fast pace fell back
};

using RadioOutcome = Expected<RadioResult, Failure>;

struct Events {
    // Slot `slot` starts a phase of `total` words.
    std::function<void(int slot, Phase phase, int total)> phaseStarted;
    // Slot `slot` has moved `done` words of its phase.
    std::function<void(int slot, int done)> wordsDone;
    // Slot `slot`'s radio has this ID ("" for none): read from it, or just written to it.
    std::function<void(int slot, const std::string& id)> idKnown;
    // Slot `slot`'s radio is done with, one way or the other.
    std::function<void(int slot, const RadioOutcome& outcome)> radioEnded;

    void phase(int slot, Phase which, int total) const {
        if (phaseStarted) phaseStarted(slot, which, total);
    }
    void words(int slot, int done) const {
        if (wordsDone) wordsDone(slot, done);
    }
    void identified(int slot, const std::string& id) const {
        if (idKnown) idKnown(slot, id);
    }
    void ended(int slot, const RadioOutcome& outcome) const {
        if (radioEnded) radioEnded(slot, outcome);
    }
};

} // namespace zok::programming
