#pragma once
// The shape of the radio's EEPROM and of its channel table: 64 words of 16
// bits; up to 14 channels, each with a receive and a transmit side.
namespace zok {

constexpr int imageWords = 64;
constexpr int channelCount = 14;
constexpr int receiveSide = 1;
constexpr int transmitSide = 2;

} // namespace zok
