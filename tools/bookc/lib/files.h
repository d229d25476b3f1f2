// File output of the book compiler.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace bookc {

// Writes the bytes, creating the parent folders.
void write_file(const std::filesystem::path& path, std::string_view bytes);
std::string read_file(const std::filesystem::path& path);
// A Windows-style relative name ("data\S\SolarSys.049", Windows-1252) as a path on disk.
std::filesystem::path disk_path(const std::filesystem::path& root, std::string_view windows_name);

}  // namespace bookc
