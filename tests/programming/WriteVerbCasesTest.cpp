// The write verb's other paths, each ending as a value: a channel list put
// onto a radio's own programming, a radio that keeps its ID, a stop in
// mid-write and a port that fails in mid-write (an unplug), the last two
// with the words written.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "StationRig.h"
#include "core/FaultLocations.h"
#include "formats/RadioFile.h"
#include "image/WordMap.h"
#include "programming/Transfer.h"
#include "programming/WriteRadio.h"
#include "radio/Wire.h"

namespace zok::test {
namespace {

using programming::FailureKind;
using programming::Phase;

programming::WritePlan wordPlan() {
    programming::WritePlan plan;
    plan.page = defaultPage();
    plan.page.channelCountFlag = ChannelCount::fourteen;
    for (int a = 0; a < 64; ++a) plan.page.imageMemory[a] = static_cast<std::uint16_t>(0x2000 + a);
    plan.fileName = "plan.hex";
    plan.wordFile = true;
    return plan;
}

// Passes everything on; after `requests` write requests have gone out it
// asks the stop, or (unplugged) fails every byte as a device gone away does.
struct FailsAfterWrites : SerialPort {
    enum class Then { stop, unplug };
    FailsAfterWrites(std::unique_ptr<SerialPort> inner, std::atomic<bool>& stop, int requests, Then then)
        : inner_(std::move(inner)), stop_(stop), left_(requests), then_(then) {}
    void send(const std::vector<std::uint8_t>& bytes) override {
        if (gone_) throw Fault(faultNumber::deviceIoError, faultAt::serialWrite);
        inner_->send(bytes);
        if (bytes.size() == 3 && bytes[0] >= 64 && bytes[0] < 128 && --left_ == 0) {
            if (then_ == Then::stop)
                stop_ = true;
            else
                gone_ = true;
        }
    }
    int waiting() override {
        if (gone_) throw Fault(faultNumber::deviceIoError, faultAt::serialWaiting);
        return inner_->waiting();
    }
    int readByte() override { return inner_->readByte(); }
    std::optional<int> readByteWithin(double seconds) override { return inner_->readByteWithin(seconds); }
    std::optional<bool> takesWireTime() override { return inner_->takesWireTime(); }
    std::unique_ptr<SerialPort> inner_;
    std::atomic<bool>& stop_;
    int left_;
    Then then_;
    bool gone_ = false;
};

TEST(WriteVerbCases, AChannelListGoesOntoTheRadiosOwnProgrammingAndChangesOnlyChannels) {
    StationRig rig;
    // A radio whose programming reads back as texts: the 14-channel page, encoded.
    Page held = defaultPage();
    held.channelCountFlag = ChannelCount::fourteen;
    held = programming::pageToWrite(held, false, false);
    RadioOnDevice& radio =
        rig.plug("/dev/ttyUSB0", 1, std::vector<std::uint16_t>(held.imageMemory.begin(), held.imageMemory.end()));
    const std::vector<std::uint16_t> before = radio.radio.eeprom();
    programming::WritePlan plan;
    plan.page = defaultPage();
    plan.fileName = "list.csv";
    plan.channelList = true;
    const std::string list = "Location,Frequency,Duplex,Offset,Tone\n1,146.520000,,0,\n5,147.000000,+,0.6,\n";
    plan.loadList = [list](const Page& onto, const LoadOptions& options) {
        return loadRadioBytes(list, FileFormat::csv, "list.csv", onto, options);
    };
    EventLog log;
    const auto outcome = programming::writeRadioOn(rig.station(), plan, "/dev/ttyUSB0", 0, 0, log.events());
    ASSERT_TRUE(outcome) << outcome.error().reason;
    EXPECT_EQ(log.phases[0], (std::vector<Phase>{Phase::reading, Phase::writing}));
    const std::vector<std::uint16_t>& after = radio.radio.eeprom();
    EXPECT_NE(after, before);
    // The radio keeps its ID and its option words; the list named only channels.
    for (int a : {wordAt::idFirst, wordAt::idSecond, 4, 5, 6, 7}) EXPECT_EQ(after[a], before[a]) << "word " << a;
    EXPECT_EQ(outcome->idBefore, outcome->idAfter);
    EXPECT_NE(outcome->keptNote.find("kept from the radio"), std::string::npos) << outcome->keptNote;
}

// A plan the radio's shape refuses is refused on its parameter byte, before
// the backup's read: no word is read, no backup kept, none written.
TEST(WriteVerbCases, ARadioOfAnotherShapeIsRefusedBeforeItsBackupRead) {
    StationRig rig;
    RadioOnDevice& radio = rig.plug("/dev/ttyUSB0", 0); // 2 channels: 16 words
    const std::vector<std::uint16_t> before = radio.radio.eeprom();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("shape-refusal-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    programming::WritePlan plan = wordPlan(); // the words of a 14-channel radio
    plan.backupFolder = folder;
    EventLog log;
    const auto outcome = programming::writeRadioOn(rig.station(), plan, "/dev/ttyUSB0", 0, 0, log.events());
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().kind, FailureKind::refused);
    EXPECT_EQ(outcome.error().phase, Phase::backup);
    EXPECT_NE(outcome.error().reason.find("the radio has 2 channels but plan.hex holds the words of a radio of 14"),
              std::string::npos)
        << outcome.error().reason;
    EXPECT_EQ(outcome.error().wordsTransferred, 0);
    EXPECT_FALSE(outcome.error().backup);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    EXPECT_EQ(radio.radio.eeprom(), before);
    std::filesystem::remove_all(folder);
}

TEST(WriteVerbCases, ARadioThatKeepsItsIdGetsItsOwnIdWordsBack) {
    StationRig rig;
    RadioOnDevice& radio = rig.plug("/dev/ttyUSB0", 1);
    const std::vector<std::uint16_t> before = radio.radio.eeprom();
    const std::string id = programming::idOfWords(before[wordAt::idFirst], before[wordAt::idSecond]);
    programming::WritePlan plan = wordPlan();
    plan.keepId = true;
    EventLog log;
    const auto outcome = programming::writeRadioOn(rig.station(), plan, "/dev/ttyUSB0", 0, 0, log.events());
    ASSERT_TRUE(outcome) << outcome.error().reason;
    const std::vector<std::uint16_t>& after = radio.radio.eeprom();
    for (int a = 0; a < 64; ++a) {
        const bool isId = a == wordAt::idFirst || a == wordAt::idSecond;
        EXPECT_EQ(after[a], isId ? before[a] : plan.page.imageMemory[a]) << "word " << a;
    }
    EXPECT_EQ(outcome->idBefore, id);
    EXPECT_EQ(outcome->idAfter, id);
    EXPECT_EQ(log.ids[0], std::vector<std::string>{id});
}

TEST(WriteVerbCases, AStopOrAnUnplugInMidWriteEndsWithTheWordsWritten) {
    struct Case {
        const char* what;
        FailsAfterWrites::Then then;
        FailureKind kind;
    };
    for (const Case& c : {Case{"Ctrl-C", FailsAfterWrites::Then::stop, FailureKind::stopped},
                          Case{"unplugged", FailsAfterWrites::Then::unplug, FailureKind::link}}) {
        SCOPED_TRACE(c.what);
        StationRig rig;
        RadioOnDevice& radio = rig.plug("/dev/ttyUSB0", 1);
        const std::vector<std::uint16_t> before = radio.radio.eeprom();
        programming::Station station = rig.station();
        const auto open = station.openDevice;
        station.openDevice = [&rig, open, c](const std::string& device) -> std::unique_ptr<SerialPort> {
            return std::make_unique<FailsAfterWrites>(open(device), rig.stop, 6, c.then);
        };
        rig.stopSignal = 0;
        EventLog log;
        const auto outcome = programming::writeRadioOn(station, wordPlan(), "/dev/ttyUSB0", 0, 0, log.events());
        ASSERT_FALSE(outcome);
        const programming::Failure& failure = outcome.error();
        EXPECT_EQ(failure.kind, c.kind);
        EXPECT_EQ(failure.phase, Phase::writing);
        EXPECT_EQ(log.ended[0], 1);
        const std::vector<std::uint16_t>& after = radio.radio.eeprom();
        if (c.kind == FailureKind::stopped) {
            // Stopped after the exchange in progress: the six words are written, no other.
            EXPECT_EQ(failure.written, (std::vector<int>{0, 1, 2, 3, 4, 5}));
            EXPECT_EQ(failure.wordsTransferred, 6);
        } else {
            // The sixth request went out but its echo never came in: five confirmed.
            ASSERT_TRUE(failure.fault);
            EXPECT_EQ(failure.fault->number, faultNumber::deviceIoError);
            EXPECT_FALSE(failure.linkFault);
            EXPECT_EQ(failure.written, (std::vector<int>{0, 1, 2, 3, 4}));
        }
        for (int a : failure.written) EXPECT_EQ(after[a], wordPlan().page.imageMemory[a]) << "word " << a;
        for (int a = 6; a < 64; ++a) EXPECT_EQ(after[a], before[a]) << "word " << a;
        // The ID words were written, so the radio has the plan's ID.
        EXPECT_EQ(failure.idAfter, programming::idOfWords(0x2002, 0x2003));
    }
}

} // namespace
} // namespace zok::test
