// Reading and replacing the book's files for the authoring commands. Paths are the
// program's Windows-style paths, mapped by the run time. A file is never written in place:
// it is replaced whole by the run time's one writer (rt::replace_file_contents), so a
// failed write leaves the old file as it was; it is read by the run time's one reader
// (rt::read_file_contents), or through a file number into memory kept for the next read
// (read_whole).
#pragma once

#include <string>
#include <string_view>

namespace authoring {

// The whole file read into `bytes`, in the memory it holds when that is enough (a chapter
// file read at every step command takes no new memory); false when the file is missing, a
// folder, or cannot be read whole.
bool read_whole(const std::string& path, std::string& bytes);

// "<folder>\<name>.<ext>" with another extension ("chap3.inf" -> "chap3.tmp").
std::string with_extension(const std::string& path, const std::string& extension);

// The chapter-file rewrite: the file's old text becomes its .bak (one generation: an older
// .bak is replaced), then `text` replaces the file. An empty text, or a file that is not
// there to read, changes nothing. False when the file was not replaced (it is then as it
// was; a failure after the backup leaves the .bak holding the same text as the file).
bool replace_with_backup(const std::string& path, std::string_view text);

// Renames a file (false when it fails or the target exists).
bool rename_file(const std::string& from, const std::string& to);
bool remove_file(const std::string& path);
bool file_present(const std::string& path);
bool folder_present(const std::string& path);

}  // namespace authoring
