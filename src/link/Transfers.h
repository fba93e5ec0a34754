#pragma once
// The two activities that talk to the radio: the transfer screen, the
// questions and the chirps around the radio engine.
#include "core/Next.h"
#include "session/State.h"
#include "platform/Platform.h"

namespace zok {

Next writeImage(State& state, Platform& platform); // F1
Next readImage(State& state, Platform& platform);  // F2

} // namespace zok
