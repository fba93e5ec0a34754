// The serial devices read from a machine laid out in a scratch folder: sysfs
// as the kernel shows a USB adapter and built-in ports, /dev with by-id links.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "DiskFixture.h"
#include "platform/posix/PortInventory.h"

namespace zok::test {
namespace {

namespace fs = std::filesystem;

// Lays out a scratch machine that the inventory reads through roots instead of the real /sys and
// /dev. Each test calls usbAdapter, builtIn or node first and then passes roots on; the helpers
// are const because they change only the disk, not the struct.
struct FakeMachine {
    TempDirectory root;
    // Built from root's path, so root must stay declared above it: members are initialised in the
    // order of declaration.
    InventoryRoots roots{(root.path() / "sys").string(), (root.path() / "dev").string()};

    fs::path sys(const std::string& relative) const { return root.path() / "sys" / relative; }
    fs::path dev(const std::string& relative) const { return root.path() / "dev" / relative; }

    static void write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the next step. The added newline is there as in sysfs, and the tests expect values such
        // as "0403" without it.
        std::ofstream(file) << text << "\n";
    }
    static void link(const fs::path& target, const fs::path& at) {
        fs::create_directories(at.parent_path());
        fs::create_symlink(target, at);
    }
    void node(const std::string& name, unsigned mode) const {
        // An ordinary file takes the place of the character device. The mode is set by a separate
        // chmod because the umask would cut down one given at creation.
        write(dev(name), "");
        ::chmod(dev(name).c_str(), mode);
    }

    // A USB adapter: the USB device, its interface (the driver's), the tty below.
    void usbAdapter(const std::string& tty, const std::string& serial) const {
        // The path is fixed, so a machine holds one adapter: a second call would overwrite the
        // first one's serial number.
        const fs::path usb = sys("devices/pci0000:00/usb1/1-1");
        write(usb / "idVendor", "0403");
        write(usb / "idProduct", "6001");
        write(usb / "manufacturer", "FTDI");
        write(usb / "product", "FT232R USB UART");
        write(usb / "serial", serial);
        const fs::path interface = usb / "1-1:1.0";
        fs::create_directories(interface / tty);
        fs::create_directories(sys("bus/usb-serial/drivers/ftdi_sio"));
        link(sys("bus/usb-serial/drivers/ftdi_sio"), interface / tty / "driver");
        // The link ends at 1-1/1-1:1.0/ttyUSB0 while idVendor and the rest lie in 1-1, so a reader
        // must follow the link and climb two levels to find them.
        link(interface / tty, sys("class/tty/" + tty + "/device"));
        node(tty, 0660);
        // A relative link, resolved from dev/serial/by-id: two levels up is dev, which gives
        // dev/ttyUSB0.
        link("../../" + tty, dev("serial/by-id/usb-FTDI_FT232R_USB_UART_" + serial + "-if00-port0"));
    }

    // A built-in port behind the serial-base port and controller of newer kernels.
    void builtIn(const std::string& tty, const std::string& type) const {
        // The part after "ttyS" numbers the chip, so ttyS0 sits in 00:00 and ttyS1 in 00:01. The
        // name must have at least four characters, or substr throws.
        const fs::path chip = sys("devices/pnp0/00:0" + tty.substr(4));
        const fs::path port = chip / "ctrl" / "port";
        fs::create_directories(port);
        fs::create_directories(sys("bus/pnp/drivers/serial"));
        fs::create_directories(sys("bus/serial-base/drivers/port"));
        link(sys("bus/pnp/drivers/serial"), chip / "driver");
        // This driver link is the nearest to the tty but names only "port". The driver the test
        // expects, "serial", is linked two levels higher at the chip, so a search must not settle
        // for the first link.
        link(sys("bus/serial-base/drivers/port"), port / "driver");
        link(port, sys("class/tty/" + tty + "/device"));
        write(sys("class/tty/" + tty + "/type"), type);
        node(tty, 0660);
    }
};

TEST(PortInventory, ListsAdaptersAndBuiltInPortsWithTheirDetails) {
    FakeMachine machine;
    machine.usbAdapter("ttyUSB0", "A10K1234");
    machine.builtIn("ttyS0", "4");
    machine.builtIn("ttyS1", "0");                         // reserved, no UART behind it
    fs::create_directories(machine.sys("class/tty/tty1")); // a virtual console: no device
    machine.node("tty1", 0620);

    std::vector<SerialPortInfo> ports = listSerialPorts(machine.roots);
    // Three names have a device link, but ttyS1 drops out for its type 0, and tty1 has no link at
    // all. ttyS0 comes first although the adapter was laid out before it.
    ASSERT_EQ(ports.size(), 2u);
    const SerialPortInfo& builtIn = ports[0];
    EXPECT_EQ(builtIn.device, machine.dev("ttyS0").string());
    EXPECT_FALSE(builtIn.usb);
    EXPECT_EQ(builtIn.driver, "serial");
    EXPECT_EQ(builtIn.byId, "");

    const SerialPortInfo& usb = ports[1];
    EXPECT_EQ(usb.device, machine.dev("ttyUSB0").string());
    EXPECT_TRUE(usb.usb);
    EXPECT_EQ(usb.vendorId, "0403");
    EXPECT_EQ(usb.productId, "6001");
    EXPECT_EQ(usb.manufacturer, "FTDI");
    EXPECT_EQ(usb.product, "FT232R USB UART");
    EXPECT_EQ(usb.serial, "A10K1234");
    EXPECT_EQ(usb.driver, "ftdi_sio");
    EXPECT_EQ(usb.byId, machine.dev("serial/by-id/usb-FTDI_FT232R_USB_UART_A10K1234-if00-port0").string());
    EXPECT_EQ(usb.mode, 0660u);
    EXPECT_TRUE(usb.holders.empty());
}

TEST(PortInventory, DescribesADeviceByItsStableNameToo) {
    FakeMachine machine;
    machine.usbAdapter("ttyUSB3", "B77");
    const std::string byId = machine.dev("serial/by-id/usb-FTDI_FT232R_USB_UART_B77-if00-port0").string();
    // The same port is asked for by its plain name and by its link. The answer repeats the name it
    // was given in device, while byId and the USB details must come out the same for both.
    for (const std::string& name : {machine.dev("ttyUSB3").string(), byId}) {
        SerialPortInfo info = describeSerialPort(name, machine.roots);
        EXPECT_EQ(info.device, name);
        EXPECT_EQ(info.byId, byId) << name;
        EXPECT_EQ(info.serial, "B77") << name;
        EXPECT_EQ(info.driver, "ftdi_sio") << name;
    }
    // A name with no node behind it is answered with a plain record, not an exception.
    SerialPortInfo missing = describeSerialPort(machine.dev("ttyUSB9").string(), machine.roots);
    EXPECT_FALSE(missing.usb);
    EXPECT_FALSE(missing.mayOpen);
}

// After the leading c each octal digit gives three letters: in 0660 the two sixes read rw- and the
// zero reads ---.
TEST(PortInventory, ModeTextReadsAsLsShowsIt) {
    EXPECT_EQ(modeText(0660), "crw-rw----");
    EXPECT_EQ(modeText(0600), "crw-------");
    EXPECT_EQ(modeText(0777), "crwxrwxrwx");
}

} // namespace
} // namespace zok::test
