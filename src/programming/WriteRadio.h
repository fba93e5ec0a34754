#pragma once
// One radio written as one staged pipeline: the read before it (for the
// backup, and the programming a channel list goes onto), the backup saved,
// the plan for this radio, the write, and the read back that verifies it.
// Every stage tells its progress through the events; the radio's end is
// told once, with its result or its failure.
#include <functional>
#include <string>

#include "programming/Events.h"
#include "programming/Station.h"
#include "programming/WritePlan.h"

namespace zok::programming {

// Where a radio's place in the order the plan's IDs count comes from (0 for
// the first). It is asked once, and only when the radio is known to take the
// write: after the read before it and the plan's checks, or, for a write with
// no read before it, once the radio's parameter byte shows that its shape
// takes the plan, before any word goes. A radio refused or failed before
// that never asks, and leaves its place to the next. Plans without --id-from
// never ask.
using IdPlace = std::function<int()>;

// Writes the plan to the radio on `device` as slot `slot` of the events,
// its ID's place taken from `place`. A failure after the backup was saved
// names it; a failure after the ID was given names that ID.
RadioOutcome writeRadioOn(const Station& station, const WritePlan& plan, const std::string& device, int slot,
                          const IdPlace& place, const Events& events);

// The same with the place in the ID order known before: `number`.
RadioOutcome writeRadioOn(const Station& station, const WritePlan& plan, const std::string& device, int slot,
                          int number, const Events& events);

} // namespace zok::programming
