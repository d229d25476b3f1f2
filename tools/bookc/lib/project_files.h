// The program folder's project and tour files, from the source folders "projects" and
// "tours".
#pragma once

#include <filesystem>
#include <string>

namespace bookc {

// Each "<folder>/*.txt" holds a header line "file: <name>.kvq", a blank line and the file's
// lines; a line "[product]" becomes the product title in brackets. The file is written to
// <program>/<folder>/<name> in Windows-1252 with CR LF line ends.
void write_project_files(const std::filesystem::path& source, const std::string& product_title,
                         const std::filesystem::path& program);

}  // namespace bookc
