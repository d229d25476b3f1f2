// The article layout and its dictionary copy: one scan of the marked-up text that paints
// the first window page, shows it, and measures the rest into the line table and the
// link records. The article and dictionary renderers differ only in the points that
// LayoutTarget's `dictionary` flag selects.
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "textengine/textengine_state.h"

namespace textengine {

struct LayoutTarget {
    bool dictionary = false;  // the dictionary window's variant
    // Dictionary only: after the first page the text is measured in a loop of its own, which
    // keeps the font and colour in locals; off, every piece goes through the picture's font
    // object as on the first page (the reference the loop is held to).
    bool measure_in_one_loop = false;
    forms::PictureBox* Picture1 = nullptr;
    forms::VScrollBar* VScroll1 = nullptr;
    forms::Form* window = nullptr;       // shown with the first page (article only)
    forms::Control* aheading = nullptr;  // refreshed with the window (article only)

    std::string_view text;  // the marked-up text
    double twips_per_pixel = 15;
    int16_t left_margin = 0, top_margin = 0, line_width_limit = 0;
    std::string font_name;
    double font_size = 0;
    COLORREF text_color = 0, back_color = 0xFFFFFF, heading_color = 0, jump_color = 0;

    rt::Array<rt::Integer>* line_starts = nullptr;
    rt::Array<rt::Integer>* line_tops = nullptr;  // null: no line-top table
    rt::Array<LinkAreaRecord>* link_areas = nullptr;
    rt::Integer* line_height = nullptr;
    rt::Integer* line_count = nullptr;
    rt::Integer* first_page_shown = nullptr;
    rt::Integer* lines_per_page = nullptr;
};

// Lays the text out from its start. The article variant returns early when it gives way
// (RenderState 0 or 4) and otherwise ends with RenderState 3.
void run_markup_layout(const LayoutTarget& target);

}  // namespace textengine
