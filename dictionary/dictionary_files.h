// The dictionary window's two files, kept open between look-ups: each use first checks that
// the file on disc is still the one that is open (same file, length and time of change) and
// opens it afresh when it was replaced or changed. What is read is kept in blocks while the
// file stays the same, so the probes of a search and the lines of a list page mostly come
// from memory.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <unordered_map>

namespace dictionary {

class KeptFile {
  public:
    KeptFile() = default;
    KeptFile(const KeptFile&) = delete;
    KeptFile& operator=(const KeptFile&) = delete;
    ~KeptFile() { close(); }

    // Makes sure `path` (a program path) is open and current; raises the run time's error
    // of opening it (53 for a missing file) when it cannot be opened.
    void open(const std::string& path);
    void close();
    int64_t length() const { return length_; }
    // Up to `n` bytes from 0-based position `pos` (fewer at the end of the file); raises
    // 57 when the disc fails.
    std::string read(int64_t pos, size_t n) const;
    // The line that begins at 0-based position `pos`, without its line end, or its first
    // `limit` characters; "" when `pos` lies outside the file.
    std::string line_at(int64_t pos, size_t limit = std::string::npos) const;

  private:
    bool current() const;
    const std::string& block(int64_t n) const;
    std::string path_, linux_path_;
    int fd_ = -1;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
    int64_t length_ = 0;
    timespec changed_{};
    mutable std::unordered_map<int64_t, std::string> blocks_;
};

}  // namespace dictionary
