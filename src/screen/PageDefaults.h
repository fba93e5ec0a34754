#pragma once
// The page defaults: what start-up and INITIALIZE put on the page.
#include "session/State.h"

namespace zok {

// Title and port labels, the radio-wide labels with their default values and
// flags, and the five function-key label sets.
void setPageDefaults(State& state);

} // namespace zok
