#pragma once
// The word exchanges of the fast pace, for the word loops of Radio.cpp.
//
// A fast exchange sends the request and takes the answer as soon as both of
// its bytes are in; after a write's echo it waits the guard time and checks
// that nothing more came (a radio is busy only after a write, so a read's
// answer needs no guard). A byte that is waiting when a request is due, or
// that comes sooner than any answer could, is a stray. The answer is awaited
// no longer than the described pacing waits for it, so a slow radio is never
// given less time. When anything is irregular the exchange gives up: the line
// is let go quiet (whatever the radio still sends is taken in and dropped, so
// it cannot shift a later answer), and from then on the loop goes at the
// described pacing, starting with that same word (with the word before, for a
// read that met a stray byte: that byte may have stood in for its answer).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "radio/Radio.h"

namespace zok::radio {

// What one exchange's answer came to: the word, or why there was none.
struct Answer {
    std::optional<std::uint16_t> word;
    std::string irregular; // empty when the word came as it should
};

// Sends `request` and takes the two bytes of its answer, each awaited until
// `window` after the request went out. A byte already waiting, one still
// waiting after the answer, or (on a line that takes wire time, `timedWire`)
// one that came sooner than the radio could have answered, is irregular.
Answer exchange(const Line& line, const std::vector<std::uint8_t>& request, double window, bool timedWire);

// Takes in and drops whatever the radio still sends, until nothing came for
// the link delay. A line that never goes quiet is left to the next exchange
// to judge, after the drain's bounds.
void letLineGoQuiet(const Line& line);

// How long a read's last answer is watched for a byte more: ten bytes' time
// on the wire (about 21 ms), longer than a byte sent right after the answer
// takes, and than a USB adapter's latency timer (16 ms) holds one back.
constexpr double afterLastAnswerSeconds = 10 * byteSeconds;

class FastPace {
  public:
    // `timedWire`: the line takes wire time (the port says so, or else the
    // handshake's answer took it), so an answer sooner than the wire allows
    // is a stray byte.
    FastPace(const Line& line, const Pacing& pacing, bool timedWire = true);

    // Still at the fast pace.
    bool active() const { return active_; }
    // The pace fell back at some point.
    bool fellBack() const { return fellBack_; }

    // One word; nullopt when the pace fell back. The described pacing then
    // reads from resumeAt(): this word, or the word before when a stray byte
    // may have taken that word's place.
    std::optional<std::uint16_t> read(int address);
    int resumeAt() const { return resumeAt_; }
    // After the last word of a read: nothing more may come. A stray byte that
    // came as late as an answer can have stood in for the first byte of the
    // last word's answer, and then that answer's own last byte is still on
    // its way, with no request after it to meet it. It is awaited for
    // afterLastAnswerSeconds; false when it came: the pace fell back, and the
    // described pacing reads from resumeAt().
    bool endsQuiet(int lastAddress);
    // One word confirmed by its echo; false when the pace fell back (the word
    // is then still to be written).
    bool write(int address, std::uint16_t word);

  private:
    // A byte left from the handshake stays for the described pacing to take,
    // as it would have been taken without the fast pace.
    bool startsClean(int address);
    void fallBack(int address, const std::string& because, bool letGoQuiet);

    const Line& line_;
    const Pacing& pacing_;
    bool active_;
    bool timedWire_;
    bool fellBack_ = false;
    bool started_ = false;
    int resumeAt_ = 0;
};

} // namespace zok::radio
