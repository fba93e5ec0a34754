/*
 * Builds descriptions of serial ports from sysfs attributes, the by-id links and the metadata of
 * the device node. Listing walks class/tty and keeps entries that have both hardware and a node;
 * describing starts from one path and resolves it to its tty name. Both then fill the record
 * through the same helpers. The device path must be in the record before the access step, which
 * looks the node up through it.
 */
#include "platform/posix/PortInventory.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/posix/SerialDevices.h"

namespace zok {

namespace fs = std::filesystem;

namespace {

// The first line of a sysfs attribute; empty when there is none.
std::string attribute(const fs::path& path) {
    std::ifstream in(path);
    std::string line;
    // A file that cannot be opened leaves the line empty, so an absent and a blank attribute look
    // alike to the callers.
    std::getline(in, line);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    return line;
}

// Follows every link, so that two names of one device compare equal; empty when the path cannot be
// resolved.
std::string realPathOf(const fs::path& path) {
    std::error_code error;
    fs::path real = fs::canonical(path, error);
    return error ? std::string() : real.string();
}

std::string groupName(gid_t gid) {
    group entry{};
    group* found = nullptr;
    std::vector<char> buffer(16384);
    // Success with a null result means the group has no entry. That and a failed lookup both fall
    // back to the number, so an unnamed gid 20 gives "20".
    if (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found) return found->gr_name;
    return std::to_string(gid);
}

std::string userName(uid_t uid) {
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found) return found->pw_name;
    return std::to_string(uid);
}

// The stable name whose link leads to `real`, if there is one.
std::string byIdOf(const std::string& real, const InventoryRoots& roots) {
    std::error_code error;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(roots.dev) / "serial/by-id", error))
        if (realPathOf(entry.path()) == real) names.push_back(entry.path().string());
    // Several links may lead to one device and folder order is unspecified; sorting makes the
    // choice repeatable.
    std::sort(names.begin(), names.end());
    return names.empty() ? "" : names.front();
}

// The USB device above an interface in sysfs: the nearest folder with an idVendor.
void fillUsb(SerialPortInfo& info, const fs::path& ttyDevice) {
    std::string real = realPathOf(ttyDevice);
    if (real.empty()) return;
    // The climb needs the resolved path, since the parents of a link are not those of the device.
    // It ends at the first match or at the root.
    for (fs::path at = real; at.has_relative_path() && at != at.parent_path(); at = at.parent_path()) {
        if (!fs::exists(at / "idVendor")) continue;
        info.usb = true;
        info.vendorId = attribute(at / "idVendor");
        info.productId = attribute(at / "idProduct");
        info.manufacturer = attribute(at / "manufacturer");
        info.product = attribute(at / "product");
        info.serial = attribute(at / "serial");
        return;
    }
}

void fillAccess(SerialPortInfo& info) {
    struct stat status {};
    if (::stat(info.device.c_str(), &status) != 0) return;
    info.owner = userName(status.st_uid);
    info.group = groupName(status.st_gid);
    // Keeps the permission bits and drops the file type: 020660 becomes 0660.
    info.mode = status.st_mode & 0777u;
    info.mayOpen = ::access(info.device.c_str(), R_OK | W_OK) == 0;
    info.holders = deviceHolders(info.device);
}

// The driver of the hardware: newer kernels put a port and a controller of
// their own ("serial-base") between the tty and it, so those are passed over.
std::string driverOf(const fs::path& ttyDevice) {
    std::string real = realPathOf(ttyDevice);
    for (fs::path at = real; !real.empty() && at.has_relative_path() && at != at.parent_path(); at = at.parent_path()) {
        const std::string driver = realPathOf(at / "driver");
        if (driver.empty() || driver.find("/bus/serial-base/") != std::string::npos) continue;
        // The last part of the link's target is the name: /sys/bus/usb-serial/drivers/ftdi_sio
        // gives ftdi_sio.
        return fs::path(driver).filename().string();
    }
    return "";
}

void fillFromSys(SerialPortInfo& info, const fs::path& ttyClass) {
    const fs::path device = ttyClass / "device";
    info.driver = driverOf(device);
    fillUsb(info, device);
}

// A built-in port the kernel reserves without a UART behind it says type 0.
bool hasHardware(const fs::path& ttyClass) {
    std::error_code error;
    if (!fs::exists(ttyClass / "device", error)) return false;
    const std::string type = attribute(ttyClass / "type");
    // Only an explicit 0 rules a port out; one without a type attribute counts as present.
    return type.empty() || type != "0";
}

} // namespace

std::vector<SerialPortInfo> listSerialPorts(const InventoryRoots& roots) {
    std::vector<SerialPortInfo> ports;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(fs::path(roots.sys) / "class/tty", error)) {
        if (!hasHardware(entry.path())) continue;
        SerialPortInfo info;
        info.device = (fs::path(roots.dev) / entry.path().filename()).string();
        if (!fs::exists(info.device, error)) continue;
        fillFromSys(info, entry.path());
        info.byId = byIdOf(realPathOf(info.device), roots);
        fillAccess(info);
        ports.push_back(std::move(info));
    }
    // Plain text order, so ttyS10 comes before ttyS2.
    std::sort(ports.begin(), ports.end(),
              [](const SerialPortInfo& a, const SerialPortInfo& b) { return a.device < b.device; });
    return ports;
}

SerialPortInfo describeSerialPort(const std::string& device, const InventoryRoots& roots) {
    SerialPortInfo info;
    info.device = device;
    const std::string real = realPathOf(device);
    if (!real.empty()) {
        // Sysfs knows kernel names only: a by-id link to /dev/ttyUSB0 is looked up as
        // class/tty/ttyUSB0.
        const fs::path ttyClass = fs::path(roots.sys) / "class/tty" / fs::path(real).filename();
        std::error_code error;
        if (fs::exists(ttyClass / "device", error)) fillFromSys(info, ttyClass);
        // A path that already starts with the by-id folder is kept as given, even if another link
        // sorts first.
        info.byId =
            device.rfind((fs::path(roots.dev) / "serial/by-id").string(), 0) == 0 ? device : byIdOf(real, roots);
    }
    fillAccess(info);
    return info;
}

} // namespace zok
