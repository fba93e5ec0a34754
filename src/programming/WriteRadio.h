#pragma once
// One radio written as one staged pipeline: the read before it (for the
// backup, and the programming a channel list goes onto), the backup saved,
// the plan for this radio, the write, and the read back that verifies it.
// Every stage tells its progress through the events; the radio's end is
// told once, with its result or its failure.
#include <string>

#include "programming/Events.h"
#include "programming/Station.h"
#include "programming/WritePlan.h"

namespace zok::programming {

// Writes the plan to the radio on `device` as slot `slot` of the events;
// `number` is the radio's place in the order the plan's IDs count (0 for
// the first). A failure after the backup was saved names it.
RadioOutcome writeRadioOn(const Station& station, const WritePlan& plan, const std::string& device, int slot,
                          int number, const Events& events);

} // namespace zok::programming
