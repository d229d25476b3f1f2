#include "dictionary/dictionary_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/runtime/paths.h"

namespace dictionary {

namespace {

bool same_time(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

bool KeptFile::current() const {
    struct stat st;
    return ::stat(linux_path_.c_str(), &st) == 0 && st.st_dev == dev_ && st.st_ino == ino_ &&
           st.st_size == size_ && same_time(st.st_mtim, changed_);
}

void KeptFile::open(const std::string& path) {
    if (loaded_ && path == path_) {
        const auto now = std::chrono::steady_clock::now();
        if (now - compared_ < kCompareEvery) return;
        if (current()) {
            compared_ = now;
            return;
        }
    }
    load(path);
}

void KeptFile::load(const std::string& path) {
    close();
    const std::string linux_path = rt::map_path(path);
    const auto now = std::chrono::steady_clock::now();
    const int fd = ::open(linux_path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        if (fd >= 0) ::close(fd);
        // The run time's own open names what is wrong with the file.
        const int16_t n = rt::FreeFile();
        rt::Open(path, rt::OpenMode::Input, n);
        rt::Close(n);
        rt::raise(rt::errnum::PathFileAccessError);
    }
    std::string bytes(size_t(std::max<off_t>(st.st_size, 0)), '\0');
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t r = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            ::close(fd);
            rt::raise(rt::errnum::DeviceIOError);
        }
        if (r == 0) break;  // cut short while being read: its new length has it read again
        got += size_t(r);
    }
    ::close(fd);
    bytes.resize(got);
    bytes_ = std::move(bytes);
    path_ = path;
    linux_path_ = linux_path;
    dev_ = st.st_dev;
    ino_ = st.st_ino;
    size_ = st.st_size;
    changed_ = st.st_mtim;
    compared_ = now;
    loaded_ = true;
}

void KeptFile::close() {
    loaded_ = false;
    path_.clear();
    linux_path_.clear();
    bytes_.clear();
    bytes_.shrink_to_fit();
}

std::string_view KeptFile::read(int64_t pos, size_t n) const {
    if (pos < 0 || pos >= length()) return {};
    return std::string_view(bytes_).substr(size_t(pos), n);
}

std::string_view KeptFile::line_at(int64_t pos, size_t limit) const {
    std::string_view line = read(pos, limit);
    // The line ends at its first line feed or carriage return: the library's search finds the
    // first, and then the other within what comes before it.
    for (const char end : {'\n', '\r'})
        if (const void* at = line.empty() ? nullptr : std::memchr(line.data(), end, line.size()))
            line = line.substr(0, size_t(static_cast<const char*>(at) - line.data()));
    return line;
}

}  // namespace dictionary
