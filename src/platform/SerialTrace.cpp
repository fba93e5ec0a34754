#include "platform/SerialTrace.h"

#include <cstdio>
#include <type_traits>

#include "core/Fault.h"

namespace zok {

SerialTrace::SerialTrace(std::ostream& out, Clock& clock) : out_(out), clock_(clock), origin_(clock.now()) {}

// The time is taken under the lock, so the lines of several ports stand in
// the order of their times.
void SerialTrace::line(std::string_view port, std::string_view what) {
    std::lock_guard<std::mutex> lock(mutex_);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%.6f ", clock_.now() - origin_);
    std::string text = stamp;
    text.append(port).append(" ").append(what).append("\n");
    put(text);
}

void SerialTrace::remark(std::string_view text) {
    std::lock_guard<std::mutex> lock(mutex_);
    put("# " + std::string(text) + "\n");
}

// One write per line, flushed at once: lines of several ports never mix, and
// a trace is read most when the program did not end well. The caller holds the lock.
void SerialTrace::put(const std::string& text) {
    out_.write(text.data(), static_cast<std::streamsize>(text.size()));
    out_.flush();
    if (!out_) complete_ = false;
}

bool SerialTrace::complete() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return complete_;
}

void SerialTrace::opened(std::string_view port) {
    line(port, "open");
}

void SerialTrace::closed(std::string_view port) {
    line(port, "close");
}

void SerialTrace::sent(std::string_view port, const std::vector<std::uint8_t>& bytes) {
    std::string text = "sent";
    for (std::uint8_t byte : bytes) {
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02X", byte);
        text += hex;
    }
    line(port, text);
}

void SerialTrace::received(std::string_view port, int byte) {
    char text[16];
    std::snprintf(text, sizeof text, "recv %02X", byte & 0xFF);
    line(port, text);
}

void SerialTrace::nothingWithin(std::string_view port, double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "none within %.2f s", seconds);
    line(port, text);
}

void SerialTrace::fault(std::string_view port, int number) {
    line(port, "fault " + std::to_string(number));
}

void SerialTrace::noted(std::string_view port, std::string_view text) { line(port, text); }

namespace {

class TracedPort : public SerialPort {
  public:
    TracedPort(std::unique_ptr<SerialPort> inner, SerialTrace& trace, std::string label)
        : inner_(std::move(inner)), trace_(trace), label_(std::move(label)) {}
    ~TracedPort() override {
        // The close itself (which lets the output drain) comes before its line.
        inner_.reset();
        trace_.closed(label_);
    }
    TracedPort(const TracedPort&) = delete;
    TracedPort& operator=(const TracedPort&) = delete;

    void send(const std::vector<std::uint8_t>& bytes) override {
        // Traced before it goes: a send that fails still shows what was meant to go.
        trace_.sent(label_, bytes);
        traced([&] { inner_->send(bytes); });
    }
    int waiting() override {
        return traced([&] { return inner_->waiting(); });
    }
    int readByte() override {
        int byte = traced([&] { return inner_->readByte(); });
        trace_.received(label_, byte);
        return byte;
    }
    std::optional<int> readByteWithin(double seconds) override {
        auto byte = traced([&] { return inner_->readByteWithin(seconds); });
        if (byte)
            trace_.received(label_, *byte);
        else
            trace_.nothingWithin(label_, seconds);
        return byte;
    }
    void note(const std::string& text) override {
        inner_->note(text);
        trace_.noted(label_, text);
    }
    std::optional<bool> takesWireTime() override { return inner_->takesWireTime(); }

  private:
    // Runs one operation of the port; a fault it raises is traced and passed on.
    template <typename F> std::invoke_result_t<F> traced(F operation) {
        try {
            return operation();
        } catch (const Fault& fault) {
            trace_.fault(label_, fault.number);
            throw;
        }
    }

    std::unique_ptr<SerialPort> inner_;
    SerialTrace& trace_;
    std::string label_;
};

} // namespace

std::unique_ptr<SerialPort> tracedPort(std::unique_ptr<SerialPort> port, SerialTrace& trace, std::string label) {
    trace.opened(label);
    return std::make_unique<TracedPort>(std::move(port), trace, std::move(label));
}

std::unique_ptr<SerialPort> TracedSerialPorts::open(const std::string& portName) {
    trace_.opened(portName);
    std::unique_ptr<SerialPort> port;
    try {
        port = inner_.open(portName);
    } catch (const Fault& fault) {
        trace_.fault(portName, fault.number);
        throw;
    }
    return std::make_unique<TracedPort>(std::move(port), trace_, portName);
}

} // namespace zok
