// A write's dry run as values: each radio read, what the plan would change
// on it, and nothing written; the differences between two pages.
#include <gtest/gtest.h>

#include "StationRig.h"
#include "image/WordMap.h"
#include "programming/DryRun.h"
#include "programming/PageDiff.h"
#include "programming/Probe.h"
#include "programming/RadioPage.h"

namespace zok::test {
namespace {

using programming::ChangeKind;
using programming::FailureKind;
using programming::PageChange;
using programming::Phase;

// A word file of `words` for a radio of `parameterByte`.
programming::WritePlan wordPlan(const std::vector<std::uint16_t>& words, int parameterByte) {
    // Words past the end of the list stay 0, as when 16 words are given for a 2-channel radio. A
    // list longer than the array would be copied past its end.
    radio::Words all{};
    std::copy(words.begin(), words.end(), all.begin());
    programming::WritePlan plan;
    plan.page = pageOfRadio(all, parameterByte);
    plan.fileName = "plan.hex";
    plan.wordFile = true;
    return plan;
}

// Puts field, old value and new value into one string, so a single comparison covers all three and
// a failed check can print the whole list.
std::vector<std::string> fieldsOf(const std::vector<PageChange>& changes) {
    std::vector<std::string> fields;
    for (const PageChange& change : changes) fields.push_back(change.field + " " + change.before + " " + change.after);
    return fields;
}

TEST(DryRunVerb, SaysWhatTheWriteWouldChangeByItsOwnRulesAndWritesNothing) {
    std::vector<std::uint16_t> held = sampleEeprom(16);
    // The ID is spread over two words. Both change below, yet the list must show one setting, not
    // two words.
    held[wordAt::idFirst] = 0x0011;
    held[wordAt::idSecond] = 0x2233;
    std::vector<std::uint16_t> planned = held;
    planned[wordAt::idFirst] = 0x0012; // the ID
    planned[wordAt::idSecond] = 0x3456;
    planned[5] = 0x1234; // an option word
    struct Case {
        const char* name;
        bool keepId;
        std::vector<ChangeKind> kinds;
    };
    // With keepId the write would pass over the ID words, so the dry run must leave out the ID
    // change and still tell the option word.
    for (const Case& c : {Case{"the file's ID", false, {ChangeKind::setting, ChangeKind::optionWord}},
                          Case{"the radio keeps its ID", true, {ChangeKind::optionWord}}}) {
        SCOPED_TRACE(c.name);
        StationRig rig;
        RadioOnDevice& radio = rig.plug("/dev/ttyUSB0", 0, held);
        programming::WritePlan plan = wordPlan(planned, 0);
        plan.keepId = c.keepId;
        EventLog log;
        // The 2 is the slot the events are told under, which is why the log is looked up at
        // phases[2] below.
        const auto run = programming::dryRunOn(rig.station(), plan, "/dev/ttyUSB0", 2, 0, log.events());
        ASSERT_TRUE(run) << run.error().reason;
        std::vector<ChangeKind> kinds;
        for (const PageChange& change : run->changes) kinds.push_back(change.kind);
        EXPECT_EQ(kinds, c.kinds) << ::testing::PrintToString(fieldsOf(run->changes));
        EXPECT_EQ(fieldsOf(run->changes).back(), "option_words.word_2 0xFFFF 0x1234");
        // The page handed back is what the radio holds, not the plan laid over it: word 5 still
        // reads 0xFFFF.
        EXPECT_EQ(run->read.page.imageMemory[5], 0xFFFF);
        EXPECT_EQ(log.phases[2], std::vector<Phase>{Phase::reading});
        EXPECT_EQ(radio.radio.wordsWritten(), 0);
        EXPECT_EQ(radio.radio.eeprom(), held);
    }
}

TEST(DryRunVerb, ARadioHoldingThePlanAlreadyHasNoChange) {
    StationRig rig;
    rig.plug("/dev/ttyUSB0", 1);
    // Empty events: the run has to work with nobody listening.
    const auto run = programming::dryRunOn(rig.station(), wordPlan(sampleEeprom(64), 1), "/dev/ttyUSB0", 0, 0, {});
    ASSERT_TRUE(run);
    EXPECT_TRUE(run->changes.empty()) << ::testing::PrintToString(fieldsOf(run->changes));
}

TEST(DryRunVerb, EachRefusalIsAValueOfItsKindAndPhase) {
    struct Case {
        const char* what;
        std::function<void(StationRig&)> set;
        // Its lowest bit also picks the sample's length: 64 words for a 14-channel plan, 16 for a
        // 2-channel one.
        int planShape; // the parameter byte the plan is for
        FailureKind kind;
        Phase phase;
    };
    // A mismatch between plan and radio is told under the writing phase although a dry run writes
    // nothing: the phase names the step that would have met it. A missing device and a stop end in
    // the reading phase.
    const std::vector<Case> cases = {
        {"no such device", [](StationRig&) {}, 0, FailureKind::couldNotOpen, Phase::reading},
        {"a UHF radio for a VHF plan", [](StationRig& rig) { rig.plug("/dev/ttyUSB0", 4); }, 0, FailureKind::link,
         Phase::writing},
        {"a 2-channel radio for a word file of 14", [](StationRig& rig) { rig.plug("/dev/ttyUSB0", 0); }, 1,
         FailureKind::refused, Phase::writing},
        {"stopped",
         [](StationRig& rig) {
             rig.plug("/dev/ttyUSB0", 0);
             // Set before the run begins, so the stop is met while reading.
             rig.stop = true;
         },
         0, FailureKind::stopped, Phase::reading},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StationRig rig;
        c.set(rig);
        const auto run = programming::dryRunOn(
            rig.station(), wordPlan(sampleEeprom(c.planShape & 1 ? 64 : 16), c.planShape), "/dev/ttyUSB0", 0, 0, {});
        ASSERT_FALSE(run);
        EXPECT_EQ(run.error().kind, c.kind);
        // For a refusal the kind alone is compared; the table's phase counts for the other rows.
        if (c.kind != FailureKind::refused) {
            EXPECT_EQ(run.error().phase, c.phase);
        }
        for (const auto& [device, radio] : rig.radios) EXPECT_EQ(radio->radio.wordsWritten(), 0);
    }
}

TEST(DryRunVerb, AFleetTriesEveryRadioAndTellsEachAsItEnds) {
    StationRig rig;
    const std::vector<std::uint16_t> held = sampleEeprom(16);
    std::vector<std::uint16_t> other = held;
    other[8] = 0x4652; // channel 1's receive frequency
    rig.plug("/dev/ttyUSB0", 0, held);
    rig.plug("/dev/ttyUSB1", 0, other);
    rig.plug("/dev/ttyUSB2", 4, held);
    // The callback may come from several radios' threads at once, and std::map does not stand
    // writes from two of them.
    std::mutex mutex;
    std::map<int, bool> ended;
    const auto fleet =
        programming::dryRunFleet(rig.station(), wordPlan(held, 0), {"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyUSB2"}, {},
                                 [&](int slot, const programming::DryRunOutcome& run) {
                                     std::lock_guard lock(mutex);
                                     ended[slot] = run.hasValue();
                                 });
    // There are two levels of result: the fleet succeeds once it could be tried, and each place in
    // it holds that radio's own success or failure. The UHF radio in the third place therefore
    // spoils neither of the others.
    ASSERT_TRUE(fleet);
    ASSERT_EQ(fleet->size(), 3u);
    ASSERT_TRUE((*fleet)[0]);
    EXPECT_TRUE((*fleet)[0]->changes.empty());
    ASSERT_TRUE((*fleet)[1]);
    ASSERT_FALSE((*fleet)[1]->changes.empty());
    EXPECT_EQ((*fleet)[1]->changes[0].field, "channel 1 rx_freq");
    EXPECT_EQ((*fleet)[1]->changes[0].kind, ChangeKind::channelField);
    ASSERT_FALSE((*fleet)[2]);
    EXPECT_EQ((*fleet)[2].error().kind, FailureKind::link);
    // Keyed by the device's place in the list, so the order in which the radios finish does not
    // matter.
    EXPECT_EQ(ended, (std::map<int, bool>{{0, true}, {1, true}, {2, false}}));
    for (const auto& [device, radio] : rig.radios) EXPECT_EQ(radio->radio.wordsWritten(), 0) << device;

    // One radio named twice: refused before any is read.
    const int opened = rig.radios["/dev/ttyUSB0"]->wire.opened;
    // The count of port openings must stay as it was, which shows that the list is checked before
    // a port is touched.
    EXPECT_FALSE(programming::dryRunFleet(rig.station(), wordPlan(held, 0), {"/dev/ttyUSB0", "/dev/ttyUSB0"}, {}));
    EXPECT_EQ(rig.radios["/dev/ttyUSB0"]->wire.opened, opened);
}

TEST(DryRunVerb, TheWordsAfterAWriteKeepWhatTheWritePassesOver) {
    radio::Words radio{};
    radio::Words written{};
    // One value for the radio and another for the file, so each word of the result shows which
    // side it came from.
    radio.fill(0x1111);
    written.fill(0x2222);
    programming::WritePlan plan;
    plan.keepId = true;
    const radio::Words after = programming::wordsAfterWrite(plan, written, radio, 0);
    for (int a = 0; a < imageWords; ++a) {
        // Parameter byte 0 is a 2-channel radio, whose write ends at word 15. Below that, the
        // option words stay because the plan does not ask to write them, and the two ID words
        // because of keepId.
        const bool radiosOwn = a >= 16 || wordAt::isOption(a) || a == wordAt::idFirst || a == wordAt::idSecond;
        EXPECT_EQ(after[a], radiosOwn ? 0x1111 : 0x2222) << "word " << a;
    }
    plan.keepId = false;
    plan.writeOptionWords = true;
    // For 14 channels, with option words written and the ID not kept, nothing is passed over, so
    // the result is the file's words throughout.
    EXPECT_EQ(programming::wordsAfterWrite(plan, written, radio, 1), written);
}

TEST(PageDiffVerb, NamesEachFieldThatDiffersWithItsKind) {
    const Page first = pageOfRadio(radio::Words{}, 1);
    Page second = first;
    // The trailing space is padding and must not reach the change: the value is told as "7654321".
    second.settingText[valueAt::idNumber] = "7654321 ";
    second.scanFlag[3] = !first.scanFlag[3];
    second.freqText[9][receiveSide] = "151.625 ";
    second.channelName[2] = "North";
    second.imageMemory[wordAt::firstOption] = 0x8001;
    const auto changes = programming::pageDifferences(first, second);
    const std::vector<std::string> fields = fieldsOf(changes);
    // Five things were altered but four are told, since channel names are left out unless the
    // third argument asks for them. The order is settings, channels by number, then option words.
    ASSERT_EQ(changes.size(), 4u) << ::testing::PrintToString(fields);
    EXPECT_EQ(changes[0].field, "id_number");
    EXPECT_EQ(changes[0].after, "7654321");
    EXPECT_TRUE(changes[0].quoted);
    EXPECT_EQ(changes[1].kind, ChangeKind::channelField);
    EXPECT_FALSE(changes[1].quoted);
    EXPECT_EQ(changes[2].field, "channel 9 rx_freq");
    EXPECT_EQ(fields[3], "option_words.word_1 0x0000 0x8001");
    // Names only where both sides keep them.
    const auto named = programming::pageDifferences(first, second, true);
    ASSERT_EQ(named.size(), 5u);
    // Channel 2's name comes before channel 3's scan flag because changes are grouped by channel.
    EXPECT_EQ(named[1].kind, ChangeKind::channelName);
    EXPECT_EQ(named[1].after, "North");
    const programming::ChangeCount count = programming::countChanges(named);
    EXPECT_EQ(count.settings, 1);
    // The scan flag, the receive frequency and the name: a changed name has its own kind but is
    // counted with the channel fields, so the total is 1 + 3 + 1 = 5.
    EXPECT_EQ(count.channelFields, 3);
    EXPECT_EQ(count.optionWords, 1);
    EXPECT_EQ(count.words, 0);
    EXPECT_EQ(count.total(), 5);
    EXPECT_TRUE(programming::pageDifferences(second, second, true).empty());
}

TEST(PageDiffVerb, WordChangesShowQuietLinkAndWordsTheTextsDoNot) {
    radio::Words before{};
    radio::Words after = before;
    // The or sets the one bit and leaves the rest of the scan word alone; the cast is there
    // because the mask is wider than a word.
    after[wordAt::scan] |= static_cast<std::uint16_t>(scanBits::quietLink.mask());
    after[11] = 0x8013; // a code word without the bit its text needs
    const auto changes = programming::wordChanges(before, after, 0);
    const std::vector<std::string> fields = fieldsOf(changes);
    // A lower bound, because the checks below pin down two entries: quiet link somewhere in the
    // list and the raw word at its end.
    ASSERT_GE(changes.size(), 2u);
    EXPECT_NE(std::find(fields.begin(), fields.end(), "quietlink off on"), fields.end())
        << ::testing::PrintToString(fields);
    // Where no text can show that a word changed, the word itself is told in hex, after the
    // changes that have a name.
    EXPECT_EQ(fields.back(), "word 11 0x0000 0x8013");
    EXPECT_EQ(changes.back().kind, ChangeKind::word);
    EXPECT_TRUE(programming::wordChanges(after, after, 0).empty());
}

TEST(ProbeVerb, SeveralRadiosAreProbedAtOnceEachInItsPlace) {
    StationRig rig;
    // Parameter byte 5 is a 14-channel UHF radio, hence the 64 words; the second radio's 0 is a
    // 2-channel VHF one.
    std::vector<std::uint16_t> words = sampleEeprom(64);
    words[wordAt::idFirst] = 0x0012;
    words[wordAt::idSecond] = 0x3456;
    rig.plug("/dev/ttyUSB0", 5, words);
    rig.plug("/dev/ttyUSB2", 0);
    // Nothing is plugged in at ttyUSB1. Its failure has to keep the middle place, or ttyUSB2's
    // answer would slide down and be taken for the wrong radio.
    const auto probes = programming::probeRadios(rig.station(), {"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyUSB2"});
    ASSERT_EQ(probes.size(), 3u);
    ASSERT_TRUE(probes[0]);
    EXPECT_EQ(programming::bandOfParameter(probes[0]->parameterByte), Band::uhf);
    EXPECT_EQ(programming::channelsOfParameter(probes[0]->parameterByte), 14);
    // The ID is put together from the same two words that were set above, so the probe must have
    // read both from the radio.
    EXPECT_EQ(probes[0]->id, programming::idOfWords(0x0012, 0x3456));
    ASSERT_FALSE(probes[1]);
    EXPECT_EQ(probes[1].error().kind, FailureKind::couldNotOpen);
    ASSERT_TRUE(probes[2]);
    EXPECT_EQ(programming::bandOfParameter(probes[2]->parameterByte), Band::vhf);
    EXPECT_EQ(programming::channelsOfParameter(probes[2]->parameterByte), 2);
    for (const auto& [device, radio] : rig.radios) EXPECT_EQ(radio->radio.wordsWritten(), 0) << device;
}

} // namespace
} // namespace zok::test
