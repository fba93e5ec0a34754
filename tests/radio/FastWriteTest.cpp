// A fast write proves what it did, on the timed model radio and the fake
// clock: a radio busy a little longer than the guard loses the first byte of
// the next request and takes the rest as a request of its own, and the write
// must find and undo whatever that did.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "FakeClock.h"
#include "ModelPort.h"
#include "radio/Radio.h"
#include "radio/Wire.h"

namespace zok::test {
namespace {

constexpr double ms = 0.001;

struct Write {
    radio::Words before{}; // the radio's words
    radio::Words plan{};   // what the write sends
    bool skipOptionWords = false;
    bool tellBefore = false; // as a backup read would
    double guard = radio::defaultGuardSeconds;
    sim::Timing timing;
    sim::Misbehaviour misbehaviour;
    int stopAfter = -1; // asks to stop once this many words were written
};

struct Written {
    std::optional<radio::WriteFault> failure;
    radio::Outcome outcome;
    std::vector<std::uint16_t> eeprom;
    std::size_t lost = 0;
};

Written run(const Write& w) {
    FakeClock clock;
    Speaker speaker(clock);
    sim::RadioModel radio(1, {w.before.begin(), w.before.end()}, w.misbehaviour);
    WireRecord wire;
    ModelPort port(radio, clock, wire, w.timing);
    radio::WriteOptions options;
    options.pacing.pace = radio::Pace::fast;
    options.pacing.guardSeconds = w.guard;
    options.skipOptionWords = w.skipOptionWords;
    if (w.tellBefore) options.before = w.before;
    int progressed = 0;
    options.progress = [&](int, int) { ++progressed; };
    if (w.stopAfter >= 0) options.stopRequested = [&] { return progressed >= w.stopAfter; };
    radio::Words words = w.plan;
    Written result;
    try {
        result.outcome = radio::writeRadio({port, clock, speaker}, words, options);
    } catch (const radio::WriteFault& fault) {
        result.failure = fault;
        result.outcome = fault.outcome;
    }
    result.eeprom = radio.eeprom();
    result.lost = wire.lost.size();
    return result;
}

// The plan's words where the write writes, the radio's own elsewhere.
std::vector<std::uint16_t> meant(const Write& w) {
    std::vector<std::uint16_t> words(w.before.begin(), w.before.end());
    for (int a = 0; a < 64; ++a)
        if (!(w.skipOptionWords && a >= 4 && a <= 7)) words[static_cast<std::size_t>(a)] = w.plan[a];
    return words;
}

std::vector<radio::WordHeld> actualDifferences(const Write& w, const Written& result) {
    const std::vector<std::uint16_t> want = meant(w);
    std::vector<radio::WordHeld> differing;
    for (int a = 0; a < 64; ++a) {
        const auto i = static_cast<std::size_t>(a);
        if (result.eeprom[i] != want[i]) differing.push_back({a, result.eeprom[i], want[i]});
    }
    return differing;
}

radio::Words randomWords(std::mt19937& random) {
    radio::Words words{};
    for (auto& word : words) word = static_cast<std::uint16_t>(random() & 0xFFFF);
    return words;
}

// Busy from two milliseconds short of the guard to ten past it, where a lost
// byte turns the rest of a request into another: every write ends with every
// word as meant, or fails with the outcome naming exactly the words that
// differ and what they hold. Never a success with a wrong word.
TEST(FastWrite, EveryRadioBusyPastTheGuardEndsAsMeantOrSaysExactlyWhichWordsAreNot) {
    std::mt19937 random(20240611);
    int irregular = 0;
    int mended = 0;
    int runs = 0;
    for (double guard : {0.0, 1.0, 5.0, 10.0})
        for (double busy = std::max(0.0, guard - 2); busy <= guard + 10; busy += 1)
            for (double jitter : {0.0, 3.0})
                for (int plan = 0; plan < 3; ++plan) {
                    Write w;
                    w.before = randomWords(random);
                    w.plan = randomWords(random);
                    w.skipOptionWords = plan == 1;
                    w.tellBefore = plan == 2;
                    w.guard = guard * ms;
                    w.timing.answerAfter = 2 * ms;
                    w.timing.busyAfterWrite = busy * ms;
                    w.timing.jitter = jitter * ms;
                    SCOPED_TRACE("guard " + std::to_string(guard) + " ms, busy " + std::to_string(busy) +
                                 " ms, jitter " + std::to_string(jitter) + " ms, plan " + std::to_string(plan));
                    const Written result = run(w);
                    ++runs;
                    if (result.outcome.irregular) ++irregular;
                    if (!result.outcome.repaired.empty()) ++mended;
                    const std::vector<radio::WordHeld> differing = actualDifferences(w, result);
                    if (!result.failure) {
                        EXPECT_TRUE(differing.empty()) << "a success with " << differing.size() << " wrong words";
                        EXPECT_EQ(result.outcome.readBack, result.outcome.irregular);
                        continue;
                    }
                    ASSERT_TRUE(result.outcome.readBack) << result.failure->what();
                    EXPECT_EQ(result.outcome.differing, differing);
                }
    EXPECT_GT(irregular, runs / 4) << "the band does bring about lost bytes";
    EXPECT_GT(mended, 0) << "and some of them a word written that no one asked for";
}

// The two radios that were found damaged: busy 13 ms with the default
// guard, and 4 ms with no guard. Word 1's request loses its first byte, and
// its high byte is then taken as a write request of its own: of word 24 (in
// the plan), or of word 5 (an option word the write passes over).
TEST(FastWrite, ARadioThatTookTheRestOfALostRequestAsAWriteEndsWrittenAndSaysWhatWasMended) {
    struct Case {
        const char* name;
        double busy;
        double guard;
        std::uint16_t word1;
        bool skipOptionWords;
        int damaged;
    };
    const Case cases[] = {
        {"busy 13 ms, guard 10 ms", 13, 10, 0x5812, false, 24},
        {"busy 4 ms, guard 0", 4, 0, 0x4512, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write w;
        const std::vector<std::uint16_t> sample = sampleEeprom(64);
        std::copy(sample.begin(), sample.end(), w.before.begin());
        for (int a = 0; a < 64; ++a) w.plan[a] = static_cast<std::uint16_t>(0x0100 + a);
        w.plan[1] = c.word1;
        w.skipOptionWords = c.skipOptionWords;
        w.guard = c.guard * ms;
        w.timing.answerAfter = 2 * ms;
        w.timing.busyAfterWrite = c.busy * ms;
        const Written result = run(w);
        ASSERT_FALSE(result.failure) << result.failure->what();
        EXPECT_EQ(result.eeprom, meant(w));
        EXPECT_GE(result.lost, 1u) << "the first byte of word 1's request, at least";
        EXPECT_TRUE(result.outcome.irregular);
        EXPECT_TRUE(result.outcome.readBack);
        EXPECT_TRUE(result.outcome.differing.empty());
        EXPECT_NE(std::find(result.outcome.repaired.begin(), result.outcome.repaired.end(), c.damaged),
                  result.outcome.repaired.end())
            << "the word the stray request wrote";
        EXPECT_EQ(result.outcome.wordsTransferred, c.skipOptionWords ? 60 : 64);
    }
}

// A fast write stopped after its second word: the radio holds the plan's
// words 0 and 1 and its own everywhere else, and the outcome names exactly
// those two as written; where the pace had fallen back (a byte after word
// 1's echo) the stop reads every word back first, to show it.
TEST(FastWrite, AStoppedWriteHasWrittenExactlyTheWordsItNames) {
    struct Case {
        const char* name;
        int extraByteAfterWord;
        bool skipOptionWords;
    };
    const Case cases[] = {
        {"a prompt radio", -1, false},
        {"a byte after word 1's echo", 1, false},
        {"a byte after word 1's echo, the option words left alone", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write w;
        const std::vector<std::uint16_t> sample = sampleEeprom(64);
        std::copy(sample.begin(), sample.end(), w.before.begin());
        for (int a = 0; a < 64; ++a) w.plan[a] = static_cast<std::uint16_t>(0x0100 + a);
        w.skipOptionWords = c.skipOptionWords;
        w.timing.answerAfter = 2 * ms;
        w.misbehaviour.extraByteAfterWord = c.extraByteAfterWord;
        w.stopAfter = 2;
        const Written result = run(w);
        ASSERT_FALSE(result.failure) << result.failure->what();
        EXPECT_TRUE(result.outcome.stopped);
        EXPECT_EQ(result.outcome.written, (std::vector<int>{0, 1}));
        std::vector<std::uint16_t> expected(w.before.begin(), w.before.end());
        for (int a = 0; a < 2; ++a) expected[static_cast<std::size_t>(a)] = w.plan[a];
        EXPECT_EQ(result.eeprom, expected);
        const bool fellBack = c.extraByteAfterWord >= 0;
        EXPECT_EQ(result.outcome.irregular, fellBack);
        EXPECT_EQ(result.outcome.readBack, fellBack);
        EXPECT_TRUE(result.outcome.differing.empty());
    }
}

// Asks to stop as a given request goes out: the `count`-th request of a
// `kind` after the `connection`-th handshake (1: the write's own, 2: the
// read-back's). What goes out after it is counted.
class StopAtRequest : public SerialPort {
  public:
    enum class Kind { read, write };
    StopAtRequest(SerialPort& inner, int connection, Kind kind, int count)
        : inner_(inner), connection_(connection), kind_(kind), left_(count) {}
    void send(const std::vector<std::uint8_t>& bytes) override {
        inner_.send(bytes);
        if (stop) {
            sentAfterStop += bytes.size();
            return;
        }
        if (bytes == std::vector<std::uint8_t>{wire::handshakeByte}) ++handshakes_;
        const bool read = bytes.size() == 1 && bytes[0] >= wire::readRequest(0);
        const bool write = bytes.size() == 3 && bytes[0] >= wire::writeRequest(0) && bytes[0] < wire::readRequest(0);
        if (handshakes_ == connection_ && (kind_ == Kind::read ? read : write) && --left_ == 0) stop = true;
    }
    int waiting() override { return inner_.waiting(); }
    int readByte() override { return inner_.readByte(); }
    std::optional<int> readByteWithin(double seconds) override { return inner_.readByteWithin(seconds); }
    std::optional<bool> takesWireTime() override { return inner_.takesWireTime(); }
    bool stop = false;
    std::size_t sentAfterStop = 0;

  private:
    SerialPort& inner_;
    int connection_;
    Kind kind_;
    int left_;
    int handshakes_ = 0;
};

// A stop during the read of the radio first, the read-back after a fall-back
// or the mending: it is taken between two words, nothing more goes out, and
// the outcome says the rest was not read back (never "as meant"); the radio
// holds the words confirmed and, where the write had begun, maybe others.
TEST(FastWrite, AStopDuringTheReadBackOrTheMendingEndsThereAndClaimsNothingOfTheRest) {
    using Kind = StopAtRequest::Kind;
    struct Case {
        const char* name;
        bool tellBefore;
        int connection;
        Kind kind;
        int count;
        bool wrote; // the word loop had run
    };
    const Case cases[] = {
        {"reading the radio first", false, 1, Kind::read, 10, false},
        {"the first read-back", true, 2, Kind::read, 10, true},
        {"mending", true, 2, Kind::write, 1, true},
        {"the last read-back", true, 2, Kind::read, 64 + 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The radio of the fixture above: busy 13 ms past the default guard,
        // word 1's lost request writes word 24.
        Write w;
        const std::vector<std::uint16_t> sample = sampleEeprom(64);
        std::copy(sample.begin(), sample.end(), w.before.begin());
        for (int a = 0; a < 64; ++a) w.plan[a] = static_cast<std::uint16_t>(0x0100 + a);
        w.plan[1] = 0x5812;
        FakeClock clock;
        Speaker speaker(clock);
        sim::RadioModel radio(1, {w.before.begin(), w.before.end()});
        WireRecord wire;
        sim::Timing timing;
        timing.answerAfter = 2 * ms;
        timing.busyAfterWrite = 13 * ms;
        ModelPort model(radio, clock, wire, timing);
        StopAtRequest port(model, c.connection, c.kind, c.count);
        radio::WriteOptions options;
        options.pacing.pace = radio::Pace::fast;
        if (c.tellBefore) options.before = w.before;
        options.stopRequested = [&] { return port.stop; };
        radio::Words words = w.plan;
        const radio::Outcome outcome = radio::writeRadio({port, clock, speaker}, words, options);
        ASSERT_TRUE(port.stop) << "the stop was asked";
        EXPECT_TRUE(outcome.stopped);
        EXPECT_EQ(port.sentAfterStop, 0u) << "nothing after the exchange in progress, no end byte";
        EXPECT_FALSE(outcome.readBack);
        EXPECT_TRUE(outcome.differing.empty());
        EXPECT_EQ(outcome.irregular, c.wrote);
        if (!c.wrote) {
            EXPECT_TRUE(outcome.written.empty());
            EXPECT_EQ(radio.eeprom(), sample) << "nothing written";
            continue;
        }
        // The confirmed words hold the plan.
        for (int address : outcome.written)
            EXPECT_EQ(radio.eeprom()[static_cast<std::size_t>(address)], w.plan[address]) << "word " << address;
    }
}

// A radio that stops answering at word 20: the outcome names the words
// written and the one whose request was out, at either pace; the fast write's
// read-back cannot finish, so nothing says the rest is unchanged.
TEST(FastWrite, ARadioThatStopsAnsweringLeavesTheWordsWrittenAndTheOneThatMayHaveBeen) {
    for (radio::Pace pace : {radio::Pace::fast, radio::Pace::described}) {
        SCOPED_TRACE(pace == radio::Pace::fast ? "fast" : "described");
        FakeClock clock;
        Speaker speaker(clock);
        sim::Misbehaviour silent;
        silent.stopAtWord = 20;
        sim::RadioModel radio(1, sampleEeprom(64), silent);
        WireRecord wire;
        sim::Timing timing;
        timing.answerAfter = 2 * ms;
        ModelPort port(radio, clock, wire, timing);
        radio::WriteOptions options;
        options.pacing.pace = pace;
        options.before.emplace();
        const std::vector<std::uint16_t> sample = sampleEeprom(64);
        std::copy(sample.begin(), sample.end(), options.before->begin());
        radio::Words plan{};
        std::vector<int> first20;
        for (int a = 0; a < 64; ++a) plan[a] = static_cast<std::uint16_t>(0x0200 + a);
        for (int a = 0; a < 20; ++a) first20.push_back(a);
        try {
            radio::writeRadio({port, clock, speaker}, plan, options);
            ADD_FAILURE() << "a silent radio written";
        } catch (const radio::WriteFault& fault) {
            EXPECT_EQ(fault.failure, LinkFailure::incompleteAnswer);
            EXPECT_EQ(fault.wordAddress, 20);
            EXPECT_EQ(fault.outcome.written, first20);
            EXPECT_EQ(fault.outcome.mayHaveBeenWritten, 20);
            EXPECT_FALSE(fault.outcome.readBack);
            EXPECT_TRUE(fault.outcome.differing.empty());
        }
    }
}

} // namespace
} // namespace zok::test
