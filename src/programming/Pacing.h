#pragma once
// How a transfer's word loops are paced, as the faces choose it (--pace,
// --guard): the engine's own pacing types, named here so that a face asks
// the verbs for a pace without reaching into the protocol engine.
#include "radio/Radio.h"

namespace zok::programming {

using Pace = radio::Pace;
using Pacing = radio::Pacing;
constexpr double defaultGuardSeconds = radio::defaultGuardSeconds;

} // namespace zok::programming
