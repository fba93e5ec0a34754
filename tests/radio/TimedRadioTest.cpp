// The radio in time, as the simulator and the in-process model port play it:
// bytes a byte time apart, answers after the radio's time to answer, bytes
// lost while the radio writes.
#include <gtest/gtest.h>

#include "FakeClock.h"
#include "ModelPort.h"
#include "TimedRadio.h"
#include "radio/Wire.h"

namespace zok::test {
namespace {

constexpr double ms = 0.001;

// A timed radio engaged by wake-up and handshake, its answers so far dropped.
struct Engaged {
    // radio is declared ahead of timed because members are built in declaration order and timed's
    // initialiser takes radio. The default of 0 for at is in place before the constructor body
    // starts counting from it.
    explicit Engaged(sim::Timing timing, int parameterByte = 1)
        : radio(parameterByte, sampleEeprom(64)), timed(radio, timing) {
        // The first byte arrives at one byte time, the second at two, and so on, with no gaps.
        for (std::uint8_t b : wakeUpAndHandshake()) timed.arrive(b, at += sim::byteSeconds);
        // Moving at to the last answer's arrival puts every time a test derives from e.at after
        // the whole handshake. back() needs at least one answer to be there.
        at = timed.answers().back().at;
        timed.answers().clear();
    }
    sim::RadioModel radio;
    sim::TimedRadio timed;
    double at = 0;
};

TEST(TimedRadio, TheInterfaceAnswersAtOnceTheRadioAfterItsTime) {
    sim::RadioModel radio(1, sampleEeprom(64));
    sim::Timing timing;
    timing.answerAfter = 120 * ms;
    sim::TimedRadio timed(radio, timing);
    const auto wakeUp = wire::wakeUpSequence();
    for (std::size_t i = 0; i < wakeUp.size(); ++i) timed.arrive(wakeUp[i], 1.0 + static_cast<double>(i) * 0.01);
    // The time the last wake-up byte arrives. With n bytes 10 ms apart from 1.0, that is 1.0 + (n
    // - 1) * 0.01, and the single answer is timed from it.
    const double woken = 1.0 + static_cast<double>(wakeUp.size() - 1) * 0.01;
    ASSERT_EQ(timed.answers().size(), 1u);
    EXPECT_DOUBLE_EQ(timed.answers().front().at, woken + sim::byteSeconds) << "no time to answer the wake-up";
    timed.answers().clear();
    timed.arrive(wire::handshakeByte, 2.0);
    EXPECT_DOUBLE_EQ(timed.answers().front().at, 2.0 + sim::byteSeconds) << "nor the handshake";
    timed.answers().clear();

    timed.arrive(wire::readRequest(9), 3.0);
    ASSERT_EQ(timed.answers().size(), 2u);
    // The 120 ms are spent once for the whole answer, not once for each byte: the high byte is
    // complete a byte time after the delay and the low byte directly follows it.
    EXPECT_DOUBLE_EQ(timed.answers()[0].at, 3.0 + 120 * ms + sim::byteSeconds);
    EXPECT_DOUBLE_EQ(timed.answers()[1].at, 3.0 + 120 * ms + 2 * sim::byteSeconds);
    EXPECT_EQ(wire::wordOf(timed.answers()[0].value, timed.answers()[1].value), sampleEeprom(64)[9]);
}

TEST(TimedRadio, ABusyRadioLosesWhatArrivesWhileItWrites) {
    sim::Timing timing;
    timing.busyAfterWrite = 30 * ms;
    Engaged e(timing);
    const double start = e.at + 1.0;
    // A write is three bytes, the request and then the high and low halves of the word, so 0x12
    // and 0x34 must read back as 0x1234.
    e.timed.arrive(wire::writeRequest(1), start);
    e.timed.arrive(0x12, start + sim::byteSeconds);
    e.timed.arrive(0x34, start + 2 * sim::byteSeconds);
    ASSERT_EQ(e.timed.answers().size(), 2u);
    // The busy time counts from the end of the second echoed byte, not from the arrival of the
    // last data byte.
    const double echoEnd = e.timed.answers().back().at;
    e.timed.answers().clear();
    // arrive returns false for a lost byte, which is not kept for later either. At 29 ms the radio
    // is still writing; at exactly 30 ms it listens again.
    EXPECT_FALSE(e.timed.arrive(wire::readRequest(1), echoEnd + 29 * ms)) << "busy";
    EXPECT_TRUE(e.timed.answers().empty());
    EXPECT_TRUE(e.timed.arrive(wire::readRequest(1), echoEnd + 30 * ms)) << "done writing";
    ASSERT_EQ(e.timed.answers().size(), 2u);
    EXPECT_EQ(wire::wordOf(e.timed.answers()[0].value, e.timed.answers()[1].value), 0x1234);
}

TEST(TimedRadio, JitterDelaysEachAnswerWithinItsBoundAndRepeatsWithTheSeed) {
    sim::Timing timing;
    timing.answerAfter = 5 * ms;
    timing.jitter = 20 * ms;
    std::vector<double> delays[2];
    // Each run builds its radio anew from the same timing, so the jitter starts over and both
    // lists must match to the last bit.
    for (auto& run : delays) {
        Engaged e(timing);
        for (int a = 0; a < 64; ++a) {
            // Requests are a second apart, far longer than the 25 ms an answer can be delayed, so
            // no answer runs into the next request.
            const double sent = e.at + 1.0 + a;
            e.timed.arrive(wire::readRequest(a), sent);
            // Taking off the answer byte's own time and the sending time leaves the bare delay: 5
            // ms plus a jitter of 0 to 20 ms.
            run.push_back(e.timed.answers().front().at - sim::byteSeconds - sent);
            e.timed.answers().clear();
        }
    }
    EXPECT_EQ(delays[0], delays[1]);
    double least = 1, most = 0;
    for (double d : delays[0]) {
        least = std::min(least, d);
        most = std::max(most, d);
    }
    // The 1e-12 allows for rounding, as the delays come from subtracting times of up to about a
    // minute.
    EXPECT_GE(least, 5 * ms - 1e-12);
    EXPECT_LE(most, 25 * ms + 1e-12);
    EXPECT_GT(most - least, 10 * ms) << "the answers do vary";
}

TEST(TimedModelPort, BytesTakeTheirTimeBothWaysOnTheTestClock) {
    FakeClock clock;
    sim::RadioModel radio(1, sampleEeprom(64));
    WireRecord wire;
    sim::Timing timing;
    timing.answerAfter = 2 * ms;
    ModelPort port(radio, clock, wire, timing);
    const double start = clock.now();
    port.send(wire::wakeUpSequence());
    EXPECT_EQ(port.waiting(), 0);
    // The wake-up takes 85 byte times and its answer one more, so a nanosecond before 86 nothing
    // may be waiting yet.
    clock.waitUntil(start + 85 * sim::byteSeconds + sim::byteSeconds - 1e-9);
    EXPECT_EQ(port.waiting(), 0) << "the wake-up is still on the wire or its answer is";
    clock.waitUntil(start + 86 * sim::byteSeconds);
    EXPECT_EQ(port.waiting(), 1);
    port.readByte();
    port.send({wire::handshakeByte});
    // The handshake goes out at 86 byte times, is complete at 87 and its answer at 88. The read
    // itself moves the clock there.
    EXPECT_EQ(port.readByte(), 1) << "a read waits for the byte on its way";
    EXPECT_DOUBLE_EQ(clock.now(), start + 88 * sim::byteSeconds);

    const double asked = clock.now();
    port.send({wire::readRequest(9)});
    // The first byte needs a byte time for the request, 2 ms for the radio and a byte time of its
    // own. This window is one byte time short.
    EXPECT_EQ(port.readByteWithin(sim::byteSeconds + 2 * ms), std::nullopt) << "the answer's first byte is late";
    const auto high = port.readByteWithin(1.0);
    ASSERT_TRUE(high);
    // The failed read used up its whole window, so this one waits only for the missing byte time
    // and not for the full second it was allowed.
    EXPECT_DOUBLE_EQ(clock.now(), asked + 2 * sim::byteSeconds + 2 * ms);
    EXPECT_EQ(port.waiting(), 0);
    const int low = port.readByte();
    EXPECT_EQ(wire::wordOf(*high, low), sampleEeprom(64)[9]);
    EXPECT_TRUE(wire.lost.empty());
}

} // namespace
} // namespace zok::test
