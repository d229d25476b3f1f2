// Text, bevelled boxes and outlines drawn into an image control through its own members.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/gdi/types.h"
#include "shell/image_control.h"

// The greatest length from 0 to `longest` for which `fits` holds, or none when even 0 does
// not fit. `fits` must hold for every length below one that fits, as a text's width grows
// with its length; halving the range keeps the number of measures to the logarithm of the
// text's length, however long the content's text.
template <class Fits>
std::optional<size_t> longest_fitting_prefix(size_t longest, Fits&& fits) {
    if (!fits(size_t(0))) return std::nullopt;
    size_t lo = 0, hi = longest;  // fits(lo) holds; the answer lies in lo .. hi
    while (lo < hi) {
        const size_t mid = lo + (hi - lo + 1) / 2;
        if (fits(mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

// Writes a text into the rectangle (image pixels). Alignment 5 is the plain style (white,
// once, not bold); any other value is the embossed style with that alignment, cut with "..."
// when too wide. The size is in points at 15 twips per pixel; the font is always Arial.
void DRAW_PICBUF_TEXT(shell::PicbufControl& control, const std::string& text, int left, int top, int width,
                      int height, const std::string& font_name, double size, int alignment);
// A box with 2-pixel edges: edge1 top and left, edge2 right and bottom, face inside.
void DRAW_BEVEL_BOX(shell::PicbufControl& control, int left, int top, int width, int height, COLORREF edge1,
                    COLORREF edge2, COLORREF face);
// Black outlines of the main window's title strip and chapter bar.
void FRAME_TITLE_BAR();
void FRAME_CHAPTER_BAR();
