#include "platform/runtime/fs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/runtime/path_internal.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"

namespace rt {

namespace detail {

int create_replacement(const std::string& temp, const std::string& target, bool private_file) {
    struct stat old {};
    const bool replaces = !private_file && ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    // Closed to others until its mode is set: nobody opens it in between.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                          private_file || replaces ? 0600 : new_file_mode(target));
    if (fd < 0 || !replaces) return fd;
    mode_t mode = old.st_mode & 07777;
    struct stat now {};
    if (::fstat(fd, &now) == 0 && now.st_gid != old.st_gid &&
        ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0)
        mode &= ~static_cast<mode_t>(070);
    if (::fchmod(fd, mode) == 0) return fd;
    const int err = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    errno = err;
    return -1;
}

bool replace_linux_file(const std::string& linux_path, std::string_view content, bool private_file) {
    const std::string temp = temp_path_beside(linux_path);
    const int fd = create_replacement(temp, linux_path, private_file);
    if (fd < 0) return false;
    bool ok = true;
    for (size_t done = 0; ok && done < content.size();) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            done += static_cast<size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(temp.c_str(), linux_path.c_str()) == 0) return true;
    ::unlink(temp.c_str());
    return false;
}

bool read_linux_file(const std::string& linux_path, std::string& out, size_t max_bytes, int64_t* length) {
    const int fd = ::open(linux_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    out.clear();
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return false;
    }
    if (st.st_size > 0) out.reserve(std::min(static_cast<size_t>(st.st_size), max_bytes));
    char chunk[65536];
    while (out.size() < max_bytes) {
        const ssize_t n = ::read(fd, chunk, std::min(sizeof chunk, max_bytes - out.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    if (length)
        *length =
            out.size() < max_bytes ? static_cast<int64_t>(out.size()) : static_cast<int64_t>(st.st_size);
    return true;
}

}  // namespace detail

std::optional<std::string> read_file_contents(std::string_view path, size_t max_bytes, int64_t* length) {
    std::string contents;
    try {
        if (!detail::read_linux_file(map_path(path), contents, max_bytes, length)) return std::nullopt;
    } catch (const Error&) {
        return std::nullopt;
    }
    return contents;
}

bool replace_file_contents(std::string_view path, std::string_view content, bool private_file) {
    std::string target;
    try {
        target = map_path(path);
    } catch (const Error&) {
        return false;
    }
    struct stat st;
    if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
    const bool ok = detail::replace_linux_file(target, content, private_file);
    detail::forget_path(target);
    return ok;
}

bool name_too_long(std::string_view path) {
    std::string target;
    try {
        target = map_path(path);
    } catch (const Error&) {
        return false;
    }
    if (target.size() >= PATH_MAX) return true;
    const std::filesystem::path p(target);
    const std::string folder = p.has_parent_path() ? p.parent_path().string() : std::string(".");
    long most = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (most <= 0) most = NAME_MAX;
    const size_t longest = std::max(p.filename().string().size(), detail::longest_temp_name(target));
    return longest > static_cast<size_t>(most);
}

namespace {

bool has_wildcards(std::string_view s) {
    return s.find_first_of("*?") != std::string_view::npos;
}

// A pattern split into its folder (as written, "" for the current folder) and last name.
struct PatternParts {
    std::string folder;
    std::string name;
};

PatternParts split_pattern(std::string_view pattern) {
    size_t cut = pattern.find_last_of("\\/");
    if (cut != std::string_view::npos)
        return {std::string(pattern.substr(0, cut + 1)), std::string(pattern.substr(cut + 1))};
    if (pattern.size() >= 2 && pattern[1] == ':')
        return {std::string(pattern.substr(0, 2)), std::string(pattern.substr(2))};
    return {"", std::string(pattern)};
}

std::string folder_linux(const std::string& folder) {
    return folder.empty() ? std::string(".") : map_path(folder);
}

bool stat_path(const std::string& p, struct stat& st) {
    return ::stat(p.c_str(), &st) == 0;
}

struct Entry {
    std::string name;     // Windows-1252
    std::string on_disk;  // UTF-8
    bool folder = false;
};

// The entries of a Linux folder that match `name_pattern` and the attribute mask, sorted
// without regard to case; "." and ".." first when folders are asked for.
std::vector<Entry> list_folder(const std::string& folder, std::string_view name_pattern, int32_t attributes) {
    std::vector<Entry> out;
    DIR* d = ::opendir(folder.c_str());
    if (!d) return out;
    bool want_folders = attributes & vbDirectory;
    bool want_hidden = attributes & vbHidden;
    std::vector<Entry> dots;
    while (dirent* e = ::readdir(d)) {
        std::string disk(e->d_name);
        Entry entry{from_utf8(disk), disk, false};
        if (disk == "." || disk == "..") {
            if (want_folders && matches_pattern(entry.name, name_pattern)) dots.push_back({disk, disk, true});
            continue;
        }
        if (disk[0] == '.' && !want_hidden) continue;
        if (!matches_pattern(entry.name, name_pattern)) continue;
        struct stat st;
        if (!stat_path(folder + "/" + disk, st)) continue;  // a dangling link
        if (S_ISDIR(st.st_mode)) {
            if (!want_folders) continue;
            entry.folder = true;
        } else if (!S_ISREG(st.st_mode)) {
            continue;
        }
        out.push_back(std::move(entry));
    }
    ::closedir(d);
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
        std::string la = LCase(a.name), lb = LCase(b.name);
        return la != lb ? la < lb : a.on_disk < b.on_disk;
    });
    std::sort(dots.begin(), dots.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    out.insert(out.begin(), dots.begin(), dots.end());
    return out;
}

// The files (never folders) that a Kill / FileCopy pattern names, as Linux paths.
std::vector<std::string> matching_files(std::string_view pattern) {
    PatternParts parts = split_pattern(pattern);
    if (!has_wildcards(parts.name)) {
        std::string p = map_path(pattern);
        struct stat st;
        if (parts.name.empty() || !stat_path(p, st) || !S_ISREG(st.st_mode)) return {};
        return {p};
    }
    std::string folder = folder_linux(parts.folder);
    std::vector<std::string> out;
    for (const Entry& e : list_folder(folder, parts.name, vbNormal)) out.push_back(folder + "/" + e.on_disk);
    return out;
}

struct DirState {
    std::vector<std::string> names;
    size_t next = 0;
    bool active = false;
};

std::mutex dir_mutex;
DirState& dir_state() {
    static DirState s;
    return s;
}

std::string parent_of(const std::string& p) {
    std::string parent = std::filesystem::path(p).parent_path().string();
    return parent.empty() ? std::string(".") : parent;
}

bool folder_exists(const std::string& p) {
    struct stat st;
    return stat_path(p, st) && S_ISDIR(st.st_mode);
}

}  // namespace

bool matches_pattern(std::string_view name, std::string_view pattern) {
    if (pattern == "*.*" || pattern == "*") return true;
    // Glob with backtracking to the last '*'.
    size_t n = 0, p = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || lower_char(pattern[p]) == lower_char(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::string Dir(std::string_view pattern, int32_t attributes) {
    PatternParts parts = split_pattern(pattern);
    if (parts.name.empty()) parts.name.assign(1, '*');
    std::vector<std::string> names;
    std::string folder = folder_linux(parts.folder);
    if (folder_exists(folder)) {
        if (has_wildcards(parts.name)) {
            for (auto& e : list_folder(folder, parts.name, attributes)) names.push_back(std::move(e.name));
        } else {
            // One name: the mapper finds it without regard to case.
            std::string p = map_path(std::string(parts.folder) + parts.name);
            struct stat st;
            std::string disk = std::filesystem::path(p).filename().string();
            bool hidden = !disk.empty() && disk[0] == '.';
            if (stat_path(p, st) &&
                (S_ISREG(st.st_mode) || (S_ISDIR(st.st_mode) && (attributes & vbDirectory))) &&
                (!hidden || (attributes & vbHidden) || disk == "." || disk == ".."))
                names.push_back(from_utf8(disk));
        }
    }
    {
        std::lock_guard lock(dir_mutex);
        DirState& s = dir_state();
        s.names = std::move(names);
        s.next = 0;
        s.active = true;
    }
    return Dir();
}

std::string Dir() {
    std::lock_guard lock(dir_mutex);
    DirState& s = dir_state();
    if (!s.active) raise(errnum::InvalidCall, {}, "Dir");
    if (s.next >= s.names.size()) {
        s.active = false;
        s.names.clear();
        return {};
    }
    return s.names[s.next++];
}

void MkDir(std::string_view path) {
    std::string p = map_path(path);
    struct stat st;
    if (stat_path(p, st)) raise(errnum::PathFileAccessError);
    if (::mkdir(p.c_str(), 0777) != 0)
        raise(errno == ENOENT || errno == ENOTDIR ? errnum::PathNotFound : errnum::PathFileAccessError);
    detail::forget_path(p);
}

void RmDir(std::string_view path) {
    std::string p = map_path(path);
    if (!folder_exists(p)) raise(errnum::PathNotFound);
    if (::rmdir(p.c_str()) != 0) raise(errnum::PathFileAccessError);
    detail::forget_path(p);
}

void Kill(std::string_view pattern) {
    std::vector<std::string> files = matching_files(pattern);
    if (files.empty()) raise(errnum::FileNotFound);
    for (const auto& f : files)
        if (detail::file_is_open(f)) raise(errnum::PathFileAccessError);
    for (const auto& f : files) {
        if (::unlink(f.c_str()) != 0 && errno != ENOENT) raise(errnum::PathFileAccessError);
        detail::forget_path(f);
    }
}

void Name(std::string_view old_path, std::string_view new_path) {
    std::string from = map_path(old_path);
    struct stat st;
    if (::lstat(from.c_str(), &st) != 0) raise(errnum::FileNotFound);
    std::string to = map_path(new_path);
    if (to == from) {
        // A new spelling of the same name: take the last name as written.
        PatternParts parts = split_pattern(new_path);
        to = parent_of(to) + "/" + to_utf8(parts.name);
        if (to == from) return;
    } else if (::lstat(to.c_str(), &st) == 0) {
        raise(errnum::FileAlreadyExists);
    }
    if (!folder_exists(parent_of(to))) raise(errnum::PathNotFound);
    if (detail::file_is_open(from)) raise(errnum::PathFileAccessError);
    if (::rename(from.c_str(), to.c_str()) != 0) raise(errno == EXDEV ? 74 : errnum::PathFileAccessError);
    detail::forget_path(from);
    detail::forget_path(to);
}

int32_t FileLen(std::string_view path) {
    std::string p = map_path(path);
    struct stat st;
    if (!stat_path(p, st) || S_ISDIR(st.st_mode)) raise(errnum::FileNotFound);
    return st.st_size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(st.st_size);
}

void FileCopy(std::string_view source, std::string_view destination) {
    std::string from = map_path(source);
    struct stat st;
    if (!stat_path(from, st) || !S_ISREG(st.st_mode)) raise(errnum::FileNotFound);
    if (detail::file_is_open(from)) raise(errnum::PermissionDenied);
    std::string to = map_path(destination);
    if (!folder_exists(parent_of(to))) raise(errnum::PathNotFound);
    if (folder_exists(to)) raise(errnum::PathFileAccessError);
    std::string temp = detail::temp_path_beside(to);
    std::error_code ec;
    std::filesystem::copy_file(from, temp, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec || ::rename(temp.c_str(), to.c_str()) != 0) {
        int err = ec ? ec.value() : errno;
        ::unlink(temp.c_str());
        raise(detail::open_error(to, err));
    }
    detail::forget_path(to);
}

}  // namespace rt
