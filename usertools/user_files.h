// The reader's own files in the Windows folder (bookmarks, notes) and the removal of one
// entry from such a file or from a project file.
#pragma once

#include <string>

namespace usertools {
// The program's base name: its file name without the dot and extension.
std::string base_name();
// WindowsDir & base name & ".bok".
std::string bookmark_file();
// The note file's name within the Windows folder: base name & ".uat".
std::string note_file_name();
}  // namespace usertools

// Removes every line that starts with the quoted key (compared without regard to case)
// from folder & fileName. The file is replaced only by a complete copy, written and synced
// under a unique temporary name beside it and renamed over it (rt::replace_file_contents);
// a missing file stays missing and a failure leaves the file as it was. True when the file
// holds no such line afterwards.
bool DELETE_FILE_ENTRY(const std::string& folder, const std::string& fileName, const std::string& key);
