#pragma once
// The simulator's radio behind the serial seam, in-process: the radio answers
// at once, and every byte both ways is kept. Only the seams of the platform
// are needed, so the radio engine's tests use it as they are.
//
// Given a timing, the radio is the simulator's radio in time instead, on the
// test's clock: bytes take their time on the wire both ways, answers come
// after the radio's time to answer, and a radio busy after an echo loses
// what reaches it meanwhile (WireRecord::lost).
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "RadioModel.h"
#include "TimedRadio.h"
#include "platform/Platform.h"
#include "platform/ReceiveFaults.h"

namespace zok::test {

struct WireRecord {
    std::vector<std::uint8_t> toRadio;
    std::vector<std::uint8_t> fromRadio;
    int opened = 0;
    int closed = 0;
    std::vector<std::string> portNames;
    // Indexes into fromRadio of bytes that arrive with a receive error.
    std::set<std::size_t> receiveErrors;
    // Runs as the port closes, while the transfer's screen is still up.
    std::function<void()> onClose;
    // Bytes a flooding radio sent after its wake-up answer (not kept in fromRadio).
    std::size_t flooded = 0;
    // Indexes into toRadio of bytes a busy radio lost (timed radios only).
    std::vector<std::size_t> lost;
    bool isOpen() const { return opened > closed; }
};

// A read that would block the program for ever: the test has gone wrong.
struct BlockedRead {};

class ModelPort : public SerialPort {
  public:
    ModelPort(sim::RadioModel& radio, Clock& clock, WireRecord& wire, std::optional<sim::Timing> timing = {})
        : radio_(radio), clock_(clock), wire_(wire) {
        if (timing) timed_.emplace(radio_, *timing);
        ++wire_.opened;
    }
    ~ModelPort() override {
        ++wire_.closed;
        if (wire_.onClose) wire_.onClose();
    }

    void send(const std::vector<std::uint8_t>& bytes) override {
        for (std::uint8_t b : bytes) {
            wire_.toRadio.push_back(b);
            if (!timed_) {
                for (std::uint8_t answer : radio_.receive(b)) take(answer, 0);
                continue;
            }
            if (!timed_->arrive(b, outgoing_.arrival(clock_.now()))) wire_.lost.push_back(wire_.toRadio.size() - 1);
            auto& answers = timed_->answers();
            for (; !answers.empty(); answers.pop_front()) take(answers.front().value, answers.front().at);
        }
    }
    int waiting() override {
        keepFlooding();
        const double now = clock_.now();
        int count = 0;
        for (const Received& r : input_) {
            if (r.at > now) break;
            ++count;
        }
        return count;
    }
    int readByte() override {
        keepFlooding();
        if (input_.empty()) throw BlockedRead{};
        // A byte still on its way: the read waits for it, as a real one does.
        clock_.waitUntil(input_.front().at);
        if (input_.front().error) {
            input_.front().error = false;
            throw receiveErrorFault();
        }
        int value = input_.front().value;
        input_.erase(input_.begin());
        return value;
    }
    std::optional<int> readByteWithin(double seconds) override {
        const double deadline = clock_.now() + seconds;
        if (!input_.empty() && input_.front().at <= deadline) return readByte();
        clock_.waitUntil(deadline);
        return std::nullopt;
    }
    // A radio in time is on a wire; one that answers at once is not, unless
    // the test says otherwise.
    std::optional<bool> takesWireTime() override {
        if (wireTime_) return wireTime_;
        return timed_.has_value();
    }
    void sayWireTime(std::optional<bool> wireTime) { wireTime_ = wireTime; }

  private:
    void take(std::uint8_t value, double at) {
        input_.push_back({value, wire_.receiveErrors.count(wire_.fromRadio.size()) > 0, at});
        wire_.fromRadio.push_back(value);
    }
    // A flooding radio never lets the input buffer run dry.
    void keepFlooding() {
        if (input_.size() >= floodLow) return;
        for (std::uint8_t b : radio_.flood(floodChunk)) {
            input_.push_back({b, false, 0});
            ++wire_.flooded;
        }
    }
    static constexpr std::size_t floodLow = 16;
    static constexpr std::size_t floodChunk = 64;

    struct Received {
        std::uint8_t value;
        bool error;
        double at; // when it has arrived (0 for a radio that answers at once)
    };
    sim::RadioModel& radio_;
    Clock& clock_;
    WireRecord& wire_;
    std::optional<sim::TimedRadio> timed_;
    std::optional<bool> wireTime_; // what the port says of its line, when the test decides it
    sim::OutgoingWire outgoing_;
    std::vector<Received> input_;
};

// The bytes of a read of `words` words after the handshake, and those of a write.
std::vector<std::uint8_t> wakeUpAndHandshake();
std::vector<std::uint8_t> readRequests(int words);
std::vector<std::uint8_t> writeRequests(const std::array<std::uint16_t, 64>& image, int words, bool skip4to7);

// The 14-channel VHF radio that `make run` simulates, as its 64 words.
std::vector<std::uint16_t> plausibleRadio();

// A distinct, recognisable word for every address.
std::vector<std::uint16_t> sampleEeprom(int words);

// The bytes of several messages run together, as they go on the wire.
inline std::vector<std::uint8_t> join(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

} // namespace zok::test
