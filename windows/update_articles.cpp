#include "windows/update_articles.h"

#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "shell/shell_state.h"

void editorial_form::design() {
    Caption = "Form1";
    Visible = false;
    File1.Pattern = "*.w98";
}

void editorial_form::Form_Load() {
    RT_SKIP(File1.Path = AppPath + "\\");
}

namespace windows {

std::vector<std::string> update_article_names() {
    std::vector<std::string> names;
    RT_SKIP({
        editorial_form& e = forms::form<editorial_form>();
        // A program folder that cannot be listed lists nothing.
        if (e.File1.Path.get().empty()) return;
        e.File1.Refresh();
        for (int32_t i = 0; i < e.File1.ListCount; ++i) names.push_back(e.File1.List(i));
    });
    forms::release<editorial_form>();
    return names;
}

std::string update_article_title(const std::string& name) {
    std::string title;
    int16_t f = 0;
    const bool read = RT_SKIP(f = rt::FreeFile()) &&
                      RT_SKIP(rt::Open(AppPath + "\\" + name, rt::OpenMode::Input, f)) &&
                      RT_SKIP(if (!rt::Eof(f)) rt::Input(f, title));
    if (f) RT_SKIP(rt::Close(f));
    // A binary file gives no title rather than a run of control characters.
    if (!read ||
        title.find_first_of(std::string("\0\x01\x02\x03\x04\x05\x06\x07\x08", 9)) != std::string::npos)
        return {};
    return title;
}

}  // namespace windows
