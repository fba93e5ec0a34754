#pragma once
// The bytes of the radio's programming protocol. Every word travels high byte first.
#include <cstdint>
#include <vector>

namespace zok::wire {

constexpr int wakeUpZeros = 81;
constexpr std::uint8_t handshakeByte = 40;
constexpr std::uint8_t endOfConnectionByte = 1;

// 81 bytes of 0, then 10, 20, 40, 40: starts a connection.
inline std::vector<std::uint8_t> wakeUpSequence() {
    std::vector<std::uint8_t> bytes(wakeUpZeros + 4, 0);
    bytes[wakeUpZeros] = 10;
    bytes[wakeUpZeros + 1] = 20;
    bytes[wakeUpZeros + 2] = 40;
    bytes[wakeUpZeros + 3] = 40;
    return bytes;
}

constexpr std::uint8_t readRequest(int address) {
    return static_cast<std::uint8_t>(128 + address);
}
constexpr std::uint8_t writeRequest(int address) {
    return static_cast<std::uint8_t>(64 + address);
}
constexpr std::uint8_t highByte(std::uint16_t word) {
    return static_cast<std::uint8_t>(word >> 8);
}
constexpr std::uint8_t lowByte(std::uint16_t word) {
    return static_cast<std::uint8_t>(word & 0xFF);
}
constexpr std::uint16_t wordOf(int high, int low) {
    return static_cast<std::uint16_t>(high * 256 + low);
}

// The parameter byte: bits 1..0 the channel-count code, bits 3..2 the band code.
constexpr int channelCountCode(int parameterByte) {
    return parameterByte & 3;
}
constexpr int bandCode(int parameterByte) {
    return (parameterByte & 12) / 4;
}
constexpr bool undefinedParameterByte(int parameterByte) {
    return (parameterByte & 10) != 0;
}
// 16 words for a two-channel radio, 64 for a fourteen-channel one.
constexpr int wordCount(int parameterByte) {
    return (parameterByte & 1) ? 64 : 16;
}

} // namespace zok::wire
