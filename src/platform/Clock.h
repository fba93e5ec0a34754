#pragma once
// The clock, the speaker's tone queue and the random source: the seams of time and chance.
#include <cstdint>
#include <vector>

namespace zok {

// One clock tick of the PC timer, 1/18.2 s.
constexpr double tickSeconds = 1.0 / 18.2;

class Clock {
  public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary origin, never going backwards.
    virtual double now() = 0;
    // Blocks until now() >= t (returns at once when t has passed).
    virtual void waitUntil(double t) = 0;
    void waitFor(double seconds) { waitUntil(now() + seconds); }
};

// The speaker with the tone queue of the PC: a tone request first waits until
// the tone requested before it has ended, then starts the new tone and
// returns at once. The tones are silent; their timing is what matters.
class Speaker {
  public:
    struct Tone {
        double start;
        int frequency;
        double ticks;
    };
    explicit Speaker(Clock& clock) : clock_(clock) {}
    void tone(int frequency, double ticks);
    // Waits until the last requested tone has ended.
    void waitIdle() { clock_.waitUntil(endOfLastTone_); }
    double endOfLastTone() const { return endOfLastTone_; }
    const std::vector<Tone>& history() const { return history_; }
    void keepHistory(bool keep) { keepHistory_ = keep; }

  private:
    Clock& clock_;
    double endOfLastTone_ = 0;
    bool keepHistory_ = true;
    std::vector<Tone> history_;
};

// A uniform source of reals in [0, 1).
class Random {
  public:
    virtual ~Random() = default;
    virtual double next() = 0;
};

} // namespace zok
