// A file read ahead on a thread of its own: started where the program knows it will soon
// need the file (at start-up, while the display opens), taken where it reads the file. The
// result read ahead serves only the same file unchanged since it was started (same node,
// size and modification time); otherwise, or when nothing was started for that file, the
// reader reads it itself. A read that failed gives its exception at the take, as reading
// then would have.
//
// The read function runs on the other thread: it may use only what is safe there (its
// own file handles and memory, no run-time file numbers, no windows).
#pragma once

#include <exception>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace rt {

// What tells one version of a file from another.
struct FileStamp {
    unsigned long long device = 0, node = 0;
    long long size = 0, modified_ns = 0;
    bool operator==(const FileStamp&) const = default;
    // Nothing for a path that is not a regular file.
    static std::optional<FileStamp> of(const std::string& linux_path);
};

template <class T>
class ReadAhead {
  public:
    ReadAhead() = default;
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;
    ~ReadAhead() { clear(); }

    // Reads `linux_path` with `read` on a thread of its own, under `key` (the path and
    // whatever else selects how it is read). Nothing starts for a path that is not a
    // regular file. A read-ahead not taken yet is dropped first.
    void start(std::string key, const std::string& linux_path, std::function<T(const std::string&)> read) {
        std::lock_guard lock(mutex_);
        drop();
        const std::optional<FileStamp> stamp = FileStamp::of(linux_path);
        if (!stamp) return;
        key_ = std::move(key);
        path_ = linux_path;
        stamp_ = *stamp;
        result_ = std::async(std::launch::async,
                             [read = std::move(read), path = linux_path] { return read(path); });
    }

    // The value read ahead under `key`, once, when the file is unchanged since; waits for
    // the read to end. Nothing when no read-ahead is there for `key` or the file changed.
    std::optional<T> take(const std::string& key) {
        std::future<T> result;
        FileStamp stamp;
        std::string path;
        {
            std::lock_guard lock(mutex_);
            if (!result_.valid() || key != key_) return std::nullopt;
            result = std::move(result_);
            stamp = stamp_;
            path = std::move(path_);
            key_.clear();
        }
        std::optional<T> value;
        std::exception_ptr failed;
        try {
            value.emplace(result.get());
        } catch (...) {
            failed = std::current_exception();
        }
        if (FileStamp::of(path) != std::optional<FileStamp>(stamp)) return std::nullopt;
        if (failed) std::rethrow_exception(failed);
        return value;
    }

    // Waits for a read still running and drops what it read.
    void clear() {
        std::lock_guard lock(mutex_);
        drop();
    }

  private:
    void drop() {
        if (result_.valid()) {
            try {
                result_.get();
            } catch (...) {
            }
        }
        result_ = {};
        key_.clear();
        path_.clear();
    }

    std::mutex mutex_;
    std::string key_, path_;
    FileStamp stamp_;
    std::future<T> result_;
};

}  // namespace rt
