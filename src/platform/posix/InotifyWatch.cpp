/*
 * Reports entries that appear in or vanish from a set of folders, through inotify. Construction
 * watches the folders that exist; present() lists contents by reading the folders, and wait()
 * first retries those without a watch, then sleeps and turns the queued events into changes. A
 * folder's watch number links these steps: -1 means not watched, to be retried.
 */
#include "platform/posix/InotifyWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "core/FileDescriptor.h"
#include "platform/posix/DeviceEventWatch.h"

namespace zok {

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t changes = IN_CREATE | IN_DELETE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE_SELF;

class InotifyWatch : public DeviceEventWatch {
  public:
    explicit InotifyWatch(const std::vector<std::string>& folders)
        : DeviceEventWatch("inotify"), notify_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (notify_.get() < 0) throw std::system_error(errno, std::generic_category(), "inotify");
        for (const std::string& folder : folders) folders_.push_back({folder, -1});
        addMissing();
    }

    std::vector<std::string> present() override {
        std::vector<std::string> names;
        for (const Folder& folder : folders_) {
            std::error_code error;
            for (const auto& entry : fs::directory_iterator(folder.path, error)) names.push_back(entry.path().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::vector<FolderChange> wait(double seconds) override {
        std::vector<FolderChange> found;
        // A folder that has come since: what it holds is new too.
        for (const std::string& folder : addMissing()) {
            std::error_code error;
            // The watch is already set when the folder is listed, so an entry made in between is
            // not missed, though it may be reported twice: here and by its event.
            for (const auto& entry : fs::directory_iterator(folder, error))
                found.push_back({true, entry.path().string()});
        }
        if (!found.empty()) return found;
        if (!waitFor(notify_.get(), seconds)) return found;
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(notify_.get(), buffer, sizeof buffer);
            // The descriptor does not block, so an emptied queue ends the loop with an error
            // return rather than a wait.
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // The name field varies in length and len includes its padding: a 16-byte header
                // with len 16 moves on by 32.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                take(*event, found);
            }
        }
        return found;
    }

  private:
    struct Folder {
        std::string path;
        int watch = -1;
    };

    // Watches the folders not watched yet that are there now; those it took.
    std::vector<std::string> addMissing() {
        std::vector<std::string> added;
        for (Folder& folder : folders_) {
            if (folder.watch >= 0) continue;
            folder.watch = ::inotify_add_watch(notify_.get(), folder.path.c_str(), changes | IN_ONLYDIR);
            // In the constructor's call started_ is still false, so folders there from the
            // beginning are not returned as new; their contents come from present().
            if (folder.watch >= 0 && started_) added.push_back(folder.path);
        }
        started_ = true;
        return added;
    }

    void take(const inotify_event& event, std::vector<FolderChange>& found) {
        auto folder =
            std::find_if(folders_.begin(), folders_.end(), [&](const Folder& f) { return f.watch == event.wd; });
        if (folder == folders_.end()) return;
        if (event.mask & (IN_DELETE_SELF | IN_IGNORED)) {
            folder->watch = -1; // watched again when it comes back
            return;
        }
        if (event.len == 0) return;
        const std::string path = (fs::path(folder->path) / event.name).string();
        // A rename within the folder gives two changes: the old name with false, then the new one
        // with true.
        found.push_back({(event.mask & (IN_CREATE | IN_MOVED_TO)) != 0, path});
    }

    FileDescriptor notify_;
    std::vector<Folder> folders_;
    bool started_ = false;
};

} // namespace

std::unique_ptr<FolderWatch> watchFolders(const std::vector<std::string>& folders) {
    return std::make_unique<InotifyWatch>(folders);
}

} // namespace zok
