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

constexpr int64_t kBlock = 4096;
constexpr size_t kMaxBlocks = 2048;  // 8 MB of a file at most; then the blocks start again

bool same_time(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

bool KeptFile::current() const {
    struct stat st;
    return ::stat(linux_path_.c_str(), &st) == 0 && st.st_dev == dev_ && st.st_ino == ino_ &&
           st.st_size == length_ && same_time(st.st_mtim, changed_);
}

void KeptFile::open(const std::string& path) {
    if (fd_ >= 0 && path == path_ && current()) return;
    close();
    const std::string linux_path = rt::map_path(path);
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
    path_ = path;
    linux_path_ = linux_path;
    fd_ = fd;
    dev_ = st.st_dev;
    ino_ = st.st_ino;
    length_ = st.st_size;
    changed_ = st.st_mtim;
}

void KeptFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    path_.clear();
    linux_path_.clear();
    length_ = 0;
    blocks_.clear();
}

const std::string& KeptFile::block(int64_t n) const {
    if (auto it = blocks_.find(n); it != blocks_.end()) return it->second;
    if (blocks_.size() >= kMaxBlocks) blocks_.clear();
    std::string bytes(static_cast<size_t>(std::min(kBlock, length_ - n * kBlock)), '\0');
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t r =
            ::pread(fd_, bytes.data() + got, bytes.size() - got, n * kBlock + static_cast<int64_t>(got));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) rt::raise(rt::errnum::DeviceIOError);
        if (r == 0) break;
        got += static_cast<size_t>(r);
    }
    bytes.resize(got);
    return blocks_.emplace(n, std::move(bytes)).first->second;
}

std::string KeptFile::read(int64_t pos, size_t n) const {
    std::string out;
    if (fd_ < 0 || pos < 0 || pos >= length_) return out;
    const int64_t end = std::min(length_, pos + static_cast<int64_t>(n));
    while (pos < end) {
        const std::string& b = block(pos / kBlock);
        const size_t at = static_cast<size_t>(pos % kBlock);
        if (at >= b.size()) break;  // the file is shorter than it was measured
        const size_t take = std::min(b.size() - at, static_cast<size_t>(end - pos));
        out.append(b, at, take);
        pos += static_cast<int64_t>(take);
    }
    return out;
}

std::string KeptFile::line_at(int64_t pos, size_t limit) const {
    std::string line;
    for (int64_t at = pos; line.size() < limit;) {
        const size_t want = std::min(static_cast<size_t>(kBlock - at % kBlock), limit - line.size());
        const std::string chunk = read(at, want);
        const auto stop =
            std::find_if(chunk.begin(), chunk.end(), [](char c) { return c == '\r' || c == '\n'; });
        line.append(chunk.begin(), stop);
        if (stop != chunk.end() || chunk.empty()) break;
        at += static_cast<int64_t>(chunk.size());
    }
    return line;
}

}  // namespace dictionary
