/*
 * Checks what is reported about a device file on the running system: whether it exists, its group,
 * the serial devices present and the processes that hold it open, using a child process as a known
 * holder.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/posix/SerialDevices.h"

extern char** environ;

namespace zok {
namespace {

TEST(SerialDevices, AMissingDeviceHasOnlyTheListOfTheOnesThereAre) {
    DeviceReport report = describeDevice("/dev/zok-no-such-device");
    EXPECT_FALSE(report.exists);
    EXPECT_EQ(report.group, "");
    EXPECT_TRUE(report.holders.empty());
    EXPECT_EQ(report.serialDevices, serialDevices());
    EXPECT_TRUE(std::is_sorted(report.serialDevices.begin(), report.serialDevices.end()));
    for (const std::string& device : report.serialDevices) EXPECT_EQ(device.rfind("/dev/", 0), 0u) << device;
}

TEST(SerialDevices, TheProcessHoldingAFileIsNamed) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("zok-held-" + std::to_string(getpid()))).string();
    std::ofstream(path) << "held";
    // The shell opens the file as descriptor 3 and then becomes sleep by exec, which keeps both
    // the process id and the descriptor. The holder is thus the spawned pid under the name sleep.
    std::string script = "exec 3<" + path + "; exec sleep 30";
    std::vector<char*> argv = {const_cast<char*>("sh"), const_cast<char*>("-c"), script.data(), nullptr};
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv.data(), environ), 0);
    std::vector<DeviceHolder> holders;
    // The child needs a moment to open the file, so the search is repeated for up to 100 times 20
    // ms, about two seconds.
    for (int i = 0; i < 100 && holders.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        holders = deviceHolders(path);
    }
    // The child is ended and reaped and the file removed before the assertion below, which leaves
    // the test at once when it fails.
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    std::filesystem::remove(path);
    ASSERT_EQ(holders.size(), 1u);
    EXPECT_EQ(holders[0].pid, pid);
    EXPECT_EQ(holders[0].program, "sleep");

    DeviceReport null = describeDevice("/dev/null");
    EXPECT_TRUE(null.exists);
    EXPECT_FALSE(null.group.empty());
}

} // namespace
} // namespace zok
