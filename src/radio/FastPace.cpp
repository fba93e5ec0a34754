#include "radio/FastPace.h"

#include <cstdio>

#include "radio/Wire.h"

namespace zok::radio {

namespace {

std::string seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", s);
    return text;
}

std::string bytePair(int high, int low) {
    char text[16];
    std::snprintf(text, sizeof text, "%02X %02X", high & 0xFF, low & 0xFF);
    return text;
}

} // namespace

Answer exchange(const Line& line, const std::vector<std::uint8_t>& request, double window, bool timedWire) {
    if (line.port.waiting() > 0) return {std::nullopt, "a byte was waiting before the request"};
    const double sent = line.clock.now();
    line.port.send(request);
    // The radio has the request only once its last byte has crossed the wire,
    // and its answer's first byte takes as long again: a byte in sooner (with
    // half a byte time to spare for the clock) is none of its answer.
    const double earliest = sent + (static_cast<double>(request.size()) + 0.5) * byteSeconds;
    const double deadline = sent + window;
    int bytes[2];
    for (int i = 0; i < 2; ++i) {
        const double left = deadline - line.clock.now();
        auto byte = line.port.readByteWithin(left > 0 ? left : 0);
        if (!byte) return {std::nullopt, (i == 0 ? "no answer within " : "half an answer within ") + seconds(window)};
        if (i == 0 && timedWire && line.clock.now() < earliest)
            return {std::nullopt, "a byte came before the answer could"};
        bytes[i] = *byte;
    }
    if (line.port.waiting() > 0) return {std::nullopt, "a byte came after the answer"};
    return {wire::wordOf(bytes[0], bytes[1]), ""};
}

void letLineGoQuiet(const Line& line) {
    const double deadline = line.clock.now() + drainLimitSeconds;
    for (int dropped = 0; dropped < drainLimitBytes && line.clock.now() < deadline; ++dropped) {
        if (line.port.waiting() > 0) {
            line.port.readByte();
            continue;
        }
        if (!line.port.readByteWithin(linkDelaySeconds)) return;
    }
}

FastPace::FastPace(const Line& line, const Pacing& pacing, bool timedWire)
    : line_(line), pacing_(pacing), active_(pacing.pace == Pace::fast), timedWire_(timedWire) {
    if (active_) line_.port.note("pace fast, guard " + seconds(pacing_.guardSeconds));
}

bool FastPace::startsClean(int address) {
    if (started_) return true;
    // Set before the check, so the line is examined once per transfer; later words rely on the
    // guard check of the exchange before.
    started_ = true;
    if (line_.port.waiting() == 0) return true;
    // Nothing has been requested yet, so no late answer can be on its way and the line isn't
    // drained.
    fallBack(address, "a byte was waiting before the first request", false);
    return false;
}

std::optional<std::uint16_t> FastPace::read(int address) {
    if (!startsClean(address)) return std::nullopt;
    // The tone pacing's wait: two ticks for the first word, three for every
    // later one, whose first tone waits for the third of the word before.
    const double window = (address == 0 ? 2 : 3) * tickSeconds;
    const Answer answer = exchange(line_, {wire::readRequest(address)}, window, timedWire_);
    if (!answer.word) {
        // A stray byte may have come just after the word before was taken and
        // stood in for that word's first byte: its own last byte is then what
        // is seen here. The word before is read again with this one.
        const bool strayByte = answer.irregular.rfind("no answer within ", 0) != 0;
        resumeAt_ = strayByte && address > 0 ? address - 1 : address;
        fallBack(address, answer.irregular, true);
        return std::nullopt;
    }
    return answer.word;
}

bool FastPace::endsQuiet(int lastAddress) {
    if (!line_.port.readByteWithin(afterLastAnswerSeconds)) return true;
    resumeAt_ = lastAddress > 0 ? lastAddress - 1 : lastAddress;
    fallBack(lastAddress, "a byte came after the last answer", true);
    return false;
}

bool FastPace::write(int address, std::uint16_t word) {
    if (!startsClean(address)) return false;
    const std::uint8_t high = wire::highByte(word);
    const std::uint8_t low = wire::lowByte(word);
    const Answer echo = exchange(line_, {wire::writeRequest(address), high, low}, linkDelaySeconds, timedWire_);
    if (!echo.word) {
        fallBack(address, echo.irregular, true);
        return false;
    }
    if (*echo.word != word) {
        fallBack(address,
                 "the echo was " + bytePair(wire::highByte(*echo.word), wire::lowByte(*echo.word)) + ", not " +
                     bytePair(high, low),
                 true);
        return false;
    }
    // The radio is busy storing the word: a request now would lose bytes.
    line_.clock.waitFor(pacing_.guardSeconds);
    if (line_.port.waiting() == 0) return true;
    fallBack(address, "a byte came after the echo", true);
    return false;
}

void FastPace::fallBack(int address, const std::string& because, bool letGoQuiet) {
    active_ = false;
    fellBack_ = true;
    line_.port.note("pace described from word " + std::to_string(address) + ": " + because);
    if (pacing_.fellBack) pacing_.fellBack(address, because);
    if (letGoQuiet) letLineGoQuiet(line_);
}

} // namespace zok::radio
