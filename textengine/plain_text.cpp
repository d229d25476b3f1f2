// MAKE_PLAIN_TEXT: the current page's text without its heading line, footer and codes,
// for the copy-text dialog; the result is left in TextBuffer(0).
#include "shell/textengine_needs.h"
#include "textengine/textengine.h"

void MAKE_PLAIN_TEXT() {
    TextBuffer.ReDim(0, 1);
    std::string& t = TextBuffer(0);
    t = PageText;
    auto replace = [&t](std::string_view find, std::string_view with) { RT_SKIP(t = REPLACE_ALL(t, find, with)); };
    replace("\\U\\B\\C0000FF", "");
    replace("\\c\\u\\b", "");
    if (!PageFooter.empty() && PageFooter.size() + 2 <= t.size()) t.resize(t.size() - PageFooter.size() - 2);
    if (PageHeading.size() + 8 <= t.size()) t.erase(0, PageHeading.size() + 8);
    replace("\xBF", " ");
    replace("\\p", "\r\n\r\n");
    for (const char* code : {"\\B", "\\b", "\\I", "\\i", "\\U", "\\u", "\\P"}) replace(code, "");
    replace("\\p", "\r\n");
    for (const char* code : {"\\c", "\\J", "\\j", "\\H", "\\h", "\\1", "\\2", "\\3", "\\4", "\\5", "\\6", "\\7",
                             "\\8", "\\9", "\\F", "\\f", "\\U", "\\u", "\\D", "\\d", "\\c", "\\n"})
        replace(code, "");
    // Link targets "\Ksp_<1..99>\k" are removed whole when the text's first "sp_" is not
    // its first character. Without any "\Ksp_" in the text there is nothing to remove.
    size_t sp = t.find("sp_");
    if (sp != std::string::npos && sp >= 1 && sp < 32767 && t.find("\\Ksp_") != std::string::npos) {
        for (int n = 1; n <= 99; ++n) replace("\\Ksp_" + std::to_string(n) + "\\k", "");
    }
    replace("\\K", " ");
    replace("\\k", " ");
    replace("\r\n\r\n", "\r\n");
}
