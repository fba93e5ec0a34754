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
#include "programming/StopWords.h"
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

// Asks the station to stop as the `count`-th read request goes out on the
// connection a fast write opens again to read every word back.
class StopInTheReadBack : public SerialPort {
  public:
    StopInTheReadBack(std::unique_ptr<SerialPort> inner, std::atomic<bool>& stop, int count)
        : inner_(std::move(inner)), stop_(stop), left_(count) {}
    void send(const std::vector<std::uint8_t>& bytes) override {
        inner_->send(bytes);
        if (bytes == std::vector<std::uint8_t>{wire::handshakeByte}) ++handshakes_;
        if (handshakes_ == 2 && bytes.size() == 1 && bytes[0] >= wire::readRequest(0) && --left_ == 0) stop_ = true;
    }
    int waiting() override { return inner_->waiting(); }
    int readByte() override { return inner_->readByte(); }
    std::optional<int> readByteWithin(double seconds) override { return inner_->readByteWithin(seconds); }
    std::optional<bool> takesWireTime() override { return inner_->takesWireTime(); }

  private:
    std::unique_ptr<SerialPort> inner_;
    std::atomic<bool>& stop_;
    int left_;
    int handshakes_ = 0;
};

// Ctrl-C while a fast write reads back after its fall-back: a stop, with the
// words confirmed and no claim that the rest is as it was.
TEST(FastWriteVerb, AStopDuringTheReadBackIsAStopThatSaysTheRestWasNotReadBack) {
    BusyRadio busy;
    programming::Station station = busy.rig.station();
    station.pacing.pace = programming::Pace::fast;
    station.pacing.guardSeconds = 10 * ms;
    const auto open = station.openDevice;
    station.openDevice = [&](const std::string& device) {
        return std::make_unique<StopInTheReadBack>(open(device), busy.rig.stop, 10);
    };
    const auto outcome = programming::writeRadioOn(station, busy.plan, "/dev/ttyUSB0", 0, 0, {});
    ASSERT_FALSE(outcome);
    const programming::Failure& failure = outcome.error();
    EXPECT_EQ(failure.kind, FailureKind::stopped);
    EXPECT_EQ(failure.phase, Phase::writing);
    EXPECT_TRUE(failure.irregular);
    EXPECT_FALSE(failure.readBack);
    EXPECT_FALSE(failure.written.empty());
    EXPECT_EQ(writtenWords(failure.written, failure.mayHaveBeenWritten, !failure.irregular || failure.readBack)
                  .find("unchanged"),
              std::string::npos);
    EXPECT_TRUE(failure.backup.has_value()) << "the backup is named, as at any stop after words were written";
}

// What a stopped write says of the radio, as the faces tell it.
TEST(StopWords, AStoppedWriteSaysUnchangedOnlyWhereTheRestIsKnown) {
    struct Case {
        std::vector<int> written;
        std::optional<int> mayHaveBeenWritten;
        bool restKnown;
        const char* said;
    };
    const Case cases[] = {
        {{0, 1, 2, 3, 8}, std::nullopt, true, "words 0-3, 8 were written, the rest unchanged"},
        {{}, std::nullopt, true, "nothing was written"},
        {{0, 1, 2}, std::nullopt, false, "words 0-2 were written, the rest not read back"},
        {{0, 1, 2}, 3, false, "words 0-2 were written, word 3 may have been written, the rest not read back"},
        {{}, std::nullopt, false, "no word was written and confirmed, the rest not read back"},
        {{}, 0, false, "no word was written and confirmed, word 0 may have been written, the rest not read back"},
    };
    for (const Case& c : cases) EXPECT_EQ(writtenWords(c.written, c.mayHaveBeenWritten, c.restKnown), c.said);
}

} // namespace
} // namespace zok::test
