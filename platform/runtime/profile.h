// Profile (INI) files.
//
// Reading: a line "[name]" (blanks allowed before "[") starts a section, its name being
// what lies between "[" and the last "]", without blanks around it; a line holding "="
// is an entry of the current section, its key the text before the first "=" and its
// value the text after it, both without blanks (spaces, tabs) around them; one pair of
// double or single quotes enclosing the value is removed. Any other line, and anything
// before the first section, belongs to no entry and is ignored. Section and key names
// match without regard to case (Windows-1252 letters included); the first section and
// the first key of a name count. A missing file, section or key, and an empty value,
// give the default. At most size - 1 characters come back.
//
// Writing replaces the value of an existing key in its own line, adds a new key after the
// last entry of its section (right after the header when it has none), and adds a
// missing section at the end of the file, creating the file when it is missing. A value
// nullptr deletes the key's line; a key nullptr deletes the section (its header and every
// line up to the next section). Every other byte of the file stays as it was, so files
// that hold other text as well (menu.dat) keep it. New lines end with CR LF. A line break
// inside a value is written as a blank (it would otherwise start a line of its own);
// a key holding "=" or a line break, or a section name holding a line break, is refused.
// The new file is written beside the old one and renamed over it, so a crash leaves
// either the old or the new file. Nothing is written when nothing changes.
//
// A file name nullptr names win.ini in the Windows folder. Paths go through
// rt::map_path. Parsed files are kept keyed by path, size, inode and modification time,
// and forgotten whenever the run time changes the file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// The value of `key` in `section`, or `default_value` (less trailing blanks); at most
// size - 1 characters (size 0 gives "").
std::string profile_string(std::string_view section, std::string_view key, std::string_view default_value,
                           std::string_view file, uint32_t size = 0x7fffffff);
// The key names of a section / the section names of a file, in file order.
std::vector<std::string> profile_keys(std::string_view section, std::string_view file);
std::vector<std::string> profile_sections(std::string_view file);

// True when a file can hold `key` in `section`: the names write_profile_string does not refuse.
bool profile_names_allowed(std::string_view section, std::string_view key);

// Writes, deletes a key, deletes a section; false when the file could not be written or
// the names are refused.
bool write_profile_string(std::string_view section, std::string_view key, std::string_view value,
                          std::string_view file);
bool delete_profile_key(std::string_view section, std::string_view key, std::string_view file);
bool delete_profile_section(std::string_view section, std::string_view file);

}  // namespace rt

// The Win32 calls as the code makes them. A key nullptr on reading lists the section's
// keys, a section nullptr the file's sections (each name followed by a NUL, the list
// ended by another NUL). The result is the number of characters copied, without the NUL.
uint32_t GetPrivateProfileStringA(const char* section, const char* key, const char* default_value,
                                  char* buffer, uint32_t size, const char* file);
// The same into a std::string used as a buffer, as the code keeps it: the value is copied
// to its start (at most min(size, its length) - 1 characters, then a NUL when it fits).
uint32_t GetPrivateProfileStringA(std::string_view section, std::string_view key,
                                  std::string_view default_value, std::string& buffer, uint32_t size,
                                  std::string_view file);
int32_t WritePrivateProfileStringA(const char* section, const char* key, const char* value, const char* file);
