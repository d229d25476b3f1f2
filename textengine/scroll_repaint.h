// The scroll repaint that the article window and the dictionary's definition share: the
// lines from a scroll position on are drawn from the line table after the codes of the
// lines above are replayed, and the link records are rebuilt for the pieces drawn.
#pragma once

#include "platform/forms/controls.h"
#include "platform/runtime/array.h"
#include "textengine/article_lines.h"
#include "textengine/textengine_state.h"

namespace textengine {

struct ScrollRepaint {
    forms::PictureBox& pic;
    LineSource lines;
    TextLook look;
    COLORREF back_color = 0xFFFFFF;
    rt::Array<LinkAreaRecord>& link_areas;
    rt::Integer& line_height;
    float twips_per_pixel = 15;
    float left_margin = 0, top_margin = 0;
    double line_gap_pixels = 2;  // pixels added to the height of "P" for a line
    int32_t first_line = 0;      // the scroll value
    int32_t lines_per_page = 0;  // lines drawn: lines_per_page + 2
};

// Resets the font, sets the background (erasing the drawing), then draws the lines.
void repaint_lines(ScrollRepaint& r);

}  // namespace textengine
