// STAND-IN until the authoring kit's first share lands (replaced by its file store and its
// page element file writer): the least of both that the caption editor, the hypertext
// editor and Insert File call.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace authoring {

// How a page element file's count line is written.
enum class CountLine {
    Always,         // the element count, even for no elements
    OmitWhenEmpty,  // a list without elements starts with its "#" lines
};

struct ElementLine {
    std::string file;     // picture, table or chart file, or "0"
    std::string type;     // movie or sound file, or "0"
    std::string caption;  // written between double quotes
};

// The lines of a text (CR LF, LF or a lone CR end a line); a final line end adds no line.
std::vector<std::string> split_lines(std::string_view text);
// The whole file, or nothing when it is missing or cannot be read.
std::optional<std::string> read_whole(const std::string& path);
// Writes `text` to `temp`, then gives it the file's name; false (old file untouched) on failure.
bool replace_whole(const std::string& path, const std::string& text, const std::string& temp);
// Writes the page element file (DataDir\data\<name>) whole; false when it could not be written.
bool write_element_file(const std::string& element_file_name, CountLine form,
                        const std::vector<ElementLine>& elements, const std::vector<std::string>& topics);

}  // namespace authoring
