// Reading and probing a radio as values: the page, or the failure with what
// a face needs to tell it.
#include <gtest/gtest.h>

#include "StationRig.h"
#include "image/WordMap.h"
#include "programming/Transfer.h"

namespace zok::test {
namespace {

using programming::FailureKind;
using programming::Phase;

// The slot number 3 is arbitrary but not zero, so progress logged under the wrong slot leaves the
// log's entries for 3 empty and fails the checks.
TEST(ReadVerb, ReadsEveryWordOfEachShapeAndTellsItsProgress) {
    for (int parameterByte : {0, 1, 4, 5}) {
        SCOPED_TRACE(parameterByte);
        StationRig rig;
        // The word count comes from the model radio, so each shape sets its own expectation:
        // parameter byte 1 gives 64 words, 0 gives 16.
        const int words = sim::RadioModel::eepromWordsFor(parameterByte);
        rig.plug("/dev/ttyUSB0", parameterByte);
        EventLog log;
        const auto read = programming::readRadioOn(rig.station(), "/dev/ttyUSB0", 3, log.events());
        ASSERT_TRUE(read);
        EXPECT_EQ(read->parameterByte, parameterByte);
        EXPECT_EQ(read->wordCount, words);
        EXPECT_EQ(read->wordsTransferred, words);
        // Plugging a radio without an EEPROM fills it with this same sample for its word count, so
        // rebuilding the sample here gives what the radio holds.
        const auto sample = sampleEeprom(words);
        for (int a = 0; a < words; ++a) EXPECT_EQ(read->page.imageMemory[a], sample[a]) << "word " << a;
        // No phase was passed to the read, so this also pins the default, Phase::reading.
        EXPECT_EQ(log.phases[3], std::vector<Phase>{Phase::reading});
        EXPECT_EQ(log.lastDone[3], words);
        EXPECT_TRUE(read->paceNotes.empty());
    }
}

TEST(ReadVerb, EachFailureIsAValueOfItsKind) {
    struct Case {
        const char* what;
        std::function<void(StationRig&)> set;
        FailureKind kind;
    };
    // Each case gets a fresh rig and changes only what makes it fail. The first plugs nothing in,
    // so the station's open throws pathNotFound, which must come back as a value rather than
    // escape.
    const std::vector<Case> cases = {
        {"no such device", [](StationRig&) {}, FailureKind::couldNotOpen},
        {"permission denied",
         [](StationRig& rig) {
             // The rig looks for an open fault before it looks for a radio, so no radio needs
             // plugging in here. This fault and the busy one below have different numbers but must
             // both end as portRefused.
             rig.openFaults.emplace("/dev/ttyUSB0", Fault(faultNumber::permissionDenied, faultAt::serialOpen));
         },
         FailureKind::portRefused},
        {"held by another program",
         [](StationRig& rig) {
             rig.openFaults.emplace("/dev/ttyUSB0", Fault(faultNumber::deviceUnavailable, faultAt::serialBusy));
         },
         FailureKind::portRefused},
        {"silent interface",
         [](StationRig& rig) {
             sim::Misbehaviour silent;
             silent.noWakeUpAnswer = true;
             rig.plug("/dev/ttyUSB0", 1, {}, silent);
         },
         FailureKind::link},
        {"stops answering",
         [](StationRig& rig) {
             sim::Misbehaviour stops;
             stops.stopAtWord = 9;
             rig.plug("/dev/ttyUSB0", 1, {}, stops);
         },
         FailureKind::link},
        {"stopped",
         [](StationRig& rig) {
             rig.plug("/dev/ttyUSB0", 1);
             // The stop is already asked when the read begins, which is why the checks below
             // expect no words at all.
             rig.stop = true;
             rig.stopSignal = 15;
         },
         FailureKind::stopped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StationRig rig;
        c.set(rig);
        // Phase::backup differs from the default, so the failure must carry the caller's phase.
        // The events are left empty, so the read must manage without any handler set.
        const auto read = programming::readRadioOn(rig.station(), "/dev/ttyUSB0", 0, {}, Phase::backup);
        ASSERT_FALSE(read);
        const programming::Failure& failure = read.error();
        EXPECT_EQ(failure.kind, c.kind);
        EXPECT_EQ(failure.phase, Phase::backup);
        // Failures to open carry the fault and a report on the device. The rig reports the group
        // dialout even for a device that doesn't exist.
        if (c.kind == FailureKind::couldNotOpen || c.kind == FailureKind::portRefused) {
            ASSERT_TRUE(failure.fault);
            EXPECT_EQ(failure.device.group, "dialout");
        }
        if (c.kind == FailureKind::stopped) {
            EXPECT_EQ(failure.signal, 15);
            EXPECT_EQ(failure.wordsTransferred, 0);
        }
    }
}

TEST(ReadVerb, ALinkFailureCarriesItsDetails) {
    StationRig rig;
    sim::Misbehaviour stops;
    // Addresses count from 0, so words 0 to 8 arrive and the request for word 9 fails: nine words
    // transferred, and 9 as the failing address.
    stops.stopAtWord = 9;
    rig.plug("/dev/ttyUSB0", 1, {}, stops);
    const auto read = programming::readRadioOn(rig.station(), "/dev/ttyUSB0", 0, {});
    ASSERT_FALSE(read);
    ASSERT_TRUE(read.error().linkFault);
    EXPECT_EQ(read.error().linkFault->failure, LinkFailure::incompleteAnswer);
    EXPECT_EQ(read.error().linkFault->wordAddress, 9);
    EXPECT_EQ(read.error().wordsTransferred, 9);
    // This radio answered the wake-up and went quiet only later, so the handshake had gone out;
    // the silent one below never gets that far.
    EXPECT_TRUE(read.error().handshakeSent);

    StationRig silentRig;
    sim::Misbehaviour silent;
    silent.noWakeUpAnswer = true;
    silentRig.plug("/dev/ttyUSB0", 1, {}, silent);
    const auto none = programming::readRadioOn(silentRig.station(), "/dev/ttyUSB0", 0, {});
    ASSERT_FALSE(none);
    ASSERT_TRUE(none.error().linkFault);
    EXPECT_EQ(none.error().linkFault->failure, LinkFailure::interfaceTimeout);
    EXPECT_FALSE(none.error().handshakeSent) << "the wake-up was not answered";
}

TEST(ProbeVerb, TakesTheParameterByteAndTheIdAndWritesNothing) {
    StationRig rig;
    auto eeprom = sampleEeprom(64);
    const IdWords id = idWords("1234567");
    // The ID spans two words, set here so that the text the probe returns can be checked against a
    // known value.
    eeprom[wordAt::idFirst] = id.first;
    eeprom[wordAt::idSecond] = id.second;
    RadioOnDevice& radio = rig.plug("/dev/ttyUSB1", 5, eeprom);
    const auto probe = programming::probeRadioOn(rig.station(), "/dev/ttyUSB1");
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->parameterByte, 5);
    EXPECT_EQ(probe->wordCount, 64);
    EXPECT_EQ(probe->id, "1234567");
    EXPECT_EQ(radio.radio.wordsWritten(), 0);
    // The probe has to end its connection with the radio and also close the port, so that the
    // device is free for the next verb.
    EXPECT_EQ(radio.radio.connectionsEnded(), 1);
    EXPECT_FALSE(radio.wire.isOpen());

    const auto missing = programming::probeRadioOn(rig.station(), "/dev/ttyUSB7");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, FailureKind::couldNotOpen);
    // A probe names its own phase even when the device never opened.
    EXPECT_EQ(missing.error().phase, Phase::probing);
}

} // namespace
} // namespace zok::test
