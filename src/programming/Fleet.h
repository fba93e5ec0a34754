#pragma once
// Radios written at once, one thread each, every one by the same plan; the
// radios are known to be distinct before any is touched.
#include <string>
#include <vector>

#include "core/Expected.h"
#include "programming/Events.h"
#include "programming/Station.h"
#include "programming/WritePlan.h"

namespace zok::programming {

// Refused, naming both, when two of `devices` are one device (a link and
// the device it leads to, a /dev/serial/by-id name and its /dev/ttyUSB):
// compared by their canonical paths. Nothing is opened.
Expected<void, Failure> distinctRadios(const std::vector<std::string>& devices);

// Writes the plan to every device at once, slots in the order given, and
// gives each radio's outcome in that order; the events come from the radios'
// threads. Each radio's read before the write and its checks run at once;
// the IDs of --id-from then go in port order to the radios that passed them
// (each waits for the ones before it to pass or end), so that a radio refused
// or failed before its write leaves its ID to the next. The ID each radio was
// given is its result's `id` (a failure's `id`: held only with `idAfter`).
// Refused before any radio is touched when two devices are one, or when no
// radio can take the plan.
Expected<std::vector<RadioOutcome>, Failure> writeFleet(const Station& station, const WritePlan& plan,
                                                        const std::vector<std::string>& devices, const Events& events);

// The IDs of the plan's order for `radios` radios (--id-from up) that no radio
// of `outcomes` was left holding: those of the radios refused or failed before
// their write, which went to no one, and those given to a radio whose write
// failed before its ID words went out. An ID one of whose words may have gone
// out is no ID left unused. Empty without --id-from.
std::vector<std::string> unusedIds(const WritePlan& plan, std::size_t radios,
                                   const std::vector<RadioOutcome>& outcomes);

} // namespace zok::programming
