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
    if (name == "." || name == "..") return true;
    for (char c : name) {
        auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || byte < 32 || byte == 127) return true;
    }
    return false;
}

std::string upperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string imageFileName(std::string_view typedName) {
    return cp437ToUtf8(upperCase(typedName)) + imageFileExtension;
}

std::vector<fs::path> entriesNamed(const fs::path& directory, std::string_view fileName) {
    std::vector<fs::path> found;
    const std::string wanted = upperCase(fileName);
    std::error_code error;
    fs::directory_iterator it(directory, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error))
        if (upperCase(it->path().filename().string()) == wanted) found.push_back(it->path());
    std::sort(found.begin(), found.end());
    return found;
}

std::optional<fs::path> findImageFile(const Drives& drives, const std::string& driveLetter,
                                      std::string_view typedName) {
    if (isBadFileName(typedName)) return std::nullopt;
    auto directory = readyDriveDirectory(drives, driveLetter);
    if (!directory) return std::nullopt;
    const std::string asTyped = cp437ToUtf8(typedName) + imageFileExtension;
    auto found = entriesNamed(*directory, asTyped);
    if (found.empty()) return std::nullopt;
    for (const std::string& preferred : {imageFileName(typedName), asTyped})
        for (const auto& path : found)
            if (path.filename() == preferred) return path;
    return found.front();
}

std::vector<ListedFile> listImageFiles(const fs::path& directory) {
    std::vector<ListedFile> files;
    for (const auto& entry : fs::directory_iterator(directory)) {
        std::string name = entry.path().filename().string();
        if (name.size() < imageFileExtension.size()) continue;
        if (upperCase(name.substr(name.size() - imageFileExtension.size())) != imageFileExtension) continue;
        std::error_code error;
        files.push_back(ListedFile{name, entry.is_directory(error)});
    }
    std::sort(files.begin(), files.end(), [](const ListedFile& a, const ListedFile& b) {
        std::string ua = upperCase(a.name), ub = upperCase(b.name);
        return ua != ub ? ua < ub : a.name < b.name;
    });
    return files;
}

} // namespace zok
