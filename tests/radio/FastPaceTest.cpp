// The fast pace against radios that take their time, on the fake clock: the
// same words as the described pacing, the fall-back word by word, and never
// an earlier failure than the described pacing gives.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "FakeClock.h"
#include "ModelPort.h"
#include "platform/SerialTrace.h"
#include "radio/FastPace.h"
#include "radio/Radio.h"
#include "radio/Wire.h"

namespace zok::test {
namespace {

// Turns milliseconds into the seconds that clocks, guards and timings use: 30 * ms is 0.03.
constexpr double ms = 0.001;

// Both times are in seconds. A radio with busy left at 0 can take the next request right after its
// answer.
sim::Timing answeringAfter(double seconds, double busy = 0) {
    sim::Timing timing;
    timing.answerAfter = seconds;
    timing.busyAfterWrite = busy;
    return timing;
}

// What a whole transfer came to.
struct Result {
    bool ok = false;
    std::optional<LinkFault> failure;
    radio::Words words{};              // as the transfer left them
    std::vector<std::uint16_t> eeprom; // the radio's afterwards
    std::vector<std::uint8_t> toRadio;
    std::vector<std::pair<int, std::string>> fellBack;
    std::size_t lost = 0;
    double seconds = 0;
    radio::Outcome outcome; // of a write, failed or not
};

struct Transfer {
    bool writing = false;
    radio::Pace pace = radio::Pace::described;
    double guard = radio::defaultGuardSeconds;
    bool skipOptionWords = false;
    bool giveBefore = false; // a write is told the radio's words, as after a backup read
};

// The radio's words and the image a write sends: distinct from each other.
std::vector<std::uint16_t> radioWords() { return sampleEeprom(64); }
radio::Words imageWords() {
    radio::Words image{};
    for (int a = 0; a < 64; ++a) image[a] = static_cast<std::uint16_t>(0xF000 + a * 3);
    // Word 9 is replaced by 0xFFFE, whereas the formula would give 0xF01B. The wrong echo tested
    // at this word is FF FF, so it differs from the right one in a single bit.
    image[9] = 0xFFFE;
    return image;
}

std::vector<std::uint16_t> imageVector() {
    const radio::Words image = imageWords();
    return {image.begin(), image.end()};
}

Result run(const Transfer& t, const sim::Timing& timing, sim::Misbehaviour misbehaviour = {}) {
    FakeClock clock;
    Speaker speaker(clock);
    sim::RadioModel radio(1, radioWords(), misbehaviour);
    WireRecord wire;
    ModelPort port(radio, clock, wire, timing);
    radio::Line line{port, clock, speaker};
    Result result;
    radio::Pacing pacing;
    pacing.pace = t.pace;
    pacing.guardSeconds = t.guard;
    pacing.fellBack = [&](int address, const std::string& why) { result.fellBack.push_back({address, why}); };
    if (t.writing) result.words = imageWords();
    const double start = clock.now();
    try {
        if (t.writing) {
            radio::WriteOptions options;
            options.pacing = pacing;
            options.skipOptionWords = t.skipOptionWords;
            if (t.giveBefore) {
                const std::vector<std::uint16_t> before = radioWords();
                options.before.emplace();
                std::copy(before.begin(), before.end(), options.before->begin());
            }
            result.outcome = radio::writeRadio(line, result.words, options);
        } else {
            radio::ReadOptions options;
            options.pacing = pacing;
            radio::readRadio(line, result.words, options);
        }
        result.ok = true;
    } catch (const radio::WriteFault& fault) {
        result.failure = fault;
        result.outcome = fault.outcome;
    } catch (const LinkFault& fault) {
        result.failure = fault;
    }
    result.seconds = clock.now() - start;
    result.eeprom = radio.eeprom();
    result.toRadio = wire.toRadio;
    result.lost = wire.lost.size();
    return result;
}

// The guard counts only for the fast pace here; described leaves it at its default.
Transfer fast(bool writing, double guard = radio::defaultGuardSeconds) { return {writing, radio::Pace::fast, guard}; }
Transfer described(bool writing) { return {writing, radio::Pace::described}; }

TEST(FastPace, APromptRadioGivesTheWordsAndBytesOfTheDescribedPacingAtTheSpeedOfTheWire) {
    for (bool writing : {false, true}) {
        SCOPED_TRACE(writing ? "write" : "read");
        const sim::Timing prompt = answeringAfter(2 * ms);
        Transfer quickly = fast(writing);
        quickly.giveBefore = true;
        const Result slow = run(described(writing), prompt);
        const Result quick = run(quickly, prompt);
        ASSERT_TRUE(slow.ok);
        ASSERT_TRUE(quick.ok);
        EXPECT_EQ(quick.words, slow.words);
        EXPECT_EQ(quick.eeprom, slow.eeprom);
        EXPECT_EQ(quick.toRadio, slow.toRadio) << "the same bytes, end byte and all";
        EXPECT_TRUE(quick.fellBack.empty());
        // The wake-up as described, the parameter byte as soon as it is in
        // (and a byte time and a half for a stray after it); then per word
        // the request, the radio's time, the answer, and after an echo the
        // guard: nothing else.
        const double opening = radio::linkDelaySeconds + 3.5 * sim::byteSeconds;
        // A read watches the line after its last answer for a byte more.
        const double perWord =
            writing ? 5 * sim::byteSeconds + 2 * ms + radio::defaultGuardSeconds : 3 * sim::byteSeconds + 2 * ms;
        const double closing = writing ? 0 : radio::afterLastAnswerSeconds;
        EXPECT_NEAR(quick.seconds, opening + 64 * perWord + closing, 1e-9);
        EXPECT_GT(slow.seconds, 5 * quick.seconds);
    }
    Transfer sixty{true, radio::Pace::fast, radio::defaultGuardSeconds, true, true};
    const Result skipping = run(sixty, answeringAfter(2 * ms));
    ASSERT_TRUE(skipping.ok);
    EXPECT_EQ(skipping.toRadio, join({wakeUpAndHandshake(), writeRequests(imageWords(), 64, true), {1}}));
    EXPECT_EQ(skipping.outcome.written.size(), 60u);
    EXPECT_FALSE(skipping.outcome.irregular);
    EXPECT_FALSE(skipping.outcome.readBack) << "nothing irregular: nothing to prove";
}

// Told nothing of the radio's words, a fast write reads them first, in the
// same connection, at the speed of the wire too.
TEST(FastPace, AWriteThatIsNotToldTheRadiosWordsReadsThemFirst) {
    const Result result = run(fast(true), answeringAfter(2 * ms));
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.eeprom, imageVector());
    EXPECT_EQ(result.toRadio,
              join({wakeUpAndHandshake(), readRequests(64), writeRequests(imageWords(), 64, false), {1}}));
    const double opening = radio::linkDelaySeconds + 3.5 * sim::byteSeconds;
    const double reading = 64 * (3 * sim::byteSeconds + 2 * ms) + 1.5 * sim::byteSeconds;
    const double writing = 64 * (5 * sim::byteSeconds + 2 * ms + radio::defaultGuardSeconds);
    EXPECT_NEAR(result.seconds, opening + reading + writing, 1e-9);
}

TEST(FastPace, ARadioBusyLongerThanTheGuardIsWrittenRightAtTheDescribedPacingFromTheFirstLostRequest) {
    const sim::Timing busy = answeringAfter(2 * ms, 30 * ms);
    Transfer told = fast(true);
    told.giveBefore = true;
    const Result result = run(told, busy);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.eeprom, imageVector());
    ASSERT_EQ(result.fellBack.size(), 1u);
    EXPECT_EQ(result.fellBack[0].first, 1) << "word 0 went fast; word 1's request reached the busy radio";
    EXPECT_EQ(result.fellBack[0].second, "no answer within 0.200 s");
    EXPECT_EQ(result.lost, 3u) << "the one request lost whole";
    // Word 1 twice: once lost, once at the described pacing; then every word
    // once; then, the pace having fallen back, a new connection that reads
    // every word back and finds nothing to mend.
    std::vector<std::uint8_t> expected = join({wakeUpAndHandshake(), writeRequests(imageWords(), 2, false)});
    expected.insert(expected.end(), expected.end() - 3, expected.end());
    auto rest = writeRequests(imageWords(), 64, false);
    expected.insert(expected.end(), rest.begin() + 6, rest.end());
    for (auto part : {wakeUpAndHandshake(), readRequests(64)})
        expected.insert(expected.end(), part.begin(), part.end());
    expected.push_back(wire::endOfConnectionByte);
    EXPECT_EQ(result.toRadio, expected);
    EXPECT_TRUE(result.outcome.irregular);
    EXPECT_TRUE(result.outcome.readBack);
    EXPECT_TRUE(result.outcome.repaired.empty());
    EXPECT_TRUE(result.outcome.differing.empty());

    const Result guarded = run(fast(true, 40 * ms), busy);
    ASSERT_TRUE(guarded.ok);
    EXPECT_TRUE(guarded.fellBack.empty()) << "a guard longer than the radio is busy";
    EXPECT_EQ(guarded.lost, 0u);
    EXPECT_EQ(guarded.eeprom, result.eeprom);
}

// The write of the test before, this time through a traced port, to see that the change of pace
// can be found in the trace with its word and reason.
TEST(FastPace, TheTraceSaysWhenAndWhereTheRadioNeededTheDescribedPacing) {
    FakeClock clock;
    Speaker speaker(clock);
    sim::RadioModel radio(1, radioWords());
    WireRecord wire;
    std::ostringstream out;
    SerialTrace trace(out, clock);
    auto port = tracedPort(std::make_unique<ModelPort>(radio, clock, wire, answeringAfter(2 * ms, 30 * ms)), trace,
                           "/dev/ttyUSB0");
    radio::Words image = imageWords();
    radio::WriteOptions options;
    options.pacing.pace = radio::Pace::fast;
    radio::writeRadio({*port, clock, speaker}, image, options);
    // The traced port is destroyed before its text is read, so the trace is complete by then.
    port.reset();
    std::vector<std::string> notes;
    std::istringstream lines(out.str());
    // Keeps only the notes about the pace and cuts each line after its first blank, so the
    // comparison does not depend on what stands in front of the device name.
    for (std::string line; std::getline(lines, line);)
        if (line.find(" pace ") != std::string::npos) notes.push_back(line.substr(line.find(' ') + 1));
    EXPECT_EQ(notes, (std::vector<std::string>{"/dev/ttyUSB0 pace fast, guard 0.010 s",
                                               "/dev/ttyUSB0 pace described from word 1: no answer within 0.200 s"}));
    EXPECT_NE(out.str().find("none within 0.20 s"), std::string::npos) << "the line let go quiet";
}

TEST(FastPace, ASlowRadioSucceedsWhereTheDescribedWindowAllowsAndFailsAsItDoesWhereNot) {
    // 120 ms lies between the two windows, 0.11 s for a read and 0.2 s for a write, so the same
    // radio passes one way and fails the other.
    const sim::Timing slow = answeringAfter(120 * ms);
    // A write's window is the link delay, 0.2 s: room for the answer.
    const Result write = run(fast(true), slow);
    ASSERT_TRUE(write.ok);
    EXPECT_TRUE(write.fellBack.empty());
    EXPECT_EQ(write.eeprom, run(described(true), slow).eeprom);
    // A read's first window is two ticks, 0.11 s: too short at either pace.
    const Result read = run(fast(false), slow);
    const Result readDescribed = run(described(false), slow);
    ASSERT_TRUE(read.failure);
    ASSERT_TRUE(readDescribed.failure);
    EXPECT_EQ(read.failure->failure, LinkFailure::incompleteAnswer);
    EXPECT_EQ(read.failure->wordAddress, readDescribed.failure->wordAddress);
    EXPECT_EQ(read.failure->wordAddress, 0);
    EXPECT_EQ(read.failure->wordsTransferred, 0);
    ASSERT_EQ(read.fellBack.size(), 1u);
    EXPECT_EQ(read.fellBack[0], (std::pair<int, std::string>{0, "no answer within 0.110 s"}));
}

TEST(FastPace, AWrongEchoIsWrittenOnceMoreAtTheDescribedPacingThenIsReadBackAndMended) {
    sim::Misbehaviour wrong;
    wrong.wrongEchoAtWord = 9;
    // The radio echoes word 9 wrongly every time, but keeps what it was sent.
    const Result result = run(fast(true), answeringAfter(2 * ms), wrong);
    ASSERT_TRUE(result.ok) << "the read-back shows every word as meant";
    EXPECT_EQ(result.eeprom, imageVector());
    ASSERT_EQ(result.fellBack.size(), 1u);
    EXPECT_EQ(result.fellBack[0], (std::pair<int, std::string>{9, "the echo was FF FF, not FF FE"}));
    auto sent = join({wakeUpAndHandshake(), readRequests(64), writeRequests(imageWords(), 10, false)});
    sent.insert(sent.end(), sent.end() - 3, sent.end());
    ASSERT_GT(result.toRadio.size(), sent.size());
    EXPECT_EQ(std::vector<std::uint8_t>(result.toRadio.begin(), result.toRadio.begin() + sent.size()), sent)
        << "word 9 twice, then the write stopped";
    std::vector<int> rest;
    for (int a = 10; a < 64; ++a) rest.push_back(a);
    EXPECT_EQ(result.outcome.repaired, rest) << "the words the failed loop never reached";
    EXPECT_TRUE(result.outcome.readBack);

    const Result once = run(described(true), answeringAfter(2 * ms), wrong);
    ASSERT_TRUE(once.failure);
    EXPECT_EQ(once.failure->failure, LinkFailure::writeNotConfirmed);
    EXPECT_EQ(once.failure->wordAddress, 9);
    EXPECT_EQ(once.failure->wordsTransferred, 9);
    EXPECT_EQ(once.outcome.mayHaveBeenWritten, 9);
    EXPECT_EQ(once.outcome.written.size(), 9u);
}

TEST(FastPace, StrayBytesSendTheTransferToTheDescribedPacing) {
    struct Case {
        const char* name;
        sim::Misbehaviour misbehaviour;
        int fellBackAt;
        const char* why;
        bool wordsRight; // else taken as the described pacing takes the stream
    };
    sim::Misbehaviour afterHandshake;
    afterHandshake.extraByteAfterHandshake = true;
    sim::Misbehaviour afterWord;
    afterWord.extraByteAfterWord = 12;
    const std::vector<Case> cases = {
        {"a byte after the parameter byte", afterHandshake, 0, "a byte was waiting before the first request", false},
        // It meets word 13's request sooner than any answer could.
        {"a byte after word 12's answer", afterWord, 13, "a byte came before the answer could", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result quick = run(fast(false), answeringAfter(2 * ms), c.misbehaviour);
        const Result slow = run(described(false), answeringAfter(2 * ms), c.misbehaviour);
        ASSERT_TRUE(quick.ok);
        ASSERT_TRUE(slow.ok);
        if (c.wordsRight)
            EXPECT_EQ(std::vector<std::uint16_t>(quick.words.begin(), quick.words.end()), radioWords());
        else
            EXPECT_EQ(quick.words, slow.words) << "from there on as the described pacing takes the stream";
        ASSERT_EQ(quick.fellBack.size(), 1u);
        EXPECT_EQ(quick.fellBack[0], (std::pair<int, std::string>{c.fellBackAt, c.why}));
    }
}

// A port that passes everything on to the model radio's; each rig below
// changes one thing.
class PassingOn : public SerialPort {
  public:
    explicit PassingOn(SerialPort& inner) : inner_(inner) {}
    void send(const std::vector<std::uint8_t>& bytes) override { inner_.send(bytes); }
    int waiting() override { return inner_.waiting(); }
    int readByte() override { return inner_.readByte(); }
    std::optional<int> readByteWithin(double seconds) override { return inner_.readByteWithin(seconds); }
    std::optional<bool> takesWireTime() override { return inner_.takesWireTime(); }

  protected:
    SerialPort& inner_;
};

// A stray byte that comes after the answer to the word before `Word` was
// taken, as late as an answer to `Word`'s request would: it stands in for that
// answer's first byte, and the answer's own last byte is left over, for the
// next word to meet.
template <int Word>
class StrayInPlaceOfAnAnswerTo : public PassingOn {
  public:
    StrayInPlaceOfAnAnswerTo(ModelPort& inner, FakeClock& clock) : PassingOn(inner), clock_(clock) {}
    void send(const std::vector<std::uint8_t>& bytes) override {
        inner_.send(bytes);
        if (bytes == std::vector<std::uint8_t>{wire::readRequest(Word)}) due_ = true;
    }
    std::optional<int> readByteWithin(double seconds) override {
        if (!due_) return inner_.readByteWithin(seconds);
        due_ = false;
        clock_.advance(4 * ms);
        return 0x5A;
    }

  private:
    FakeClock& clock_;
    bool due_ = false;
};

// A fast read of the model radio, answering after 2 ms, through a rig of
// the port's.
struct RigRead {
    radio::Words words{};
    radio::Outcome outcome;
    std::vector<std::pair<int, std::string>> fellBack;
};
template <class Rig>
RigRead fastReadThrough(const sim::Misbehaviour& misbehaviour = {}) {
    FakeClock clock;
    Speaker speaker(clock);
    sim::RadioModel radio(1, radioWords(), misbehaviour);
    WireRecord wire;
    ModelPort model(radio, clock, wire, answeringAfter(2 * ms));
    Rig port(model, clock);
    RigRead read;
    radio::ReadOptions options;
    options.pacing.pace = radio::Pace::fast;
    options.pacing.fellBack = [&](int address, const std::string& why) { read.fellBack.push_back({address, why}); };
    read.outcome = radio::readRadio({port, clock, speaker}, read.words, options);
    return read;
}

TEST(FastPace, AReadThatMeetsAStrayByteReadsTheWordBeforeAgain) {
    const RigRead read = fastReadThrough<StrayInPlaceOfAnAnswerTo<13>>();
    EXPECT_EQ(std::vector<std::uint16_t>(read.words.begin(), read.words.end()), radioWords()) << "word 13 read again";
    EXPECT_EQ(read.outcome.wordsTransferred, 64);
    ASSERT_EQ(read.fellBack.size(), 1u);
    // Met at word 14, which the answer to 13 left its last byte for.
    EXPECT_EQ(read.fellBack[0], (std::pair<int, std::string>{14, "a byte came before the answer could"}));
}

// The same stray in place of the last word's answer: no request comes after
// it to meet the byte left over, so the read watches the line for it.
TEST(FastPace, AStrayInPlaceOfTheLastAnswerIsMetAfterIt) {
    const RigRead read = fastReadThrough<StrayInPlaceOfAnAnswerTo<63>>();
    EXPECT_EQ(std::vector<std::uint16_t>(read.words.begin(), read.words.end()), radioWords()) << "words 62, 63 again";
    EXPECT_EQ(read.outcome.wordsTransferred, 64);
    ASSERT_EQ(read.fellBack.size(), 1u);
    EXPECT_EQ(read.fellBack[0], (std::pair<int, std::string>{63, "a byte came after the last answer"}));
}

// A program slowed down after the first byte of word 12's answer (a loaded
// machine): by the time it takes the second, the radio's own stray byte after
// that answer is already waiting.
class LateAfterTheFirstByteOfWord12 : public PassingOn {
  public:
    LateAfterTheFirstByteOfWord12(ModelPort& inner, FakeClock& clock) : PassingOn(inner), clock_(clock) {}
    void send(const std::vector<std::uint8_t>& bytes) override {
        inner_.send(bytes);
        answerBytes_ = bytes == std::vector<std::uint8_t>{wire::readRequest(12)} && !late_ ? 0 : -1;
    }
    std::optional<int> readByteWithin(double seconds) override {
        if (answerBytes_ >= 0 && ++answerBytes_ == 2) {
            late_ = true;
            clock_.advance(20 * ms);
            seconds = seconds > 20 * ms ? seconds - 20 * ms : 0;
        }
        return inner_.readByteWithin(seconds);
    }

  private:
    FakeClock& clock_;
    int answerBytes_ = -1;
    bool late_ = false;
};

TEST(FastPace, AStrayByteOfTheRadiosOwnIsLetGoAfterEveryWordReadAgain) {
    // The radio sends a byte more after every answer to word 12, the one read
    // again at the described pacing too. Met after word 12's answer, it sends
    // words 11 and 12 to the described pacing; the byte word 12 brings again
    // must not stand in for word 13's answer.
    sim::Misbehaviour afterWord;
    afterWord.extraByteAfterWord = 12;
    const RigRead read = fastReadThrough<LateAfterTheFirstByteOfWord12>(afterWord);
    ASSERT_EQ(read.fellBack.size(), 1u);
    EXPECT_EQ(read.fellBack[0], (std::pair<int, std::string>{12, "a byte came after the answer"}));
    EXPECT_EQ(std::vector<std::uint16_t>(read.words.begin(), read.words.end()), radioWords()) << "words 13 on in place";
    EXPECT_EQ(read.outcome.wordsTransferred, 64);
}

// A radio that answers at once (a pseudo-terminal's), whose parameter byte
// alone comes late, as from a process slowed down: `late` on the fake clock.
class LateHandshakeAnswer : public PassingOn {
  public:
    LateHandshakeAnswer(ModelPort& inner, FakeClock& clock, double late)
        : PassingOn(inner), clock_(clock), late_(late) {}
    void send(const std::vector<std::uint8_t>& bytes) override {
        inner_.send(bytes);
        if (bytes == std::vector<std::uint8_t>{wire::handshakeByte}) due_ = true;
    }
    std::optional<int> readByteWithin(double seconds) override {
        if (!due_) return inner_.readByteWithin(seconds);
        due_ = false;
        clock_.advance(late_);
        return inner_.readByteWithin(seconds - late_);
    }

  private:
    FakeClock& clock_;
    double late_;
    bool due_ = false;
};

// A port that passes everything on but says nothing of its line.
struct CannotTell : PassingOn {
    using PassingOn::PassingOn;
    std::optional<bool> takesWireTime() override { return std::nullopt; }
};

// Whether an answer can come too soon is the port's to say; only a port that
// cannot tell leaves it to the time the handshake's answer took.
TEST(FastPace, ThePortSaysWhetherItsLineTakesWireTime) {
    struct Case {
        const char* name;
        std::optional<bool> portSays;
        double handshakeLate;
        bool fellBack; // at word 0: "a byte came before the answer could"
    };
    const std::vector<Case> cases = {
        {"a pseudo-terminal, its handshake answered slowly", false, 5 * ms, false},
        {"a pseudo-terminal, answered at once", false, 0, false},
        {"a wire, whose radio answers sooner than a wire can", true, 0, true},
        {"a port that cannot tell, its handshake answered slowly", std::nullopt, 5 * ms, true},
        {"a port that cannot tell, answered at once", std::nullopt, 0, false},
    };
    for (const Case& c : cases)
        for (bool writing : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (writing ? ", write" : ", read"));
            FakeClock clock;
            Speaker speaker(clock);
            sim::RadioModel radio(1, radioWords());
            WireRecord wire;
            ModelPort model(radio, clock, wire);
            model.sayWireTime(c.portSays);
            LateHandshakeAnswer late(model, clock, c.handshakeLate);
            CannotTell silent(late);
            SerialPort& port = c.portSays ? static_cast<SerialPort&>(late) : silent;
            std::vector<std::pair<int, std::string>> fellBack;
            radio::Words words = imageWords();
            const auto noted = [&](int address, const std::string& why) { fellBack.push_back({address, why}); };
            if (writing) {
                radio::WriteOptions options;
                options.pacing.pace = radio::Pace::fast;
                options.pacing.fellBack = noted;
                radio::writeRadio({port, clock, speaker}, words, options);
                EXPECT_EQ(radio.eeprom(), imageVector());
            } else {
                radio::ReadOptions options;
                options.pacing.pace = radio::Pace::fast;
                options.pacing.fellBack = noted;
                radio::readRadio({port, clock, speaker}, words, options);
                EXPECT_EQ(std::vector<std::uint16_t>(words.begin(), words.end()), radioWords());
            }
            if (c.fellBack)
                EXPECT_EQ(fellBack, (std::vector<std::pair<int, std::string>>{
                                        {0, writing ? "the radio's words could not be read first (word 0)"
                                                    : "a byte came before the answer could"}}));
            else
                EXPECT_TRUE(fellBack.empty()) << fellBack.front().second;
        }
}

// Right words, or a failure found at the described pacing.
void expectRightOrFailedAtTheDescribedPacing(bool writing, const Result& quick) {
    // A write is judged by what the radio holds afterwards, a read by the words that reached the
    // caller.
    if (quick.ok) {
        if (writing)
            EXPECT_EQ(quick.eeprom, imageVector());
        else
            EXPECT_EQ(std::vector<std::uint16_t>(quick.words.begin(), quick.words.end()), radioWords());
        return;
    }
    // Having fallen back first is the condition for a failure: the fast pace may not give up by
    // itself.
    EXPECT_FALSE(quick.fellBack.empty()) << "a link failure only at the described pacing";
}

// A grid of radios slow to answer and busy after writing, at both paces: the
// fast pace never gets a wrong word and never fails before the described
// pacing would; where both fail at the same word, they fail alike. (A radio
// busy for a few milliseconds longer than the guard, so that it loses the
// first byte of a request but takes the rest, is what the guard is there to
// prevent: what the radio makes of the rest is its own affair.)
TEST(FastPace, NoRadioGetsAWrongWordOrAnEarlierFailureThanAtTheDescribedPacing) {
    // 432 combinations with two transfers each, which is feasible because the clock is a fake one.
    // The answer times crowd around the windows, with 106 and 112 ms about the read's 0.11 s and
    // 197 and 210 ms about the write's 0.2 s, where the two paces could most easily part.
    for (bool writing : {false, true})
        for (double answer : {0.0, 2.0, 50.0, 100.0, 106.0, 112.0, 120.0, 155.0, 165.0, 190.0, 197.0, 210.0})
            for (double busy : {0.0, 8.0, 30.0, 150.0, 210.0, 250.0})
                for (double guard : {0.0, 10.0, 40.0}) {
                    SCOPED_TRACE(std::string(writing ? "write" : "read") + ", answer after " + std::to_string(answer) +
                                 " ms, busy " + std::to_string(busy) + " ms, guard " + std::to_string(guard) + " ms");
                    const sim::Timing timing = answeringAfter(answer * ms, busy * ms);
                    const Result slow = run(described(writing), timing);
                    const Result quick = run(fast(writing, guard * ms), timing);
                    expectRightOrFailedAtTheDescribedPacing(writing, quick);
                    // Where the described pacing succeeds the fast one must as well; there is no
                    // failure to compare, so the next combination follows.
                    if (slow.ok) {
                        EXPECT_TRUE(quick.ok) << "the described pacing succeeded";
                        continue;
                    }
                    // Succeeding where the described pacing failed is allowed, since the words
                    // were already checked above.
                    if (quick.ok) continue;
                    ASSERT_TRUE(slow.failure);
                    ASSERT_TRUE(quick.failure);
                    // The fast pace may get further than the described one before it fails, but
                    // not less far. Only at the same word must the kind of failure and the count
                    // agree.
                    EXPECT_GE(quick.failure->wordAddress, slow.failure->wordAddress);
                    if (quick.failure->wordAddress == slow.failure->wordAddress) {
                        EXPECT_EQ(quick.failure->failure, slow.failure->failure);
                        EXPECT_EQ(quick.failure->wordsTransferred, slow.failure->wordsTransferred);
                    }
                }
}

// A radio whose time to answer varies: some answers come after the fast
// window and send the transfer to the described pacing.
TEST(FastPace, ARadioThatAnswersUnevenlyStillGetsOnlyRightWords) {
    // Added up over all eight runs, because which of them fall back depends on the jitter. The sum
    // must not be zero, or the test would have exercised only the undisturbed fast pace.
    int fellBack = 0;
    for (bool writing : {false, true})
        for (double jitter : {20.0, 60.0, 120.0, 250.0}) {
            SCOPED_TRACE(std::string(writing ? "write" : "read") + ", jitter " + std::to_string(jitter) + " ms");
            sim::Timing timing = answeringAfter(2 * ms, 20 * ms);
            // The jitter goes up to 250 ms, beyond both the read's and the write's first window,
            // so a link failure is a permitted outcome as long as the transfer had fallen back
            // before it.
            timing.jitter = jitter * ms;
            const Result quick = run(fast(writing), timing);
            expectRightOrFailedAtTheDescribedPacing(writing, quick);
            fellBack += static_cast<int>(quick.fellBack.size());
        }
    EXPECT_GT(fellBack, 0) << "some answers were late";
}

} // namespace
} // namespace zok::test
