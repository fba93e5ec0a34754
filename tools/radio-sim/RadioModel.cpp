/*
 * Plays the radio's side of the link as a state machine fed one byte at a time. The end of a
 * wake-up sequence leads from asleep to awake and the byte 40 from there to engaged, where request
 * serves reads and opens writes; the two data bytes of a write lead back to engaged. The
 * misbehaviour settings alter single steps of this path. For each byte, receive also records what
 * kind of answer was given, which TimedRadio needs for its delays.
 */
#include "RadioModel.h"

#include <algorithm>

namespace zok::sim {

namespace {
constexpr std::uint8_t wakeUpAnswerByte = 0x06;
constexpr std::uint8_t extraByte = 0x5A;
} // namespace

RadioModel::RadioModel(int parameterByte, std::vector<std::uint16_t> eeprom, Misbehaviour misbehaviour)
    : parameterByte_(parameterByte & 0xFF), eeprom_(std::move(eeprom)), misbehaviour_(misbehaviour) {
    // A short image is padded with zeros and a long one cut, so wrap divides by 16 or 64.
    // Parameter byte 4 has channel bits 0 and gives 16 words.
    eeprom_.resize(static_cast<std::size_t>(eepromWordsFor(parameterByte_)), 0);
}

// At least one 0, then 10, 20, 40, 40.
bool RadioModel::wakeUpComplete() const {
    // recent_ holds five bytes, so of a longer run of zeros only the last is compared.
    static const std::vector<std::uint8_t> tail = {0, 10, 20, 40, 40};
    return recent_ == tail;
}

// The interface is awake; its answer to the wake-up.
std::vector<std::uint8_t> RadioModel::wakeUp() {
    phase_ = Phase::awake;
    if (misbehaviour_.floodAfterWakeUp) {
        // Must be set before the call, as flood returns nothing in another phase. No byte leads
        // out of this phase.
        phase_ = Phase::flooding;
        return flood(64);
    }
    if (misbehaviour_.noWakeUpAnswer) return {};
    if (misbehaviour_.wakeUpStream <= 0) return {wakeUpAnswerByte};
    std::vector<std::uint8_t> stream;
    // The values are repeatable and cut to a byte: 11, 48, 85, and for i = 7 the sum 270 becomes
    // 14.
    for (int i = 0; i < misbehaviour_.wakeUpStream; ++i)
        stream.push_back(static_cast<std::uint8_t>(i * 37 + 11));
    return stream;
}

std::vector<std::uint8_t> RadioModel::flood(std::size_t count) {
    if (!flooding()) return {};
    std::vector<std::uint8_t> bytes(count);
    // The counter wraps after 255 and runs on between calls, which lets unflood step back over
    // unsent bytes.
    for (auto& b : bytes)
        b = floodByte_++;
    return bytes;
}

void RadioModel::afterAnswer(int address, std::vector<std::uint8_t>& answer) const {
    if (address == misbehaviour_.extraByteAfterWord) answer.push_back(extraByte);
}

std::vector<std::uint8_t> RadioModel::request(std::uint8_t byte) {
    // The top two bits choose the request and the low six the address: 0x85 reads word 5, 0x45
    // starts a write to it.
    const int address = byte & 0x3F;
    if ((byte & 0xC0) == 0x80 || (byte & 0xC0) == 0x40) {
        if (address == misbehaviour_.stopAtWord) {
            // Only a new wake-up sequence ends the silence.
            phase_ = Phase::silent;
            return {};
        }
    }
    if ((byte & 0xC0) == 0x80) {
        // Addresses wrap at the EEPROM's size: with 16 words, address 20 reads word 4.
        std::uint16_t word = eeprom_[static_cast<std::size_t>(wrap(address))];
        std::vector<std::uint8_t> answer = {static_cast<std::uint8_t>(word >> 8),
                                            static_cast<std::uint8_t>(word & 0xFF)};
        afterAnswer(address, answer);
        return answer;
    }
    if ((byte & 0xC0) == 0x40) {
        // Kept unwrapped, because the misbehaviour settings are compared with the address as
        // requested.
        writeAddress_ = address;
        phase_ = Phase::writeHigh;
        return {};
    }
    if (byte == 1) {
        ++connectionsEnded_;
        phase_ = Phase::asleep;
        return {};
    }
    // Anything else is no request: the interface goes back to waiting for a wake-up.
    phase_ = Phase::asleep;
    return {};
}

std::vector<std::uint8_t> RadioModel::finishWrite(std::uint8_t low) {
    // A cell that does not keep what it took: the echo is right, the stored low byte is not.
    const std::uint8_t storedLow =
        writeAddress_ == misbehaviour_.changeAfterEchoAtWord ? static_cast<std::uint8_t>(low ^ 1) : low;
    eeprom_[static_cast<std::size_t>(wrap(writeAddress_))] =
        static_cast<std::uint16_t>(writeHigh_ * 256 + storedLow);
    ++wordsWritten_;
    phase_ = Phase::engaged;
    // Flipping the lowest bit turns a low byte of 0x34 into an echo of 0x35, while the EEPROM
    // still holds 0x34.
    std::uint8_t echoLow =
        writeAddress_ == misbehaviour_.wrongEchoAtWord ? static_cast<std::uint8_t>(low ^ 1) : low;
    std::vector<std::uint8_t> answer = {writeHigh_, echoLow};
    afterAnswer(writeAddress_, answer);
    return answer;
}

std::vector<std::uint8_t> RadioModel::receive(std::uint8_t byte) {
    // Needed because an echo and a word both end in the engaged phase; only the phase before tells
    // them apart.
    const Phase before = phase_;
    std::vector<std::uint8_t> answer = answerTo(byte);
    if (answer.empty())
        lastAnswer_ = Answer::none;
    else if (before == Phase::writeLow)
        lastAnswer_ = Answer::echo;
    else if (before == Phase::awake)
        lastAnswer_ = Answer::parameterByte;
    else if (before == Phase::engaged && phase_ == Phase::engaged)
        lastAnswer_ = Answer::word;
    else
        lastAnswer_ = Answer::wakeUp;
    return answer;
}

std::vector<std::uint8_t> RadioModel::answerTo(std::uint8_t byte) {
    // Recorded in every phase, so the 0 that ends an awake or engaged phase also counts towards
    // the new wake-up.
    recent_.push_back(byte);
    if (recent_.size() > 5) recent_.erase(recent_.begin());

    switch (phase_) {
    case Phase::writeHigh:
        // Both bytes after a write request are data whatever their value, so a 1 here does not end
        // the connection.
        writeHigh_ = byte;
        phase_ = Phase::writeLow;
        return {};
    case Phase::writeLow: return finishWrite(byte);
    case Phase::engaged: {
        auto answer = request(byte);
        if (phase_ == Phase::asleep && wakeUpComplete()) return wakeUp();
        return answer;
    }
    case Phase::awake:
        if (byte == 40) {
            // The phase advances even when the parameter byte is withheld, so later requests are
            // still answered.
            phase_ = Phase::engaged;
            if (misbehaviour_.noHandshakeAnswer) return {};
            if (misbehaviour_.extraByteAfterHandshake)
                return {static_cast<std::uint8_t>(parameterByte_), extraByte};
            return {static_cast<std::uint8_t>(parameterByte_)};
        }
        if (byte == 0) phase_ = Phase::asleep; // a new wake-up begins
        return {};
    case Phase::asleep:
    case Phase::silent:
        if (wakeUpComplete()) return wakeUp();
        return {};
    case Phase::flooding: return {};
    }
    return {};
}

} // namespace zok::sim
