/*
 * Leads from a drive letter and a typed code page 437 name to paths on disk, and lists a drive's
 * image files. Names are matched by folding both sides to upper case, so several entries may fit
 * one typed name. A chosen entry that is a symbolic link is followed, and refused when it ends
 * outside the drive's directory. findImageFile runs all these steps itself; a save checks the name
 * and the drive first, then calls saveEntry and followWithinDrive.
 */
#include "disk/DiskNames.h"

#include <algorithm>
#include <system_error>

#include "core/CodePage437.h"

namespace zok {

namespace fs = std::filesystem;

std::optional<fs::path> readyDriveDirectory(const Drives& drives, const std::string& driveLetter) {
    if (driveLetter.size() != 1) return std::nullopt;
    auto directory = drives.directory(driveLetter[0]);
    if (!directory) return std::nullopt;
    std::error_code error;
    if (!fs::is_directory(*directory, error)) return std::nullopt;
    return directory;
}

bool isBadFileName(std::string_view name) {
    for (char c : name) {
        auto byte = static_cast<unsigned char>(c);
        // A separator would let the name lead out of the drive's directory. The unsigned byte
        // keeps codes from 128 up, which are characters here, from counting as below 32. An empty
        // name passes.
        if (c == '/' || c == '\\' || c == ':' || byte < 32 || byte == 127) return true;
    }
    return false;
}

std::string imageFileName(std::string_view typedName) {
    return cp437ToUtf8(cp437UpperCase(typedName)) + imageFileExtension;
}

namespace {

// A name on disk as SAVE would spell it, to compare by: in code page 437 and
// upper case by the same rule. A character the code page lacks stays one
// that no typed name holds.
std::string foldedName(std::string_view utf8Name) { return cp437UpperCase(utf8ToCp437(utf8Name, '\0')); }

} // namespace

std::vector<fs::path> entriesNamed(const fs::path& directory, std::string_view fileName) {
    std::vector<fs::path> found;
    const std::string wanted = foldedName(fileName);
    std::error_code error;
    fs::directory_iterator it(directory, error);
    // A directory that cannot be opened gives an empty result; an error while reading ends the
    // loop with the entries found so far.
    for (; !error && it != fs::directory_iterator(); it.increment(error))
        if (foldedName(it->path().filename().string()) == wanted) found.push_back(it->path());
    // Directory order is unspecified; sorting makes the callers' choice of the first entry
    // repeatable.
    std::sort(found.begin(), found.end());
    return found;
}

namespace {

// Where a symbolic link leads in the end, links along the way followed; the
// last one may lead to a name that does not exist yet. None for a loop or a
// link that cannot be read.
std::optional<fs::path> linkTarget(fs::path path) {
    constexpr int hopLimit = 40; // as the system itself allows
    std::error_code error;
    for (int hop = 0; hop < hopLimit; ++hop) {
        if (!fs::is_symlink(fs::symlink_status(path, error))) {
            // A missing target is accepted, so that a save can create the file a link points to.
            if (error && error != std::errc::no_such_file_or_directory) return std::nullopt;
            auto real = fs::weakly_canonical(path, error);
            if (error) return std::nullopt;
            return real;
        }
        fs::path target = fs::read_symlink(path, error);
        if (error) return std::nullopt;
        // A relative target counts from the directory that holds the link: /d/A leading to sub/B
        // gives /d/sub/B.
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return std::nullopt;
}

} // namespace

std::optional<fs::path> followWithinDrive(const fs::path& directory, const fs::path& entry) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(entry, error))) return entry;
    auto target = linkTarget(entry);
    // The root is resolved too, so that links in its own path do not spoil the comparison with the
    // resolved target.
    auto root = fs::canonical(directory, error);
    if (!target || error) return std::nullopt;
    const fs::path inside = target->lexically_relative(root);
    // With root /d, /d/sub/A gives "sub/A" and passes, while /e/A gives "../e/A" and is refused;
    // "." is the root itself.
    if (inside.empty() || inside == "." || *inside.begin() == "..") return std::nullopt;
    return target;
}

std::optional<DriveFile> findImageFile(const Drives& drives, const std::string& driveLetter,
                                       std::string_view typedName) {
    if (isBadFileName(typedName)) return std::nullopt;
    auto directory = readyDriveDirectory(drives, driveLetter);
    if (!directory) return std::nullopt;
    const std::string asTyped = cp437ToUtf8(typedName) + imageFileExtension;
    auto found = entriesNamed(*directory, asTyped);
    if (found.empty()) return std::nullopt;
    // For "Abc" the upper-case spelling wins, then "Abc" as typed, then the first match in sorted
    // order.
    auto preferredEntry = [&]() -> fs::path {
        for (const std::string& preferred : {imageFileName(typedName), asTyped})
            for (const auto& path : found)
                if (path.filename() == preferred) return path;
        return found.front();
    };
    const fs::path entry = preferredEntry();
    auto file = followWithinDrive(*directory, entry);
    if (!file) return std::nullopt;
    // Both paths are needed: loading reads the file, deleting removes the entry, which may be a
    // link.
    return DriveFile{entry, *file};
}

fs::path saveEntry(const fs::path& directory, std::string_view typedName) {
    const std::string name = imageFileName(typedName);
    const auto found = entriesNamed(directory, name);
    for (const auto& path : found)
        if (path.filename() == name) return path;
    // A single entry in another spelling is reused rather than joined by a second one. With two or
    // more and no exact match, the upper-case name becomes a new entry.
    if (found.size() == 1) return found.front();
    return directory / name;
}

std::optional<std::vector<ListedFile>> listImageFiles(const fs::path& directory) {
    std::vector<ListedFile> files;
    std::error_code error;
    fs::directory_iterator it(directory, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        std::string name = it->path().filename().string();
        // Keeps the subtraction below from wrapping on short names.
        if (name.size() < imageFileExtension.size()) continue;
        if (upperCase(name.substr(name.size() - imageFileExtension.size())) != imageFileExtension) continue;
        // Separate from the loop's error: an entry whose kind cannot be read is listed as no
        // directory and does not end the listing.
        std::error_code kindError;
        files.push_back(ListedFile{name, it->is_directory(kindError)});
    }
    // A partial listing is dropped, so an empty vector means that no image files were found.
    if (error) return std::nullopt;
    std::sort(files.begin(), files.end(), [](const ListedFile& a, const ListedFile& b) {
        std::string ua = upperCase(a.name), ub = upperCase(b.name);
        // Names that differ only in case fall back to byte order, which keeps their order fixed.
        return ua != ub ? ua < ub : a.name < b.name;
    });
    return files;
}

} // namespace zok
