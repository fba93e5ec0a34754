#pragma once
// Time of day, waiting, the speaker's tone queue and the random source.
#include <cstdint>
#include <functional>
#include <random>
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

// The real clock: a monotonic clock, so midnight and clock changes alter no wait.
// `beforeWait` runs before every blocking wait (the terminal shows its screen then).
class MonotonicClock : public Clock {
  public:
    explicit MonotonicClock(std::function<void()> beforeWait = {}) : beforeWait_(std::move(beforeWait)) {}
    double now() override;
    void waitUntil(double t) override;
    void setBeforeWait(std::function<void()> f) { beforeWait_ = std::move(f); }

  private:
    std::function<void()> beforeWait_;
};

// A clock for tests: time stands still until the program waits, then it jumps.
class FakeClock : public Clock {
  public:
    double now() override { return now_; }
    void waitUntil(double t) override {
        if (t > now_) now_ = t;
    }
    void advance(double seconds) { now_ += seconds; }

  private:
    double now_ = 1000.0;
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

// The program's one generator, deliberately left unseeded.
class DefaultRandom : public Random {
  public:
    double next() override { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

  private:
    std::mt19937 engine_;
};

// A fixed sequence for tests, repeated when it runs out.
class SequenceRandom : public Random {
  public:
    explicit SequenceRandom(std::vector<double> values) : values_(std::move(values)) {}
    double next() override {
        if (values_.empty()) return 0.0;
        double v = values_[index_ % values_.size()];
        ++index_;
        return v;
    }

  private:
    std::vector<double> values_;
    std::size_t index_ = 0;
};

} // namespace zok
