#pragma once
// The link error screen: the program's one fault handler shows it.
#include "session/Session.h"
#include "platform/Platform.h"

namespace zok {

// Shows the link error screen for the fault as kept (its errorNumber and,
// for 0 to 3, the fault number and location) on a page of `band`, waits for
// F1, and marks the fault dealt with.
void showLinkErrorScreen(Platform& platform, FaultShown& fault, Band band);

} // namespace zok
