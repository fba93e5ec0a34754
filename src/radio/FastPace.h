#pragma once
// The word exchanges of the fast pace, for the word loops of Radio.cpp.
//
// A fast exchange sends the request, takes the answer as soon as both of its
// bytes are in, waits the guard time and checks that nothing more came. The
// answer is awaited no longer than the described pacing waits for it, so a
// slow radio is never given less time. When anything is irregular the
// exchange gives up: the line is let go quiet (whatever the radio still sends
// is taken in and dropped, so it cannot shift a later answer), and from then
// on the loop goes at the described pacing, starting with that same word.
#include <cstdint>
#include <optional>
#include <string>

#include "radio/Radio.h"

namespace zok::radio {

class FastPace {
  public:
    FastPace(const Line& line, const Pacing& pacing);

    // Still at the fast pace.
    bool active() const { return active_; }

    // One word; nullopt when the pace fell back (the word is then still to be read).
    std::optional<std::uint16_t> read(int address);
    // One word confirmed by its echo; false when the pace fell back (the word
    // is then still to be written).
    bool write(int address, std::uint16_t word);

  private:
    // A byte left from the handshake stays for the described pacing to take,
    // as it would have been taken without the fast pace.
    bool startsClean(int address);
    // The two bytes of an answer within `window` of now; why not otherwise.
    std::optional<std::uint16_t> answerWithin(double window, std::string& why);
    bool quietAfterGuard(int address, const char* what);
    void fallBack(int address, const std::string& why, bool letGoQuiet);
    void letLineGoQuiet();

    const Line& line_;
    const Pacing& pacing_;
    bool active_;
    bool started_ = false;
};

} // namespace zok::radio
