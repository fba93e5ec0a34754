#pragma once
// The radio as it is in time: bytes take 10 bit times each at 4800 baud both
// ways, a word request is answered only after the radio's own time to answer
// (with some jitter), and a radio still writing its EEPROM after an echo
// loses the bytes that reach it meanwhile. The simulator on its
// pseudo-terminal and the tests' in-process port both run the radio through
// this, so a fast pace is measured against something that takes time.
#include <cstdint>
#include <deque>
#include <optional>
#include <random>

#include "RadioModel.h"

namespace zok::sim {

// One byte on the wire at 4800 baud, 8N1: 10 bit times.
constexpr double byteSeconds = 10.0 / 4800.0;

struct Timing {
    double answerAfter = 0;    // from the last byte of a read or write request to the start of its answer
    double busyAfterWrite = 0; // from the end of an echo: bytes that arrive meanwhile are lost
    double jitter = 0;         // each answer starts up to this much later again, at random
};

// A byte with the time it has fully arrived at the other end of the wire.
struct TimedByte {
    std::uint8_t value;
    double at;
};

class TimedRadio {
  public:
    // `seed` makes the jitter repeatable.
    TimedRadio(RadioModel& radio, Timing timing, std::uint32_t seed = 1);

    // A byte has fully arrived at the radio at `at` (arrivals come in order).
    // Returns false when the radio was busy and lost it; the answer it causes
    // joins the answers.
    bool arrive(std::uint8_t byte, double at);

    // The radio's answers, in order, each with the time it has fully arrived
    // at the editor's end of the wire.
    std::deque<TimedByte>& answers() { return answers_; }
    std::optional<double> nextAnswerAt() const;

  private:
    double answerDelay();

    RadioModel& radio_;
    Timing timing_;
    std::mt19937 random_;
    double sendingUntil_ = 0; // the radio's transmitter is free from here
    double busyUntil_ = 0;    // bytes arriving before this are lost
    std::deque<TimedByte> answers_;
};

// The wire from the editor to the radio: a byte handed over at `sent` has
// fully arrived one byte time after both it was handed over and the byte
// before it had arrived.
class OutgoingWire {
  public:
    double arrival(double sent) {
        freeAt_ = (sent > freeAt_ ? sent : freeAt_) + byteSeconds;
        return freeAt_;
    }

  private:
    double freeAt_ = 0;
};

} // namespace zok::sim
