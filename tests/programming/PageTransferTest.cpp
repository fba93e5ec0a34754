// A page read or written over a line the face opened itself: every failure
// comes back as a value of its kind, with the words as far as they came.
#include <gtest/gtest.h>

#include <csignal>

#include "FakeClock.h"
#include "ModelPort.h"
#include "image/Codec.h"
#include "programming/PageTransfer.h"
#include "programming/Transfer.h"

namespace zok::test {
namespace {

using programming::FailureKind;

// Runs whole-page reads and writes against a simulated radio, with no serial device involved. Each
// test builds a rig from a parameter byte, starting memory and an optional misbehaviour, hands its
// line to the transfer call, then checks both the returned value and what the page, the wire
// record or the radio's memory holds. The port is built from the radio, clock and wire, so it is
// declared after them: members are constructed in declaration order.
struct LineRig {
    LineRig(int parameterByte, std::vector<std::uint16_t> eeprom, sim::Misbehaviour misbehaviour = {})
        : radio(parameterByte, std::move(eeprom), misbehaviour), port(radio, clock, wire) {}
    FakeClock clock;
    Speaker speaker{clock};
    sim::RadioModel radio;
    WireRecord wire;
    ModelPort port;
    programming::Line line() { return {port, clock, speaker}; }
};

TEST(PageTransfer, AReadThatFailsKeepsTheWordsItReadAndTheTexts) {
    sim::Misbehaviour silentAt5;
    silentAt5.stopAtWord = 5;
    LineRig rig(1, sampleEeprom(64), silentAt5);
    Page page = defaultPage();
    const Page before = page;
    // The page is filled in place, so the words that arrived before the failure are still there
    // although the call returns an error.
    const auto read = programming::readPageOver(rig.line(), page, {});
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().kind, FailureKind::link);
    ASSERT_TRUE(read.error().linkFault);
    EXPECT_EQ(read.error().linkFault->failure, LinkFailure::incompleteAnswer);
    EXPECT_EQ(read.error().linkFault->wordAddress, 5);
    const auto sample = sampleEeprom(64);
    // With the stop at word 5, words 0 to 4 must equal the sample, while 5 to 63 keep the zeros of
    // the default page.
    for (int a = 0; a < 64; ++a) EXPECT_EQ(page.imageMemory[a], a < 5 ? sample[a] : 0) << a;
    EXPECT_EQ(page.freqText, before.freqText);
}

TEST(PageTransfer, AStopIsAFailureWithItsSignalAndTheWordsMoved) {
    LineRig rig(1, sampleEeprom(64));
    Page page = defaultPage();
    programming::ReadOptions options;
    int words = 0;
    // Counting progress calls lets the stop be asked for at an exact point, after the third word,
    // so the error must report 3 words moved.
    options.progress = [&](int, int) { ++words; };
    options.stopRequested = [&] { return words == 3; };
    // The last argument supplies the signal that the failure carries; no real signal is raised
    // here.
    const auto read = programming::readPageOver(rig.line(), page, options, [] { return SIGTERM; });
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().kind, FailureKind::stopped);
    EXPECT_EQ(read.error().signal, SIGTERM);
    EXPECT_EQ(read.error().wordsTransferred, 3);
}

TEST(PageTransfer, AWriteRefusedOrUnconfirmedSaysSo) {
    {
        // Refused by the face once the radio is known: no word goes out.
        LineRig rig(0, std::vector<std::uint16_t>(16, 0x1111));
        Page page = defaultPage();
        programming::WriteOptions options;
        // The check throws, yet the caller gets an ordinary failure value whose reason is the text
        // thrown.
        options.radioChecked = [](int) { throw programming::RadioRefusal{"not this radio"}; };
        const auto write = programming::writePageOver(rig.line(), page, options);
        ASSERT_FALSE(write);
        EXPECT_EQ(write.error().kind, FailureKind::refused);
        EXPECT_EQ(write.error().reason, "not this radio");
        // Comparing everything sent to the radio with the wake-up and handshake alone proves that
        // the refusal came before any word.
        EXPECT_EQ(rig.wire.toRadio, wakeUpAndHandshake());
    }
    {
        sim::Misbehaviour wrongEchoAt9;
        wrongEchoAt9.wrongEchoAtWord = 9;
        LineRig rig(1, std::vector<std::uint16_t>(64, 0), wrongEchoAt9);
        Page page = defaultPage();
        const auto write = programming::writePageOver(rig.line(), page, {});
        ASSERT_FALSE(write);
        EXPECT_EQ(write.error().kind, FailureKind::link);
        ASSERT_TRUE(write.error().linkFault);
        EXPECT_EQ(write.error().linkFault->failure, LinkFailure::writeNotConfirmed);
        EXPECT_EQ(write.error().linkFault->wordAddress, 9);
    }
    {
        LineRig rig(1, std::vector<std::uint16_t>(64, 0x2222));
        Page page = defaultPage();
        // This differs from the 0x2222 the radio starts with, so finding it at word 20 afterwards
        // shows the write reached the memory.
        page.imageMemory[20] = 0x1234;
        const auto write = programming::writePageOver(rig.line(), page, {});
        ASSERT_TRUE(write);
        EXPECT_EQ(write->wordsTransferred, 64);
        EXPECT_EQ(rig.radio.eeprom()[20], 0x1234);
    }
}

} // namespace
} // namespace zok::test
