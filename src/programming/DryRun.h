#pragma once
// A write's dry run: each radio is read, and what writing the plan to it
// would change is worked out by the write's own rules for that radio (a
// channel list put onto what it holds, the ID the plan numbers it with, its
// shape), with nothing written. One thread per radio, as a fleet's write.
#include <functional>
#include <string>
#include <vector>

#include "core/Expected.h"
#include "programming/Events.h"
#include "programming/PageDiff.h"
#include "programming/Station.h"
#include "programming/WritePlan.h"
#include "radio/Radio.h"

namespace zok::programming {

struct DryRunResult {
    RadioResult read;                // the radio as read
    std::vector<PageChange> changes; // what the write would change; empty: nothing
    std::string leftOut;             // what fitting to a 2-channel radio would leave out
    std::string keptNote;            // a channel list's channels the radio would keep of its own
};

using DryRunOutcome = Expected<DryRunResult, Failure>;

// The words a radio of `parameterByte` holding `radio` holds after the plan's
// `written` words went to it: the radio's own where the write passes over a
// word (its ID with keepId, the option words unless they are written, the
// words past its size).
radio::Words wordsAfterWrite(const WritePlan& plan, const radio::Words& written, const radio::Words& radio,
                             int parameterByte);

// The dry run of one radio, numbered `number` in the order the IDs count.
// A failure to read it, a radio of the other band (phase `writing`: the
// write would refuse it), or a plan its shape refuses.
DryRunOutcome dryRunOn(const Station& station, const WritePlan& plan, const std::string& device, int slot, int number,
                       const Events& events);

// Every device at once, slot and ID number in the order given; `ended` is
// told each radio's outcome from its own thread as it is known. Refused
// before any radio is touched when two devices are one.
Expected<std::vector<DryRunOutcome>, Failure>
dryRunFleet(const Station& station, const WritePlan& plan, const std::vector<std::string>& devices,
            const Events& events, const std::function<void(int slot, const DryRunOutcome&)>& ended = {});

} // namespace zok::programming
