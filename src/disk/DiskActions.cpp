#include "disk/DiskActions.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "disk/DiskNames.h"
#include "formats/ImageFile.h"
#include "formats/ReplaceFile.h"
#include "core/ErrorNumber.h"
#include "core/Fault.h"
#include "core/FaultLocations.h"
#include "core/Tones.h"

namespace zok {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t saveNameLimit = 8;

// A prompt in reverse, then the line typed after "? " in normal colours.
std::string promptReverse(Console& console, const char* prompt) {
    console.reverseColours();
    console.write(prompt);
    console.normalColours();
    return readLine(console, "");
}

// Row 1 names the operation and the file (in reverse); row 2 stays empty, so
// that a failure is reported on row 3.
void announce(Console& console, const char* what, const std::string& name) {
    console.normalColours();
    console.clearScreen();
    console.write(what);
    console.reverseColours();
    console.write(name);
    console.normalColours();
    console.lineEnd();
    console.lineEnd();
}

// On a case-sensitive file system the old file may carry another spelling of
// the name SAVE writes; as on the PC, one name holds one file, so a directory
// or a read-only file of any spelling is not replaced either.
void checkEverySpelling(const fs::path& path) {
    for (const auto& spelling : entriesNamed(path.parent_path(), path.filename().string())) checkReplaceable(spelling);
}

void removeOtherSpellings(const fs::path& saved) {
    for (const auto& other : entriesNamed(saved.parent_path(), saved.filename().string())) {
        std::error_code error;
        if (other.filename() != saved.filename() && fs::is_regular_file(fs::symlink_status(other, error)))
            fs::remove(other, error);
    }
}

} // namespace

AfterAction diskErrorPath(Platform& platform) {
    Console& console = platform.console;
    console.write("INVALID OR NONEXISTANT FILE");
    console.lineEnd();
    console.present();
    // Two silent tones of 40 ticks: the only thing that holds the message in view.
    platform.speaker.tone(tone::pauseFrequency, 40);
    platform.speaker.tone(tone::pauseFrequency, 40);
    platform.speaker.waitIdle();
    return AfterAction::menu;
}

AfterAction loadFile(State& state, Platform& platform) {
    Console& console = platform.console;
    state.errorNumber = activity::loading;
    console.normalColours();
    console.clearScreen();
    std::string name = promptReverse(console, "ENTER GET DATA FILE NAME <ENTER>");
    if (name.empty()) return AfterAction::menu;
    announce(console, "GETTING DATA FROM ", name);
    auto path = findImageFile(platform.drives, state.driveLetter, name);
    if (!readImageFile(state, path.value_or(fs::path{}), name)) return diskErrorPath(platform);
    return AfterAction::mainPage;
}

AfterAction saveFile(State& state, Platform& platform) {
    Console& console = platform.console;
    console.normalColours();
    console.clearScreen();
    std::string name;
    for (;;) {
        name = promptReverse(console, "ENTER FILE NAME (UP TO 8 CHARACTERS),<ENTER>");
        if (name.empty()) return AfterAction::menu;
        if (name.size() <= saveNameLimit) break;
        console.lineEnd();
        console.lineEnd();
        console.write("TOO MANY CHARACTERS IN NAME");
        console.lineEnd();
    }
    announce(console, "STORING DATA TO ", name);
    if (isBadFileName(name)) throw Fault(faultNumber::badFileName, faultAt::saveBadName);
    auto directory = readyDriveDirectory(platform.drives, state.driveLetter);
    if (!directory) throw Fault(faultNumber::diskNotReady, faultAt::saveDriveNotReady);
    fs::path path = *directory / imageFileName(name);
    checkEverySpelling(path);
    writeImageFile(state, path);
    removeOtherSpellings(path);
    return AfterAction::mainPage;
}

AfterAction deleteFile(State& state, Platform& platform) {
    Console& console = platform.console;
    console.normalColours();
    console.clearScreen();
    std::string name = readLine(console, "ENTER NAME OF FILE TO DELETE <ENTER>: ");
    if (name.empty()) return AfterAction::menu;
    announce(console, "DELETING FILE ", name);
    auto path = findImageFile(platform.drives, state.driveLetter, name);
    // unlink removes the entry itself, never what a link points to, and refuses a directory.
    if (!path || ::unlink(path->c_str()) != 0) return diskErrorPath(platform);
    return AfterAction::menu;
}

AfterAction chooseDrive(State& state, Platform& platform) {
    Console& console = platform.console;
    console.normalColours();
    console.clearScreen();
    for (;;) {
        std::string line = promptReverse(console, "SPECIFY DISK DRIVE 'A' THRU 'E' <ENTER>: ");
        if (line.empty()) return AfterAction::menu;
        std::string letter = upperCase(line);
        if (letter.size() == 1 && letter[0] >= 'A' && letter[0] <= 'E') {
            state.driveLetter = letter;
            return AfterAction::menu;
        }
        console.clearScreen();
        console.write("INVALID DISK DRIVE");
        console.lineEnd();
    }
}

} // namespace zok
