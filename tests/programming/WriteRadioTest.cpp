// One radio written as one pipeline: backup read and save, plan, write,
// verify; each failure a value naming its stage and what was kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "StationRig.h"
#include "formats/WordFile.h"
#include "image/WordMap.h"
#include "programming/WriteRadio.h"

namespace zok::test {
namespace {

namespace fs = std::filesystem;
using programming::FailureKind;
using programming::Phase;

// A temporary folder that lasts as long as the test's scope, so backups are removed even when an
// ASSERT returns early.
struct Folder {
    Folder() {
        // mkdtemp writes the unique name over the X's in place, so this must be a writable array
        // and not a pointer to a literal.
        char name[] = "/tmp/zok-verbs-XXXXXX";
        path = ::mkdtemp(name);
    }
    ~Folder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code error;
        fs::remove_all(path, error);
    }
    fs::path path;
};

// A plan of a 14-channel VHF radio's words, every word its own value.
programming::WritePlan wordPlan() {
    programming::WritePlan plan;
    plan.page = defaultPage();
    plan.page.channelCountFlag = ChannelCount::fourteen;
    const auto words = sampleEeprom(64);
    // Flipping bits 0 and 8 makes every word differ from the sample a plugged radio starts with,
    // for example 0x1234 becomes 0x1335. A word that was never written therefore can't pass for a
    // written one.
    for (int a = 0; a < 64; ++a) plan.page.imageMemory[a] = static_cast<std::uint16_t>(words[a] ^ 0x0101);
    plan.fileName = "plan.hex";
    plan.wordFile = true;
    return plan;
}

TEST(WriteVerb, BacksUpWritesAndVerifiesTellingEachStage) {
    StationRig rig;
    RadioOnDevice& radio = rig.plug("/dev/ttyUSB0", 1);
    Folder backups;
    programming::WritePlan plan = wordPlan();
    plan.verify = true;
    plan.backupFolder = backups.path;
    EventLog log;
    // The 2 is the slot the events are told under; the 0 is the radio's place in ID numbering,
    // unused here as the plan sets no idFrom.
    const auto outcome = programming::writeRadioOn(rig.station(), plan, "/dev/ttyUSB0", 2, 0, log.events());
    ASSERT_TRUE(outcome) << outcome.error().reason;
    EXPECT_TRUE(outcome->verified);
    EXPECT_EQ(outcome->written.size(), 64u);
    for (int a = 0; a < 64; ++a) EXPECT_EQ(radio.radio.eeprom()[a], plan.page.imageMemory[a]) << "word " << a;
    EXPECT_EQ(log.phases[2], (std::vector<Phase>{Phase::backup, Phase::writing, Phase::verifying}));
    EXPECT_EQ(log.ended[2], 1);
    ASSERT_TRUE(outcome->backup);
    EXPECT_EQ(outcome->backup->parent_path(), backups.path);
    // The backup holds what the radio held before.
    std::ifstream in(*outcome->backup);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const Expected<WordFile, std::vector<Problem>> kept = parseWordFile(text);
    ASSERT_TRUE(kept);
    // Since the plan differs from the sample in every word, a backup saved after the write would
    // fail this comparison throughout.
    const auto before = sampleEeprom(64);
    for (int a = 0; a < 64; ++a) EXPECT_EQ(kept->words[a], before[a]) << "word " << a;
}

TEST(WriteVerb, EachStageFailsAsItsOwnValue) {
    struct Case {
        const char* what;
        int parameterByte;
        sim::Misbehaviour misbehaviour;
        bool stop;
        FailureKind kind;
        Phase phase;
        bool wordsWritten;
    };
    sim::Misbehaviour none;
    sim::Misbehaviour silent;
    silent.noWakeUpAnswer = true;
    sim::Misbehaviour wrongEcho;
    // Words 0 to 19 are echoed correctly and word 20 is not, so the failure must list exactly 20
    // words as written.
    wrongEcho.wrongEchoAtWord = 20;
    sim::Misbehaviour storesOtherwise;
    // The echo is right but the stored word changes afterwards, so writing succeeds and only the
    // verifying read can find it.
    storesOtherwise.changeAfterEchoAtWord = 30;
    // The first three cases end before any word is written. The 2-channel radio is refused because
    // the plan holds a 14-channel radio's words, and that too is reported under the backup phase.
    const std::vector<Case> cases = {
        {"silent radio", 1, silent, false, FailureKind::link, Phase::backup, false},
        {"stopped", 1, none, true, FailureKind::stopped, Phase::backup, false},
        {"a 2-channel radio for 64 words", 0, none, false, FailureKind::refused, Phase::backup, false},
        {"an echo that differs", 1, wrongEcho, false, FailureKind::link, Phase::writing, true},
        {"a word stored otherwise", 1, storesOtherwise, false, FailureKind::notVerified, Phase::verifying, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StationRig rig;
        RadioOnDevice& radio = rig.plug("/dev/ttyUSB0", c.parameterByte, {}, c.misbehaviour);
        rig.stop = c.stop;
        Folder backups;
        programming::WritePlan plan = wordPlan();
        plan.verify = true;
        plan.backupFolder = backups.path;
        EventLog log;
        const auto outcome = programming::writeRadioOn(rig.station(), plan, "/dev/ttyUSB0", 0, 0, log.events());
        ASSERT_FALSE(outcome);
        const programming::Failure& failure = outcome.error();
        EXPECT_EQ(failure.kind, c.kind);
        EXPECT_EQ(failure.phase, c.phase);
        EXPECT_EQ(!failure.written.empty(), c.wordsWritten);
        // Only words confirmed by their echo count as written.
        EXPECT_LE(static_cast<int>(failure.written.size()), radio.radio.wordsWritten());
        // Picks out the wrong-echo case by its address, which only that case sets.
        if (c.misbehaviour.wrongEchoAtWord >= 0) {
            ASSERT_TRUE(failure.linkFault);
            EXPECT_EQ(failure.linkFault->failure, LinkFailure::writeNotConfirmed);
            EXPECT_EQ(failure.written.size(), 20u);
        }
        // The end is told exactly once on failure too, so a face waiting on the slot isn't left
        // hanging.
        EXPECT_EQ(log.ended[0], 1);
        // Once the radio was read, its backup is named in the failure.
        EXPECT_EQ(failure.backup.has_value(), c.phase != Phase::backup);
        if (c.kind == FailureKind::notVerified) {
            ASSERT_EQ(failure.differing.size(), 1u);
            // Only the altered word may be listed, by its EEPROM address.
            EXPECT_EQ(failure.differing[0].address, 30);
        }
    }
}

TEST(WriteVerb, NumbersTheRadioAndTellsTheIdOnceWritten) {
    StationRig rig;
    RadioOnDevice& radio = rig.plug("/dev/ttyUSB0", 1);
    programming::WritePlan plan = wordPlan();
    plan.idFrom = "1000001";
    EventLog log;
    // Here the last number matters: the ID is idFrom plus the radio's place, 1000001 + 2 =
    // 1000003. It replaces the ID words held in the plan's page.
    const auto outcome = programming::writeRadioOn(rig.station(), plan, "/dev/ttyUSB0", 0, 2, log.events());
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->id, "1000003");
    EXPECT_EQ(outcome->idAfter, "1000003");
    EXPECT_EQ(log.ids[0], std::vector<std::string>{"1000003"});
    // Decoding the radio's own words proves the ID was stored, not just reported in the outcome
    // and the event.
    EXPECT_EQ(idText(radio.radio.eeprom()[wordAt::idFirst], radio.radio.eeprom()[wordAt::idSecond]), "1000003");
}

} // namespace
} // namespace zok::test
