#include "formats/ReplaceFile.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/Fault.h"
#include "core/FaultLocations.h"
#include "core/FileDescriptor.h"

namespace zok {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void raise(int error, int location) { throw Fault(faultNumberForErrno(error), location); }

// A temporary file is named after the file it will become: ".NAME.~PID-N",
// hidden, beside it, with the number of the process that writes it.
const std::string temporaryMark = ".~";

fs::path directoryOf(const fs::path& path) { return path.parent_path().empty() ? fs::path(".") : path.parent_path(); }

// The process number in a temporary file's name; 0 for any other name.
pid_t writerOf(const std::string& name) {
    if (name.size() < 2 || name[0] != '.') return 0;
    const auto mark = name.rfind(temporaryMark);
    if (mark == std::string::npos || mark == 0) return 0;
    const auto dash = name.find('-', mark);
    if (dash == std::string::npos) return 0;
    const std::string pid = name.substr(mark + temporaryMark.size(), dash - mark - temporaryMark.size());
    const std::string attempt = name.substr(dash + 1);
    auto digits = [](const std::string& text) {
        return !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string::npos;
    };
    if (!digits(pid) || !digits(attempt)) return 0;
    return static_cast<pid_t>(std::stol(pid));
}

bool processIsGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// A SAVE that was killed half way leaves its temporary file behind. The next
// one in the directory removes every such file whose writer no longer runs;
// a file of a process that still runs (or that this user may not signal) is
// somebody's SAVE in progress and stays. Removing them is a courtesy: a
// directory that cannot be read or written keeps them, and the save goes on.
void removeAbandonedTemporaryFiles(const fs::path& directory) {
    std::error_code error;
    fs::directory_iterator it(directory, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const fs::path& path = it->path();
        const pid_t writer = writerOf(path.filename().string());
        if (writer <= 0 || writer == ::getpid() || !processIsGone(writer)) continue;
        struct stat status {};
        if (::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) ::unlink(path.c_str());
    }
}

// The temporary file: removed again unless it has become the real file.
class TemporaryFile {
  public:
    explicit TemporaryFile(const fs::path& target) {
        const std::string stem = (target.parent_path() / ("." + target.filename().string())).string();
        for (int attempt = 0; !file_; ++attempt) {
            path_ = stem + temporaryMark + std::to_string(::getpid()) + "-" + std::to_string(attempt);
            file_ = FileDescriptor(::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
            if (!file_ && (errno != EEXIST || attempt >= 100)) raise(errno, faultAt::imageFileCreate);
        }
    }
    ~TemporaryFile() {
        file_.reset();
        if (!kept_) ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Gives the new file the old one's owner and group. False when this user
    // may not: the rename would then hand another user's file to this one.
    bool takeOwner(const struct stat& old) {
        struct stat now {};
        if (::fstat(file_.get(), &now) != 0) raise(errno, faultAt::imageFileOwnerStatus);
        if (now.st_uid == old.st_uid && now.st_gid == old.st_gid) return true;
        if (::fchown(file_.get(), old.st_uid, old.st_gid) == 0) return true;
        if (errno == EPERM) return false;
        raise(errno, faultAt::imageFileOwner);
    }
    // The permission bits only: a set-user-ID or set-group-ID bit is not
    // handed on to a file this program wrote.
    void takeMode(mode_t mode) {
        if (::fchmod(file_.get(), mode & 0777) != 0) raise(errno, faultAt::imageFileMode);
    }
    void write(std::span<const std::uint8_t> bytes) { writeAll(file_.get(), bytes, faultAt::imageFileWrite); }
    // On disk and closed; a failure of either is a failure of the write.
    void finish() {
        if (::fsync(file_.get()) != 0) raise(errno, faultAt::imageFileFlush);
        file_.close(faultAt::imageFileClose);
    }
    void renameTo(const fs::path& target) {
        if (::rename(path_.c_str(), target.c_str()) != 0) raise(errno, faultAt::imageFileReplace);
        kept_ = true;
    }

  private:
    std::string path_;
    FileDescriptor file_;
    bool kept_ = false;
};

// Brings the new name onto the disk. A directory that cannot be opened for
// this, or a file system that cannot sync directories, leaves it to the
// system; an error of the disk itself is a failure of the save.
void syncDirectory(const fs::path& directory) {
    FileDescriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd) return;
    if (::fsync(fd.get()) != 0 && errno != EINVAL && errno != EROFS) raise(errno, faultAt::imageFileSyncDirectory);
}

bool mayWriteDirectory(const fs::path& directory) {
    return ::faccessat(AT_FDCWD, directory.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

// A file the user may not write, or one without any write permission bit (a
// read-only file, as the PC marks it, even for a user who could write it).
bool isReadOnly(const fs::path& path, const struct stat& status) {
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EROFS);
}

void refuseUnreplaceable(const fs::path& path, const struct stat& status) {
    if (S_ISDIR(status.st_mode)) throw Fault(faultNumber::pathFileAccessError, faultAt::saveNameTaken);
    if (isReadOnly(path, status)) throw Fault(faultNumber::permissionDenied, faultAt::saveNameTaken);
}

// The whole file as it is now, for putting back.
std::vector<std::uint8_t> contentsOf(int fd) {
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) raise(errno, faultAt::imageFileInPlaceBackup);
        if (n == 0) return bytes;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
}

void overwrite(int fd, std::span<const std::uint8_t> bytes) {
    if (::lseek(fd, 0, SEEK_SET) != 0) raise(errno, faultAt::imageFileInPlaceSeek);
    writeAll(fd, bytes, faultAt::imageFileInPlaceWrite);
    if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) raise(errno, faultAt::imageFileInPlaceTruncate);
    if (::fsync(fd) != 0) raise(errno, faultAt::imageFileInPlaceFlush);
}

// The file keeps its place, its links, its owner and its mode: the new bytes
// go over the old ones. Should that fail half way, the old bytes are put back
// before the failure is raised.
void writeInPlace(const fs::path& path, std::span<const std::uint8_t> bytes, bool throughLink) {
    const int follow = throughLink ? 0 : O_NOFOLLOW;
    FileDescriptor file(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | follow));
    if (!file) raise(errno, faultAt::imageFileInPlaceOpen);
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) raise(errno, faultAt::imageFileInPlaceStatus);
    if (!S_ISREG(status.st_mode)) throw Fault(faultNumber::pathFileAccessError, faultAt::saveNameTaken);
    const std::vector<std::uint8_t> old = contentsOf(file.get());
    try {
        overwrite(file.get(), bytes);
    } catch (const Fault&) {
        try {
            overwrite(file.get(), old);
        } catch (const Fault&) {
            // The first failure is the one to report; the second has the same cause.
        }
        throw;
    }
    file.close(faultAt::imageFileInPlaceClose);
}

// The new contents in a temporary file that takes the old one's place, its
// owner, group and permission bits once it is complete. False, with nothing
// changed, when the owner cannot be kept.
bool writeByRename(const fs::path& path, std::span<const std::uint8_t> bytes, const struct stat* old) {
    TemporaryFile file(path);
    if (old) {
        if (!file.takeOwner(*old)) return false;
        file.takeMode(old->st_mode);
    }
    file.write(bytes);
    file.finish();
    file.renameTo(path);
    syncDirectory(directoryOf(path));
    return true;
}

} // namespace

bool isReadOnlyFile(const fs::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode) && isReadOnly(path, status);
}

void replaceFile(const fs::path& path, std::span<const std::uint8_t> bytes) {
    const fs::path directory = directoryOf(path);
    removeAbandonedTemporaryFiles(directory);

    struct stat entry {};
    if (::lstat(path.c_str(), &entry) != 0) {
        if (errno != ENOENT) raise(errno, faultAt::saveNameLookup);
        writeByRename(path, bytes, nullptr);
        return;
    }
    const bool link = S_ISLNK(entry.st_mode);
    struct stat old = entry;
    if (link && ::stat(path.c_str(), &old) != 0) raise(errno, faultAt::saveLinkTarget);
    refuseUnreplaceable(path, old);

    // A rename would cut a second hard link off the new contents, turn a
    // symbolic link into a file of its own, or fail in a directory this user
    // may not write although the file itself may be written.
    const bool inPlace = link || (S_ISREG(old.st_mode) && (old.st_nlink > 1 || !mayWriteDirectory(directory)));
    if (inPlace || !writeByRename(path, bytes, &old)) writeInPlace(path, bytes, link);
}

} // namespace zok
