// Reading and replacing the book's files for the authoring commands. Paths are the
// program's Windows-style paths, mapped by the run time. A file is never written in place:
// the new text goes to a temporary file beside it, which then takes the file's name, so a
// failed write leaves the old file as it was.
#pragma once

#include <optional>
#include <string>

namespace authoring {

// The whole file, or nothing when it is missing or cannot be read.
std::optional<std::string> read_whole(const std::string& path);

// "<folder>\<name>.<ext>" with another extension ("chap3.inf" -> "chap3.tmp").
std::string with_extension(const std::string& path, const std::string& extension);

// Writes `text` to <path>.tmp (`temp`), then replaces the file with it. False (and the old
// file untouched) when the temporary file cannot be written completely or the rename fails.
bool replace_whole(const std::string& path, const std::string& text, const std::string& temp);

// The chapter-file rewrite: `text` goes to the file's .tmp; the old .bak is deleted, the
// file becomes the .bak and the .tmp takes the file's name. An empty text or a failed write
// changes nothing; a failed rename puts the old file back. False when the file was not
// replaced.
bool replace_with_backup(const std::string& path, const std::string& text);

// Renames a file (false when it fails or the target exists).
bool rename_file(const std::string& from, const std::string& to);
bool remove_file(const std::string& path);
bool file_present(const std::string& path);

}  // namespace authoring
