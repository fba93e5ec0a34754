/*
 * Each method is a one-line forward to the function that does the work, and the classes add no
 * data of their own, so one object of a class serves as well as another.
 */
#include "platform/posix/SystemMachine.h"

#include "platform/posix/CommandEnvironment.h"
#include "platform/posix/PortInventory.h"
#include "platform/posix/SerialDevices.h"
#include "platform/posix/UdevWatch.h"

namespace zok {

std::vector<SerialPortInfo> SystemDeviceDirectory::ports() { return listSerialPorts(); }
SerialPortInfo SystemDeviceDirectory::port(const std::string& device) { return describeSerialPort(device); }
DeviceReport SystemDeviceDirectory::report(const std::string& device) { return describeDevice(device); }
DefaultPort SystemDeviceDirectory::defaultPort() { return userDefaultPort(); }

// The folder list decides the kind of watch: watchForRadios takes udev only for its own adapter
// folders and inotify for others.
std::unique_ptr<FolderWatch> SystemFolderWatcher::watch(const std::vector<std::string>& folders) {
    return watchForRadios(folders);
}

std::string SystemWallClock::stamp() { return localTimeStamp(); }
std::string SystemWallClock::isoTime() { return localIsoTime(); }

// The flag is loaded anew at each call, so a polling loop sees a stop that came since its last
// look.
bool InterruptStopFlag::requested() { return StopOnInterrupt::requested().load(); }
int InterruptStopFlag::signal() { return StopOnInterrupt::signal(); }

int SystemStandardFiles::errorColumns() { return terminalColumns(2); }
bool SystemStandardFiles::inputIs(const std::string& path) { return isRegularFileAt(0, path); }
bool SystemStandardFiles::outputIs(const std::string& path) { return isRegularFileAt(1, path); }

} // namespace zok
