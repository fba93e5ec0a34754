#pragma once
// One transfer with one radio on one device: the port is opened, the protocol
// engine runs over it, and the port is closed again (a completed transfer has
// sent its end byte; a failed or stopped one has not, as the editor ends a
// failed transfer). Several may run at once, one thread and one device each:
// each has its own speaker for the pacing. Every failure comes back as a value.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/Expected.h"
#include "programming/Events.h"
#include "programming/Failure.h"
#include "programming/Station.h"
#include "radio/Radio.h"

namespace zok::programming {

// Reads the radio on `device`: the result's page holds its words, texts and
// flags, with its parameter byte and word count. The phase (reading, backup,
// verifying) names the read in the events and in a failure. `radioChecked`,
// when given, sees the radio's parameter byte before any word is read, and
// may refuse the radio there (by throwing a RadioRefusal).
RadioOutcome readRadioOn(const Station& station, const std::string& device, int slot, const Events& events,
                         Phase phase = Phase::reading, std::function<void(int parameterByte)> radioChecked = {});

// What a probe found.
struct ProbeResult {
    int parameterByte = 0;
    int wordCount = 0;
    std::array<std::uint16_t, 2> idWords{}; // words 2 and 3 as the radio holds them
    std::string id;                         // their ID without blanks ("0001234"); empty: none
};

// Wakes the radio, takes the parameter byte, reads the ID words as a write
// that keeps the radio's ID reads them, and ends the connection; it never
// sends a write request.
Expected<ProbeResult, Failure> probeRadioOn(const Station& station, const std::string& device);

// The ID of a radio's words 2 and 3 without blanks ("0001234"); empty when it has none.
std::string idOfWords(std::uint16_t first, std::uint16_t second);

} // namespace zok::programming

namespace zok::programming {

// A transfer as far as it came, and how it went at the fast pace.
struct TransferDone {
    radio::Outcome outcome;
    std::optional<PaceNote> paceNote; // the word it fell back to the described pacing at, and why
};

// Thrown from inside a transfer (WriteOptions::radioChecked) to refuse the
// radio before any word: the transfer fails with this reason, as refused.
struct RadioRefusal {
    std::string reason;
};

// The engine's write of `page` (programming/RadioPage.h: writePage) on
// `device`, with the station's pace and stop.
Expected<TransferDone, Failure> writePageOn(const Station& station, const std::string& device, Page& page,
                                            radio::WriteOptions options);

} // namespace zok::programming
