#pragma once
// Time for a command in the test's own process, on the simulator's real
// pseudo-terminals, without waiting out the pacing where the simulator
// answers at once.
//
// A thread that talks to such a simulator (through a SimulatorPort) keeps a
// time of its own: when it waits, the clock first waits (for real, bounded
// only by a guard against a hang) until that simulator has taken every byte
// the port sent and all it answered is in at the port, and then jumps. What
// the command sees is what the described waits would have shown: every answer
// in before the wait ends, nothing more to come. A thread with no such port,
// or whose simulator keeps time itself (its timing options) or floods the
// line, waits on the real clock, so that the pacing of a radio in time, a
// folder watch and another thread's work keep their real time.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/posix/MonotonicClock.h"

#include "SimulatorProcess.h"

namespace zok::test {

class SimulatorTime : public Clock {
  public:
    double now() override;
    void waitUntil(double t) override;
    // Every wait for real, for a test that acts while a transfer is under way.
    bool waitsForReal = false;

    // What a thread's time knows of the port it last sent on.
    struct Connection;

  private:
    MonotonicClock real_;
};

// A port on a device some SimulatorProcess of the test may serve: it counts
// what passes, and makes itself the port its thread's time waits on.
class SimulatorPort : public CountingPort {
  public:
    SimulatorPort(std::unique_ptr<SerialPort> inner, const std::string& device);
    ~SimulatorPort() override;
    void send(const std::vector<std::uint8_t>& bytes) override;

  private:
    std::shared_ptr<SimulatorTime::Connection> connection_;
};

} // namespace zok::test
