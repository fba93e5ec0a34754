/*
 * Carries the bench's reads, writes and probes to the programming library and turns what comes
 * back into the JSON and the sentences a job shows. stationOf prepares the station for each call,
 * with the job's own stop and pace, and verbEvents translates the library's callbacks into a
 * row's. On the way back outcomeJson describes a success itself and hands a failure to
 * failureJson, which takes its sentence from failureMessage. Nothing is kept between calls, so
 * several radios can be served at once.
 */
#include "web/Radios.h"

#include <memory>
#include <mutex>

#include "programming/Fleet.h"
#include "programming/Probe.h"
#include "programming/StopWords.h"

namespace zok::web {

namespace {

std::string bandName(Band band) { return band == Band::vhf ? "VHF" : "UHF"; }

// What a failed write left in the radio, as far as it is known: the words
// confirmed, the word whose request was out (it may have been written), and
// the rest as meant only where a read-back showed it.
std::string writtenSoFar(const programming::Failure& failure) {
    // With no word confirmed and word 5 still out, the text reads "nothing was written, word 5 may
    // have been written": the first part counts confirmed words only.
    std::string text =
        failure.written.empty() ? "nothing was written" : "words " + wordRanges(failure.written) + " were written";
    if (failure.mayHaveBeenWritten)
        text += ", word " + std::to_string(*failure.mayHaveBeenWritten) + " may have been written";
    if (failure.readBack) text += "; read back, the rest as meant";
    return text;
}

// The failure must hold a link fault, as it is dereferenced unchecked; failureMessage looks before
// it calls.
std::string linkFailureText(const programming::Failure& failure) {
    const LinkFault& fault = *failure.linkFault;
    const bool writing = failure.phase == programming::Phase::writing;
    switch (fault.failure) {
    case LinkFailure::interfaceTimeout:
        // The same timeout means two things: once the handshake was sent the radio had been
        // reached, so the hint about switch and cable is given only before it.
        if (failure.handshakeSent) return "no answer to the handshake (link failure 4)";
        return "no answer to the wake-up (link failure 4) - is the radio switched on and the cable seated?";
    case LinkFailure::undefinedParameterByte:
        return "undefined parameter byte " + std::to_string(fault.parameterByte) + " (link failure 5)" +
               (writing ? "; nothing was written" : "");
    case LinkFailure::mismatchedBands:
        return "the radio is " + bandName(programming::bandOfParameter(fault.parameterByte)) +
               " but the page is not (link failure 6) - nothing was written";
    case LinkFailure::writeNotConfirmed:
        return "word " + std::to_string(fault.wordAddress) +
               " was not confirmed: the radio echoed another value (link failure 7) - " + writtenSoFar(failure);
    // Leaves the switch for the sentence below, which needs the phase to tell words written from
    // words read.
    case LinkFailure::incompleteAnswer: break;
    }
    return "the radio stopped answering at word " + std::to_string(fault.wordAddress) + " while " +
           (writing ? "writing - " + writtenSoFar(failure)
                    : "reading - " + std::to_string(fault.wordsTransferred) + " words were read");
}

std::string faultText(int number) { return "(IBM error number " + std::to_string(number) + ")"; }

// The verbs' events as the job's: each slot's phase and its words of it.
programming::Events verbEvents(const RadioEvents& events) {
    // The word count comes with the start of a phase and the progress without it, so both
    // callbacks share this number; it is on the heap because they outlive this function. After a
    // phase of 128 words, 40 done is passed on as 40 of 128. The slot is ignored, since the events
    // given already belong to one row.
    auto total = std::make_shared<int>(0);
    programming::Events verb;
    verb.phaseStarted = [events, total](int, programming::Phase phase, int words) {
        *total = words;
        if (events.phase) events.phase(programming::phaseName(phase));
    };
    verb.wordsDone = [events, total](int, int done) {
        if (events.words) events.words(done, *total);
    };
    verb.idKnown = [events](int, const std::string& id) {
        if (events.idKnown) events.idKnown(id);
    };
    return verb;
}

// An absent text becomes JSON null, so the key is there either way.
nlohmann::json optionalText(const std::optional<std::string>& text) {
    return text ? nlohmann::json(*text) : nlohmann::json();
}

nlohmann::json paceNotesJson(const std::vector<programming::PaceNote>& notes) {
    nlohmann::json json = nlohmann::json::array();
    for (const programming::PaceNote& note : notes)
        json.push_back(
            {{"phase", programming::phaseName(note.phase)}, {"from_word", note.fromWord}, {"because", note.because}});
    return json;
}

} // namespace

// Starts from the bench's platform and pacing and replaces what belongs to the job. Without a pace
// of its own the job keeps the bench's, and with one the other pacing settings still stay.
programming::Station stationOf(const Bench& bench, std::optional<programming::Pace> pace, std::function<bool()> stop) {
    programming::Station station = programming::stationOf(bench.platform, bench.pacing);
    // A job ends on its own stop, asked for through the API or as the server ends.
    station.stopRequested = std::move(stop);
    station.stopSignal = {};
    if (pace) station.pacing.pace = *pace;
    return station;
}

// The 0 is the slot the library hands back in its events; verbEvents ignores it, so any number of
// single reads may use the same one.
programming::RadioOutcome readRadioAt(const Bench& bench, const std::string& device, const RadioEvents& events,
                                      const std::function<bool()>& stop, std::optional<programming::Pace> pace) {
    return programming::readRadioOn(stationOf(bench, pace, stop), device, 0, verbEvents(events));
}

programming::RadioOutcome writeRadioAt(const Bench& bench, const std::string& device,
                                       const programming::WritePlan& plan, int number, const RadioEvents& events,
                                       const std::function<bool()>& stop, std::optional<programming::Pace> pace) {
    // Slot and number are separate here: the slot is 0 as for a read, while the number is the
    // caller's, which in a watch differs from radio to radio.
    return programming::writeRadioOn(stationOf(bench, pace, stop), plan, device, 0, number, verbEvents(events));
}

Expected<std::vector<programming::RadioOutcome>, programming::Failure>
writeFleetAt(const Bench& bench, const std::vector<std::string>& devices, const programming::WritePlan& plan,
             const std::vector<RadioEvents>& events,
             const std::function<void(std::size_t slot, const programming::RadioOutcome&)>& ended,
             const std::function<bool()>& stop, std::optional<programming::Pace> pace) {
    // Each slot's events go to that slot's row.
    std::vector<programming::Events> slots;
    // The events must be in the order of the devices, one for each, because a slot is an index
    // into both.
    for (const RadioEvents& radio : events) slots.push_back(verbEvents(radio));
    // Bounds are checked, so a slot without events throws and does not read past the end. The
    // callbacks refer to this function's vector and to the caller's ended, and so must not be
    // called after it returns.
    const auto at = [&slots](int slot) -> const programming::Events& {
        return slots.at(static_cast<std::size_t>(slot));
    };
    programming::Events fleet;
    fleet.phaseStarted = [at](int slot, programming::Phase phase, int words) { at(slot).phase(slot, phase, words); };
    fleet.wordsDone = [at](int slot, int done) {
        if (at(slot).wordsDone) at(slot).wordsDone(slot, done);
    };
    fleet.idKnown = [at](int slot, const std::string& id) {
        if (at(slot).idKnown) at(slot).idKnown(slot, id);
    };
    fleet.radioEnded = [&ended](int slot, const programming::RadioOutcome& outcome) {
        if (ended) ended(static_cast<std::size_t>(slot), outcome);
    };
    return programming::writeFleet(stationOf(bench, pace, stop), plan, devices, fleet);
}

Expected<programming::ProbeResult, programming::Failure> probeRadioAt(const Bench& bench, const std::string& device) {
    // No pace, so the bench's holds, and an empty stop function, as a probe belongs to no job that
    // could be stopped.
    return programming::probeRadioOn(stationOf(bench, std::nullopt, {}), device);
}

// Gives one sentence for people; failureJson puts it beside the fields a program reads. Each kind
// uses only the details that are there, so a missing fault number shortens the text.
std::string failureMessage(const programming::Failure& failure) {
    using programming::FailureKind;
    switch (failure.kind) {
    case FailureKind::couldNotOpen:
        return failure.fault ? "cannot be opened " + faultText(failure.fault->number) : "cannot be opened";
    case FailureKind::portRefused:
        return failure.fault ? "the port is in use or not permitted " + faultText(failure.fault->number)
                             : "the port is in use or not permitted";
    case FailureKind::link:
        // The link fault is looked at first, as it names the word and the cause; a bare port fault
        // gives just the error number.
        if (failure.linkFault) return linkFailureText(failure);
        if (failure.fault)
            return std::string("the port failed while ") +
                   (failure.phase == programming::Phase::writing ? "writing " : "reading ") +
                   faultText(failure.fault->number);
        return "the link failed";
    case FailureKind::refused: return failure.reason;
    case FailureKind::file:
        return failure.path + ": " + failure.reason + (failure.fault ? " " + faultText(failure.fault->number) : "");
    case FailureKind::stopped: return "stopped";
    case FailureKind::notVerified:
        // Counts the differing words against those written: 3 out of 128 gives "3 of 128 words
        // differ".
        return "verification failed, " + std::to_string(failure.differing.size()) + " of " +
               std::to_string(failure.written.size()) + " words differ";
    }
    return failure.reason;
}

nlohmann::json failureJson(const programming::Failure& failure) {
    using programming::FailureKind;
    // Indexed by the enum's value, so the names must stand in FailureKind's order; a kind added to
    // the enum needs its name here at the same place, or the index runs wrong.
    static const char* const kinds[] = {"could-not-open", "port-refused", "link",        "refused",
                                        "file",           "stopped",      "not-verified"};
    nlohmann::json json = {{"kind", kinds[static_cast<int>(failure.kind)]},
                           {"phase", programming::phaseName(failure.phase)},
                           {"message", failureMessage(failure)},
                           {"words_transferred", failure.wordsTransferred},
                           {"written", failure.written},
                           {"backup", optionalText(failure.backup)},
                           {"id_before", optionalText(failure.idBefore)},
                           {"id_after", optionalText(failure.idAfter)}};
    // From here on a key appears only when there is something to tell, unlike the ones above,
    // which are always present and may be null.
    if (failure.fault) json["fault"] = failure.fault->number;
    if (failure.linkFault) {
        json["link_failure"] = errorNumberOf(failure.linkFault->failure);
        json["word"] = failure.linkFault->wordAddress;
    }
    if (failure.kind == FailureKind::notVerified) {
        nlohmann::json differing = nlohmann::json::array();
        for (const programming::WordDifference& word : failure.differing)
            differing.push_back({{"word", word.address}, {"read", word.read}, {"written", word.written}});
        json["differing"] = differing;
    }
    if (!failure.reason.empty()) json["reason"] = failure.reason;
    if (!failure.path.empty()) json["path"] = failure.path;
    if (!failure.paceNotes.empty()) json["pace_notes"] = paceNotesJson(failure.paceNotes);
    return json;
}

// The word for success is the caller's ("read", "compared", "written"), since the outcome does not
// say which verb it came from.
nlohmann::json outcomeJson(const programming::RadioOutcome& outcome, const std::string& done) {
    if (!outcome) {
        const programming::Failure& failure = outcome.error();
        // A stop is a failure to the library but a result of its own here, so a row that was
        // stopped is not shown as failed.
        nlohmann::json json = {{"result", failure.kind == programming::FailureKind::stopped ? "stopped" : "failed"},
                               {"words_transferred", failure.wordsTransferred},
                               {"written", failure.written},
                               {"failure", failureJson(failure)}};
        // Overwrites the row's ID when endRow merges this; without a new ID the key is left out
        // and the row keeps what idKnown reported.
        if (failure.idAfter) json["id"] = *failure.idAfter;
        return json;
    }
    const programming::RadioResult& result = *outcome;
    nlohmann::json json = {{"result", done},
                           {"words_transferred", result.wordsTransferred},
                           {"word_count", result.wordCount},
                           {"parameter_byte", result.parameterByte},
                           {"written", result.written},
                           {"verified", result.verified},
                           {"backup", result.backup ? nlohmann::json(result.backup->string()) : nlohmann::json()},
                           {"id_before", optionalText(result.idBefore)},
                           {"id_after", optionalText(result.idAfter)},
                           {"left_out", result.leftOut},
                           {"kept", result.keptNote},
                           {"pace_notes", paceNotesJson(result.paceNotes)}};
    if (!result.id.empty()) json["id"] = result.id;
    // The ID after the write comes last and wins over the one set just above, so the row shows
    // what the radio now holds.
    if (result.idAfter) json["id"] = *result.idAfter;
    return json;
}

} // namespace zok::web
