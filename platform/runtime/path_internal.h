// Internals shared by the path mapper, the file statements and the profile files.
#pragma once

#include <sys/stat.h>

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

// Registers a function that forget_path calls with every Linux path that changed.
void add_forget_hook(void (*hook)(const std::string&));

// The error number for a failed open / create of `linux_path` given errno `err`:
// 53 (no such file in an existing folder), 76 (folder missing), 70 (permission),
// 75 (a folder, or any other access problem), 67 (too many files), 61 (disk full).
int open_error(const std::string& linux_path, int err);

}  // namespace rt::detail
