// The folder watches of the production line: inotify's on a scratch folder,
// and what of udev's can be tried without a udev daemon (its choice and the
// meaning of its events).
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/posix/InotifyWatch.h"
#include "platform/posix/UdevWatch.h"

namespace zok::test {
namespace {

namespace fs = std::filesystem;

struct Scratch {
    fs::path path;
    Scratch() {
        char name[] = "/tmp/zok-watch-XXXXXX";
        path = ::mkdtemp(name);
    }
    ~Scratch() {
        std::error_code error;
        fs::remove_all(path, error);
    }
};

// Waits for changes until `count` have come (each wait ends as soon as one does).
std::vector<FolderChange> changesUntil(FolderWatch& watch, std::size_t count) {
    std::vector<FolderChange> all;
    for (int tries = 0; tries < 20 && all.size() < count; ++tries)
        for (const FolderChange& change : watch.wait(5)) all.push_back(change);
    return all;
}

TEST(InotifyWatch, TellsOfNamesThatComeAndGoAndFollowsTheirLinks) {
    Scratch dir;
    std::ofstream(dir.path / "before").put('x');
    std::unique_ptr<FolderWatch> watch = watchFolders({dir.path.string()});
    EXPECT_FALSE(watch->tellsOfReadyDevices());
    EXPECT_EQ(watch->present(), std::vector<std::string>{(dir.path / "before").string()});

    std::ofstream(dir.path / "ttyUSB0").put('x');
    fs::create_symlink(dir.path / "ttyUSB0", dir.path / "usb-FTDI-if00");
    const std::vector<FolderChange> came = changesUntil(*watch, 2);
    ASSERT_EQ(came.size(), 2u);
    EXPECT_TRUE(came[0].appeared && came[1].appeared);
    EXPECT_EQ(came[0].path, (dir.path / "ttyUSB0").string());
    EXPECT_EQ(came[1].path, (dir.path / "usb-FTDI-if00").string());
    // Two names of one device lead to it.
    EXPECT_EQ(watch->deviceBehind(came[1].path), watch->deviceBehind(came[0].path));
    EXPECT_TRUE(watch->there(came[0].path));

    fs::remove(dir.path / "ttyUSB0");
    const std::vector<FolderChange> went = changesUntil(*watch, 1);
    ASSERT_EQ(went.size(), 1u);
    EXPECT_FALSE(went[0].appeared);
    EXPECT_FALSE(watch->there(went[0].path));
    // The link is left leading nowhere.
    EXPECT_EQ(watch->deviceBehind((dir.path / "usb-FTDI-if00").string()), "");
}

// /dev/serial/by-id is made with the first USB adapter: a folder not there
// yet is watched from when it comes, and what it holds then is new.
TEST(InotifyWatch, AFolderThatComesLaterIsWatchedFromThen) {
    Scratch dir;
    const fs::path later = dir.path / "by-id";
    std::unique_ptr<FolderWatch> watch = watchFolders({dir.path.string(), later.string()});
    fs::create_directory(later);
    std::ofstream(later / "usb-radio").put('x');
    // What the folder holds is told, whether it was there when the folder was taken or came after.
    const std::string radio = (later / "usb-radio").string();
    bool told = false;
    for (int waits = 0; waits < 20 && !told; ++waits)
        for (const FolderChange& change : watch->wait(5)) told = told || (change.appeared && change.path == radio);
    EXPECT_TRUE(told);
}

TEST(InotifyWatch, WakeEndsAWaitAtOnce) {
    Scratch dir;
    std::unique_ptr<FolderWatch> watch = watchFolders({dir.path.string()});
    std::thread waker([&] { watch->wake(); });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(watch->wait(60).empty());
    waker.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

TEST(UdevWatch, IsChosenOnlyWhereUdevRunsAndForTheAdaptersFolders) {
    Scratch run;
    EXPECT_FALSE(udevRuns(run.path));
    std::ofstream(run.path / "control").put('x');
    EXPECT_TRUE(udevRuns(run.path));

    EXPECT_EQ(adapterFolders(), (std::vector<std::string>{"/dev", "/dev/serial/by-id"}));
    EXPECT_EQ(watchKindFor(adapterFolders(), true), WatchKind::udev);
    EXPECT_EQ(watchKindFor(adapterFolders(), false), WatchKind::inotify);
    EXPECT_EQ(watchKindFor({"/tmp/line"}, true), WatchKind::inotify);
    EXPECT_EQ(watchKindFor({"/dev"}, true), WatchKind::inotify);

    // Here, without udev, the adapters are watched by inotify.
    if (!udevRuns()) {
        std::unique_ptr<FolderWatch> watch = watchForRadios(adapterFolders());
        ASSERT_TRUE(watch);
        EXPECT_FALSE(watch->tellsOfReadyDevices());
    }
}

TEST(UdevWatch, AnEventOfADeviceIsItsNodeComingOrGoing) {
    struct Case {
        std::string action, node;
        std::optional<FolderChange> change;
    };
    for (const Case& c : {Case{"add", "/dev/ttyUSB0", FolderChange{true, "/dev/ttyUSB0"}},
                          Case{"remove", "/dev/ttyACM1", FolderChange{false, "/dev/ttyACM1"}},
                          Case{"change", "/dev/ttyUSB0", std::nullopt}, Case{"bind", "/dev/ttyUSB0", std::nullopt},
                          Case{"add", "", std::nullopt}, Case{"", "/dev/ttyUSB0", std::nullopt}}) {
        SCOPED_TRACE(c.action + " " + c.node);
        const std::optional<FolderChange> change = changeOfDeviceEvent(c.action, c.node);
        ASSERT_EQ(change.has_value(), c.change.has_value());
        if (change) {
            EXPECT_EQ(change->appeared, c.change->appeared);
            EXPECT_EQ(change->path, c.change->path);
        }
    }
}

} // namespace
} // namespace zok::test
