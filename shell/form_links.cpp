#include "shell/form_links.h"

#include "platform/forms/screen.h"
#include "platform/gdi/fonts.h"
#include "platform/runtime/error.h"

namespace shell {

namespace {

// The stand-in article font, used until the article window installs its own links.
ReportedFont& standin_font() {
    static ReportedFont font{"MS Sans Serif", 8.25, false, false};
    return font;
}

FormLinks defaults() {
    FormLinks links;
    links.send_command = [](const std::string&) {};
    links.place_main_window = [] {};
    links.probe_main_window_face = [](const std::string& face) { return gdi::font_exists(face); };
    links.set_article_font = [](const std::string& face, double size) {
        standin_font().name = face;
        standin_font().size = size;
    };
    links.set_article_colors = [](int32_t, int32_t) {};
    links.article_font = [] { return standin_font(); };
    links.record_base_font_size = [](double) {};
    links.set_main_back_color = [](int32_t) {};
    links.main_window_box = [] { return WindowBox{}; };
    links.article_window_box = [] { return WindowBox{}; };
    links.set_project_window_tag = [](const std::string&) {};
    links.item_clicked = [](const std::string&) {};
    return links;
}

}  // namespace

FormLinks& form_links() {
    static FormLinks links = defaults();
    return links;
}

void reset_form_links() {
    standin_font() = ReportedFont{"MS Sans Serif", 8.25, false, false};
    form_links() = defaults();
}

void set_pointer(int16_t shape) {
    RT_SKIP(forms::Screen.MousePointer = shape);
}

void send_command(const std::string& word) {
    if (form_links().send_command) form_links().send_command(word);
}

}  // namespace shell
