// Files read ahead on a thread of their own: started where the program knows it will soon
// need them (at start-up, while the display opens), taken where it reads them. What was read
// ahead serves only the same file unchanged since the read-ahead started (same node, size
// and modification time); otherwise, or when nothing was started for that file, the reader
// reads it itself. A read that failed gives its exception at the take, as reading then
// would have.
//
// The read function runs on the other thread: it may use only what is safe there (its
// own file handles and memory, no run-time file numbers, no windows).
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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
    // A file to read: its Linux path, under a key (the path and whatever else selects how
    // it is read). With a copy, `takes` > 0 is how many takes it serves: each but the last
    // gets a copy, the last the value itself (no copy made); 0: every take, copied.
    struct File {
        std::string key, linux_path;
        int takes = 0;
    };
    // How a value is copied for a take that leaves it in place; none: a take moves it out.
    using Copy = std::function<T(const T&)>;

    ReadAhead() = default;
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;
    ~ReadAhead() { clear(); }

    // Reads the files in turn with `read` on a thread of its own; files that are not
    // regular files are left out. With `copy`, every take of a file gets a copy and the
    // value stays for the next (a file loaded several times); without, the first take gets
    // it. What an earlier start read and nobody took is dropped first.
    void start(std::vector<File> files, std::function<T(const std::string&)> read, Copy copy = {}) {
        clear();
        std::lock_guard lock(mutex_);
        copy_ = std::move(copy);
        for (File& f : files) {
            const std::optional<FileStamp> stamp = FileStamp::of(f.linux_path);
            if (!stamp) continue;
            Entry& e = entries_.emplace_back();
            e.key = std::move(f.key);
            e.path = std::move(f.linux_path);
            e.stamp = *stamp;
            e.takes_left = f.takes;
        }
        if (entries_.empty()) return;
        worker_ = std::thread([this, read = std::move(read)] {
            for (auto it = first_pending(); it != entries_.end(); it = first_pending()) {
                std::optional<T> value;
                std::exception_ptr failed;
                try {
                    value.emplace(read(it->path));
                } catch (...) {
                    failed = std::current_exception();
                }
                std::lock_guard lock(mutex_);
                it->value = std::move(value);
                it->failed = failed;
                it->done = true;
                done_.notify_all();
            }
        });
    }
    void start(std::string key, std::string linux_path, std::function<T(const std::string&)> read) {
        start({File{std::move(key), std::move(linux_path)}}, std::move(read));
    }

    // The value read ahead under `key` when the file is unchanged since; waits for its read
    // to end. Nothing when no read-ahead is there for `key` (or it was taken) or the file
    // changed.
    std::optional<T> take(const std::string& key) {
        std::unique_lock lock(mutex_);
        auto it = entries_.begin();
        while (it != entries_.end() && it->key != key) ++it;
        if (it == entries_.end()) return std::nullopt;
        done_.wait(lock, [&] { return it->done; });
        const bool same = FileStamp::of(it->path) == std::optional<FileStamp>(it->stamp);
        if (!same) {
            entries_.erase(it);
            return std::nullopt;
        }
        if (it->failed) {
            std::exception_ptr failed = it->failed;
            if (!copy_) entries_.erase(it);
            std::rethrow_exception(failed);
        }
        if (copy_ && it->takes_left != 1) {
            if (it->takes_left > 1) --it->takes_left;
            return copy_(*it->value);
        }
        T value = std::move(*it->value);
        entries_.erase(it);
        return value;
    }

    // Waits for the file being read, skips the rest and drops what nobody took.
    void clear() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        if (worker_.joinable()) worker_.join();
        std::lock_guard lock(mutex_);
        stopping_ = false;
        entries_.clear();
        copy_ = {};
    }

  private:
    struct Entry {
        std::string key, path;
        FileStamp stamp;
        bool started = false, done = false;
        int takes_left = 0;
        std::optional<T> value;
        std::exception_ptr failed;
    };

    // The next entry to read, marked started; end() when all are.
    typename std::list<Entry>::iterator first_pending() {
        std::lock_guard lock(mutex_);
        if (stopping_) return entries_.end();
        auto it = entries_.begin();
        while (it != entries_.end() && it->started) ++it;
        if (it != entries_.end()) it->started = true;
        return it;
    }

    std::mutex mutex_;
    std::condition_variable done_;
    std::list<Entry> entries_;  // a list: the reader keeps its place while takes erase others
    Copy copy_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace rt
