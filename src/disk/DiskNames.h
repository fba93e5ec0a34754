#pragma once
// Drives and file names as the PC knows them: a drive letter stands for a
// directory, names are case-insensitive, and an image file is NAME.FIL.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Format.h" // upperCase
#include "platform/Platform.h"

namespace zok {

inline const std::string imageFileExtension = ".FIL";

// The directory behind a drive letter, when the drive is ready: mapped, and
// its directory there.
std::optional<std::filesystem::path> readyDriveDirectory(const Drives& drives, const std::string& driveLetter);

// A typed name that could reach outside the drive's directory, or that no
// file could carry: one with "/", "\", ":" or a control character. "." and
// ".." are names like any other: with ".FIL" after them they stay inside.
bool isBadFileName(std::string_view name);

// The name SAVE gives the file of a typed name: "test" becomes "TEST.FIL".
// A typed name is code page 437, as typed; on disk it is spelled in UTF-8.
std::string imageFileName(std::string_view typedName);

// The entries of the directory whose names equal `fileName` whatever the case,
// sorted; empty when there is none or the directory cannot be read.
std::vector<std::filesystem::path> entriesNamed(const std::filesystem::path& directory, std::string_view fileName);

// What an entry of a drive's directory stands for: the entry itself, or for
// a symbolic link the file it finally leads to (which need not exist yet),
// as long as that stays inside the directory or a directory below it. None
// for a link that leads out, to the directory itself, or nowhere it can tell.
std::optional<std::filesystem::path> followWithinDrive(const std::filesystem::path& directory,
                                                       const std::filesystem::path& entry);

// An existing image file: its entry in the drive's directory, and the file
// that entry stands for (the same path unless it is a link within the drive).
struct DriveFile {
    std::filesystem::path entry;
    std::filesystem::path file;
};

// The existing image file of a typed name, found whatever the case of its name
// on disk: the upper-case name SAVE writes first, then the name as typed with
// ".FIL", then the first other spelling. None for a bad name, a drive that is
// not ready, a name that is not there or a link that leads out of the drive.
std::optional<DriveFile> findImageFile(const Drives& drives, const std::string& driveLetter,
                                       std::string_view typedName);

// The entry SAVE writes for a typed name: the upper-case name if an entry of
// exactly that spelling exists; otherwise the one entry whose name matches
// whatever the case, if there is exactly one (replaced under its own
// spelling); otherwise a new upper-case name. No other entry is touched.
std::filesystem::path saveEntry(const std::filesystem::path& directory, std::string_view typedName);

// One entry of the directory listing.
struct ListedFile {
    std::string name; // as on disk
    bool directory = false;
};

// Every entry whose name ends in ".FIL" in any case, sorted by the name the
// listing shows. None when the directory cannot be read.
std::optional<std::vector<ListedFile>> listImageFiles(const std::filesystem::path& directory);

} // namespace zok
