#pragma once
// One transfer with one radio on one device, for the commands: the port is
// opened, the protocol engine runs over it, and the port is closed again (a
// completed transfer has sent its end byte; a failed or stopped one has not,
// as the editor ends a failed transfer). Several may run at once, one thread
// and one device each: each has its own speaker for the pacing.
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/Context.h"
#include "cli/Messages.h"
#include "image/Page.h"
#include "programming/Failure.h"
#include "programming/Station.h"
#include "radio/Radio.h"

namespace zok::cli {

struct LinkResult {
    bool ok = false;        // the transfer completed
    bool stopped = false;   // Ctrl-C ended it between two word exchanges
    radio::Outcome outcome; // as far as it came
    std::string failure;    // what went wrong, one line (without the device)
    radio::Pace pace = radio::Pace::described;
    int describedFrom = -1;       // fast pace: the word the radio needed the described pacing from
    std::string describedBecause; // and why
};

// How a transfer at the fast pace went over to the described pacing, as
// "at the described pacing from word 12 on: no answer within 0.165 s"
// ("reading back at the described pacing ..." with a `transfer` name);
// empty when it did not.
std::string paceNote(const LinkResult& result, const std::string& transfer = "");
// What a result line says of the pace: nothing at the described pacing,
// " (fast pace)" or " (fast pace; NOTE; NOTE)" at the fast one.
std::string paceNotes(radio::Pace pace, const std::vector<std::string>& notes);

// Thrown by a check of the radio during a transfer (WriteOptions::radioChecked)
// to refuse it before any word: the transfer fails with this text.
struct RadioRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads the radio on `device` into `page` (programming/RadioPage.h).
LinkResult readOn(const std::string& device, Context& context, Page& page, const radio::Progress& progress = {});

// Writes the words of `page` to the radio on `device`; with keepRadioId,
// words 2 and 3 come back holding the radio's ID. `file` names the page in
// messages.
LinkResult writeOn(const std::string& device, Context& context, Page& page, radio::WriteOptions options,
                   const std::string& file);

// What a probe found: the parameter byte and, in words 2 and 3, the ID.
// The probe wakes the radio, takes the parameter byte, reads the ID words as
// a write that keeps the radio's ID reads them, and ends the connection; it
// never sends a write request.
LinkResult probeOn(const std::string& device, Context& context, radio::Words& words);

// The seams of the context as the verbs take them.
programming::Station stationOf(Context& context);

// The name a progress bar gives a phase: "reading", "backup", "writing", "verifying".
std::string phaseName(programming::Phase phase);

// A failure of a transfer in one line (without the device), as the port's
// line says it: why it would not open, or what the link or the port did.
std::string failureText(const programming::Failure& failure, const TransferContext& transfer);

// The pace notes of a write's transfers, each named for its transfer ("the
// backup read at the described pacing from word 12 on: ...").
std::vector<std::string> paceNoteTexts(const std::vector<programming::PaceNote>& notes);

} // namespace zok::cli
