#pragma once
// The two activities that talk to the radio, and the link error screen.
#include "core/Next.h"
#include "platform/Platform.h"
#include "core/State.h"

namespace zok {

Next writeImage(State& state, Platform& platform); // F1
Next readImage(State& state, Platform& platform);  // F2

// Inside an open connection: reads the radio's ID words (addresses 2 and 3)
// into the image and rebuilds the ID NUMBER text from them. Each answer byte
// is awaited at most `idByteWait` seconds; a radio that stays silent ends the
// write on the link error screen.
constexpr double idByteWait = 0.5;
void readIdWords(State& state, Platform& platform, SerialPort& port);

// Shows the link error screen for the current errorNumber (and, for 0 to 3,
// the fault number and location kept in the state), waits for F1.
void showLinkErrorScreen(State& state, Platform& platform);

} // namespace zok
