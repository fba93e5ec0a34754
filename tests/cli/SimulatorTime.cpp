#include "SimulatorTime.h"

#include <chrono>

namespace zok::test {

struct SimulatorTime::Connection {
    CountingPort* port = nullptr; // null once the port is closed
    // The simulator whose answers this thread's time waits for; null: the thread waits for real.
    SimulatorProcess* sim = nullptr;
    // The simulator's log when the port opened: this connection's bytes come after.
    SimulatorProcess::LogCount before;
};

namespace {

// Each thread's own time, ahead of the real clock by what it jumped, and
// the port it last sent on.
thread_local double jumped = 0.0;
thread_local std::shared_ptr<SimulatorTime::Connection> current;

// Until the simulator has taken every byte sent and all its answers are in.
// Only a guard against a hang bounds it: the simulator answers in
// microseconds. Past it, time moves on and the command meets what is there.
void catchUp(const SimulatorTime::Connection& c) {
    c.sim->awaitLog(
        [&c](const SimulatorProcess::LogCount& count) {
            return count.received - c.before.received >= c.port->sent &&
                   count.sent - c.before.sent == c.port->read + c.port->waiting();
        },
        std::chrono::seconds(5));
}

} // namespace

double SimulatorTime::now() { return real_.now() + jumped; }

void SimulatorTime::waitUntil(double t) {
    const std::shared_ptr<Connection> c = current;
    if (waitsForReal || !c || !c->port || !c->sim) {
        real_.waitUntil(t - jumped);
        return;
    }
    catchUp(*c);
    const double at = now();
    if (t > at) jumped += t - at;
}

SimulatorPort::SimulatorPort(std::unique_ptr<SerialPort> inner, const std::string& device)
    : CountingPort(std::move(inner)), connection_(std::make_shared<SimulatorTime::Connection>()) {
    connection_->port = this;
    SimulatorProcess* sim = SimulatorProcess::serving(device);
    if (sim && sim->answersAtOnce()) {
        // What the connections before sent is all in the log first.
        SimulatorProcess::settle(device);
        connection_->before = sim->countLog();
        connection_->sim = sim;
    }
    current = connection_;
}

SimulatorPort::~SimulatorPort() { connection_->port = nullptr; }

void SimulatorPort::send(const std::vector<std::uint8_t>& bytes) {
    current = connection_;
    CountingPort::send(bytes);
}

} // namespace zok::test
