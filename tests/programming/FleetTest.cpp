// Radios written at once: each on its own, one failing leaves the others
// written; one radio named twice is refused before any is touched.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

} // namespace
} // namespace zok::test
