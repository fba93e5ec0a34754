#include "SimulatorTime.h"

#include <chrono>
#include <thread>

#include "SimulatorProcess.h"

namespace zok::test {

struct SimulatorTime::Connection {
    SerialPort* port = nullptr;
    // The simulator whose answers this thread's time waits for; null: the thread waits for real.
    SimulatorProcess* sim = nullptr;
    bool open = true;
    long sent = 0;
    long read = 0;
    // The simulator's log when the port opened: this connection's bytes come after.
    long receivedBefore = 0;
    long sentBefore = 0;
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
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < guard) {
        const auto [received, sent] = c.sim->countLog();
        if (received - c.receivedBefore >= c.sent && sent - c.sentBefore == c.read + c.port->waiting()) return;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

} // namespace

double SimulatorTime::now() { return real_.now() + jumped; }

void SimulatorTime::waitUntil(double t) {
    const std::shared_ptr<Connection> c = current;
    if (waitsForReal || !c || !c->open || !c->sim) {
        real_.waitUntil(t - jumped);
        return;
    }
    catchUp(*c);
    const double at = now();
    if (t > at) jumped += t - at;
}

SimulatorPort::SimulatorPort(std::unique_ptr<SerialPort> inner, const std::string& device)
    : inner_(std::move(inner)), connection_(std::make_shared<SimulatorTime::Connection>()) {
    connection_->port = inner_.get();
    SimulatorProcess* sim = SimulatorProcess::serving(device);
    if (sim && sim->answersAtOnce()) {
        // What the connections before sent is all in the log first.
        SimulatorProcess::settle(device);
        const SimulatorProcess::LogCount before = sim->countLog();
        connection_->receivedBefore = before.received;
        connection_->sentBefore = before.sent;
        connection_->sim = sim;
    }
    current = connection_;
}

SimulatorPort::~SimulatorPort() { connection_->open = false; }

void SimulatorPort::send(const std::vector<std::uint8_t>& bytes) {
    current = connection_;
    inner_->send(bytes);
    connection_->sent += static_cast<long>(bytes.size());
}

int SimulatorPort::waiting() { return inner_->waiting(); }

int SimulatorPort::readByte() {
    const int b = inner_->readByte();
    ++connection_->read;
    return b;
}

std::optional<int> SimulatorPort::readByteWithin(double seconds) {
    std::optional<int> b = inner_->readByteWithin(seconds);
    if (b) ++connection_->read;
    return b;
}

} // namespace zok::test
