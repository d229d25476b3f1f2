// Internals of the profile files, shared with their fuzz target and tests.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rt::detail {

// One line of a profile file: [begin, end) is its text without the line end, `next`
// the start of the following line.
struct ProfileLine {
    enum Kind { Other, Header, Entry };
    size_t begin = 0, end = 0, next = 0;
    Kind kind = Other;
    std::string_view name;   // section name or key, without blanks around it
    std::string_view value;  // entry: the text after "=", as it stands
};
ProfileLine classify_line(std::string_view text, size_t begin);
std::string_view trim_blanks(std::string_view s);
std::string_view unquote(std::string_view v);

// The value a read of section / key finds in a file's text ("" when none).
std::string profile_value_in_text(std::string_view text, std::string_view section, std::string_view key);

// A file's text after a write, a key deletion or a section deletion; nothing when the
// names are refused.
enum class Change { Set, DeleteKey, DeleteSection };
std::optional<std::string> edit_profile_text(std::string_view text, std::string_view section,
                                             std::string_view key, std::string_view value, Change change);

}  // namespace rt::detail
