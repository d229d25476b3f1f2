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
    const Place temp_place = place_of(temp), target_place = place_of(target);
    // In the user's own folders a file is theirs alone, whatever stood in its place.
    private_file = private_file || target_place.own();
    struct stat old {};
    const bool replaces = !private_file && stat_at(target_place, old) && S_ISREG(old.st_mode);
    // Closed to others until its mode is set: nobody opens it in between.
    const int fd = open_at(temp_place, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW,
                           private_file || replaces ? 0600 : new_file_mode(target));
    if (fd < 0 || (!replaces && !target_place.own())) return fd;
    mode_t mode = 0600;
    if (replaces) {
        mode = old.st_mode & 07777;
        struct stat now {};
        if (::fstat(fd, &now) == 0 && now.st_gid != old.st_gid &&
            ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0)
            mode &= ~static_cast<mode_t>(070);
    }
    if (::fchmod(fd, mode) == 0) return fd;
    const int err = errno;
    ::close(fd);
    unlink_at(temp_place);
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
    const Place temp_place = place_of(temp);
    if (ok && rename_at(temp_place, place_of(linux_path)) == 0) return true;
    unlink_at(temp_place);
    return false;
}

bool read_linux_file(const std::string& linux_path, std::string& out, size_t max_bytes, int64_t* length) {
    const int fd = open_at(place_of(linux_path), O_RDONLY);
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
    if (detail::stat_at(detail::place_of(target), st) && !S_ISREG(st.st_mode)) return false;
    const bool ok = detail::replace_linux_file(target, content, private_file);
    detail::forget_path(target);
    return ok;
}

FileKind file_kind(std::string_view path) {
    std::string linux_path;
    try {
        linux_path = map_path(path);
    } catch (const Error&) {
        return FileKind::other;
    }
    struct stat st;
    if (!detail::stat_at(detail::place_of(linux_path), st))
        return errno == ENOENT ? FileKind::none : FileKind::other;
    return S_ISREG(st.st_mode) ? FileKind::file : FileKind::other;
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

// The status of the file at `p`; in the user's own folders through the opened folder, and a
// link there is not followed.
bool stat_path(const std::string& p, struct stat& st) {
    return detail::stat_at(detail::place_of(p), st);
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
    DIR* d = detail::open_listing(folder);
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
        // A dangling link; in the user's own folders, whatever is not theirs.
        if (!stat_path(folder + "/" + disk, st)) continue;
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

// Copies the file at `from` into the new file `to`, of `mode`: 0, or the errno that stopped it.
int copy_file_to(const detail::Place& from, const detail::Place& to, mode_t mode) {
    const int in = detail::open_at(from, O_RDONLY);
    if (in < 0) return errno;
    const int out = detail::open_at(to, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    int err = out < 0 ? errno : 0;
    char chunk[65536];
    while (err == 0) {
        const ssize_t n = ::read(in, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            err = n < 0 ? errno : 0;
            break;
        }
        for (ssize_t done = 0; err == 0 && done < n;) {
            const ssize_t w = ::write(out, chunk + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0)
                err = w < 0 ? errno : EIO;
            else
                done += w;
        }
    }
    if (err == 0 && ::fchmod(out, mode) != 0) err = errno;
    if (out >= 0 && ::close(out) != 0 && err == 0) err = errno;
    ::close(in);
    return err;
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

std::vector<FolderEntry> folder_entries(const std::string& linux_folder, int32_t attributes) {
    std::vector<FolderEntry> out;
    for (Entry& e : list_folder(linux_folder, "*", attributes))
        if (e.on_disk != "." && e.on_disk != "..") out.push_back({std::move(e.name), e.folder});
    return out;
}

bool is_linux_folder(const std::string& linux_folder) {
    if (const auto held = detail::held_folder(linux_folder)) return held->fd >= 0;
    return folder_exists(linux_folder);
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
    const detail::Place place = detail::place_of(p);
    if (::mkdirat(place.dir(), place.name.c_str(), place.own() ? 0700 : 0777) != 0)
        raise(errno == ENOENT || errno == ENOTDIR ? errnum::PathNotFound : errnum::PathFileAccessError);
    detail::forget_path(p);
}

void RmDir(std::string_view path) {
    std::string p = map_path(path);
    if (!folder_exists(p)) raise(errnum::PathNotFound);
    if (detail::unlink_at(detail::place_of(p), AT_REMOVEDIR) != 0) raise(errnum::PathFileAccessError);
    detail::forget_path(p);
}

void Kill(std::string_view pattern) {
    std::vector<std::string> files = matching_files(pattern);
    if (files.empty()) raise(errnum::FileNotFound);
    for (const auto& f : files)
        if (detail::file_is_open(f)) raise(errnum::PathFileAccessError);
    for (const auto& f : files) {
        if (detail::unlink_at(detail::place_of(f)) != 0 && errno != ENOENT)
            raise(errnum::PathFileAccessError);
        detail::forget_path(f);
    }
}

void Name(std::string_view old_path, std::string_view new_path) {
    std::string from = map_path(old_path);
    struct stat st;
    if (!detail::stat_at(detail::place_of(from), st, /*follow=*/false)) raise(errnum::FileNotFound);
    std::string to = map_path(new_path);
    if (to == from) {
        // A new spelling of the same name: take the last name as written.
        PatternParts parts = split_pattern(new_path);
        to = parent_of(to) + "/" + to_utf8(parts.name);
        if (to == from) return;
    } else if (detail::stat_at(detail::place_of(to), st, /*follow=*/false)) {
        raise(errnum::FileAlreadyExists);
    }
    if (!folder_exists(parent_of(to))) raise(errnum::PathNotFound);
    if (detail::file_is_open(from)) raise(errnum::PathFileAccessError);
    if (detail::rename_at(detail::place_of(from), detail::place_of(to)) != 0)
        raise(errno == EXDEV ? 74 : errnum::PathFileAccessError);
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
    const detail::Place temp_place = detail::place_of(temp);
    if (const int err = copy_file_to(detail::place_of(from), temp_place,
                                     detail::place_of(to).own() ? 0600 : st.st_mode & 07777);
        err != 0 || detail::rename_at(temp_place, detail::place_of(to)) != 0) {
        const int code = err ? err : errno;
        detail::unlink_at(temp_place);
        raise(detail::open_error(to, code));
    }
    detail::forget_path(to);
}

}  // namespace rt
