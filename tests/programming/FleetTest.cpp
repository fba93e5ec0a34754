// Radios written at once: each on its own, one failing leaves the others
// written; one radio named twice is refused before any is touched; the IDs
// of --id-from go in port order to the radios that reach their write.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <unistd.h>

#include "StationRig.h"
#include "formats/RadioFile.h"
#include "image/WordMap.h"
#include "programming/Fleet.h"

namespace zok::test {
namespace {

namespace fs = std::filesystem;

programming::WritePlan plan14() {
    programming::WritePlan plan;
    plan.page = defaultPage();
    plan.page.channelCountFlag = ChannelCount::fourteen;
    for (int a = 0; a < 64; ++a) plan.page.imageMemory[a] = static_cast<std::uint16_t>(0x1000 + a);
    plan.fileName = "plan.hex";
    plan.wordFile = true;
    plan.verify = true;
    plan.idFrom = "1000001";
    return plan;
}

TEST(FleetVerb, OneRadioFailingLeavesTheOthersWritten) {
    StationRig rig;
    sim::Misbehaviour stops;
    stops.stopAtWord = 12;
    RadioOnDevice& first = rig.plug("/dev/ttyUSB0", 1);
    RadioOnDevice& failing = rig.plug("/dev/ttyUSB1", 1, {}, stops);
    RadioOnDevice& third = rig.plug("/dev/ttyUSB2", 1);
    EventLog log;
    const auto fleet = programming::writeFleet(rig.station(), plan14(),
                                               {"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyUSB2"}, log.events());
    ASSERT_TRUE(fleet);
    ASSERT_EQ(fleet->size(), 3u);
    EXPECT_TRUE((*fleet)[0]);
    ASSERT_FALSE((*fleet)[1]);
    EXPECT_EQ((*fleet)[1].error().kind, programming::FailureKind::link);
    EXPECT_TRUE((*fleet)[2]);
    EXPECT_EQ((*fleet)[0]->idAfter, "1000001");
    EXPECT_EQ((*fleet)[2]->idAfter, "1000003");
    for (int slot : {0, 1, 2}) EXPECT_EQ(log.ended[slot], 1) << "slot " << slot;
    for (RadioOnDevice* written : {&first, &third})
        for (int a = 4; a < 64; ++a) {
            if (!wordAt::isOption(a)) {
                EXPECT_EQ(written->radio.eeprom()[a], 0x1000 + a) << "word " << a;
            }
        }
    EXPECT_LT(failing.radio.wordsWritten(), 64);
}

TEST(FleetVerb, OneRadioNamedTwiceIsRefusedBeforeAnyIsTouched) {
    char name[] = "/tmp/zok-fleet-XXXXXX";
    const fs::path folder = ::mkdtemp(name);
    const fs::path device = folder / "ttyUSB0";
    const fs::path link = folder / "usb-FTDI-if00";
    { std::ofstream(device.string()).put('\n'); }
    fs::create_symlink(device, link);
    StationRig rig;
    RadioOnDevice& radio = rig.plug(device.string(), 1);
    rig.plug(link.string(), 1);
    const auto fleet = programming::writeFleet(rig.station(), plan14(), {device.string(), link.string()}, {});
    ASSERT_FALSE(fleet);
    EXPECT_EQ(fleet.error().kind, programming::FailureKind::refused);
    EXPECT_NE(fleet.error().reason.find(device.string()), std::string::npos);
    EXPECT_NE(fleet.error().reason.find(link.string()), std::string::npos);
    EXPECT_EQ(radio.wire.opened, 0);
    EXPECT_TRUE(programming::distinctRadios({device.string(), (folder / "ttyUSB1").string()}));
    fs::remove_all(folder);
}

programming::WritePlan listPlan(const std::string& list) {
    programming::WritePlan plan;
    plan.page = defaultPage();
    plan.fileName = "list.csv";
    plan.channelList = true;
    plan.loadList = [list](const Page& onto, const LoadOptions& options) {
        return loadRadioBytes(list, FileFormat::csv, "list.csv", onto, options);
    };
    return plan;
}

// A channel list that no radio of either band takes is refused before the
// first radio is opened; one that some radio takes goes to each radio, and
// the radio it does not fit refuses it on its own.
TEST(FleetVerb, AChannelListNoRadioTakesIsRefusedBeforeAnyIsTouched) {
    const struct {
        const char* name;
        std::string list;
        bool refusedAtOnce;
    } cases[] = {
        {"a frequency that is no number", "Location,Frequency,Duplex,Offset\n1,abc,,0\n", true},
        {"a Location that is no channel", "Location,Frequency,Duplex,Offset\n15,146.520000,,0\n", true},
        {"a UHF list: a UHF radio takes it", "Location,Frequency,Duplex,Offset\n1,446.000000,,0\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StationRig rig;
        RadioOnDevice& one = rig.plug("/dev/ttyUSB0", 1);
        RadioOnDevice& two = rig.plug("/dev/ttyUSB1", 1);
        const auto fleet =
            programming::writeFleet(rig.station(), listPlan(c.list), {"/dev/ttyUSB0", "/dev/ttyUSB1"}, {});
        if (c.refusedAtOnce) {
            ASSERT_FALSE(fleet);
            EXPECT_EQ(fleet.error().kind, programming::FailureKind::refused);
            EXPECT_NE(fleet.error().reason.find("list.csv: no radio of either band takes this channel list"),
                      std::string::npos)
                << fleet.error().reason;
            EXPECT_EQ(one.wire.opened + two.wire.opened, 0);
        } else {
            ASSERT_TRUE(fleet);
            EXPECT_EQ(one.wire.opened, 1);
        }
    }
}

// What each of three radios ends with when the middle one is refused or
// fails: the IDs its refusal leaves go to the next radio, and an ID given
// to a radio that then failed is told as unused only when none of its words
// went out.
TEST(FleetVerb, TheIdsGoInPortOrderToTheRadiosThatReachTheirWrite) {
    enum class Middle { twoChannels, missing, silent, stopsBeforeId, stopsAtId, stopsAfterId };
    const struct {
        const char* name;
        Middle middle;
        bool backup;       // each radio is read for its backup first
        std::string first; // --id-from
        // The ID each radio holds after ("" for none) and the one a failed radio was given.
        std::vector<std::string> held;
        std::string middleGiven;
        std::vector<std::string> unused;
    } cases[] = {
        {"a 2-channel radio refused by its shape",
         Middle::twoChannels,
         false,
         "1000001",
         {"1000001", "", "1000002"},
         "",
         {"1000003"}},
        {"refused on its backup read",
         Middle::twoChannels,
         true,
         "1000001",
         {"1000001", "", "1000002"},
         "",
         {"1000003"}},
        {"no device", Middle::missing, false, "1000001", {"1000001", "", "1000002"}, "", {"1000003"}},
        {"no device, with backups", Middle::missing, true, "1000001", {"1000001", "", "1000002"}, "", {"1000003"}},
        {"a silent interface", Middle::silent, false, "1000001", {"1000001", "", "1000002"}, "", {"1000003"}},
        {"stopped before its ID words",
         Middle::stopsBeforeId,
         false,
         "1000001",
         {"1000001", "", "1000003"},
         "1000002",
         {"1000002"}},
        {"stopped with an ID word out", Middle::stopsAtId, false, "1000001", {"1000001", "", "1000003"}, "1000002", {}},
        {"stopped after its ID words",
         Middle::stopsAfterId,
         false,
         "1000001",
         {"1000001", "1000002", "1000003"},
         "1000002",
         {}},
        {"the IDs run out", Middle::stopsAfterId, false, "9999998", {"9999998", "9999999", ""}, "9999999", {}},
        {"a refusal leaves the last ID", Middle::twoChannels, false, "9999998", {"9999998", "", "9999999"}, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        char name[] = "/tmp/zok-fleet-XXXXXX";
        const fs::path folder = ::mkdtemp(name);
        StationRig rig;
        rig.plug("/dev/ttyUSB0", 1);
        sim::Misbehaviour misbehaviour;
        if (c.middle == Middle::twoChannels) rig.plug("/dev/ttyUSB1", 0);
        if (c.middle == Middle::silent) misbehaviour.noWakeUpAnswer = true;
        if (c.middle == Middle::stopsBeforeId) misbehaviour.stopAtWord = 1;
        if (c.middle == Middle::stopsAtId) misbehaviour.stopAtWord = 3;
        if (c.middle == Middle::stopsAfterId) misbehaviour.stopAtWord = 12;
        if (c.middle != Middle::twoChannels && c.middle != Middle::missing)
            rig.plug("/dev/ttyUSB1", 1, {}, misbehaviour);
        rig.plug("/dev/ttyUSB2", 1);
        programming::WritePlan plan = plan14();
        plan.idFrom = c.first;
        if (c.backup) plan.backupFolder = folder;
        EventLog log;
        const auto fleet = programming::writeFleet(rig.station(), plan,
                                                   {"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyUSB2"}, log.events());
        ASSERT_TRUE(fleet);
        ASSERT_EQ(fleet->size(), 3u);
        for (std::size_t slot = 0; slot < 3; ++slot) {
            const programming::RadioOutcome& outcome = (*fleet)[slot];
            const std::optional<std::string>& after = outcome ? outcome->idAfter : outcome.error().idAfter;
            EXPECT_EQ(after.value_or(""), c.held[slot]) << "slot " << slot;
            if (outcome) {
                EXPECT_EQ(outcome->id, c.held[slot]) << "slot " << slot;
            }
            // Every radio's end is told once, a failure with what it was.
            EXPECT_EQ(log.ended[static_cast<int>(slot)], 1) << "slot " << slot;
        }
        ASSERT_FALSE((*fleet)[1]);
        EXPECT_EQ((*fleet)[1].error().id, c.middleGiven);
        EXPECT_EQ(programming::unusedIds(plan, 3, *fleet), c.unused);
        if (c.held[2].empty()) {
            ASSERT_FALSE((*fleet)[2]);
            EXPECT_EQ((*fleet)[2].error().kind, programming::FailureKind::refused);
            EXPECT_NE((*fleet)[2].error().reason.find("no ID is left for this radio"), std::string::npos)
                << (*fleet)[2].error().reason;
            EXPECT_EQ(rig.radios["/dev/ttyUSB2"]->radio.wordsWritten(), 0);
        }
        fs::remove_all(folder);
    }
}

// A radio whose backup read ends first still waits for the radios before
// it: the IDs follow the ports, not the race between the radios' threads.
TEST(FleetVerb, ARadioReadFirstWaitsForTheRadiosBeforeItsPort) {
    char name[] = "/tmp/zok-fleet-XXXXXX";
    const fs::path folder = ::mkdtemp(name);
    StationRig rig;
    rig.plug("/dev/ttyUSB0", 1);
    rig.plug("/dev/ttyUSB1", 1);
    programming::WritePlan plan = plan14();
    plan.backupFolder = folder;
    std::mutex mutex;
    std::condition_variable changed;
    bool secondRead = false;
    bool waited = false;
    programming::Events events;
    events.phaseStarted = [&](int slot, programming::Phase phase, int) {
        if (slot != 0 || phase != programming::Phase::backup) return;
        // The first radio's read starts only once the second's whole read is done.
        std::unique_lock lock(mutex);
        waited = changed.wait_for(lock, std::chrono::seconds(30), [&] { return secondRead; });
    };
    events.wordsDone = [&](int slot, int done) {
        if (slot != 1 || done != 64) return;
        std::lock_guard lock(mutex);
        secondRead = true;
        changed.notify_all();
    };
    const auto fleet = programming::writeFleet(rig.station(), plan, {"/dev/ttyUSB0", "/dev/ttyUSB1"}, events);
    ASSERT_TRUE(fleet);
    EXPECT_TRUE(waited);
    ASSERT_TRUE((*fleet)[0]);
    ASSERT_TRUE((*fleet)[1]);
    EXPECT_EQ((*fleet)[0]->idAfter, "1000001");
    EXPECT_EQ((*fleet)[1]->idAfter, "1000002");
    EXPECT_TRUE(programming::unusedIds(plan, 2, *fleet).empty());
    fs::remove_all(folder);
}

} // namespace
} // namespace zok::test
