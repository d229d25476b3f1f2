#include "chrome/drawing.h"

#include <cmath>

#include "chrome/chapter_form.h"
#include "platform/runtime/error.h"
#include "shell/shell_state.h"

void DRAW_PICBUF_TEXT(shell::PicbufControl& c, const std::string& text, int left, int top, int width,
                      int height, const std::string&, double size, int alignment) {
    const bool plain = alignment == 5;
    RT_SKIP(c.Font.Size = static_cast<float>(size * TwipsPerPixel / 15.0));
    RT_SKIP(c.Font.Name = "Arial");
    RT_SKIP(c.Font.Bold = true);
    if (plain) {
        RT_SKIP(c.Font.Bold = false);
        RT_SKIP(c.TextAlignment = 0);
    } else {
        RT_SKIP(c.TextAlignment = static_cast<int16_t>(alignment));
    }
    std::string shown = text;
    RT_SKIP(c.Text = shown);
    RT_SKIP(c.SelectWidth = static_cast<int16_t>(width));
    RT_SKIP(c.SelectHeight = static_cast<int16_t>(height));
    RT_SKIP(c.SelectLeft = static_cast<int16_t>(left));
    RT_SKIP(c.SelectTop = static_cast<int16_t>(top));
    if (plain) {
        RT_SKIP(c.ForeColor = 0xFFFFFF);
    } else {
        RT_SKIP(c.ForeColor = 0);
        int ellipsis = 0;
        RT_SKIP(c.Text = "...");
        RT_SKIP(ellipsis = c.TextWide());
        RT_SKIP(c.Text = shown);
        bool too_wide = false;
        RT_SKIP(too_wide = c.TextWide() > c.SelectWidth());
        if (too_wide && !text.empty()) {
            // The longest shorter text that fits with "..." after it; none fits: no text.
            const auto cut = longest_fitting_prefix(text.size() - 1, [&](size_t n) {
                bool fits = false;
                RT_SKIP(c.Text = text.substr(0, n));
                RT_SKIP(fits = ellipsis + c.TextWide() < c.SelectWidth());
                return fits;
            });
            shown = cut ? text.substr(0, *cut) + "..." : "";
            RT_SKIP(c.Text = shown);
        }
        RT_SKIP(c.TextDraw());
    }
    RT_SKIP(c.SelectLeft = static_cast<int16_t>(left));
    RT_SKIP(c.SelectTop = static_cast<int16_t>(top - 1));
    RT_SKIP(c.TextDraw());
    if (!plain) {
        RT_SKIP(c.SelectLeft = static_cast<int16_t>(left - 1));
        RT_SKIP(c.SelectTop = static_cast<int16_t>(top - 1));
        RT_SKIP(c.ForeColor = 0xFFFFFF);
        RT_SKIP(c.TextDraw());
    }
    RT_SKIP(c.TextAutoSize = false);
}

namespace {

void select(shell::PicbufControl& c, int left, int top, int width, int height) {
    RT_SKIP(c.SelectLeft = static_cast<int16_t>(left));
    RT_SKIP(c.SelectTop = static_cast<int16_t>(top));
    RT_SKIP(c.SelectWidth = static_cast<int16_t>(width));
    RT_SKIP(c.SelectHeight = static_cast<int16_t>(height));
}

void outline(shell::PicbufControl& c, double width, double height) {
    RT_SKIP(c.FillStyle = 1);
    select(c, 0, 0, static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height)));
    RT_SKIP(c.ForeColor = 0);
    RT_SKIP(c.DrawStyle = 0);
    RT_SKIP(c.Rect());
}

}  // namespace

void DRAW_BEVEL_BOX(shell::PicbufControl& c, int left, int top, int width, int height, COLORREF edge1,
                    COLORREF edge2, COLORREF face) {
    RT_SKIP(c.FillColor = face);
    select(c, left, top, width, height);
    RT_SKIP(c.Rect());
    RT_SKIP(c.FillColor = edge1);
    select(c, left, top, 2, height);
    RT_SKIP(c.Rect());
    select(c, left, top, width, 2);
    RT_SKIP(c.Rect());
    RT_SKIP(c.FillColor = edge2);
    select(c, left + width - 2, top, 2, height);
    RT_SKIP(c.Rect());
    select(c, left, top + height - 2, width, 2);
    RT_SKIP(c.Rect());
    select(c, left, top, width, height);
}

void FRAME_TITLE_BAR() {
    chapter_form& m = chapter();
    const float tpp = static_cast<float>(TwipsPerPixel);
    outline(m.aheading, m.aheading.Width / tpp, m.aheading.Height / tpp + tpp);
}

void FRAME_CHAPTER_BAR() {
    chapter_form& m = chapter();
    const float tpp = static_cast<float>(TwipsPerPixel);
    int16_t image_height = 0;
    RT_SKIP(image_height = m.sound.Yresolution());
    outline(m.sound, m.Width / tpp, image_height);
}
