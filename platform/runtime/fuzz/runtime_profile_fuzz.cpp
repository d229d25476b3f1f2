// Fuzz target of the profile-file reader and writer: the input is a file's text; the
// section and key are taken from its own lines. Reading never fails, and a value written
// is read back as the reading rules give it.
// A deleted key loses its line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/runtime/profile_internal.h"
#include "platform/runtime/text.h"

namespace {

using rt::detail::Change;

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // The first header and entry of the text name what is read and written.
    std::string section = "s", key = "k";
    bool have_section = false, have_key = false;
    for (size_t at = 0; at < text.size();) {
        rt::detail::ProfileLine line = rt::detail::classify_line(text, at);
        check(line.next > at && line.end <= line.next && line.next <= text.size());
        at = line.next;
        if (line.kind == rt::detail::ProfileLine::Header && !have_section) {
            section = line.name;
            have_section = true;
        }
        if (line.kind == rt::detail::ProfileLine::Entry && !have_key) {
            key = line.name;
            have_key = true;
        }
    }
    (void)rt::detail::profile_value_in_text(text, section, key);

    const std::string value = size > 3 ? std::string(text.substr(size - 3)) : std::string("v");
    auto written = rt::detail::edit_profile_text(text, section, key, value, Change::Set);
    if (written) {
        // Line breaks become blanks, then the reading rules apply.
        std::string clean;
        for (size_t i = 0; i < value.size(); ++i) {
            if (value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
            clean += (value[i] == '\r' || value[i] == '\n') ? ' ' : value[i];
        }
        std::string expected(rt::detail::unquote(rt::detail::trim_blanks(clean)));
        check(rt::detail::profile_value_in_text(*written, section, key) == expected);
        auto removed = rt::detail::edit_profile_text(*written, section, key, {}, Change::DeleteKey);
        // One line less (a later line of the same key may then be read).
        check(removed && removed->size() < written->size());
    }
    auto without = rt::detail::edit_profile_text(text, section, {}, {}, Change::DeleteSection);
    check(without && without->size() <= text.size());
    return 0;
}
