/*
 * Exchanges single words as quickly as the radio answers, for as long as the line behaves. Both
 * read and write check the line before the first request, send, collect two bytes against one
 * deadline and then require silence through the guard time. Any irregularity goes through
 * fallBack, which clears active_ for good, so the calling loop repeats that word at the described
 * pacing.
 */
#include "radio/FastPace.h"

#include <cstdio>

#include "radio/Wire.h"

namespace zok::radio {

namespace {

std::string seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", s);
    return text;
}

std::string bytePair(int high, int low) {
    char text[16];
    std::snprintf(text, sizeof text, "%02X %02X", high & 0xFF, low & 0xFF);
    return text;
}

} // namespace

// Line and pacing are kept by reference, so both must outlive this object.
FastPace::FastPace(const Line& line, const Pacing& pacing)
    : line_(line), pacing_(pacing), active_(pacing.pace == Pace::fast) {
    if (active_) line_.port.note("pace fast, guard " + seconds(pacing_.guardSeconds));
}

bool FastPace::startsClean(int address) {
    if (started_) return true;
    // Set before the check, so the line is examined once per transfer; later words rely on the
    // guard check of the exchange before.
    started_ = true;
    if (line_.port.waiting() == 0) return true;
    // Nothing has been requested yet, so no late answer can be on its way and the line isn't
    // drained.
    fallBack(address, "a byte was waiting before the first request", false);
    return false;
}

std::optional<std::uint16_t> FastPace::answerWithin(double window, std::string& why) {
    // One deadline covers both bytes: with a window of 0.2 s and the first byte in after 0.15 s,
    // the second has 0.05 s left.
    const double deadline = line_.clock.now() + window;
    int bytes[2];
    for (int i = 0; i < 2; ++i) {
        const double left = deadline - line_.clock.now();
        auto byte = line_.port.readByteWithin(left > 0 ? left : 0);
        if (!byte) {
            why = (i == 0 ? "no answer within " : "half an answer within ") + seconds(window);
            return std::nullopt;
        }
        bytes[i] = *byte;
    }
    return wire::wordOf(bytes[0], bytes[1]);
}

bool FastPace::quietAfterGuard(int address, const char* what) {
    line_.clock.waitFor(pacing_.guardSeconds);
    if (line_.port.waiting() == 0) return true;
    fallBack(address, std::string("a byte came after the ") + what, true);
    return false;
}

std::optional<std::uint16_t> FastPace::read(int address) {
    if (!startsClean(address)) return std::nullopt;
    line_.port.send({wire::readRequest(address)});
    // The tone pacing's wait: two ticks for the first word, three for every
    // later one, whose first tone waits for the third of the word before.
    const double window = (address == 0 ? 2 : 3) * tickSeconds;
    std::string why;
    auto word = answerWithin(window, why);
    if (!word) {
        fallBack(address, why, true);
        return std::nullopt;
    }
    // An extra byte makes the answer doubtful, so even a complete word is dropped and read again.
    if (!quietAfterGuard(address, "answer")) return std::nullopt;
    return word;
}

bool FastPace::write(int address, std::uint16_t word) {
    if (!startsClean(address)) return false;
    const std::uint8_t high = wire::highByte(word);
    const std::uint8_t low = wire::lowByte(word);
    line_.port.send({wire::writeRequest(address), high, low});
    std::string why;
    auto echo = answerWithin(linkDelaySeconds, why);
    if (!echo) {
        fallBack(address, why, true);
        return false;
    }
    if (*echo != word) {
        fallBack(address,
                 "the echo was " + bytePair(wire::highByte(*echo), wire::lowByte(*echo)) + ", not " +
                     bytePair(high, low),
                 true);
        return false;
    }
    // A matching echo followed by a stray byte still returns false, and the caller writes the same
    // word a second time.
    return quietAfterGuard(address, "echo");
}

void FastPace::fallBack(int address, const std::string& why, bool letGoQuiet) {
    active_ = false;
    line_.port.note("pace described from word " + std::to_string(address) + ": " + why);
    if (pacing_.fellBack) pacing_.fellBack(address, why);
    if (letGoQuiet) letLineGoQuiet();
}

// Quiet: nothing for the link delay. A line that never goes quiet is left to
// the described pacing to judge, after the drain's bounds.
void FastPace::letLineGoQuiet() {
    const double deadline = line_.clock.now() + drainLimitSeconds;
    // Both bounds are needed: the count ends a flood of bytes, the deadline a slow trickle. The
    // last wait may overrun the deadline by up to the link delay.
    for (int dropped = 0; dropped < drainLimitBytes && line_.clock.now() < deadline; ++dropped) {
        if (line_.port.waiting() > 0) {
            line_.port.readByte();
            continue;
        }
        if (!line_.port.readByteWithin(linkDelaySeconds)) return;
    }
}

} // namespace zok::radio
