#include "disk/DiskActions.h"

#include <filesystem>
#include <string>
#include <unistd.h>

#include "disk/DiskNames.h"
#include "formats/ImageFile.h"
#include "formats/ReplaceFile.h"
#include "core/ErrorNumber.h"
#include "core/Fault.h"
#include "core/FaultLocations.h"
#include "core/SpeakerTiming.h"
#include "screen/KeyWait.h"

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
// that a failure is reported on row 3. The line is on the terminal before the
// file is touched, which may take long on a slow or hung drive.
void announce(Console& console, const char* what, const std::string& name) {
    console.normalColours();
    console.clearScreen();
    console.write(what);
    console.reverseColours();
    console.write(name);
    console.normalColours();
    console.lineEnd();
    console.lineEnd();
    console.present();
}

} // namespace

Next diskErrorPath(Platform& platform) {
    Console& console = platform.console;
    console.write("INVALID OR NONEXISTANT FILE");
    console.lineEnd();
    console.present();
    // Two silent tones of 40 ticks: the only thing that holds the message in view.
    platform.speaker.tone(speakerTiming::pauseFrequency, 40);
    platform.speaker.tone(speakerTiming::pauseFrequency, 40);
    platform.speaker.waitIdle();
    return Next::menu;
}

Next loadFile(Session& session, Platform& platform) {
    Console& console = platform.console;
    session.fault.errorNumber = activity::loading;
    console.normalColours();
    console.clearScreen();
    std::string name = promptReverse(console, "ENTER GET DATA FILE NAME <ENTER>");
    if (name.empty()) return Next::menu;
    announce(console, "GETTING DATA FROM ", name);
    auto found = findImageFile(platform.drives, session.driveLetter, name);
    session.fileName = name;
    if (!readImageFile(session.page, found ? found->file : fs::path{})) return diskErrorPath(platform);
    return Next::mainPage;
}

Next saveFile(Session& session, Platform& platform) {
    Console& console = platform.console;
    console.normalColours();
    console.clearScreen();
    std::string name;
    for (;;) {
        name = promptReverse(console, "ENTER FILE NAME (UP TO 8 CHARACTERS),<ENTER>");
        if (name.empty()) return Next::menu;
        if (name.size() <= saveNameLimit) break;
        console.lineEnd();
        console.lineEnd();
        console.write("TOO MANY CHARACTERS IN NAME");
        console.lineEnd();
    }
    announce(console, "STORING DATA TO ", name);
    if (isBadFileName(name)) throw Fault(faultNumber::badFileName, faultAt::saveBadName);
    auto directory = readyDriveDirectory(platform.drives, session.driveLetter);
    if (!directory) throw Fault(faultNumber::diskNotReady, faultAt::saveDriveNotReady);
    auto file = followWithinDrive(*directory, saveEntry(*directory, name));
    if (!file) throw Fault(faultNumber::badFileName, faultAt::saveLinkOutside);
    writeImageFile(session.page, *file);
    return Next::mainPage;
}

Next deleteFile(Session& session, Platform& platform) {
    Console& console = platform.console;
    console.normalColours();
    console.clearScreen();
    std::string name = readLine(console, "ENTER NAME OF FILE TO DELETE <ENTER>: ");
    if (name.empty()) return Next::menu;
    announce(console, "DELETING FILE ", name);
    auto found = findImageFile(platform.drives, session.driveLetter, name);
    // A read-only file stays, as on the PC. unlink removes the entry itself,
    // never what a link leads to, and refuses a directory.
    if (!found || isReadOnlyFile(found->file) || ::unlink(found->entry.c_str()) != 0) return diskErrorPath(platform);
    return Next::menu;
}

Next chooseDrive(Session& session, Platform& platform) {
    Console& console = platform.console;
    console.normalColours();
    console.clearScreen();
    for (;;) {
        std::string line = promptReverse(console, "SPECIFY DISK DRIVE 'A' THRU 'E' <ENTER>: ");
        if (line.empty()) return Next::menu;
        std::string letter = upperCase(line);
        if (letter.size() == 1 && letter[0] >= 'A' && letter[0] <= 'E') {
            session.driveLetter = letter;
            return Next::menu;
        }
        console.clearScreen();
        console.write("INVALID DISK DRIVE");
        console.lineEnd();
    }
}

} // namespace zok
