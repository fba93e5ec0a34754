#include "formats/ReplaceFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "core/Fault.h"
#include "core/FileDescriptor.h"
#include "core/FaultLocations.h"

namespace zok {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void raise(int error, int location) { throw Fault(faultNumberForErrno(error), location); }

// The temporary file: removed again unless it has become the real file.
class TemporaryFile {
  public:
    explicit TemporaryFile(const fs::path& target) {
        const std::string stem = (target.parent_path() / ("." + target.filename().string())).string();
        for (int attempt = 0; !file_; ++attempt) {
            path_ = stem + ".~" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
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

    void write(std::span<const std::uint8_t> bytes) { writeAll(file_.get(), bytes, faultAt::imageFileWrite); }
    void takeMode(mode_t mode) { ::fchmod(file_.get(), mode & 07777); }
    // On disk and closed; a failure of either is a failure of the write.
    void finish() {
        if (::fsync(file_.get()) != 0) raise(errno, faultAt::imageFileFlush);
        file_.close(faultAt::imageFileFlush);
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

void syncDirectory(const fs::path& directory) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd); // the file itself is complete; this only hastens the new name onto the disk
    ::close(fd);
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

} // namespace

void checkReplaceable(const fs::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) refuseUnreplaceable(path, status);
}

void replaceFile(const fs::path& path, std::span<const std::uint8_t> bytes) {
    struct stat old {};
    bool replacing = ::stat(path.c_str(), &old) == 0;
    if (replacing) refuseUnreplaceable(path, old);

    TemporaryFile file(path);
    if (replacing) file.takeMode(old.st_mode);
    file.write(bytes);
    file.finish();
    file.renameTo(path);
    syncDirectory(path.parent_path().empty() ? fs::path(".") : path.parent_path());
}

} // namespace zok
