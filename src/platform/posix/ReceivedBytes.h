#pragma once
// The input of the serial port as the program sees it: one entry per byte
// received, each knowing whether it came with a receive error. The terminal
// driver marks such bytes in its stream (0xFF 0x00 byte; a real 0xFF arrives
// doubled); this undoes the marks, also when a mark is split between reads.
#include <cstdint>
#include <deque>
#include <vector>

namespace zok {

class ReceivedBytes {
  public:
    struct Byte {
        std::uint8_t value;
        bool error; // overrun, parity, framing or break
    };
    // Takes raw bytes from the driver, in the order they came.
    void take(const std::uint8_t* raw, std::size_t count);
    std::size_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }
    Byte& front() { return bytes_.front(); }
    void pop() { bytes_.pop_front(); }

  private:
    void take(std::uint8_t raw);
    std::deque<Byte> bytes_;
    std::vector<std::uint8_t> mark_; // an unfinished mark
};

} // namespace zok
