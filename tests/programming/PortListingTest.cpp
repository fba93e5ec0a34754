// The serial ports as both faces list them: the fix for a port this user may
// not open, and the JSON record of each port.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "programming/PortListing.h"

namespace zok::programming {
namespace {

// Checks the advice on access and the JSON record made from hand-filled port descriptions, so no
// real device is looked up. Two builders supply a USB adapter that may be opened and a built-in
// port whose group and access vary. One table drives both functions, and the advice must be the
// same whether asked for directly or read from the record.
SerialPortInfo adapter() {
    SerialPortInfo port;
    port.device = "/dev/ttyUSB0";
    port.byId = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1-if00-port0";
    port.usb = true;
    port.vendorId = "0403";
    port.productId = "6001";
    port.manufacturer = "FTDI";
    port.product = "FT232R USB UART";
    port.serial = "A1";
    port.driver = "ftdi_sio";
    port.owner = "root";
    port.group = "dialout";
    // An octal literal, expected in the record as the string "0660", leading zero included.
    port.mode = 0660;
    port.mayOpen = true;
    return port;
}

SerialPortInfo builtIn(const std::string& group, bool mayOpen) {
    SerialPortInfo port;
    port.device = "/dev/ttyS0";
    port.driver = "serial8250";
    port.owner = "root";
    port.group = group;
    port.mode = 0600;
    port.mayOpen = mayOpen;
    // A process holding the port becomes an object with pid and program inside the holders array;
    // a port without holders gives an empty array, not null.
    port.holders = {{4321, "minicom"}};
    return port;
}

TEST(PortListing, EachPortAsOneRecordWithWhatToDoAboutAccess) {
    struct Case {
        SerialPortInfo port;
        std::string fix;
        // Left null where only the advice matters, as in the last two cases, which skips the
        // whole-record comparison below.
        nlohmann::json json;
    };
    const std::vector<Case> cases = {
        {adapter(),
         "",
         {{"device", "/dev/ttyUSB0"},
          {"by_id", "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1-if00-port0"},
          {"usb", true},
          {"driver", "ftdi_sio"},
          {"owner", "root"},
          {"group", "dialout"},
          {"mode", "0660"},
          {"may_open", true},
          {"fix", nullptr},
          {"holders", nlohmann::json::array()},
          {"vendor_id", "0403"},
          {"product_id", "6001"},
          {"manufacturer", "FTDI"},
          {"product", "FT232R USB UART"},
          {"serial", "A1"}}},
        {builtIn("dialout", false),
         "sudo usermod -aG dialout \"$USER\", then log in again",
         {{"device", "/dev/ttyS0"},
          {"by_id", nullptr},
          {"usb", false},
          {"driver", "serial8250"},
          {"owner", "root"},
          {"group", "dialout"},
          {"mode", "0600"},
          {"may_open", false},
          {"fix", "sudo usermod -aG dialout \"$USER\", then log in again"},
          {"holders", {{{"pid", 4321}, {"program", "minicom"}}}}}},
        // No group to join: only asking for access helps.
        {builtIn("root", false), "ask for read and write access to it", {}},
        {builtIn("", false), "ask for read and write access to it", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(accessFix(c.port), c.fix) << c.port.device << " of group " << c.port.group;
        const nlohmann::json json = portJson(c.port);
        // No advice is an empty string from accessFix but null in the record.
        EXPECT_EQ(json["fix"], c.fix.empty() ? nlohmann::json() : nlohmann::json(c.fix));
        if (!c.json.is_null()) {
            // Equality covers the whole object, so an extra key fails too: the built-in port's
            // record must leave out vendor_id, product_id and the other USB details, while its
            // missing by_id stays as null.
            EXPECT_EQ(json, c.json) << json.dump(2);
        }
    }
}

} // namespace
} // namespace zok::programming
