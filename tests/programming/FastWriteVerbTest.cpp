// The write verb over a fast write that the radio layer had to make safe: a
// radio busy a little past the guard loses a byte, the write falls back,
// reads every word back and mends what the lost byte did. The verb counts
// every word, says what was mended, hands the backup read's words on, and a
// write that still differs fails with the words that do.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

#include "StationRig.h"
#include "image/WordMap.h"
#include "programming/WriteRadio.h"
#include "radio/Wire.h"

namespace zok::test {
namespace {

namespace fs = std::filesystem;
using programming::FailureKind;
using programming::Phase;

constexpr double ms = 0.001;

struct Folder {
    Folder() {
        char name[] = "/tmp/zok-fast-verb-XXXXXX";
        path = ::mkdtemp(name);
    }
    ~Folder() {
        std::error_code error;
        fs::remove_all(path, error);
    }
    fs::path path;
};

// The radio found damaged: busy 13 ms after each echo with a 10 ms guard;
// word 1's request loses its first byte and the rest becomes a write of word 24.
struct BusyRadio {
    StationRig rig;
    RadioOnDevice* radio = nullptr;
    programming::WritePlan plan;
    Folder backups;

    explicit BusyRadio(sim::Misbehaviour misbehaviour = {}) {
        radio = &rig.plug("/dev/ttyUSB0", 1, {}, misbehaviour);
        radio->timing.emplace();
        radio->timing->answerAfter = 2 * ms;
        radio->timing->busyAfterWrite = 13 * ms;
        plan.page = defaultPage();
        plan.page.channelCountFlag = ChannelCount::fourteen;
        for (int a = 0; a < 64; ++a) plan.page.imageMemory[a] = static_cast<std::uint16_t>(0x0100 + a);
        plan.page.imageMemory[1] = 0x5812;
        plan.fileName = "plan.hex";
        plan.wordFile = true;
        plan.backupFolder = backups.path;
    }

    programming::RadioOutcome write(const programming::Events& events = {}) {
        programming::Station station = rig.station();
        station.pacing.pace = programming::Pace::fast;
        station.pacing.guardSeconds = 10 * ms;
        return programming::writeRadioOn(station, plan, "/dev/ttyUSB0", 0, 0, events);
    }
};

TEST(FastWriteVerb, ARadioBusyPastTheGuardEndsWrittenEveryWordCountedAndTheRepairTold) {
    BusyRadio busy;
    // What went to the radio from the backup read's last word to the write's first word.
    std::size_t backupEnd = 0;
    std::size_t writeStart = 0;
    programming::Events events;
    events.wordsDone = [&](int, int done) {
        if (done == 64 && writeStart == 0) backupEnd = busy.radio->wire.toRadio.size();
    };
    events.phaseStarted = [&](int, Phase phase, int) {
        if (phase == Phase::writing) writeStart = busy.radio->wire.toRadio.size();
    };
    const auto outcome = busy.write(events);
    ASSERT_TRUE(outcome) << outcome.error().reason;
    EXPECT_FALSE(busy.radio->wire.lost.empty()) << "the radio lost a byte: the fall-back was met";
    for (int a = 0; a < 64; ++a) EXPECT_EQ(busy.radio->radio.eeprom()[a], busy.plan.page.imageMemory[a]) << a;
    // Every word of the plan holds the plan, and is counted, however few the first pass confirmed.
    std::vector<int> all(64);
    for (int a = 0; a < 64; ++a) all[a] = a;
    EXPECT_EQ(outcome->written, all);
    EXPECT_EQ(outcome->wordsTransferred, 64);
    EXPECT_NE(std::find(outcome->repaired.begin(), outcome->repaired.end(), 24), outcome->repaired.end())
        << "the word the stray request wrote is told as mended";
    ASSERT_FALSE(outcome->paceNotes.empty());
    EXPECT_EQ(outcome->paceNotes.back().phase, Phase::writing);
    // The write took the backup read's words: it read no word of the radio before its own first.
    ASSERT_GT(writeStart, backupEnd);
    const std::vector<std::uint8_t> between(busy.radio->wire.toRadio.begin() + static_cast<long>(backupEnd),
                                            busy.radio->wire.toRadio.begin() + static_cast<long>(writeStart));
    const std::vector<std::uint8_t> readOfFirstWords = {wire::readRequest(0), wire::readRequest(1),
                                                        wire::readRequest(2)};
    EXPECT_EQ(std::search(between.begin(), between.end(), readOfFirstWords.begin(), readOfFirstWords.end()),
              between.end());
}

TEST(FastWriteVerb, AWordThatStillDiffersAfterTheReadBackIsInTheFailureWithWhatItHolds) {
    sim::Misbehaviour storesOtherwise;
    storesOtherwise.changeAfterEchoAtWord = 30;
    BusyRadio busy(storesOtherwise);
    const auto outcome = busy.write();
    ASSERT_FALSE(outcome);
    const programming::Failure& failure = outcome.error();
    EXPECT_EQ(failure.kind, FailureKind::link);
    EXPECT_EQ(failure.phase, Phase::writing);
    ASSERT_TRUE(failure.linkFault);
    EXPECT_EQ(failure.linkFault->failure, LinkFailure::writeNotConfirmed);
    EXPECT_TRUE(failure.readBack);
    ASSERT_EQ(failure.differing.size(), 1u);
    EXPECT_EQ(failure.differing[0].address, 30);
    EXPECT_EQ(failure.differing[0].read, busy.radio->radio.eeprom()[30]);
    EXPECT_EQ(failure.differing[0].written, busy.plan.page.imageMemory[30]);
    EXPECT_NE(failure.differing[0].read, failure.differing[0].written);
    // The engine's own account: word 30 was tried again after the read-back.
    EXPECT_NE(std::find(failure.repaired.begin(), failure.repaired.end(), 30), failure.repaired.end());
    EXPECT_TRUE(failure.backup.has_value());
}

} // namespace
} // namespace zok::test
