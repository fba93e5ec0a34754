/*
 * Builds the byte sequences of a session towards the radio and EEPROM contents for the simulated
 * one. The request builders cover only what follows the handshake, so a whole session is
 * wakeUpAndHandshake followed by one of them.
 */
#include "ModelPort.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "radio/Wire.h"

namespace zok::test {

std::vector<std::uint8_t> wakeUpAndHandshake() {
    auto bytes = wire::wakeUpSequence();
    bytes.push_back(wire::handshakeByte);
    return bytes;
}

std::vector<std::uint8_t> readRequests(int words) {
    std::vector<std::uint8_t> bytes;
    for (int a = 0; a < words; ++a)
        bytes.push_back(wire::readRequest(a));
    return bytes;
}

std::vector<std::uint8_t> writeRequests(const std::array<std::uint16_t, 64>& image, int words,
                                        bool skip4to7) {
    std::vector<std::uint8_t> bytes;
    for (int a = 0; a < words; ++a) {
        // Skipped words leave no bytes at all: 16 words with the skip give 12 writes of three
        // bytes, 36 in all.
        if (skip4to7 && a >= 4 && a <= 7) continue;
        bytes.push_back(wire::writeRequest(a));
        bytes.push_back(wire::highByte(image[static_cast<std::size_t>(a)]));
        bytes.push_back(wire::lowByte(image[static_cast<std::size_t>(a)]));
    }
    return bytes;
}

std::vector<std::uint16_t> plausibleRadio() {
    auto path =
        std::filesystem::path(__FILE__).parent_path() / "../../tools/radio-sim/radios/vhf-14-channels.txt";
    std::ifstream in(path);
    std::vector<std::uint16_t> words;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line.substr(0, line.find('#')));
        std::string field;
        while (fields >> field)
            words.push_back(static_cast<std::uint16_t>(std::stoul(field, nullptr, 16)));
    }
    // A short file is padded with zeros and a long one cut; a file that cannot be opened gives 64
    // zeros.
    words.resize(64, 0);
    return words;
}

std::vector<std::uint16_t> sampleEeprom(int words) {
    std::vector<std::uint16_t> eeprom;
    // Address 2 gives 0x1111 * 3 + 2 = 0x3335. Addresses 0 and 15 share the factor 1 but differ by
    // the added address (0x1111 and 0x1120). Address 14 overflows and is kept as 0x000D.
    for (int a = 0; a < words; ++a)
        eeprom.push_back(static_cast<std::uint16_t>(0x1111 * (a % 15 + 1) + a));
    // The byte values a serial driver is most likely to mangle.
    const std::vector<std::pair<int, std::uint16_t>> awkward = {
        {5, 0xFFFF}, {6, 0xFF00}, {7, 0x00FF}, {9, 0x8000}, {11, 0x0A0D}, {12, 0x1113}, {13, 0x7F03}};
    // Entries beyond a small EEPROM are left out: with 8 words only 5, 6 and 7 apply.
    for (auto [a, w] : awkward)
        if (a < words) eeprom[static_cast<std::size_t>(a)] = w;
    return eeprom;
}

} // namespace zok::test
