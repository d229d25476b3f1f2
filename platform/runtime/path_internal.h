// Internals shared by the path mapper, the file statements and the profile files.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace rt::detail {

// The path mapper's lock and the mapping under it; `found` tells whether every name of
// the path exists on disk, and then `st` (when given) holds the file's status.
std::unique_lock<std::mutex> lock_paths();
std::string map_path_locked(std::string_view path, bool* found, struct stat* st);

// A new hidden name beside `linux_path` for a file that replaces it by a rename.
std::string temp_path_beside(const std::string& linux_path);
// Removes the temporaries (".NAME.~PID-N.tmp") that processes which have ended left in
// `folder`; with `prefix` (".NAME.~"), only those of that one file.
void remove_stale_temps_in(std::string folder, const std::string& prefix);
// The length of the longest name temp_path_beside gives beside `linux_path`.
size_t longest_temp_name(const std::string& linux_path);

// Forgets the user's own folders added for good (add_own_folder): reset_paths starts again.
void forget_own_folders();

// One of the user's own folders, opened once and kept open (user_folders.h): `path` is its
// path as the registry compares it, `fd` the folder it was when it was opened and checked, -1
// for a folder that was refused (another user's, a link), in which nothing is reached.
struct HeldFolder {
    std::string path;
    int fd = -1;
    dev_t dev = 0;
    ino_t ino = 0;
    // The user it was held for: what in it is theirs is owned by this user. Read once, as the
    // program's user does not change, and every look in the folder asked for it.
    uid_t user = ::geteuid();
    std::string refusal;  // why it was refused
    HeldFolder() = default;
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;
    ~HeldFolder();
};

// Opens `linux_folder` once as one of the user's own for good (made 0700, with the folders
// above it, when `make`): never through a link, each folder below one already held opened
// through its descriptor; refused unless it is the user's, and closed to others. True when
// held; else `why` says why and `refused` tells whether it was refused (another user's, a
// link, not a folder; nothing in it is reached then) rather than missing or out of reach.
bool hold_own_folder(const std::string& linux_folder, bool make, std::string* why = nullptr,
                     bool* refused = nullptr);
// A folder the user named ($TOLVAR_WINDOWS_DIR): held as the path leads to it, unchecked.
void hold_named_folder(const std::string& linux_folder);

// The nearest folder above `linux_folder` that belongs to another user (neither this user nor
// root), as the file system resolves links: above the folder that was opened when it is held,
// else above the nearest part of its path that exists. "" when there is none.
std::string folder_of_another_user_above(const std::string& linux_folder);

// Where a file is reached by the *at calls. A file directly in one of the user's own folders
// is its name in the held folder, reached through the folder's descriptor and never through a
// link, so that a folder swapped for a link after it was opened reaches nothing of another
// user's; any other file is its whole path, as the file system resolves it.
struct Place {
    std::shared_ptr<const HeldFolder> folder;  // null outside the user's own folders
    std::string name;
    bool own() const { return folder != nullptr; }
    int dir() const { return folder ? folder->fd : AT_FDCWD; }
};
Place place_of(const std::string& linux_path);
// open, fstatat, renameat and unlinkat of a place (O_CLOEXEC always). In an own folder only
// what is the user's is reached: a folder, or a regular file the user owns. Anything else there
// (another user's file, a link, a pipe, a device) is not the user's: it is never followed nor
// opened for use (a pipe never holds the opening up), stat_at and open_at find nothing there
// (ENOENT), and it is told once (take_passed_over_files); open_at with O_CREAT and rename_at
// first set it aside ("NAME.set-aside") and then put the user's own file in its place. A file
// open_at opens there for writing is the user's 0600. -1 (0 for stat_at's false) with errno set.
int open_at(const Place& place, int flags, mode_t mode = 0);
bool stat_at(const Place& place, struct stat& st, bool follow = true);
int rename_at(const Place& from, const Place& to);
int unlink_at(const Place& place, int flags = 0);
// The listing of a folder: through its descriptor when it is one of the user's own.
DIR* open_listing(const std::string& linux_folder);
// The user's own folder that `linux_folder` names, by the spelling it was opened under (its
// path as the registry compares it, never another spelling through a link): as it was opened
// (fd -1 when refused); null when it names none of them.
std::shared_ptr<const HeldFolder> held_folder(const std::string& linux_folder);

// The nearest of the user's own folders, opened and not refused, that `linux_path` lies
// below (by the spelling it was opened under); null when it lies in none.
std::shared_ptr<const HeldFolder> held_folder_around(const std::string& linux_path);

// The mode a new file at `linux_path` is created with: 0600 directly in one of the user's own
// folders (user_folders.h), else 0666 less the umask.
mode_t new_file_mode(const std::string& linux_path);

// Creates (exclusively, never through a link) the temporary `temp` that a rename puts in
// place of the file `target`: with the mode `target` has, and its group, so that a rewrite
// opens the file to nobody new (where the group cannot be kept, the group's rights go); a
// new file gets new_file_mode; a `private_file`, and every file in one of the user's own
// folders, is the user's 0600 whatever `target` was. The open descriptor for writing, or -1
// with errno set.
int create_replacement(const std::string& temp, const std::string& target, bool private_file = false);

// Writes `content` as the whole new contents of the file at `linux_path`: into a new hidden
// temporary beside it (temp_path_beside, which first removes those that ended processes
// left there; made by create_replacement), flushed to disk, then renamed over it, so the
// file holds its old contents or all of the new. False when it could not be written; the
// file is then as it was and no temporary stays.
bool replace_linux_file(const std::string& linux_path, std::string_view content, bool private_file = false);

// Reads the file at `linux_path` into `out`, whole or its first `max_bytes` bytes, and its
// whole length into `length`; false when it cannot be opened or read, or is a folder.
bool read_linux_file(const std::string& linux_path, std::string& out, size_t max_bytes = SIZE_MAX,
                     int64_t* length = nullptr);

// Registers a function that forget_path calls with every Linux path that changed.
void add_forget_hook(void (*hook)(const std::string&));

// The error number for a failed open / create of `linux_path` given errno `err`:
// 53 (no such file in an existing folder), 76 (folder missing), 70 (permission),
// 75 (a folder, or any other access problem), 67 (too many files), 61 (disk full).
int open_error(const std::string& linux_path, int err);

}  // namespace rt::detail
