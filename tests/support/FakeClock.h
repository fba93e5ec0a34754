#pragma once
// Time and chance for tests: a clock that jumps when the program waits, and a
// fixed sequence of random numbers.
#include <vector>

#include "platform/Clock.h"

namespace zok {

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
