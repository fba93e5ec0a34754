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

// Writes the plan to every device at once, slot and ID number in the order
// given, and gives each radio's outcome in that order; the events come from
// the radios' threads. Refused before any radio is touched when two devices
// are one, or when no radio can take the plan.
Expected<std::vector<RadioOutcome>, Failure> writeFleet(const Station& station, const WritePlan& plan,
                                                        const std::vector<std::string>& devices, const Events& events);

} // namespace zok::programming
