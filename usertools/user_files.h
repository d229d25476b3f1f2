// The reader's own files in the Windows folder (bookmarks, notes) and the removal of one
// entry from such a file or from a project file.
#pragma once

#include <functional>
#include <string>

namespace usertools {
// The program's base name: its file name without the dot and extension.
std::string base_name();
// WindowsDir & base name & ".bok".
std::string bookmark_file();
// The note file's name within the Windows folder: base name & ".uat".
std::string note_file_name();
// Work that cannot go where it belongs (its folder cannot be written, or is full) is kept in
// a file of the reader's own: `write` is tried with the Windows folder, then the home folder,
// then the reader's private folder in the temporary folder (rt::private_temp_folder; each with
// its closing separator) until it returns true. The files it makes there are the reader's
// alone (0600). The Linux path of the folder that took it, or "" when none did.
std::string keep_where_possible(const std::function<bool(const std::string& folder)>& write);
// The reader's own file `name`, made by `write` (given its path in each folder in turn, as
// above) in the first folder where it returns true. The file's Linux path, or "" when no
// folder took it.
std::string keep_own_file(const std::string& name, const std::function<bool(const std::string& file)>& write);
// Adds `entry` (UTF-8) to the end of the reader's own file of that name, kept as above and
// readable by the reader alone; a folder whose file of that name cannot be read is passed
// over, so that what it holds is never replaced. The file's Linux path, or "" when no folder
// took it.
std::string keep_in_own_file(const std::string& name, const std::string& entry);
}  // namespace usertools

// Removes every line that starts with the quoted key (compared without regard to case)
// from folder & fileName. The file is replaced only by a complete copy, written and synced
// under a unique temporary name beside it and renamed over it (rt::replace_file_contents);
// a missing file stays missing and a failure leaves the file as it was. True when the file
// holds no such line afterwards.
bool DELETE_FILE_ENTRY(const std::string& folder, const std::string& fileName, const std::string& key);
