// The program folder's update files: update articles ("*.w98") and the update texts of
// pages ("<topic number>.i98"), from the source folder "updates".
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace bookc {

// Each "updates/*.txt" holds header lines, a blank line and a body. "file: <name>.w98"
// writes the body as that update article; "update-of: <title>" writes it as the update
// text of that page, named by the page's topic number (an empty body gives a file of 0
// bytes). Lines end with CR LF; the text is Windows-1252. Throws on an unknown title.
// Returns the pictures that the update articles name (the third field of their first line):
// the viewer loads them from the program folder.
std::vector<std::string> write_update_files(const std::filesystem::path& folder,
                                            const std::map<std::string, int>& topic_of_title,
                                            const std::filesystem::path& program);

}  // namespace bookc
