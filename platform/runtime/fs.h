// Directory functions of the run time: Dir, MkDir, RmDir, Kill, Name, FileLen, FileCopy.
// Paths go through rt::map_path; names come back in Windows-1252.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// Attribute bits of Dir.
enum FileAttribute : int32_t {
    vbNormal = 0,
    vbReadOnly = 1,
    vbHidden = 2,
    vbSystem = 4,
    vbVolume = 8,
    vbDirectory = 16,
};

// Dir(pattern[, attributes]): the first name that matches, "" when none; Dir() gives the
// next one of the same listing, "" after the last, and error 5 when called again after
// that (or before any Dir(pattern)). The pattern's last name may hold * and ?, matched
// without regard to case ("*.*" is every name); a pattern that ends in "\" lists the
// whole folder. Plain files are listed (read-only ones too); folders, "." and ".." only
// with vbDirectory; hidden names (beginning with ".") only with vbHidden. The names come
// sorted without regard to case, and are taken when Dir(pattern) runs: a file removed
// after that still comes back and then fails to open (error 53). A folder that does not
// exist gives "". In the user's own folders (user_folders.h) what is not the user's (another
// user's file, a link, a pipe) is never listed.
std::string Dir(std::string_view pattern, int32_t attributes = vbNormal);
std::string Dir();

// MkDir: 75 when the name exists, 76 when the parent folder is missing.
// RmDir: 75 when the folder is not empty, 76 when it does not exist.
void MkDir(std::string_view path);
void RmDir(std::string_view path);
// Kill: deletes the files that match (wildcards in the last name); 53 when none does,
// 75 when a match is open by a file number. Folders are never deleted.
void Kill(std::string_view pattern);
// Name old As new: renames or moves a file or folder. 53 old missing, 58 new exists,
// 75 old is open, 76 new's folder missing, 74 across devices.
void Name(std::string_view old_path, std::string_view new_path);
// FileLen: the length in bytes; 53 when the file does not exist.
int32_t FileLen(std::string_view path);
// FileCopy: copies a file over any existing target (through a temporary file, so a
// failure leaves the old target); 53 source missing, 76 target folder missing, 70 the
// source is open for writing by a file number.
void FileCopy(std::string_view source, std::string_view destination);

// Replaces the whole contents of the file `path` (created when missing): the new contents
// go to a new hidden temporary file beside it, are flushed to disk and then renamed over
// it, so the file holds either its old contents or all of the new, whenever the program is
// stopped. Temporaries that ended processes left beside the file are removed first. An
// existing file keeps its permissions and group; a new one gets the usual permissions, or is
// its owner's alone in one of the user's own folders (user_folders.h), where what stood there
// and was not the user's is set aside; a `private_file` is readable and writable by its owner
// alone. False when it could not be written (the file is then as it was) or a folder stands
// there; the one writer of every file that is replaced whole.
bool replace_file_contents(std::string_view path, std::string_view content, bool private_file = false);

// True when the file system cannot take `path` for a file that replace_file_contents writes:
// its name, or the name of the temporary written beside it, is longer than its folder takes, or
// the whole path is longer than a path may be.
bool name_too_long(std::string_view path);

// What stands at `path`: nothing, a file, or anything else (a folder; also a path that cannot
// be mapped). In the user's own folders what is not the user's (another user's file, a link,
// a pipe) is nothing.
enum class FileKind { none, file, other };
FileKind file_kind(std::string_view path);

// The contents of the file `path`, whole or its first `max_bytes` bytes, with its whole
// length in `length`; none when it is missing, a folder or cannot be read. The one reader
// of whole files, beside replace_file_contents.
std::optional<std::string> read_file_contents(std::string_view path, size_t max_bytes = SIZE_MAX,
                                              int64_t* length = nullptr);

// True when `name` matches the Dir pattern `pattern` (both Windows-1252).
bool matches_pattern(std::string_view name, std::string_view pattern);

// One name of a folder's listing (Windows-1252), and whether it is a folder.
struct FolderEntry {
    std::string name;
    bool folder = false;
};
// The files, and with vbDirectory the folders, in the Linux folder `linux_folder`, as
// Dir(folder & "\*", attributes) lists them but without "." and "..", taken at once and apart
// from Dir's own listing: for a control that shows a folder while code walks another with Dir.
// In one of the user's own folders (user_folders.h) through the folder opened. Empty when the
// folder cannot be read.
std::vector<FolderEntry> folder_entries(const std::string& linux_folder, int32_t attributes = vbNormal);

// Whether the Linux path `linux_folder` leads to a folder: one of the user's own folders when it
// was opened as one (never what a link put in its place since; a refused one is none), a folder
// directly in one of them without following a link, any other as its path leads.
bool is_linux_folder(const std::string& linux_folder);

}  // namespace rt
