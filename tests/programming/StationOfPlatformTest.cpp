// The station a face hands the verbs, made from its Platform: each seam is
// the Platform's own, asked when the verbs ask, not copied when it is made.
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "FakeClock.h"
#include "MachineDoubles.h"
#include "MemoryConsole.h"
#include "platform/Platform.h"
#include "programming/Station.h"

namespace zok::test {
namespace {

struct RecordingDevices : SerialPorts {
    std::vector<std::string> opened;
    std::unique_ptr<SerialPort> open(const std::string& device) override {
        opened.push_back(device);
        return nullptr;
    }
};

struct NoPrinter : Printer {
    std::unique_ptr<PrintJob> start() override { return nullptr; }
};

struct PlatformRig {
    MemoryConsole console;
    FakeClock clock;
    Speaker speaker{clock};
    SequenceRandom random{{0.5}};
    RecordingDevices comPorts;
    RecordingDevices devices;
    Drives drives;
    NoPrinter printer;
    MachineDoubles machine;
    Platform platform = machine.platformWith(console, clock, speaker, random, comPorts, drives, printer, devices);
};

TEST(StationOfPlatform, EachSeamIsThePlatformsAndAskedWhenUsed) {
    PlatformRig rig;
    rig.machine.directory.reported = [](const std::string& device) {
        DeviceReport report;
        report.exists = true;
        report.group = device == "/dev/ttyUSB0" ? "dialout" : "";
        return report;
    };
    programming::Pacing pacing;
    pacing.pace = programming::Pace::fast;
    const programming::Station station = programming::stationOf(rig.platform, pacing);

    EXPECT_EQ(&station.clock, &rig.platform.clock);
    EXPECT_EQ(station.pacing.pace, programming::Pace::fast);
    // Devices open by their paths, through the commands' ports, not the editor's COM1: and COM2:.
    station.openDevice("/dev/ttyUSB0");
    EXPECT_EQ(rig.devices.opened, std::vector<std::string>{"/dev/ttyUSB0"});
    EXPECT_TRUE(rig.comPorts.opened.empty());
    EXPECT_EQ(station.describeDevice("/dev/ttyUSB0").group, "dialout");

    // The wall time and the stop are read when the verbs ask, so a stop that
    // comes while a transfer runs is seen by it.
    rig.machine.wallClock.stampText = "20270102-003000";
    EXPECT_EQ(station.timeStamp(), "20270102-003000");
    EXPECT_FALSE(station.stopping());
    rig.machine.stop.bySignal = SIGTERM;
    rig.machine.stop.asked = true;
    EXPECT_TRUE(station.stopping());
    EXPECT_EQ(station.signalOfStop(), SIGTERM);
}

} // namespace
} // namespace zok::test
