/*
 * Reports serial devices that come and go, through udev's monitor or through watchFolders;
 * watchForRadios chooses once, when the watch is made. A UdevWatch subscribes in its constructor,
 * lists the devices already there in present, and in wait turns waiting events into folder changes
 * by way of changeOfDeviceEvent. Both name a device by its node, so a listed name and a reported
 * one can be compared.
 */
#include "platform/posix/UdevWatch.h"

#include <libudev.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "platform/posix/DeviceEventWatch.h"
#include "platform/posix/InotifyWatch.h"

namespace zok {

namespace {

struct UdevDeleter {
    void operator()(udev* u) const { udev_unref(u); }
    void operator()(udev_monitor* m) const { udev_monitor_unref(m); }
    void operator()(udev_enumerate* e) const { udev_enumerate_unref(e); }
    void operator()(udev_device* d) const { udev_device_unref(d); }
};
template <typename T>
using UdevPointer = std::unique_ptr<T, UdevDeleter>;

// A call can fail without setting errno; EIO then takes its place, since code 0 would read as
// success.
[[noreturn]] void failed(const char* what) {
    throw std::system_error(errno ? errno : EIO, std::generic_category(), what);
}

// A missing action or node comes as null, from which no std::string may be built; as empty text it
// matches no change.
const char* textOr(const char* text) { return text ? text : ""; }

class UdevWatch : public DeviceEventWatch {
  public:
    UdevWatch() : DeviceEventWatch("udev"), udev_(udev_new()) {
        if (!udev_) failed("udev");
        // Events from the "udev" source come after the daemon has applied its rules, so the node's
        // permissions and links are set by then; the "kernel" source would be earlier.
        monitor_.reset(udev_monitor_new_from_netlink(udev_.get(), "udev"));
        if (!monitor_) failed("udev monitor");
        if (udev_monitor_filter_add_match_subsystem_devtype(monitor_.get(), "tty", nullptr) < 0 ||
            udev_monitor_enable_receiving(monitor_.get()) < 0)
            failed("udev monitor");
    }

    std::vector<std::string> present() override {
        std::vector<std::string> names;
        UdevPointer<udev_enumerate> found(udev_enumerate_new(udev_.get()));
        if (!found || udev_enumerate_add_match_subsystem(found.get(), "tty") < 0 ||
            udev_enumerate_scan_devices(found.get()) < 0)
            return names;
        udev_list_entry* entry = nullptr;
        udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(found.get())) {
            UdevPointer<udev_device> device(udev_device_new_from_syspath(udev_.get(), udev_list_entry_get_name(entry)));
            // The device is null if it vanished after the scan, and a tty without a node has
            // nothing to open; both are left out.
            if (device && udev_device_get_devnode(device.get())) names.push_back(udev_device_get_devnode(device.get()));
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::vector<FolderChange> wait(double seconds) override {
        std::vector<FolderChange> found;
        if (!waitFor(udev_monitor_get_fd(monitor_.get()), seconds)) return found;
        // The monitor's socket does not block: every event waiting is taken.
        while (UdevPointer<udev_device> device{udev_monitor_receive_device(monitor_.get())})
            if (std::optional<FolderChange> change = changeOfDeviceEvent(textOr(udev_device_get_action(device.get())),
                                                                         textOr(udev_device_get_devnode(device.get()))))
                found.push_back(*change);
        return found;
    }

    bool tellsOfReadyDevices() const override { return true; }

  private:
    // Declared before the monitor, so the monitor is released first and its context outlives it.
    UdevPointer<udev> udev_;
    UdevPointer<udev_monitor> monitor_;
};

} // namespace

// The daemon keeps its control socket in this directory; only its existence is tested, nothing
// connects to it.
bool udevRuns(const std::filesystem::path& runDirectory) {
    return ::access((runDirectory / "control").c_str(), F_OK) == 0;
}

const std::vector<std::string>& adapterFolders() {
    static const std::vector<std::string> folders = {"/dev", "/dev/serial/by-id"};
    return folders;
}

// The lists must match in full and in order: "/dev" alone gives inotify even while udev runs.
WatchKind watchKindFor(const std::vector<std::string>& folders, bool udevRunning) {
    return udevRunning && folders == adapterFolders() ? WatchKind::udev : WatchKind::inotify;
}

// An action such as "change" is neither an arrival nor a departure and gives nothing; "add" with
// /dev/ttyUSB0 gives {true, "/dev/ttyUSB0"}.
std::optional<FolderChange> changeOfDeviceEvent(const std::string& action, const std::string& deviceNode) {
    if (deviceNode.empty()) return std::nullopt;
    if (action == "add") return FolderChange{true, deviceNode};
    if (action == "remove") return FolderChange{false, deviceNode};
    return std::nullopt;
}

std::unique_ptr<FolderWatch> watchForRadios(const std::vector<std::string>& folders) {
    if (watchKindFor(folders, udevRuns()) == WatchKind::udev) return std::make_unique<UdevWatch>();
    return watchFolders(folders);
}

} // namespace zok
