#include "platform/runtime/file_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

namespace rt {

namespace {

constexpr uint32_t kFileEvents = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVE_SELF | IN_DELETE_SELF;
constexpr uint32_t kFolderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY |
                                   IN_ATTRIB | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF;

bool same_name(const char* a, const std::string& b) {
    return ::strcasecmp(a, b.c_str()) == 0;
}

}  // namespace

FileWatch::FileWatch(const std::string& linux_path) {
    if (linux_path.empty()) return;
    const std::filesystem::path p(linux_path);
    const std::string folder = p.has_parent_path() ? p.parent_path().string() : std::string(".");
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) return;
    name_ = p.filename().string();
    // The folder tells of a file that takes the name (a new index moved into place); the file
    // itself, of writes to it even through a link from elsewhere.
    folder_watch_ = ::inotify_add_watch(fd_, folder.c_str(), kFolderEvents | IN_ONLYDIR);
    if (folder_watch_ < 0) {
        close();
        return;
    }
    file_watch_ = ::inotify_add_watch(fd_, linux_path.c_str(), kFileEvents);
    if (file_watch_ < 0 && errno != ENOENT) close();
}

FileWatch::~FileWatch() {
    close();
}

FileWatch::FileWatch(FileWatch&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      file_watch_(std::exchange(other.file_watch_, -1)),
      folder_watch_(std::exchange(other.folder_watch_, -1)),
      name_(std::move(other.name_)),
      changed_(other.changed_) {}

FileWatch& FileWatch::operator=(FileWatch&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        file_watch_ = std::exchange(other.file_watch_, -1);
        folder_watch_ = std::exchange(other.folder_watch_, -1);
        name_ = std::move(other.name_);
        changed_ = other.changed_;
    }
    return *this;
}

void FileWatch::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = file_watch_ = folder_watch_ = -1;
}

bool FileWatch::changed() {
    if (fd_ < 0 || changed_) return true;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        for (ssize_t at = 0; at < got;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + e->len);
            // Lost events, anything that befell the file, the folder itself gone or moved,
            // or a file of the same name made, moved or written there.
            if ((e->mask & IN_Q_OVERFLOW) || e->wd == file_watch_ ||
                (e->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) ||
                (e->len && same_name(e->name, name_)))
                changed_ = true;
        }
    }
    return changed_;
}

}  // namespace rt
