#pragma once
// The two activities that talk to the radio, and the link error screen.
#include "shell/Next.h"
#include "shell/Platform.h"
#include "shell/State.h"

namespace zok {

Next writeImage(State& state, Platform& platform); // F1
Next readImage(State& state, Platform& platform);  // F2

// Shows the link error screen for the current errorNumber (and, for 0 to 3,
// the fault number and location kept in the state), waits for F1.
void showLinkErrorScreen(State& state, Platform& platform);

} // namespace zok
