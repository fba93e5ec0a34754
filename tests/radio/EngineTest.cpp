// The radio engine on its own: no console, no Session, the simulator's radio
// in-process behind the serial seam and the fake clock.
#include <gtest/gtest.h>

#include <thread>

#include "FakeClock.h"
#include "ModelPort.h"
#include "radio/Radio.h"
#include "radio/Wire.h"

namespace zok::test {
namespace {

// The model radio and one open port on it, as a caller of the engine has them.
struct EngineRig {
    // The port is given the radio, the clock and the wire record, so it is declared after all
    // three; the members are built in that order and the port is destroyed first.
    explicit EngineRig(int parameterByte, std::vector<std::uint16_t> eeprom = {},
                       sim::Misbehaviour misbehaviour = {})
        : radio(parameterByte, std::move(eeprom), misbehaviour),
          port(std::make_unique<ModelPort>(radio, clock, wire)) {}
    FakeClock clock;
    Speaker speaker{clock};
    sim::RadioModel radio;
    WireRecord wire;
    std::unique_ptr<SerialPort> port;
    radio::Line line() { return {*port, clock, speaker}; }
};

// What each progress call saw: the address, the total, and the bytes on the wire then.
struct ProgressCall {
    int address;
    int total;
    std::size_t bytesToRadio;
};

// Runs a transfer that has to fail and hands back its fault for inspection. Other exceptions pass
// through to the test framework. If nothing is thrown, the test is marked as failed but goes on
// with a fault whose fields are all -1.
LinkFault failureOf(const std::function<void()>& transfer) {
    try {
        transfer();
    } catch (const LinkFault& fault) {
        return fault;
    }
    ADD_FAILURE() << "the transfer did not fail";
    return LinkFault(LinkFailure::incompleteAnswer, -1, -1, -1);
}

// Takes its argument by value, so the caller's list stays without the end byte.
std::vector<std::uint8_t> withEnd(std::vector<std::uint8_t> bytes) {
    bytes.push_back(wire::endOfConnectionByte);
    return bytes;
}

TEST(RadioEngine, ReadsEveryWordAndReportsEachAfterItsAnswer) {
    for (int p : {0, 1, 4, 5, 17}) {
        SCOPED_TRACE("parameter byte " + std::to_string(p));
        // The lowest bit of the parameter byte decides the size: 0 and 4 give 16 words, while 1, 5
        // and 17 give 64.
        const int words = p & 1 ? 64 : 16;
        EngineRig rig(p, sampleEeprom(words));
        radio::Words image{};
        // A filling that shows which words the read leaves alone: with 16 words, those from 16 to
        // 63 must still hold 0x4242 afterwards.
        image.fill(0x4242);
        std::vector<ProgressCall> calls;
        int parameterShown = -1;
        radio::ReadOptions options;
        // Called between the handshake and the first request, so a caller knows the parameter byte
        // before any word arrives.
        options.parameterByteTaken = [&](int b) {
            parameterShown = b;
            EXPECT_EQ(rig.wire.toRadio, wakeUpAndHandshake()) << "before any request";
        };
        // The word must already be in the image when its progress call comes, so a caller may show
        // it from inside the callback.
        options.progress = [&](int address, int total) {
            calls.push_back({address, total, rig.wire.toRadio.size()});
            EXPECT_EQ(image[static_cast<std::size_t>(address)], sampleEeprom(words)[address]);
        };
        const radio::Outcome outcome = radio::readRadio(rig.line(), image, options);

        EXPECT_EQ(outcome.parameterByte, p);
        EXPECT_EQ(outcome.wordCount, words);
        EXPECT_EQ(outcome.wordsTransferred, words);
        EXPECT_FALSE(outcome.stopped);
        EXPECT_EQ(parameterShown, p);
        EXPECT_EQ(rig.wire.toRadio, withEnd(join({wakeUpAndHandshake(), readRequests(words)})));
        for (int a = 0; a < 64; ++a)
            EXPECT_EQ(image[a], a < words ? sampleEeprom(words)[a] : 0x4242) << "word " << a;
        ASSERT_EQ(calls.size(), static_cast<std::size_t>(words));
        for (int a = 0; a < words; ++a) {
            EXPECT_EQ(calls[a].address, a);
            EXPECT_EQ(calls[a].total, words);
            // A read request is one byte. When word a is reported, a + 1 requests are out and the
            // next one is not, which shows that requests are not sent ahead of their answers.
            EXPECT_EQ(calls[a].bytesToRadio, wakeUpAndHandshake().size() + a + 1u) << "after request " << a;
        }
    }
}

// The radio starts out full of 0x0BAD, a value the image does not contain, so a word that was
// passed over can be told from one that was written.
TEST(RadioEngine, WritesEveryWordConfirmedAndPassesOverTheOptionWordsOnRequest) {
    for (bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipping 4 to 7" : "all words");
        EngineRig rig(1, std::vector<std::uint16_t>(64, 0x0BAD));
        radio::Words image{};
        // The values run from 0xF000 to 0xF0BD, each different, so a word written to the wrong
        // address would be noticed.
        for (int a = 0; a < 64; ++a)
            image[a] = static_cast<std::uint16_t>(0xF000 + a * 3);
        std::vector<int> confirmed;
        radio::WriteOptions options;
        options.skipOptionWords = skip;
        options.progress = [&](int address, int total) {
            confirmed.push_back(address);
            EXPECT_EQ(total, 64);
            // The report comes after the radio has stored the word, not when the request goes out.
            EXPECT_EQ(rig.radio.eeprom()[address], image[address]) << "reported once written";
        };
        const radio::Outcome outcome = radio::writeRadio(rig.line(), image, options);

        // Skipping leaves out the requests for words 4 to 7 altogether, so 60 words are sent,
        // reported and counted instead of 64.
        EXPECT_EQ(rig.wire.toRadio, withEnd(join({wakeUpAndHandshake(), writeRequests(image, 64, skip)})));
        EXPECT_EQ(outcome.wordsTransferred, skip ? 60 : 64);
        EXPECT_EQ(confirmed.size(), skip ? 60u : 64u);
        for (int a = 0; a < 64; ++a)
            EXPECT_EQ(rig.radio.eeprom()[a], skip && a >= 4 && a <= 7 ? 0x0BAD : image[a]) << "word " << a;
    }
}

// The opening takes 0.4 s and each word 0.2 s on the fake clock: word 0 is confirmed at 0.6 s and
// word 15 at 3.6 s.
TEST(RadioEngine, EachWrittenWordTakesTheLinkDelay) {
    EngineRig rig(0, std::vector<std::uint16_t>(16, 0));
    radio::Words image{};
    const double start = rig.clock.now();
    std::vector<double> times;
    radio::WriteOptions options;
    options.progress = [&](int, int) { times.push_back(rig.clock.now() - start); };
    radio::writeRadio(rig.line(), image, options);
    ASSERT_EQ(times.size(), 16u);
    for (int a = 0; a < 16; ++a)
        EXPECT_NEAR(times[a], 0.4 + 0.2 * (a + 1), 1e-9) << "word " << a;
}

// The image starts out as zeros, so the values seen in words 2 and 3 can only have come from the
// radio. The read puts them into the caller's own image, which is then written as a whole.
TEST(RadioEngine, KeepingTheIdReadsWordsTwoAndThreeFirstAndWritesThemBack) {
    auto eeprom = std::vector<std::uint16_t>(16, 0);
    eeprom[2] = 0x1234;
    eeprom[3] = 0xFFFF;
    EngineRig rig(0, eeprom);
    radio::Words image{};
    std::vector<int> order;
    bool idSeen = false;
    radio::WriteOptions options;
    options.keepRadioId = true;
    options.progress = [&](int address, int) { order.push_back(address); };
    // Called once both words are in the image and before the first write, so the order seen so far
    // is just 2 and 3.
    options.radioIdRead = [&] {
        idSeen = true;
        EXPECT_EQ(image[2], 0x1234);
        EXPECT_EQ(image[3], 0xFFFF);
        EXPECT_EQ(order, (std::vector<int>{2, 3}));
    };
    radio::writeRadio(rig.line(), image, options);
    EXPECT_TRUE(idSeen);
    const std::vector<std::uint8_t> idRequests = {wire::readRequest(2), wire::readRequest(3)};
    // The expected writes are formed from the image after the transfer, so they include the two
    // words read from the radio.
    EXPECT_EQ(rig.wire.toRadio, withEnd(join({wakeUpAndHandshake(), idRequests, writeRequests(image, 16, false)})));
    // Progress is reported for the two reads as well as the sixteen writes.
    EXPECT_EQ(order.size(), 2u + 16u);
}

// Each row makes one write fail and gives the fields the fault must carry. wordAddress is the word
// at which it failed, and wordsTransferred counts only the words confirmed before it.
TEST(RadioEngine, EveryFailureCarriesWhatTheErrorScreenShows) {
    struct Case {
        const char* name;
        int parameterByte;
        int bandFlag;
        sim::Misbehaviour misbehaviour;
        LinkFailure failure;
        int shownParameterByte;
        int wordAddress;
        int wordsTransferred;
        std::size_t bytesToRadio;
    };
    sim::Misbehaviour silent;
    silent.noWakeUpAnswer = true;
    sim::Misbehaviour wrongEcho;
    wrongEcho.wrongEchoAtWord = 9;
    sim::Misbehaviour stops;
    stops.stopAtWord = 5;
    const std::size_t opening = wakeUpAndHandshake().size();
    // The byte counts show where the transfer broke off. Without a wake-up answer the handshake
    // byte is never sent, hence opening - 1. A write request is three bytes: a wrong echo at word
    // 9 comes after ten requests, and silence at word 5 after six.
    const std::vector<Case> cases = {
        {"no answer", 1, 1, silent, LinkFailure::interfaceTimeout, 0, 0, 0, opening - 1},
        {"undefined parameter byte", 10, 1, {}, LinkFailure::undefinedParameterByte, 10, 0, 0, opening},
        {"VHF image, UHF radio", 5, 1, {}, LinkFailure::mismatchedBands, 5, 0, 0, opening},
        {"UHF image, VHF radio", 1, 0, {}, LinkFailure::mismatchedBands, 1, 0, 0, opening},
        {"wrong echo", 1, 1, wrongEcho, LinkFailure::writeNotConfirmed, 1, 9, 9, opening + 10 * 3},
        {"radio falls silent", 1, 1, stops, LinkFailure::incompleteAnswer, 1, 5, 5, opening + 6 * 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineRig rig(c.parameterByte, std::vector<std::uint16_t>(64, 0), c.misbehaviour);
        radio::Words image{};
        image[9] = 0xFFFE;
        radio::WriteOptions options;
        // The band is checked against the parameter byte before any request. With flag 1 the byte
        // 1 is accepted and 5 refused, and with flag 0 the byte 1 is refused.
        options.band = static_cast<Band>(c.bandFlag);
        LinkFault fault = failureOf([&] { radio::writeRadio(rig.line(), image, options); });
        EXPECT_EQ(fault.failure, c.failure);
        EXPECT_EQ(fault.parameterByte, c.shownParameterByte);
        EXPECT_EQ(fault.wordAddress, c.wordAddress);
        EXPECT_EQ(fault.wordsTransferred, c.wordsTransferred);
        EXPECT_EQ(rig.wire.toRadio.size(), c.bytesToRadio) << "no end-of-connection byte";
    }
}

// Stopping is not a failure: the transfer returns normally with stopped set and counts the words
// done so far. The caller's progress drives the stop here, so it takes effect right after the
// chosen word.
TEST(RadioEngine, AStopEndsTheTransferBetweenExchangesWithoutTheEndByte) {
    // With 0 the stop is wanted from the start, yet the connection is still opened; only the
    // requests are missing.
    for (int stopAfter : {0, 1, 7}) {
        SCOPED_TRACE(stopAfter);
        EngineRig writeRig(1, std::vector<std::uint16_t>(64, 0));
        radio::Words image{};
        int written = 0;
        radio::WriteOptions writing;
        writing.progress = [&](int, int) { ++written; };
        writing.stopRequested = [&] { return written >= stopAfter; };
        radio::Outcome w = radio::writeRadio(writeRig.line(), image, writing);
        EXPECT_TRUE(w.stopped);
        EXPECT_EQ(w.wordsTransferred, stopAfter);
        EXPECT_EQ(writeRig.radio.wordsWritten(), stopAfter);
        EXPECT_EQ(writeRig.wire.toRadio, join({wakeUpAndHandshake(), writeRequests(image, stopAfter, false)}));

        EngineRig readRig(1, sampleEeprom(64));
        int read = 0;
        radio::ReadOptions reading;
        reading.progress = [&](int, int) { ++read; };
        reading.stopRequested = [&] { return read >= stopAfter; };
        radio::Outcome r = radio::readRadio(readRig.line(), image, reading);
        EXPECT_TRUE(r.stopped);
        EXPECT_EQ(r.wordsTransferred, stopAfter);
        // The word count is that of the radio, known from the handshake, and does not shrink with
        // the stop.
        EXPECT_EQ(r.wordCount, 64);
        EXPECT_EQ(readRig.wire.toRadio, join({wakeUpAndHandshake(), readRequests(stopAfter)}));
    }
}

// The bytes never run dry after the wake-up, so draining them must end at a limit and count as an
// interface that does not answer.
TEST(RadioEngine, AFloodingInterfaceNeverEngages) {
    sim::Misbehaviour flood;
    flood.floodAfterWakeUp = true;
    EngineRig rig(1, {}, flood);
    radio::Words image{};
    LinkFault fault = failureOf([&] { radio::readRadio(rig.line(), image); });
    EXPECT_EQ(fault.failure, LinkFailure::interfaceTimeout);
    EXPECT_EQ(rig.wire.toRadio, wire::wakeUpSequence()) << "no handshake";
    // The amount read may miss the limit by 64 bytes either way, which leaves the drain free to
    // read in blocks.
    EXPECT_GE(rig.wire.flooded, static_cast<std::size_t>(radio::drainLimitBytes - 64));
    EXPECT_LE(rig.wire.flooded, static_cast<std::size_t>(radio::drainLimitBytes + 64));
}

// An interface that trickles one byte at a time, slower than the drain reads
// but without end: the drain gives up after its time.
class TricklingPort : public SerialPort {
  public:
    explicit TricklingPort(FakeClock& clock) : clock_(clock) {}
    void send(const std::vector<std::uint8_t>& bytes) override { sent += bytes.size(); }
    // Claims a byte at every call, so a loop that waits for the line to fall quiet gets no end
    // from here.
    int waiting() override { return 1; }
    int readByte() override {
        // Reading is what moves the clock, by 0.01 s a byte. Without this step a limit in time
        // could not be reached on this port.
        clock_.advance(0.01);
        ++read;
        return 0x55;
    }
    // Ignores the time allowed and always delivers a byte, so no read on this port times out.
    std::optional<int> readByteWithin(double) override { return readByte(); }
    std::size_t sent = 0;
    int read = 0;

  private:
    FakeClock& clock_;
};

TEST(RadioEngine, TheDrainIsBoundedInTimeToo) {
    FakeClock clock;
    Speaker speaker(clock);
    TricklingPort port(clock);
    const double start = clock.now();
    LinkFault fault = failureOf([&] { radio::openConnection({port, clock, speaker}); });
    EXPECT_EQ(fault.failure, LinkFailure::interfaceTimeout);
    // The wait after the wake-up and the whole drain time, give or take two reads of 0.01 s.
    EXPECT_NEAR(clock.now() - start, radio::linkDelaySeconds + radio::drainLimitSeconds, 0.02);
    // Fewer bytes than the byte limit were read, so it was the time limit that ended the drain.
    EXPECT_LT(port.read, radio::drainLimitBytes);
    EXPECT_EQ(port.sent, wire::wakeUpSequence().size());
}

// The counterpart of the two tests above: 255 bytes that do come to an end must not be taken for a
// flood. Word 15 is the last one read, so its right value shows that the answers were still in
// step at the end.
TEST(RadioEngine, ALongButEndingWakeUpAnswerIsDrainedWhole) {
    sim::Misbehaviour stream;
    stream.wakeUpStream = 255;
    EngineRig rig(0, sampleEeprom(16), stream);
    radio::Words image{};
    radio::readRadio(rig.line(), image);
    EXPECT_EQ(image[15], sampleEeprom(16)[15]);
}

// Each thread has its own rig, and so its own clock, radio and wire, and writes only its own
// image. State shared inside the engine would show up as mixed words.
TEST(RadioEngine, TransfersOnSeveralThreadsAtOnceStayApart) {
    constexpr int transfers = 4;
    // The rigs are held by pointer because each port refers to members of its rig, which must not
    // move when the vector grows.
    std::vector<std::unique_ptr<EngineRig>> rigs;
    std::vector<radio::Words> images(transfers);
    std::vector<std::vector<std::uint16_t>> eeproms;
    for (int i = 0; i < transfers; ++i) {
        std::vector<std::uint16_t> eeprom(64);
        // The ranges do not overlap: word 5 of transfer 2 is 2005, so a wrong value also tells
        // which transfer it came from.
        for (int a = 0; a < 64; ++a)
            eeprom[a] = static_cast<std::uint16_t>(i * 1000 + a);
        eeproms.push_back(eeprom);
        rigs.push_back(std::make_unique<EngineRig>(1, eeprom));
    }
    std::vector<std::thread> threads;
    // The index is captured by value, since the loop changes it while the threads run. The vectors
    // are complete by now and do not grow again.
    for (int i = 0; i < transfers; ++i)
        threads.emplace_back([&, i] { radio::readRadio(rigs[i]->line(), images[i]); });
    // All threads are joined before the images are looked at, so the checks read without a race.
    for (auto& t : threads)
        t.join();
    for (int i = 0; i < transfers; ++i)
        for (int a = 0; a < 64; ++a)
            EXPECT_EQ(images[i][a], eeproms[i][a]) << "transfer " << i << " word " << a;
}

} // namespace
} // namespace zok::test
