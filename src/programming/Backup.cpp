#include "programming/Backup.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "core/Fault.h"
#include "formats/ImageFile.h"
#include "formats/WordFile.h"
#include "image/Codec.h"
#include "image/WordMap.h"

namespace zok::programming {

namespace fs = std::filesystem;

namespace {

// Backups of radios written at once get distinct names.
std::mutex backupMutex;

std::string idForName(const Page& page) {
    std::string id;
    for (char c : page.settingText[valueAt::idNumber])
        if (c != ' ') id += c;
    return id.empty() ? "NOID" : id;
}

} // namespace

std::string portShortName(const std::string& device) {
    std::string name = fs::path(device).filename().string();
    if (name.empty()) name = device;
    for (char& c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
              c == '-'))
            c = '_';
    return name.empty() ? "port" : name;
}

Expected<BackupFiles, Failure> saveBackup(const Page& page, const fs::path& directory, const std::string& device,
                                          const std::string& stamp) {
    std::lock_guard lock(backupMutex);
    const auto& words = page.imageMemory;
    const std::string stem = idForName(page) + "-" + portShortName(device) + "-" + stamp;
    auto taken = [&](const std::string& name) {
        std::error_code error;
        return fs::exists(directory / (name + ".hex"), error) || fs::exists(directory / (name + ".FIL"), error);
    };
    std::string name = stem;
    for (int n = 2; taken(name); ++n) name = stem + "-" + std::to_string(n);

    WordFile file;
    file.band = page.bandFlag;
    file.channels = page.channelCountFlag;
    file.words = words;
    file.from = device;
    file.read = stamp;
    BackupFiles saved{directory / (name + ".hex"), std::nullopt};
    // The image file is kept too where a write of it gives the radio its words
    // back (it holds no QUIETLINK bit).
    const auto again = encodedImage(page, false);
    bool same = true;
    for (int a = 0; a < wordFileWords(page.channelCountFlag); ++a)
        same = same && again[static_cast<std::size_t>(a)] == words[static_cast<std::size_t>(a)];
    fs::path current = saved.words;
    try {
        saveWordFile(file, saved.words);
        if (same) {
            current = directory / (name + ".FIL");
            writeImageFile(page, current);
            saved.image = current;
        }
    } catch (const Fault& fault) {
        return unexpected(fileTrouble(current.string(), "the backup cannot be written", fault));
    }
    return saved;
}

std::optional<fs::path> defaultBackupFolder(const std::string& xdgDataHome, const std::string& home) {
    // The XDG rule: a relative XDG_DATA_HOME is to be ignored. A relative
    // home would put the backups wherever the program happens to run.
    if (!xdgDataHome.empty() && fs::path(xdgDataHome).is_absolute())
        return fs::path(xdgDataHome) / "zok-editor" / "backups";
    if (!home.empty() && fs::path(home).is_absolute())
        return fs::path(home) / ".local" / "share" / "zok-editor" / "backups";
    return std::nullopt;
}

Expected<fs::path, std::string> makeBackupFolder(const fs::path& folder) {
    // Top down, so that each folder is made with its mode at once rather than
    // opened wider first and narrowed after.
    fs::path at;
    for (const fs::path& part : folder.lexically_normal()) {
        at /= part;
        if (part.empty() || at == at.root_path()) continue;
        if (::mkdir(at.c_str(), 0700) == 0 || errno == EEXIST) continue;
        return unexpected(at.string() + ": " + std::strerror(errno));
    }
    std::error_code error;
    if (!fs::is_directory(folder, error)) return unexpected(folder.string() + ": not a directory");
    return folder;
}

bool idFromAcceptable(const std::string& first) {
    if (first.size() != 7) return false;
    for (char c : first)
        if (c < '0' || c > '9') return false;
    return true;
}

std::optional<std::string> idFrom(const std::string& first, int index) {
    if (!idFromAcceptable(first) || index < 0) return std::nullopt;
    const long id = std::stol(first) + index;
    if (id > 9999999) return std::nullopt;
    std::string text = std::to_string(id);
    return std::string(7 - text.size(), '0') + text;
}

} // namespace zok::programming
