#pragma once
// One radio read, probed or written for a job: the verbs of src/programming
// with the bench's seams as their station, and each radio's end as the job's
// rows show it (the failure's kind, stage and words as the verbs report them).
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/Expected.h"
#include "programming/Events.h"
#include "programming/Failure.h"
#include "programming/Transfer.h"
#include "programming/WritePlan.h"
#include "programming/WriteRadio.h"
#include "web/Bench.h"

namespace zok::web {

// A radio's progress, as the job's events tell it.
struct RadioEvents {
    std::function<void(const std::string& phase)> phase; // "reading", "backup", "writing", "verifying"
    std::function<void(int done, int total)> words;      // after each word
    std::function<void(const std::string& id)> idKnown;  // the radio's ID, once known
};

// The station the verbs work through: the bench's devices and clock, the
// pace asked for (none: the bench's), and the job's stop.
programming::Station stationOf(const Bench& bench, std::optional<programming::Pace> pace, std::function<bool()> stop);

programming::RadioOutcome readRadioAt(const Bench& bench, const std::string& device, const RadioEvents& events,
                                      const std::function<bool()>& stop, std::optional<programming::Pace> pace = {});
// `number`: the radio's place in the order the plan's IDs count.
programming::RadioOutcome writeRadioAt(const Bench& bench, const std::string& device,
                                       const programming::WritePlan& plan, int number, const RadioEvents& events,
                                       const std::function<bool()>& stop, std::optional<programming::Pace> pace = {});
// Writes the plan to every device at once, as the command line's fleet does:
// the IDs of --id-from go in port order to the radios that take the write, so
// a radio refused or failed before its ID words leaves its ID to the next.
// `events[slot]` tells each radio's progress, `ended` each radio's end as it
// comes (from the radios' threads). Refused before any radio is touched when
// two devices are one or no radio can take the plan.
Expected<std::vector<programming::RadioOutcome>, programming::Failure>
writeFleetAt(const Bench& bench, const std::vector<std::string>& devices, const programming::WritePlan& plan,
             const std::vector<RadioEvents>& events,
             const std::function<void(std::size_t slot, const programming::RadioOutcome&)>& ended,
             const std::function<bool()>& stop, std::optional<programming::Pace> pace = {});
Expected<programming::ProbeResult, programming::Failure> probeRadioAt(const Bench& bench, const std::string& device);

// A failure in one line, without the device.
std::string failureMessage(const programming::Failure& failure);
// {"kind", "phase", "message", ...}: every value the verbs gave of it.
nlohmann::json failureJson(const programming::Failure& failure);
// How a radio ended: {"result": `done` | "stopped" | "failed", the words, the
// IDs, the backup, and "failure" when it failed}.
nlohmann::json outcomeJson(const programming::RadioOutcome& outcome, const std::string& done);

} // namespace zok::web
