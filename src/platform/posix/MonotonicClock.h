#pragma once
// The real clock and the real random source.
#include <functional>
#include <random>

#include "platform/Clock.h"

namespace zok {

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

// The program's one generator, deliberately left unseeded.
class DefaultRandom : public Random {
  public:
    double next() override { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

  private:
    std::mt19937 engine_;
};

} // namespace zok
