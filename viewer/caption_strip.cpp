// The caption strip: the picture counter ("2 of 5", " in Slide Show" while the slide show
// runs) and the element's caption, drawn into the picture toolbar strip's image beside or
// under its buttons and cut with "..." to the room there is.
#include <cmath>

#include "charts/charts_state.h"
#include "chrome/chapter_form.h"
#include "chrome/drawing.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "shell/shell_state.h"
#include "viewer/media_display.h"
#include "viewer/page_text.h"
#include "viewer/viewer_state.h"

namespace {
// Where the picture counter starts in the strip (pixels): beside the buttons, which are
// smaller on screens of 640 pixels or less.
int counter_left(bool wide) {
    return wide ? 221 : 179;
}
bool wide_screen() {
    const int tpp = int(viewer::px());
    bool wide = true;
    RT_SKIP(wide = forms::Screen.Width > float(tpp * 640));
    return wide;
}

// The first `length` characters, one fewer when they end in an odd run of "&" (half of a
// doubled ampersand), so that a cut never splits one.
size_t whole_ampersands(const std::string& text, size_t length) {
    size_t run = 0;
    while (run < length && text[length - 1 - run] == '&') ++run;
    return run % 2 == 1 ? length - 1 : length;
}
}  // namespace

void DRAW_CAPTION_STRIP(const std::string& caption) {
    auto& main = chapter();
    auto& bar = main.picbar;
    if (caption.empty()) {
        RT_SKIP(bar.Load());
        RT_SKIP(bar.Refresh());
    }
    int16_t sel_left = 0, sel_top = 0, sel_width = 0, sel_height = 0;
    RT_SKIP(sel_left = bar.SelectLeft);
    RT_SKIP(sel_top = bar.SelectTop);
    RT_SKIP(sel_width = bar.SelectWidth);
    RT_SKIP(sel_height = bar.SelectHeight);
    PictureBarTop = sel_top;

    const int tpp = int(viewer::px());
    const bool wide = wide_screen();
    const int x = counter_left(wide);
    const int s = wide ? 10 : 8;
    auto points = [tpp](int size) { return float(size * tpp) / 15.0f; };
    int strip = 0, button_row = 0, xres = 0, yres = 0;
    RT_SKIP(strip = int(bar.Width / float(tpp)));
    RT_SKIP(button_row = main.edit_text.Yresolution);
    RT_SKIP(xres = bar.Xresolution);
    RT_SKIP(yres = bar.Yresolution);
    RT_SKIP(bar.Font.Bold = false);
    RT_SKIP(bar.Font.Name = "Arial");
    RT_SKIP(bar.Font.Size = points(s));
    RT_SKIP(bar.Text = " ");

    std::string counter;
    if (MediaCount >= 2) counter = std::to_string(MediaIndex + 1) + " of " + std::to_string(int(MediaCount));
    bool slide_show = false;
    RT_SKIP(slide_show = main.Timer2.Enabled);
    if (slide_show) counter += " in Slide Show";
    if (!counter.empty()) {
        RT_SKIP({
            bar.Text = counter;
            int top = 4;
            if (!wide) top = button_row - bar.TextHigh + 1;
            if (strip - x > bar.TextWide) DRAW_PICBUF_TEXT(bar, counter, x, top, xres, yres, "Arial", s, 5);
        });
    }
    RT_SKIP(bar.Font.Bold = true);

    std::string text = caption;
    if (text.empty()) RT_SKIP(text = viewer::replace_every(MediaItems(MediaIndex, 2), "\\I", ""));
    for (const char* code : {"\\i", "\\B", "\\b", "\\c", "\\1", "\\2"})
        text = viewer::replace_every(text, code, "");
    if (size_t at = text.find('\\'); at != std::string::npos) text.resize(at);

    const int room = wide ? strip - 6 : strip - 2 - x;
    RT_SKIP({
        bar.Font.Size = points(s + 1);
        bar.Font.Bold = true;
        bar.Text = "...";
        const int dots = bar.TextWide;
        text = viewer::replace_every(text, "&", "&&");
        bar.Text = text;
        if (bar.TextWide > room && !text.empty()) {
            // The longest shorter text that leaves room for "..."; none: no text at all.
            const auto cut = longest_fitting_prefix(text.size() - 1, [&](size_t n) {
                bar.Text = text.substr(0, whole_ampersands(text, n));
                return bar.TextWide < room - dots;
            });
            text = cut ? text.substr(0, whole_ampersands(text, *cut)) + "..." : "";
        }
    });
    RT_SKIP(bar.Font.Bold = false);
    const int left = wide ? 6 : x;
    const int top = wide ? button_row + 4 : (counter.empty() ? 8 : 2);
    RT_SKIP(DRAW_PICBUF_TEXT(bar, text, left, top, xres, yres, "Arial", s + 1, 0));

    RT_SKIP(bar.SelectLeft = sel_left);
    RT_SKIP(bar.SelectTop = PictureBarTop);
    RT_SKIP(bar.SelectWidth = sel_width);
    RT_SKIP(bar.SelectHeight = sel_height);
    RT_SKIP(bar.Refresh());
}

namespace viewer {

int picture_bar_pixels() {
    // "10 of 10" in the counter's font takes some 50 pixels.
    return counter_left(wide_screen()) + 64;
}

}  // namespace viewer
