// The page element file name of a page title.
#include "shell/element_file.h"

#include "platform/runtime/error.h"
#include "platform/runtime/fs.h"
#include "shell/helpers.h"
#include "shell/shell_state.h"

std::string MAKE_ELEMENT_FILE_NAME(std::string_view title) {
    std::string folded(title);
    RT_SKIP(folded = REPLACE_ALL(folded, " ", ""));
    RT_SKIP(folded = REPLACE_ALL(folded, "-", "_"));
    static const char* const removed[] = {",", "'", "\x92", "\x91", ".",  "?", ")",
                                          "(", "[", "]",    ":",    "\\", "/"};
    for (const char* r : removed) RT_SKIP(folded = REPLACE_ALL(folded, r, ""));

    // The code: the sum of the ANSI codes of every character but the last, its last
    // three digits.
    int64_t sum = 0;
    for (size_t i = 0; i + 1 < folded.size(); ++i) sum += static_cast<unsigned char>(folded[i]);
    std::string code = std::to_string(sum % 1000);
    code.insert(0, 3 - code.size(), '0');

    std::string first = folded.substr(0, 1);
    RT_SKIP(rt::MkDir(DataDir + "\\data\\" + first));
    std::string base = folded.size() <= 8 ? folded : folded.substr(0, 8);
    return first + "\\" + base + "." + code;
}
