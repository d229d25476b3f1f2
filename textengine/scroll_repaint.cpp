#include "textengine/scroll_repaint.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace textengine {

namespace {

struct RepaintLink {
    explicit RepaintLink(ScrollRepaint& repaint) : r(repaint) {}
    ScrollRepaint& r;
    std::string text;
    rt::Integer width;
    int32_t index = -1;
    std::string target;
};

LinkAreaRecord* link_record(RepaintLink& link, int32_t i) {
    return link.r.link_areas.contains(i) ? &link.r.link_areas(i) : nullptr;
}

void open_record(RepaintLink& link, forms::PictureBox& pic, bool spare) {
    link.index += 1;
    RT_SKIP(link.r.link_areas.ReDimPreserve(0, link.index + (spare ? 1 : 0)));
    if (auto* r = link_record(link, link.index)) {
        RT_SKIP(r->Left = rt::Integer(pic.CurrentX.get()));
        RT_SKIP(r->Top = rt::Integer(pic.CurrentY.get()));
        RT_SKIP(r->Bottom = r->Top + link.r.line_height);
    }
    link.width = 0;
}

// Adds a piece of link text to the current record (and the full text to the one before).
void add_link_piece(RepaintLink& link, std::string_view piece, rt::Integer width) {
    RT_SKIP(link.width += width);
    link.text += piece;
    if (auto* r = link_record(link, link.index)) {
        RT_SKIP(r->Right = r->Left + link.width);
        if (piece != link.text) {
            if (auto* prev = link_record(link, link.index - 1)) {
                prev->LinkText = link.text;
                prev->Target = link.target;
            }
        }
        r->LinkText = link.text;
        r->Target = link.target;
    }
}

std::string without_no_break(std::string_view s) {
    std::string out(s);
    std::replace(out.begin(), out.end(), kNoBreakBlank, ' ');
    return out;
}

// The painting column of the code table.
void apply_paint_code(char c, forms::PictureBox& pic, ReplayState& st, RepaintLink& link) {
    apply_font_code(pic, c, link.r.look);
    switch (c) {
        case 'f':
        case 'F':
            st.symbol = true;
            break;
        case 'n':
            st.symbol = false;
            break;
        case 'U':
            st.superscript = true;
            break;
        case 'u':
            st.superscript = false;
            break;
        case 'D':
            st.subscript = true;
            break;
        case 'd':
            st.subscript = false;
            break;
        case '1':
        case '2':
            RT_SKIP(pic.ForeColor = 0x0000FF);
            break;
        case 'c':
        case '0':
            RT_SKIP(pic.ForeColor = link.r.look.text);
            break;
        case 'J':
            open_record(link, pic, true);
            RT_SKIP(pic.ForeColor = link.r.look.jump);
            RT_SKIP(pic.Font.Underline = true);
            break;
        case 'j':
            RT_SKIP(pic.ForeColor = link.r.look.text);
            RT_SKIP(pic.Font.Underline = false);
            link.text.clear();
            link.width = 0;
            break;
        default:
            break;
    }
}

}  // namespace

void repaint_lines(ScrollRepaint& r) {
    forms::PictureBox& pic = r.pic;
    const int32_t v = r.first_line;
    RT_SKIP(pic.Font.Italic = false);
    RT_SKIP(pic.Font.Underline = false);
    RT_SKIP(pic.Font.Bold = false);
    RT_SKIP(pic.ForeColor = r.look.text);
    RT_SKIP(pic.Font.Name = r.look.font_name);
    RT_SKIP(pic.Font.Size = float(r.look.font_size));
    RT_SKIP(pic.BackColor = r.back_color);
    pic.canvas_back_color_changed();  // setting the background erases, also to the same colour
    RT_SKIP(r.line_height = rt::Integer(pic.TextHeight("P") + r.line_gap_pixels * double(r.twips_per_pixel)));
    RepaintLink link{r};
    r.link_areas.ReDim(0, 1);
    pic.CurrentX = r.left_margin;
    pic.CurrentY = r.top_margin;
    float line_top = r.top_margin;

    // Lines above the window: their codes only, applied to the font in one go.
    ReplayState st = normal_replay_state(r.look);
    replay_lines(st, r.lines, r.look, v, true);
    if (v > 0) {
        pic.set_font(st.font);
        RT_SKIP(pic.ForeColor = st.fore);
        link.text = st.link_text;
    }
    const float lh = r.line_height;
    const float tpp = r.twips_per_pixel;
    for (int32_t line = v; line <= v + r.lines_per_page + 1; ++line) {
        std::string_view text = source_line(r.lines, line);
        bool no_code = true;
        pic.CurrentX = r.left_margin;
        size_t at = 0;
        std::string target;
        for (;;) {
            size_t b = text.find('\\', at);
            if (b == std::string_view::npos) break;
            no_code = false;
            float x = std::round(pic.CurrentX.get()), y = std::round(pic.CurrentY.get());
            std::string piece(text.substr(at, b - at));
            if (st.last_code == 'K') {
                target = piece;
                piece.clear();
                if (auto* r = link_record(link, link.index)) r->Target = target;
                size_t k = text.find("\\k", at);
                if (k != std::string_view::npos) b = k;
            } else {
                target.clear();
            }
            link.target = target;
            if (st.last_code == 'D') pic.CurrentY = y + lh - pic.TextHeight("p") + lh / 5;
            if (st.last_code == 'U') pic.CurrentY = y - lh / 5;
            if (st.symbol) {
                if (st.superscript)
                    pic.CurrentY = y - tpp - lh / 5;
                else if (!st.subscript)
                    pic.CurrentY = y + lh - pic.TextHeight("");
            }
            if (st.last_code == 'J') {
                if (pic.CurrentX.get() == r.left_margin) open_record(link, pic, false);
                rt::Integer w = 0;
                RT_SKIP(w = piece_width(pic, piece, tpp));
                add_link_piece(link, piece, w);
            }
            std::string drawn = without_no_break(piece);
            if (pic.CurrentX.get() == r.left_margin)
                drawn.erase(0, std::min(drawn.find_first_not_of(' '), drawn.size()));
            RT_SKIP(pic.PrintOn(drawn));
            rt::Integer width = 0;
            RT_SKIP(width = piece_width(pic, drawn, tpp));
            pic.CurrentX = x + float(width);
            pic.CurrentY = y;
            if (b + 1 >= text.size()) {  // a backslash without its letter ends the line
                at = text.size();
                break;
            }
            st.last_code = text[b + 1];
            apply_paint_code(st.last_code, pic, st, link);
            at = b + 2;
        }
        std::string_view tail = at < text.size() ? text.substr(at) : std::string_view();
        // A line that ends right after its "\J" still closes the record there (Right = Left).
        if (st.last_code == 'J' && (!tail.empty() || !no_code)) {
            if (no_code) {
                std::string before = link.text;
                open_record(link, pic, false);
                if (auto* prev = link_record(link, link.index - 1))
                    prev->LinkText = before + std::string(tail);
            }
            rt::Integer w = 0;
            RT_SKIP(w = piece_width(pic, tail, tpp));
            add_link_piece(link, tail, w);
        }
        pic.CurrentY = line_top;
        RT_SKIP(pic.PrintOn(without_no_break(tail)));
        line_top += lh;
        pic.CurrentY = line_top;
    }
    RT_SKIP(pic.Font.Size = float(r.look.font_size));
    RT_SKIP(pic.Refresh());
}

}  // namespace textengine
