// Internals shared by the path mapper, the file statements and the profile files.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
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
// The length of the longest name temp_path_beside gives beside `linux_path`.
size_t longest_temp_name(const std::string& linux_path);

// Forgets the user's own folders added for good (add_own_folder): reset_paths starts again.
void forget_own_folders();

// The mode a new file at `linux_path` is created with: 0600 directly in one of the user's own
// folders (user_folders.h), else 0666 less the umask.
mode_t new_file_mode(const std::string& linux_path);

// Creates (exclusively, never through a link) the temporary `temp` that a rename puts in
// place of the file `target`: with the mode `target` has, and its group, so that a rewrite
// opens the file to nobody new (where the group cannot be kept, the group's rights go); a
// new file gets new_file_mode; a `private_file` is 0600 whatever `target` was. The open
// descriptor for writing, or -1 with errno set.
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
