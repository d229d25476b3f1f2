// What the shell's procedures need of forms that other parts of the program build: the
// main window `chapter`, the article window `textarea` and the project window
// `slide_show`. Each link is one statement of those procedures ("chapter.Text1 = word"
// and its change handler, "textarea.Picture1.FontName = face", ...). The forms' owners
// install their links when their forms exist; until then each link does the least that
// keeps the shell's procedures meaningful (documented per link), so the shell runs and
// is tested on its own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace shell {

// A font as a surface reports it.
struct ReportedFont {
    std::string name;
    double size = 0;
    bool bold = false;
    bool italic = false;
};

// A window's place in twips (a centred window can lie at half a twip).
struct WindowBox {
    double left = 0, top = 0, width = 0, height = 0;
};

struct FormLinks {
    // chapter.Text1 = word, then chapter.Text1_Change (the main window's command channel).
    // Default: does nothing.
    std::function<void(const std::string& word)> send_command;

    // The first steps of chapter.LOAD_SETTINGS: lay out the contents screen's hot-spot
    // frames and place and centre the main window. Default: does nothing.
    std::function<void()> place_main_window;

    // Give the main window's own font the face; false when the face is refused.
    // Default: whether the drawing layer has the face.
    std::function<bool(const std::string& face)> probe_main_window_face;

    // textarea.Picture1: its font face and size, and its colours. Defaults keep the
    // values in a stand-in font so that article_font reports them back.
    std::function<void(const std::string& face, double size)> set_article_font;
    std::function<void(int32_t back_color, int32_t fore_color)> set_article_colors;
    // What textarea.Picture1.Font reports now (face, size, bold, italic).
    std::function<ReportedFont()> article_font;

    // Records in the text engine's TextViewState the article font size in effect.
    // Default: does nothing.
    std::function<void(double size)> record_base_font_size;

    // chapter.BackColor. Default: does nothing.
    std::function<void(int32_t color)> set_main_back_color;

    // The places of the main window and of textarea. Defaults: all 0.
    std::function<WindowBox()> main_window_box;
    std::function<WindowBox()> article_window_box;

    // slide_show.Tag = text. Default: does nothing.
    std::function<void(const std::string& tag)> set_project_window_tag;

    // chapter.ItemClicked caption (the popup menus' dispatcher). Default: does nothing.
    std::function<void(const std::string& caption)> item_clicked;
};

// The installed links (filled with the defaults on first use).
FormLinks& form_links();
// Back to the defaults (tests).
void reset_form_links();

// Screen.MousePointer = shape (a refused value is skipped).
void set_pointer(int16_t shape);

// Sending a word on the main window's command channel.
void send_command(const std::string& word);

}  // namespace shell
