#pragma once
// The link error screen: the program's one fault handler shows it.
#include "session/State.h"
#include "platform/Platform.h"

namespace zok {

// Shows the link error screen for the current errorNumber (and, for 0 to 3,
// the fault number and location kept in the state), waits for F1.
void showLinkErrorScreen(State& state, Platform& platform);

} // namespace zok
