#pragma once
#include "platform/Clock.h"

namespace zok {

// The short tone of random pitch (422 to 1732 Hz) and length (0.21 to 0.86
// ticks) played after every word the link moves and while the codec converts.
// Like every tone request it waits for the tone before it, then returns at once.
void chirp(Speaker& speaker, Random& random);

} // namespace zok
