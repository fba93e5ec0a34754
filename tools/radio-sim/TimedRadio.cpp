/*
 * Gives the answers of RadioModel their times. Each byte that arrive accepts goes to the model at
 * once, and the answer is queued with the moments its bytes finish crossing the wire.
 */
#include "TimedRadio.h"

namespace zok::sim {

TimedRadio::TimedRadio(RadioModel& radio, Timing timing, std::uint32_t seed)
    : radio_(radio), timing_(timing), random_(seed) {}

double TimedRadio::answerDelay() {
    double delay = timing_.answerAfter;
    if (timing_.jitter > 0) delay += std::uniform_real_distribution<double>(0.0, timing_.jitter)(random_);
    return delay;
}

bool TimedRadio::arrive(std::uint8_t byte, double at) {
    // A lost byte never reaches the model, so its phase does not move. A byte arriving exactly at
    // busyUntil_ is taken.
    if (at < busyUntil_) return false;
    const std::vector<std::uint8_t> answer = radio_.receive(byte);
    if (answer.empty()) return true;
    const RadioModel::Answer kind = radio_.lastAnswer();
    // The interface answers the wake-up and the handshake at once; the radio
    // takes its time over a word.
    double start = at;
    if (kind == RadioModel::Answer::word || kind == RadioModel::Answer::echo) start += answerDelay();
    // An answer waits until the one before it has left the transmitter, so the queue stays in time
    // order.
    if (start < sendingUntil_) start = sendingUntil_;
    // A two-byte answer starting at 0 arrives at about 2.08 ms and 4.17 ms.
    for (std::uint8_t b : answer) {
        start += byteSeconds;
        answers_.push_back({b, start});
    }
    sendingUntil_ = start;
    if (kind == RadioModel::Answer::echo && timing_.busyAfterWrite > 0)
        busyUntil_ = sendingUntil_ + timing_.busyAfterWrite;
    return true;
}

std::optional<double> TimedRadio::nextAnswerAt() const {
    if (answers_.empty()) return std::nullopt;
    return answers_.front().at;
}

} // namespace zok::sim
