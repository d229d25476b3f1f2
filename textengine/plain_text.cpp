// MAKE_PLAIN_TEXT: the current page's text without its heading line, footer and codes,
// for the copy-text dialog; the result is left in TextBuffer(0).
#include "textengine/host.h"
#include "textengine/textengine.h"
#include "textengine/textengine_state.h"

namespace {
// Every occurrence, left to right, inserted text not searched again. Unlike REPLACE_ALL it
// has no 16-bit position limit, so a page longer than 32767 characters loses all its
// codes as well instead of keeping those of every step that met the limit.
void replace_every(std::string& t, std::string_view find, std::string_view with) {
    size_t p = t.find(find);
    if (p == std::string::npos) return;
    std::string out;
    out.reserve(t.size());
    size_t start = 0;
    for (; p != std::string::npos; p = t.find(find, start)) {
        out.append(t, start, p - start);
        out.append(with);
        start = p + find.size();
    }
    out.append(t, start, std::string::npos);
    t = std::move(out);
}
}  // namespace

void MAKE_PLAIN_TEXT() {
    TextBuffer.ReDim(0, 1);
    std::string& t = TextBuffer(0);
    t = PageText;
    auto replace = [&t](std::string_view find, std::string_view with) { replace_every(t, find, with); };
    replace("\\U\\B\\C0000FF", "");
    replace("\\c\\u\\b", "");
    if (!PageFooter.empty() && PageFooter.size() + 2 <= t.size()) t.resize(t.size() - PageFooter.size() - 2);
    if (PageHeading.size() + 8 <= t.size()) t.erase(0, PageHeading.size() + 8);
    replace("\xBF", " ");
    replace("\\p", "\r\n\r\n");
    for (const char* code : {"\\B", "\\b", "\\I", "\\i", "\\U", "\\u", "\\P"}) replace(code, "");
    replace("\\p", "\r\n");
    for (const char* code : {"\\c", "\\J", "\\j", "\\H", "\\h", "\\1", "\\2", "\\3", "\\4", "\\5", "\\6",
                             "\\7", "\\8", "\\9", "\\F", "\\f", "\\U", "\\u", "\\D", "\\d", "\\c", "\\n"})
        replace(code, "");
    // Link targets "\Ksp_<1..99>\k" are removed whole when the text's first "sp_" is not
    // its first character. Without any "\Ksp_" in the text there is nothing to remove.
    size_t sp = t.find("sp_");
    if (sp != std::string::npos && sp >= 1 && t.find("\\Ksp_") != std::string::npos) {
        for (int n = 1; n <= 99; ++n) replace("\\Ksp_" + std::to_string(n) + "\\k", "");
    }
    replace("\\K", " ");
    replace("\\k", " ");
    replace("\r\n\r\n", "\r\n");
}
