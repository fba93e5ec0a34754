#pragma once
// The radio's programming interface as the simulator plays it: it takes the
// bytes the editor sends, one at a time, and answers as the radio would.
// It can also be told to misbehave, so that every failure of the link can be
// brought about on purpose.
#include <cstdint>
#include <vector>

namespace zok::sim {

struct Misbehaviour {
    bool noWakeUpAnswer = false;          // stays silent after the wake-up sequence
    bool noHandshakeAnswer = false;       // sends no parameter byte
    bool extraByteAfterHandshake = false; // sends one byte more after the parameter byte
    int wakeUpStream = 0;                 // answers the wake-up with this many bytes (0: one byte)
    int stopAtWord = -1;                  // from a request for this address on, answers nothing
    int wrongEchoAtWord = -1;             // echoes a write of this address with its low byte altered
    int changeAfterEchoAtWord = -1;       // echoes a write of this address rightly, stores it altered
    int extraByteAfterWord = -1;          // sends one byte more after the answer for this address
    bool floodAfterWakeUp = false;        // answers the wake-up with an endless stream
};

class RadioModel {
  public:
    // `parameterByte` describes the radio; the EEPROM has 16 words for a
    // two-channel radio (channel bits 0) and 64 otherwise.
    RadioModel(int parameterByte, std::vector<std::uint16_t> eeprom, Misbehaviour misbehaviour = {});

    static int eepromWordsFor(int parameterByte) { return (parameterByte & 3) == 0 ? 16 : 64; }

    // One byte from the editor; returns the bytes the radio sends back.
    std::vector<std::uint8_t> receive(std::uint8_t byte);

    // What the bytes the last receive returned answer.
    enum class Answer { none, wakeUp, parameterByte, word, echo };
    Answer lastAnswer() const { return lastAnswer_; }

    // True once a flooding interface has been woken: it sends for ever and
    // takes no notice of what it is sent.
    bool flooding() const { return phase_ == Phase::flooding; }
    // The next `count` bytes of the flood (none when not flooding).
    std::vector<std::uint8_t> flood(std::size_t count);
    // The last `count` bytes of the flood did not go out: they come again.
    void unflood(std::size_t count) { floodByte_ = static_cast<std::uint8_t>(floodByte_ - count); }

    const std::vector<std::uint16_t>& eeprom() const { return eeprom_; }
    // Counts writes into the EEPROM, so that a caller knows when to save it.
    int wordsWritten() const { return wordsWritten_; }
    int connectionsEnded() const { return connectionsEnded_; }

  private:
    enum class Phase { asleep, awake, engaged, writeHigh, writeLow, silent, flooding };
    bool wakeUpComplete() const;
    std::vector<std::uint8_t> wakeUp();
    std::vector<std::uint8_t> request(std::uint8_t byte);
    std::vector<std::uint8_t> finishWrite(std::uint8_t low);
    std::vector<std::uint8_t> answerTo(std::uint8_t byte);
    void afterAnswer(int address, std::vector<std::uint8_t>& answer) const;
    int wrap(int address) const { return address % static_cast<int>(eeprom_.size()); }

    int parameterByte_;
    std::vector<std::uint16_t> eeprom_;
    Misbehaviour misbehaviour_;
    Phase phase_ = Phase::asleep;
    std::vector<std::uint8_t> recent_; // the last five bytes, for the wake-up
    int writeAddress_ = 0;
    std::uint8_t writeHigh_ = 0;
    int wordsWritten_ = 0;
    int connectionsEnded_ = 0;
    std::uint8_t floodByte_ = 0;
    Answer lastAnswer_ = Answer::none;
};

} // namespace zok::sim
