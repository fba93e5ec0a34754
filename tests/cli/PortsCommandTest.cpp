// ports: the list as the machine shows it, and probes against the simulator.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "RadioPlans.h"

namespace zok::test {
namespace {

using namespace bench;

// Drives the ports command through CliHarness with a made-up port list in place of the machine's
// own, and compares its text lines, its JSON and its exit status. The two builders here supply the
// entries: a USB adapter that is busy and closed to the user, and a built-in port that is free and
// open. The listing tests need no device. The probe tests point the command at running simulators,
// by argument or through the injected list, and then ask each simulator which bytes reached it.
SerialPortInfo usbAdapter(const std::string& device) {
    SerialPortInfo port;
    port.device = device;
    port.byId = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K1234-if00-port0";
    port.usb = true;
    port.vendorId = "0403";
    port.productId = "6001";
    port.manufacturer = "FTDI";
    port.product = "FT232R USB UART";
    port.serial = "A10K1234";
    port.driver = "ftdi_sio";
    port.owner = "root";
    port.group = "dialout";
    port.mode = 0660;
    port.mayOpen = false;
    port.holders = {{4242, "minicom"}};
    return port;
}

// Leaves byId, the USB fields and holders at their defaults, so its line has no "= by-id" part and
// ends in "free", and --probe-usb passes it over.
SerialPortInfo builtInPort(const std::string& device) {
    SerialPortInfo port;
    port.device = device;
    port.driver = "serial";
    port.owner = "root";
    port.group = "dialout";
    port.mode = 0660;
    port.mayOpen = true;
    return port;
}

TEST(PortsCommand, ListsEachPortOnALineWithWhatToDoAboutAccess) {
    CliHarness cli;
    cli.listPorts = [] { return std::vector<SerialPortInfo>{builtInPort("/dev/ttyS0"), usbAdapter("/dev/ttyUSB0")}; };
    CliRun run = cli.run({"ports"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::vector<std::string> lines = linesOf(run.out);
    ASSERT_EQ(lines.size(), 2u) << run.out;
    EXPECT_EQ(lines[0], "/dev/ttyS0: driver serial; root:dialout crw-rw----, you may open it; free");
    EXPECT_EQ(lines[1], "/dev/ttyUSB0 = /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K1234-if00-port0: USB "
                        "0403:6001 \"FTDI\" \"FT232R USB UART\" serial \"A10K1234\", driver ftdi_sio; root:dialout "
                        "crw-rw----, you may not open it: sudo usermod -aG dialout \"$USER\", then log in again; in "
                        "use by minicom (process 4242)");
}

TEST(PortsCommand, JsonHoldsTheSameForScripts) {
    CliHarness cli;
    cli.listPorts = [] { return std::vector<SerialPortInfo>{usbAdapter("/dev/ttyUSB0")}; };
    CliRun run = cli.run({"ports", "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    nlohmann::json list = nlohmann::json::parse(run.out);
    ASSERT_EQ(list.size(), 1u);
    const nlohmann::json& port = list[0];
    EXPECT_EQ(port["device"], "/dev/ttyUSB0");
    EXPECT_EQ(port["serial"], "A10K1234");
    EXPECT_EQ(port["vendor_id"], "0403");
    EXPECT_EQ(port["mode"], "0660");
    EXPECT_EQ(port["may_open"], false);
    // The JSON carries the advice alone, without the "you may not open it:" that leads it in the
    // text listing.
    EXPECT_EQ(port["fix"], "sudo usermod -aG dialout \"$USER\", then log in again");
    EXPECT_EQ(port["holders"][0]["program"], "minicom");
    EXPECT_EQ(port["holders"][0]["pid"], 4242);
}

TEST(PortsCommand, OutsideTextsReachTheTerminalEscaped) {
    CliHarness cli;
    cli.listPorts = [] {
        SerialPortInfo port = usbAdapter("/dev/ttyUSB0");
        // ESC ] 0 ; up to BEL sets a terminal's title and ESC [ 2 J clears its screen. In C++ a \x
        // escape runs on while hex digits follow; here ] and [ end it.
        port.product = "UART\x1b]0;owned\x07";
        port.holders = {{7, "evil\x1b[2J"}};
        return std::vector<SerialPortInfo>{port};
    };
    CliRun run = cli.run({"ports"});
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"UART\\x1B]0;owned\\x07\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("evil\\x1B[2J (process 7)"), std::string::npos) << run.out;
}

TEST(PortsCommand, AnEmptyMachineSaysSoAndIsNoFailure) {
    CliHarness cli;
    CliRun run = cli.run({"ports"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "zok-editor: this machine shows no serial devices - is the cable's adapter plugged in?\n");
}

TEST(PortsProbe, ReadsBandChannelsAndIdAndWritesNothing) {
    const Words eeprom = radioWords(twoChannelRadio("0001234", "146.52  "));
    SimulatorProcess vhf(twoChannelVhf(), eeprom);
    // A simulator given no words answers with the ID 0000000.
    SimulatorProcess uhf({"--channels", "14", "--band", "uhf"}, {});
    SimulatorProcess silent(twoChannelVhf({"--no-wakeup-answer"}), eeprom);
    CliHarness cli;
    CliRun run = cli.run({"ports", "--probe", vhf.device(), uhf.device(), silent.device()});
    // One silent port makes the status 1, though the two others are still reported on standard
    // output.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              vhf.device() + ": VHF, 2 channels, ID 0001234\n" + uhf.device() + ": UHF, 14 channels, ID 0000000\n");
    EXPECT_EQ(run.err, "zok-editor: " + silent.device() +
                           ": no answer to the wake-up (link failure 4) - is the radio switched on and the cable "
                           "seated?\n");
    // Wake-up, handshake, the two ID read requests, the end byte: no write request.
    vhf.waitForLog(89, 0);
    std::vector<std::uint8_t> received = vhf.received();
    ASSERT_EQ(received.size(), 89u);
    // The first 85 bytes are the wake-up. Then come 40 for the handshake, 0x82 and 0x83, which are
    // 128 plus the ID's word addresses 2 and 3, and 1 to end.
    EXPECT_EQ(std::vector<std::uint8_t>(received.begin() + 85, received.end()),
              (std::vector<std::uint8_t>{40, 0x82, 0x83, 1}));
    EXPECT_TRUE(writeRequestsTo(uhf).empty());
    EXPECT_EQ(vhf.eeprom(), eeprom);
}

TEST(PortsProbe, ProbeUsbTakesTheAdaptersAndNeverABuiltInPort) {
    SimulatorProcess adapter(twoChannelVhf(), radioWords(twoChannelRadio("0000042", "146.52  ")));
    SimulatorProcess builtIn(twoChannelVhf(), {});
    CliHarness cli;
    cli.listPorts = [&] {
        // The built-in port comes first and has a live simulator behind it, so a probe that took
        // every port would leave bytes in its log.
        return std::vector<SerialPortInfo>{builtInPort(builtIn.device()), usbAdapter(adapter.device())};
    };
    CliRun run = cli.run({"ports", "--probe-usb", "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    nlohmann::json list = nlohmann::json::parse(run.out);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["port"], adapter.device());
    EXPECT_EQ(list[0]["band"], "VHF");
    EXPECT_EQ(list[0]["channels"], 2);
    EXPECT_EQ(list[0]["id"], "0000042");
    EXPECT_TRUE(builtIn.received().empty());

    CliHarness none;
    CliRun nothing = none.run({"ports", "--probe-usb"});
    // With no adapter to probe the status is 1, while the plain listing of an empty machine gives
    // 0.
    EXPECT_EQ(nothing.status, 1);
    EXPECT_EQ(nothing.err, "zok-editor: no USB serial adapter is plugged in\n");
}

} // namespace
} // namespace zok::test
