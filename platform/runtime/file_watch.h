// Tells whether a file may have changed since the last question, without looking at the file
// each time: the system reports writes, replacements and removals of the file and of any file
// that takes its name in its folder. Where the system cannot watch (no such service, too many
// watches, a folder that does not exist), every question answers "may have changed", and the
// caller compares the file itself. A watch is made before the file is read, so that no change
// between the two goes unseen.
#pragma once

#include <string>

namespace rt {

class FileWatch {
  public:
    FileWatch() = default;
    // Watches the file at `linux_path` (which need not exist yet) and its folder.
    explicit FileWatch(const std::string& linux_path);
    ~FileWatch();
    FileWatch(FileWatch&& other) noexcept;
    FileWatch& operator=(FileWatch&& other) noexcept;
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    // True when the system watches the file, so that changed() is exact.
    bool watching() const { return fd_ >= 0; }
    // Whether the file may have changed since the watch began. Once true it stays true: the
    // owner reads the file afresh under a new watch. Always true while nothing is watched.
    bool changed();

  private:
    void close();
    int fd_ = -1;
    int file_watch_ = -1;
    int folder_watch_ = -1;
    std::string name_;
    bool changed_ = false;
};

}  // namespace rt
