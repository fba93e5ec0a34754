/*
 * Starts a tone only after the previous one's end time, and empties the whole history once it
 * passes 100000 entries.
 */
#include "platform/Clock.h"

namespace zok {

void Speaker::tone(int frequency, double ticks) {
    clock_.waitUntil(endOfLastTone_);
    double start = clock_.now();
    endOfLastTone_ = start + ticks * tickSeconds;
    if (keepHistory_) {
        if (history_.size() > 100000) history_.clear();
        history_.push_back(Tone{start, frequency, ticks});
    }
}

} // namespace zok
