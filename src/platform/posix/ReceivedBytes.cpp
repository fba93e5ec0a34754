/*
 * Decodes the driver's stream one byte at a time. mark_ is empty between marks and holds the bytes
 * seen so far while one is open, so a read may end anywhere.
 */
#include "platform/posix/ReceivedBytes.h"

namespace zok {

void ReceivedBytes::take(const std::uint8_t* raw, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) take(raw[i]);
}

void ReceivedBytes::take(std::uint8_t raw) {
    if (mark_.empty()) {
        if (raw == 0xFF)
            mark_.push_back(raw);
        else
            bytes_.push_back({raw, false});
        return;
    }
    mark_.push_back(raw);
    if (mark_.size() == 2 && raw == 0xFF) {
        bytes_.push_back({0xFF, false});
        mark_.clear();
    } else if (mark_.size() == 2 && raw != 0x00) {
        // No mark the driver writes: both bytes as they came.
        bytes_.push_back({0xFF, false});
        bytes_.push_back({raw, false});
        mark_.clear();
    } else if (mark_.size() == 3) {
        // 0xFF 0x00 0x41 ends here as the single entry {0x41, true}.
        bytes_.push_back({raw, true});
        mark_.clear();
    }
}

} // namespace zok
