#pragma once
// The simulator's radio behind the serial seam, in-process: the radio answers
// at once, and every byte both ways is kept. Only the seams of the platform
// are needed, so the radio engine's tests use it as they are.
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "RadioModel.h"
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
    bool isOpen() const { return opened > closed; }
};

// A read that would block the program for ever: the test has gone wrong.
struct BlockedRead {};

class ModelPort : public SerialPort {
  public:
    ModelPort(sim::RadioModel& radio, Clock& clock, WireRecord& wire) : radio_(radio), clock_(clock), wire_(wire) {
        ++wire_.opened;
    }
    ~ModelPort() override {
        ++wire_.closed;
        if (wire_.onClose) wire_.onClose();
    }

    void send(const std::vector<std::uint8_t>& bytes) override {
        for (std::uint8_t b : bytes) {
            wire_.toRadio.push_back(b);
            for (std::uint8_t answer : radio_.receive(b)) {
                input_.push_back({answer, wire_.receiveErrors.count(wire_.fromRadio.size()) > 0});
                wire_.fromRadio.push_back(answer);
            }
        }
    }
    int waiting() override {
        keepFlooding();
        return static_cast<int>(input_.size());
    }
    int readByte() override {
        keepFlooding();
        if (input_.empty()) throw BlockedRead{};
        if (input_.front().error) {
            input_.front().error = false;
            throw receiveErrorFault();
        }
        int value = input_.front().value;
        input_.erase(input_.begin());
        return value;
    }
    std::optional<int> readByteWithin(double seconds) override {
        if (!input_.empty()) return readByte();
        clock_.waitFor(seconds);
        return std::nullopt;
    }

  private:
    // A flooding radio never lets the input buffer run dry.
    void keepFlooding() {
        if (input_.size() >= floodLow) return;
        for (std::uint8_t b : radio_.flood(floodChunk)) {
            input_.push_back({b, false});
            ++wire_.flooded;
        }
    }
    static constexpr std::size_t floodLow = 16;
    static constexpr std::size_t floodChunk = 64;

    struct Received {
        std::uint8_t value;
        bool error;
    };
    sim::RadioModel& radio_;
    Clock& clock_;
    WireRecord& wire_;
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
