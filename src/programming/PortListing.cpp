/*
 * Describes a serial port for listing: the step that would give the user access to it, and a JSON
 * record that includes that step.
 */
#include "programming/PortListing.h"

#include <cstdio>

namespace zok::programming {

std::string accessFix(const SerialPortInfo& port) {
    if (port.mayOpen) return "";
    // Joining the root group is never suggested; such a port, or one with no group, gets the
    // general advice.
    if (port.group.empty() || port.group == "root") return "ask for read and write access to it";
    // "$USER" is left for the user's shell to expand.
    return "sudo usermod -aG " + port.group + " \"$USER\", then log in again";
}

nlohmann::json portJson(const SerialPortInfo& port) {
    nlohmann::json holders = nlohmann::json::array();
    for (const DeviceHolder& holder : port.holders)
        holders.push_back({{"pid", holder.pid}, {"program", holder.program}});
    char mode[8];
    // Octal, padded to four digits: a mode of decimal 432 becomes "0660".
    std::snprintf(mode, sizeof mode, "%04o", port.mode);
    // An empty by-id name and a fix that is not needed become null, so these keys are present for
    // every port.
    nlohmann::json json = {{"device", port.device},
                           {"by_id", port.byId.empty() ? nlohmann::json() : nlohmann::json(port.byId)},
                           {"usb", port.usb},
                           {"driver", port.driver},
                           {"owner", port.owner},
                           {"group", port.group},
                           {"mode", mode},
                           {"may_open", port.mayOpen},
                           {"fix", port.mayOpen ? nlohmann::json() : nlohmann::json(accessFix(port))},
                           {"holders", holders}};
    // For other ports these keys are absent, not null.
    if (port.usb) {
        json["vendor_id"] = port.vendorId;
        json["product_id"] = port.productId;
        json["manufacturer"] = port.manufacturer;
        json["product"] = port.product;
        json["serial"] = port.serial;
    }
    return json;
}

} // namespace zok::programming
