#include "platform/runtime/user_folders.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "platform/runtime/path_internal.h"

namespace rt {

namespace detail {

HeldFolder::~HeldFolder() {
    if (fd >= 0) ::close(fd);
}

}  // namespace detail

namespace {

using detail::HeldFolder;
using detail::Place;

bool is_folder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The path as the registry compares it: absolute, without ".", "..", repeated or closing
// separators, so that "windows/" and "data/./windows" are the folder "windows". Spellings
// through links are not the same: a path names the folder that was opened only by its own
// letters.
std::string normal_path(const std::string& path) {
    if (!path.empty() && path[0] != '/') {
        std::error_code ec;
        const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
        if (!ec) return normal_path(absolute.string());
    }
    bool plain = !path.empty() && path.back() != '/';
    for (size_t at = 0; plain && at < path.size();) {
        const size_t end = std::min(path.find('/', at), path.size());
        const std::string_view name(path.data() + at, end - at);
        plain = (!name.empty() || at == 0) && name != "." && name != "..";
        at = end + 1;
    }
    if (plain || path.empty()) return path;
    std::string normal = std::filesystem::path(path).lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    return normal;
}

// The user's own folders: those held for good, and those of the OwnFolder objects alive.
struct OwnFolders {
    std::vector<std::shared_ptr<HeldFolder>> lasting, scoped;
};
std::mutex own_mutex;
OwnFolders& own_folders() {
    static OwnFolders folders;
    return folders;
}

// The folder held for good under `normal`; null when none is (caller holds the lock).
std::shared_ptr<HeldFolder> lasting_locked(const std::string& normal) {
    for (const auto& held : own_folders().lasting)
        if (held->path == normal) return held;
    return nullptr;
}

// The folder held under `normal`, the latest OwnFolder's first (caller holds the lock).
std::shared_ptr<HeldFolder> held_locked(const std::string& normal) {
    const OwnFolders& own = own_folders();
    for (auto it = own.scoped.rbegin(); it != own.scoped.rend(); ++it)
        if ((*it)->path == normal) return *it;
    return lasting_locked(normal);
}

// The nearest open folder held above `normal`, whose descriptor the folders below it are
// reached through.
std::shared_ptr<HeldFolder> held_above(const std::string& normal) {
    std::lock_guard lock(own_mutex);
    std::shared_ptr<HeldFolder> nearest;
    auto consider = [&](const std::shared_ptr<HeldFolder>& held) {
        const std::string& p = held->path;
        if (held->fd < 0 || p.size() >= normal.size() || (nearest && nearest->path.size() >= p.size()))
            return;
        if (normal.compare(0, p.size(), p) == 0 && (p == "/" || normal[p.size()] == '/')) nearest = held;
    };
    for (const auto& held : own_folders().scoped) consider(held);
    for (const auto& held : own_folders().lasting) consider(held);
    return nearest;
}

// Makes each missing folder of `linux_folder` by its path, 0700.
bool make_folders_by_path(const std::string& linux_folder) {
    if (linux_folder.empty()) return false;
    for (size_t next = linux_folder.find('/', 1);; next = linux_folder.find('/', next + 1)) {
        const std::string sofar = linux_folder.substr(0, next);
        if (!sofar.empty() && sofar.back() != '/' && ::mkdir(sofar.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (next == std::string::npos) break;
    }
    return is_folder(linux_folder);
}

// Opens the folder `normal` for reading, made 0700 when missing and `make`. Below a folder
// held open each name is opened through its parent's descriptor and never through a link;
// elsewhere the path leads to its parent, and its own name is a link only with `follow`.
// The descriptor, or -1 with errno set.
int open_folder(const std::string& normal, bool make, bool follow) {
    const std::shared_ptr<HeldFolder> above = held_above(normal);
    std::vector<std::string> names;
    int dir = -1;
    if (above) {
        for (size_t at = above->path.size() + (above->path == "/" ? 0 : 1); at < normal.size();) {
            const size_t end = std::min(normal.find('/', at), normal.size());
            names.push_back(normal.substr(at, end - at));
            at = end + 1;
        }
        dir = ::fcntl(above->fd, F_DUPFD_CLOEXEC, 0);
        follow = false;
    } else {
        const size_t cut = normal.rfind('/');
        if (normal.empty() || normal[0] != '/' || cut == normal.size() - 1) {
            errno = EINVAL;
            return -1;
        }
        const std::string parent = cut == 0 ? std::string("/") : normal.substr(0, cut);
        names.push_back(normal.substr(cut + 1));
        if (make && !is_folder(parent)) make_folders_by_path(parent);
        dir = ::open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    for (size_t i = 0; dir >= 0 && i < names.size(); ++i) {
        const bool last = i + 1 == names.size();
        const int flags =
            (last ? O_RDONLY : O_PATH) | O_DIRECTORY | O_CLOEXEC | (last && follow ? 0 : O_NOFOLLOW);
        int next = ::openat(dir, names[i].c_str(), flags);
        if (next < 0 && errno == ENOENT && make &&
            (::mkdirat(dir, names[i].c_str(), 0700) == 0 || errno == EEXIST))
            next = ::openat(dir, names[i].c_str(), flags);
        const int err = errno;
        ::close(dir);
        dir = next;
        errno = err;
    }
    return dir;
}

enum class Check {
    none,     // a folder the user named: taken as it is
    shared,   // a folder taking kept work (the home): the user's, and no one else may write it
    private_  // the program's own: the user's, and closed to others
};

// What holding a folder came to: the folder held (its descriptor -1 when refused), or none
// (missing, out of reach), and why not.
struct Hold {
    std::shared_ptr<HeldFolder> folder;
    std::string why;
    bool refused = false;
};

Hold open_and_check(const std::string& normal, Check check, bool make) {
    Hold out;
    auto held = std::make_shared<HeldFolder>();
    held->path = normal;
    auto refuse = [&](std::string why) {
        if (held->fd >= 0) ::close(held->fd);
        held->fd = -1;
        held->refusal = why;
        out.why = std::move(why);
        out.refused = true;
        out.folder = held;
        return out;
    };
    held->fd = open_folder(normal, make, check != Check::private_);
    if (held->fd < 0) {
        const int err = errno;
        const std::string cannot =
            (make ? "cannot create " : "cannot open ") + normal + ": " + std::strerror(err);
        struct stat st {};
        const bool there = ::lstat(normal.c_str(), &st) == 0;
        if (check != Check::none && there && st.st_uid != ::geteuid())
            return refuse(normal + " belongs to another user");
        if (check != Check::none && there && !S_ISDIR(st.st_mode)) return refuse(normal + " is not a folder");
        // A link on the way to it, below a folder of the user's.
        if (check != Check::none && (err == ELOOP || err == ENOTDIR)) return refuse(cannot);
        out.why = cannot;
        return out;
    }
    struct stat st {};
    if (::fstat(held->fd, &st) != 0) return refuse("cannot open " + normal + ": " + std::strerror(errno));
    held->dev = st.st_dev;
    held->ino = st.st_ino;
    if (check != Check::none && st.st_uid != ::geteuid()) return refuse(normal + " belongs to another user");
    if (check == Check::shared && (st.st_mode & 022) != 0) return refuse(normal + " is open to other users");
    if (check == Check::private_ && (st.st_mode & 077) != 0 && ::fchmod(held->fd, st.st_mode & 0700) != 0)
        return refuse(normal + " is open to other users");
    out.folder = held;
    return out;
}

// The files met in the user's own folders that are not theirs: those met (by their file, so
// that one met again under another name is not told again), those not taken yet, and the hook.
struct PassedOver {
    std::mutex mutex;
    std::set<std::pair<dev_t, ino_t>> met;
    std::vector<PassedOverFile> untold;
    void (*hook)(const PassedOverFile&) = nullptr;
};
PassedOver& passed_over() {
    static PassedOver passed;
    return passed;
}

// What stands at `place`, directly in one of the user's own folders, is theirs when it is a
// folder or a regular file owned by the user that folder was held for.
bool users_own(const Place& place, const struct stat& st) {
    return S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && st.st_uid == place.folder->user);
}

std::string why_not_the_users(const struct stat& st) {
    if (S_ISLNK(st.st_mode)) return "it is a link";
    if (S_ISFIFO(st.st_mode)) return "it is a named pipe, not a file";
    if (S_ISSOCK(st.st_mode)) return "it is a socket, not a file";
    if (!S_ISREG(st.st_mode)) return "it is a device, not a file";
    return "it belongs to another user";
}

// `st`, which is not the user's, stands at `place`: noted, and told once.
void pass_over(const Place& place, const struct stat& st) {
    const std::string& folder = place.folder->path;
    PassedOverFile file{folder + (folder == "/" ? "" : "/") + place.name, why_not_the_users(st)};
    void (*hook)(const PassedOverFile&) = nullptr;
    {
        PassedOver& passed = passed_over();
        std::lock_guard lock(passed.mutex);
        if (!passed.met.emplace(st.st_dev, st.st_ino).second) return;
        passed.untold.push_back(file);
        hook = passed.hook;
    }
    if (hook) hook(file);
}

// What stands at `place`, when it is not the user's (and not a folder): its status, passed over.
bool not_the_users(const Place& place, struct stat& st) {
    if (::fstatat(place.dir(), place.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || users_own(place, st))
        return false;
    pass_over(place, st);
    return true;
}

// Moves what stands at `place` aside, to its name with ".set-aside" added (then ".set-aside-2"
// and so on), never over anything; where it cannot be moved it is removed, so that the user's
// own file can take the name. False when the name stays taken.
bool set_aside(const Place& place) {
    for (int n = 1; n <= 20; ++n) {
        const std::string aside = place.name + ".set-aside" + (n == 1 ? "" : "-" + std::to_string(n));
        if (::renameat2(place.dir(), place.name.c_str(), place.dir(), aside.c_str(), RENAME_NOREPLACE) == 0)
            return true;
        if (errno == EEXIST) continue;
        if (errno != EINVAL) break;
        // A file system that cannot rename without replacing: the folder is closed to others,
        // nothing takes the name in between.
        struct stat st {};
        if (::fstatat(place.dir(), aside.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) continue;
        if (::renameat(place.dir(), place.name.c_str(), place.dir(), aside.c_str()) == 0) return true;
        break;
    }
    return ::unlinkat(place.dir(), place.name.c_str(), 0) == 0;
}

// A file of the user's opened as `flags` ask: blocking unless they ask otherwise, truncated when
// they ask it, and the user's alone (0600) when it is opened for writing. The descriptor, or
// -1 (closed) with errno set.
int as_asked(int fd, const struct stat& st, int flags) {
    const bool writing = (flags & O_ACCMODE) != O_RDONLY;
    if (((flags & O_NONBLOCK) || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0) &&
        (!writing || !S_ISREG(st.st_mode) || (st.st_mode & 07777) == 0600 || ::fchmod(fd, 0600) == 0) &&
        (!(flags & O_TRUNC) || ::ftruncate(fd, 0) == 0))
        return fd;
    const int err = errno;
    ::close(fd);
    errno = err;
    return -1;
}

// Holds `linux_folder` for good: one already held stays as it was opened.
Hold hold_lasting(const std::string& linux_folder, Check check, bool make) {
    const std::string normal = normal_path(linux_folder);
    {
        std::lock_guard lock(own_mutex);
        if (auto held = lasting_locked(normal)) return {held, held->refusal, held->fd < 0};
    }
    Hold hold = open_and_check(normal, check, make);
    if (!hold.folder) return hold;
    std::lock_guard lock(own_mutex);
    if (auto held = lasting_locked(normal)) return {held, held->refusal, held->fd < 0};
    own_folders().lasting.push_back(hold.folder);
    return hold;
}

}  // namespace

std::string home_folder() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
    // Without HOME (a service, a cron job, `env -i`): the home the system gives the user.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return {};
    const std::string home = found->pw_dir ? found->pw_dir : "";
    // A user without a home has one that does not exist ("/nonexistent").
    if (home.empty() || home[0] != '/' || !is_folder(home)) return {};
    return home;
}

bool private_folder(const std::string& linux_folder, std::string* why) {
    const char* path = linux_folder.c_str();
    if (::mkdir(path, 0700) != 0 && errno != EEXIST) {
        if (why) *why = "cannot create " + linux_folder + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::lstat(path, &st) != 0 || !S_ISDIR(st.st_mode)) {
        if (why) *why = linux_folder + " is not a folder";
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        if (why) *why = linux_folder + " belongs to another user";
        return false;
    }
    if ((st.st_mode & 077) != 0 && ::chmod(path, 0700) != 0) {
        if (why) *why = linux_folder + " is open to other users";
        return false;
    }
    return true;
}

std::string temp_folder() {
    std::error_code ec;
    std::string temp = std::filesystem::temp_directory_path(ec).string();
    if (ec || temp.empty()) temp = "/tmp";
    while (temp.size() > 1 && temp.back() == '/') temp.pop_back();
    return temp;
}

std::string private_temp_folder(std::string* why) {
    const std::string folder = temp_folder() + "/tolvar99-" + std::to_string(::geteuid());
    // Nothing of the user's is made in a folder of another user's ($TMPDIR naming theirs).
    if (const std::string theirs = detail::folder_of_another_user_above(folder); !theirs.empty()) {
        if (why) *why = folder + " would lie in " + theirs + ", a folder of another user's";
        return {};
    }
    return detail::hold_own_folder(folder, /*make=*/true, why) ? folder : std::string();
}

bool make_own_folders(const std::string& linux_folder) {
    const std::string normal = normal_path(linux_folder);
    if (!held_above(normal)) return make_folders_by_path(linux_folder);
    const int fd = open_folder(normal, /*make=*/true, /*follow=*/false);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool add_own_folder(const std::string& linux_folder) {
    return detail::hold_own_folder(linux_folder, /*make=*/false);
}

std::vector<PassedOverFile> take_passed_over_files() {
    PassedOver& passed = passed_over();
    std::lock_guard lock(passed.mutex);
    return std::exchange(passed.untold, {});
}

void on_passed_over_file(void (*hook)(const PassedOverFile& file)) {
    PassedOver& passed = passed_over();
    std::lock_guard lock(passed.mutex);
    passed.hook = hook;
}

OwnFolder::OwnFolder(std::string linux_folder) {
    const std::string normal = normal_path(linux_folder);
    std::shared_ptr<HeldFolder> held;
    {
        std::lock_guard lock(own_mutex);
        held = held_locked(normal);
    }
    if (!held) held = open_and_check(normal, Check::shared, /*make=*/false).folder;
    if (!held) {
        // Missing or out of reach: nothing goes there while this lives.
        held = std::make_shared<HeldFolder>();
        held->path = normal;
    }
    std::lock_guard lock(own_mutex);
    own_folders().scoped.push_back(held);
    held_ = std::move(held);
}

OwnFolder::~OwnFolder() {
    std::lock_guard lock(own_mutex);
    auto& scoped = own_folders().scoped;
    const auto it = std::find(scoped.rbegin(), scoped.rend(), held_);
    if (it != scoped.rend()) scoped.erase(std::next(it).base());
}

namespace detail {

bool hold_own_folder(const std::string& linux_folder, bool make, std::string* why, bool* refused) {
    const Hold hold = hold_lasting(linux_folder, Check::private_, make);
    if (why) *why = hold.why;
    if (refused) *refused = hold.refused;
    return hold.folder && hold.folder->fd >= 0;
}

void hold_named_folder(const std::string& linux_folder) {
    hold_lasting(linux_folder, Check::none, /*make=*/false);
}

void forget_own_folders() {
    {
        std::lock_guard lock(own_mutex);
        own_folders().lasting.clear();
    }
    PassedOver& passed = passed_over();
    std::lock_guard lock(passed.mutex);
    passed.met.clear();
    passed.untold.clear();
}

std::string folder_of_another_user_above(const std::string& linux_folder) {
    const std::string normal = normal_path(linux_folder);
    std::shared_ptr<HeldFolder> held;
    {
        std::lock_guard lock(own_mutex);
        held = held_locked(normal);
    }
    // The folder above: the opened folder's own, else the nearest part of the path that exists.
    int fd = -1;
    if (held && held->fd >= 0) {
        fd = ::openat(held->fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
    } else {
        for (std::string above = normal; fd < 0 && above.size() > 1;) {
            const size_t cut = above.rfind('/');
            if (cut == std::string::npos) return {};
            above = cut == 0 ? std::string("/") : above.substr(0, cut);
            fd = ::open(above.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0 && errno != ENOENT) return {};
        }
    }
    // Up to the root, by each folder's "..".
    std::string theirs;
    while (fd >= 0) {
        struct stat st {
        }, up_st{};
        if (::fstat(fd, &st) != 0) break;
        if (st.st_uid != 0 && st.st_uid != ::geteuid()) {
            char name[4096];
            const std::string link = "/proc/self/fd/" + std::to_string(fd);
            const ssize_t n = ::readlink(link.c_str(), name, sizeof name - 1);
            theirs = n > 0 ? std::string(name, static_cast<size_t>(n)) : std::string("a folder above it");
            break;
        }
        const int up = ::openat(fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
        const bool top =
            up < 0 || (::fstat(up, &up_st) == 0 && up_st.st_dev == st.st_dev && up_st.st_ino == st.st_ino);
        ::close(fd);
        fd = top ? -1 : up;
        if (top && up >= 0) ::close(up);
    }
    if (fd >= 0) ::close(fd);
    return theirs;
}

Place place_of(const std::string& linux_path) {
    const std::string normal = normal_path(linux_path);
    const size_t cut = normal.rfind('/');
    if (cut == std::string::npos || cut + 1 == normal.size()) return {nullptr, linux_path};
    const std::string parent = cut == 0 ? std::string("/") : normal.substr(0, cut);
    std::lock_guard lock(own_mutex);
    if (auto held = held_locked(parent)) return {held, normal.substr(cut + 1)};
    return {nullptr, linux_path};
}

int open_at(const Place& place, int flags, mode_t mode) {
    if (!place.own()) return ::openat(place.dir(), place.name.c_str(), flags | O_CLOEXEC, mode);
    // Never through a link, never held up by a pipe, and nothing that is not the user's
    // truncated before it is seen.
    const int opening = ((flags | O_NOFOLLOW | O_NONBLOCK) & ~O_TRUNC) | O_CLOEXEC;
    for (bool again = false;; again = true) {
        const int fd = ::openat(place.dir(), place.name.c_str(), again ? opening | O_EXCL : opening, mode);
        struct stat st {};
        if (fd >= 0) {
            const bool seen = ::fstat(fd, &st) == 0;
            if (seen && users_own(place, st)) return as_asked(fd, st, flags);
            const int err = errno;
            ::close(fd);
            if (!seen) {
                errno = err;
                return -1;
            }
            pass_over(place, st);
        } else {
            // A link, or a pipe nobody reads, fails to open: what stands there decides.
            const int err = errno;
            if ((err == EEXIST && (flags & O_EXCL)) || !not_the_users(place, st)) {
                errno = err;
                return -1;
            }
        }
        // Found nothing of the user's; a creation sets it aside and makes the user's own.
        if (!(flags & O_CREAT) || again || !set_aside(place)) {
            errno = ENOENT;
            return -1;
        }
    }
}

bool stat_at(const Place& place, struct stat& st, bool follow) {
    if (!place.own())
        return ::fstatat(place.dir(), place.name.c_str(), &st, follow ? 0 : AT_SYMLINK_NOFOLLOW) == 0;
    if (::fstatat(place.dir(), place.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (users_own(place, st)) return true;
    pass_over(place, st);
    errno = ENOENT;
    return false;
}

int rename_at(const Place& from, const Place& to) {
    struct stat st {};
    if (to.own() && not_the_users(to, st)) set_aside(to);
    return ::renameat(from.dir(), from.name.c_str(), to.dir(), to.name.c_str());
}

int unlink_at(const Place& place, int flags) {
    return ::unlinkat(place.dir(), place.name.c_str(), flags);
}

std::shared_ptr<const HeldFolder> held_folder(const std::string& linux_folder) {
    const std::string normal = normal_path(linux_folder);
    std::lock_guard lock(own_mutex);
    return held_locked(normal);
}

std::shared_ptr<const HeldFolder> held_folder_around(const std::string& linux_path) {
    return held_above(normal_path(linux_path));
}

DIR* open_listing(const std::string& linux_folder) {
    std::shared_ptr<HeldFolder> held;
    {
        std::lock_guard lock(own_mutex);
        held = held_locked(normal_path(linux_folder));
    }
    if (!held) return ::opendir(linux_folder.empty() ? "." : linux_folder.c_str());
    if (held->fd < 0) {
        errno = EACCES;
        return nullptr;
    }
    const int fd = ::openat(held->fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    DIR* listing = ::fdopendir(fd);
    if (!listing) ::close(fd);
    return listing;
}

mode_t new_file_mode(const std::string& linux_path) {
    if (place_of(linux_path).own()) return 0600;
    // Another spelling of one of the user's own folders (a link to it) is the same folder.
    std::string parent = std::filesystem::path(linux_path).parent_path().string();
    struct stat st {};
    if (::stat(parent.empty() ? "." : parent.c_str(), &st) != 0) return 0666;
    std::lock_guard lock(own_mutex);
    const OwnFolders& own = own_folders();
    for (const auto* list : {&own.lasting, &own.scoped})
        for (const auto& held : *list)
            if (held->fd >= 0 && held->dev == st.st_dev && held->ino == st.st_ino) return 0600;
    return 0666;
}

}  // namespace detail

}  // namespace rt
