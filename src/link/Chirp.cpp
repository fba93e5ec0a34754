/*
 * Turns two random draws into one queued tone, the first setting its pitch and the second its
 * length.
 */
#include "link/Chirp.h"

#include <cmath>

namespace zok {

void chirp(Speaker& speaker, Random& random) {
    double r1 = random.next();
    double r2 = random.next();
    // The pitch falls as the draw rises: 0 gives 1732 Hz, near 1 gives 422.
    int frequency = static_cast<int>(std::lround(613062.5 / (r1 * 1100 + 354)));
    double ticks = (r2 * 400400 + 128856) / 613062.5;
    speaker.tone(frequency, ticks);
}

} // namespace zok
