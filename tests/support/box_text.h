// What a message box was given, read back from what it shows: a box breaks a word too long for
// it (a long path) into lines of its own.
#pragma once

#include <string>
#include <vector>

namespace test_support {

// A box's text `shown` without the line breaks the box put into words too long for it (a
// long path) where the text it was given, `given`, has none: `given` itself when that is all
// the box changed.
inline std::string as_given(const std::string& shown, const std::string& given) {
    std::string out;
    for (size_t s = 0; s < shown.size();) {
        if (shown.compare(s, 2, "\r\n") == 0 && given.compare(out.size(), 2, "\r\n") != 0) {
            s += 2;
            continue;
        }
        out += shown[s++];
    }
    return out;
}
// The same for the texts of several boxes, each against its own.
inline std::vector<std::string> as_given(std::vector<std::string> shown,
                                         const std::vector<std::string>& given) {
    for (size_t i = 0; i < shown.size() && i < given.size(); ++i) shown[i] = as_given(shown[i], given[i]);
    return shown;
}

}  // namespace test_support
