// The dictionary window's two files, kept in memory between look-ups. A file is read whole
// when it is first used, so a file cut short or replaced on disc never disturbs what is
// being read. At most every `kCompareEvery` a use compares the file with the one on disc
// (same file, length and time of change) and reads it afresh when it was replaced or
// changed; the uses in between take what is in memory.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace dictionary {

class KeptFile {
  public:
    // How long a kept file is trusted after it was last compared with the disc.
    static constexpr std::chrono::milliseconds kCompareEvery{50};

    KeptFile() = default;
    KeptFile(const KeptFile&) = delete;
    KeptFile& operator=(const KeptFile&) = delete;

    // Makes sure `path` (a program path) is in memory and current; raises the run time's
    // error of opening it (53 for a missing file) when it cannot be opened, and 57 when it
    // cannot be read.
    void open(const std::string& path);
    void close();
    int64_t length() const { return int64_t(bytes_.size()); }
    // Up to `n` bytes from 0-based position `pos` (fewer at the end of the file).
    std::string_view read(int64_t pos, size_t n) const;
    // The line that begins at 0-based position `pos`, without its line end, or its first
    // `limit` characters; "" when `pos` lies outside the file.
    std::string_view line_at(int64_t pos, size_t limit = std::string_view::npos) const;

  private:
    bool current() const;
    void load(const std::string& path);
    bool loaded_ = false;
    std::chrono::steady_clock::time_point compared_{};
    std::string path_, linux_path_, bytes_;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
    int64_t size_ = 0;
    timespec changed_{};
};

}  // namespace dictionary
