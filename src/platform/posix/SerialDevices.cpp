/*
 * Gathers what can be told about a serial device into one report. describeDevice looks up the
 * group and scans /proc for holders only when the path can be statted, while the list of serial
 * devices is filled in either way. A directory that cannot be opened adds nothing to its list and
 * raises no error.
 */
#include "platform/posix/SerialDevices.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace zok {

namespace fs = std::filesystem;

namespace {

// Inode numbers are unique only within one file system, hence the device number too. As stat
// follows links, a port opened through its by-id name still matches.
bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Gives an empty name when comm cannot be read, for instance because the process has ended since
// it was listed.
std::string programOf(const fs::path& processDirectory) {
    std::ifstream in(processDirectory / "comm");
    std::string name;
    std::getline(in, name);
    return name;
}

// A digit must follow the prefix directly: ttyS0 passes, ttyS and ttySAC0 do not.
bool isSerialName(const std::string& name) {
    static const char* const prefixes[] = {"ttyS", "ttyUSB", "ttyACM", "ttyAMA", "ttyXRUSB", "rfcomm"};
    for (const char* prefix : prefixes) {
        std::string p = prefix;
        if (name.size() > p.size() && name.compare(0, p.size(), p) == 0 &&
            std::isdigit(static_cast<unsigned char>(name[p.size()])))
            return true;
    }
    return false;
}

} // namespace

std::vector<std::string> serialDevices() {
    std::vector<std::string> devices;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/dev", error)) {
        std::string name = entry.path().filename().string();
        if (isSerialName(name)) devices.push_back(entry.path().string());
    }
    for (const auto& entry : fs::directory_iterator("/dev/serial/by-id", error))
        devices.push_back(entry.path().string());
    // Directories are read in no particular order. Sorting by full path puts rfcomm devices first,
    // then the by-id names, then the tty ones.
    std::sort(devices.begin(), devices.end());
    return devices;
}

std::vector<DeviceHolder> deviceHolders(const std::string& device) {
    std::vector<DeviceHolder> holders;
    struct stat target {};
    if (::stat(device.c_str(), &target) != 0) return holders;
    const int self = static_cast<int>(::getpid());
    std::error_code error;
    for (const auto& process : fs::directory_iterator("/proc", error)) {
        const std::string name = process.path().filename().string();
        // Processes are the all-digit names in /proc; std::stoi below would throw on an entry such
        // as meminfo.
        if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const int pid = std::stoi(name);
        if (pid == self) continue;
        std::error_code fdError;
        // Without the right to read another user's fd directory this loop runs zero times, so a
        // holder can be absent from the result.
        for (const auto& fd : fs::directory_iterator(process.path() / "fd", fdError)) {
            struct stat open {};
            if (::stat(fd.path().c_str(), &open) == 0 && sameFile(open, target)) {
                holders.push_back({pid, programOf(process.path())});
                // One match is enough: a process with several descriptors on the device is listed
                // once.
                break;
            }
        }
    }
    return holders;
}

DeviceReport describeDevice(const std::string& device) {
    DeviceReport report;
    struct stat status {};
    report.exists = ::stat(device.c_str(), &status) == 0;
    if (report.exists) {
        // The reentrant form: the ports of a fleet may all fail at once, each on its own thread.
        group entry{};
        group* found = nullptr;
        std::vector<char> buffer(16384);
        // The call also returns 0 when no group has this id, leaving found null, so both are
        // checked before gr_name is read.
        if (::getgrgid_r(status.st_gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
            report.group = found->gr_name;
        report.holders = deviceHolders(device);
    }
    report.serialDevices = serialDevices();
    return report;
}

} // namespace zok
