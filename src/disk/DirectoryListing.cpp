#include <filesystem>
#include <string>
#include <sys/statvfs.h>

#include "core/CodePage437.h"
#include "core/Format.h"
#include "disk/DiskActions.h"
#include "disk/DiskNames.h"

namespace zok {

namespace fs = std::filesystem;

namespace {

constexpr int entryWidth = 18;

// Name cut or padded to 8 columns, "." and the extension in 4, then the kind.
std::string listingEntry(const ListedFile& file) {
    std::string name = cp437UpperCase(utf8ToCp437(file.name)); // one cell per character
    std::size_t dot = name.size() - imageFileExtension.size();
    return fitText(name.substr(0, dot), 8) + fitText(name.substr(dot), 4) + (file.directory ? "<DIR> " : "      ");
}

// The free bytes of the drive's file system, written as a number with all its digits.
std::string freeSpaceText(const fs::path& directory) {
    struct statvfs space {};
    unsigned long long bytes = 0;
    if (::statvfs(directory.c_str(), &space) == 0)
        bytes = static_cast<unsigned long long>(space.f_bavail) * space.f_frsize;
    return " " + std::to_string(bytes) + " ";
}

} // namespace

Next showDirectory(Session& session, Platform& platform) {
    Console& console = platform.console;
    console.normalColours();
    console.locate(1, 1);
    console.clearScreen();
    auto directory = readyDriveDirectory(platform.drives, session.driveLetter);
    if (!directory) return diskErrorPath(platform);
    auto files = listImageFiles(*directory);
    if (!files) return diskErrorPath(platform);
    // The drive's directory is the drive's root.
    console.write(session.driveLetter + ":\\");
    console.lineEnd();
    if (files->empty()) return diskErrorPath(platform);
    for (const auto& file : *files) {
        if (console.currentColumn() + entryWidth - 1 > screenColumns) console.lineEnd();
        console.write(listingEntry(file));
    }
    console.lineEnd();
    console.write(freeSpaceText(*directory) + "Bytes free");
    drawDiskKeyBar(console);
    return Next::listing;
}

} // namespace zok
