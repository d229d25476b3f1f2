// textarea.VScroll1_Change: repaints the article window from the line given by the
// scroll value, taking line breaks from the line table, after replaying the codes of
// the lines above; rebuilds LinkAreas for the link pieces it paints.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "chrome/chrome_state.h"
#include "dictionary/dictionary_state.h"
#include "platform/forms/screen.h"
#include "printing/printing_state.h"
#include "projects/projects_state.h"
#include "shell/helpers.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "textengine/article_lines.h"
#include "textengine/textengine_state.h"
#include "viewer/viewer_state.h"
#include "windows/textarea.h"
#include "windows/windows_state.h"

namespace {

using textengine::kNoBreakBlank;

struct RepaintLink {
    std::string text;
    rt::Integer width;
    int32_t index = -1;
    std::string target;
};

LinkAreaRecord* link_record(int32_t i) {
    return LinkAreas.contains(i) ? &LinkAreas(i) : nullptr;
}

void open_record(RepaintLink& link, forms::PictureBox& pic, bool spare) {
    link.index += 1;
    RT_SKIP(LinkAreas.ReDimPreserve(0, link.index + (spare ? 1 : 0)));
    if (auto* r = link_record(link.index)) {
        RT_SKIP(r->Left = rt::Integer(pic.CurrentX.get()));
        RT_SKIP(r->Top = rt::Integer(pic.CurrentY.get()));
        RT_SKIP(r->Bottom = r->Top + LineHeight);
    }
    link.width = 0;
}

// Adds a piece of link text to the current record (and the full text to the one before).
void add_link_piece(RepaintLink& link, std::string_view piece, rt::Integer width) {
    RT_SKIP(link.width += width);
    link.text += piece;
    if (auto* r = link_record(link.index)) {
        RT_SKIP(r->Right = r->Left + link.width);
        if (piece != link.text) {
            if (auto* prev = link_record(link.index - 1)) {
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
void apply_paint_code(char c, forms::PictureBox& pic, textengine::ReplayState& st, RepaintLink& link) {
    textengine::apply_font_code(pic, c);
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
            RT_SKIP(pic.ForeColor = COLORREF(int32_t(TextColor)));
            break;
        case 'J':
            open_record(link, pic, true);
            RT_SKIP(pic.ForeColor = COLORREF(int32_t(JumpColor)));
            RT_SKIP(pic.Font.Underline = true);
            break;
        case 'j':
            RT_SKIP(pic.ForeColor = COLORREF(int32_t(TextColor)));
            RT_SKIP(pic.Font.Underline = false);
            link.text.clear();
            link.width = 0;
            break;
        default:
            break;
    }
}

}  // namespace

void textarea_form::VScroll1_Change() {
    forms::PictureBox& pic = Picture1;
    RT_SKIP(pic.MousePointer = 0);
    if (TextViewState.RepaintLock == -1) return;
    RT_SKIP(textengine::fill_white(pic, pic.Width, pic.Height));
    int32_t v = std::abs(int32_t(VScroll1.Value.get()));
    TextBuffer.ReDim(0, 1);
    {
        int32_t skip = LineStarts.contains(v) ? int32_t(LineStarts(v)) : 0;
        TextBuffer(0) = size_t(skip) <= PageText.size() ? PageText.substr(size_t(skip)) : PageText;
    }
    HitWidth1 = 0;
    HitWidth2 = 0;
    HitWidth3 = 0;
    RT_SKIP(pic.Font.Italic = false);
    RT_SKIP(pic.Font.Underline = false);
    RT_SKIP(pic.Font.Bold = false);
    RT_SKIP(pic.ForeColor = COLORREF(int32_t(TextColor)));
    RT_SKIP(pic.Font.Name = TextFontName);
    RT_SKIP(pic.Font.Size = float(TextFontSize));
    RT_SKIP(pic.BackColor = COLORREF(int32_t(TextBackColor)));
    pic.canvas_back_color_changed();  // setting the background erases, also to the same colour
    RT_SKIP(LineHeight = rt::Integer(pic.TextHeight("P") + 2.0 * double(TwipsPerPixel)));
    RepaintLink link;
    LinkAreas.ReDim(0, 1);
    // The table now describes the page on screen; a layout still measuring leaves it alone.
    textengine::facts().link_areas_rebuilt = true;
    pic.CurrentX = float(TextLeftMargin);
    pic.CurrentY = float(TextTopMargin);
    float line_top = TextTopMargin;

    // Lines above the window: their codes only, applied to the font in one go.
    textengine::ReplayState st = textengine::normal_replay_state();
    textengine::replay_lines(st, v, true);
    if (v > 0) {
        pic.set_font(st.font);
        RT_SKIP(pic.ForeColor = st.fore);
        link.text = st.link_text;
    }
    const float lh = LineHeight;
    const float tpp = float(TwipsPerPixel);
    for (int32_t line = v; line <= v + TextViewState.LinesPerPage + 1; ++line) {
        std::string_view text = textengine::article_line(line);
        bool no_code = true;
        pic.CurrentX = float(TextLeftMargin);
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
                if (auto* r = link_record(link.index)) r->Target = target;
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
                if (pic.CurrentX.get() == float(TextLeftMargin)) open_record(link, pic, false);
                rt::Integer w = 0;
                RT_SKIP(w = textengine::piece_width(pic, piece, tpp));
                add_link_piece(link, piece, w);
            }
            std::string drawn = without_no_break(piece);
            if (pic.CurrentX.get() == float(TextLeftMargin))
                drawn.erase(0, std::min(drawn.find_first_not_of(' '), drawn.size()));
            RT_SKIP(pic.PrintOn(drawn));
            rt::Integer width = 0;
            RT_SKIP(width = textengine::piece_width(pic, drawn, tpp));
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
        if (st.last_code == 'J' && !tail.empty()) {
            if (no_code) {
                std::string before = link.text;
                open_record(link, pic, false);
                if (auto* prev = link_record(link.index - 1)) prev->LinkText = before + std::string(tail);
            }
            rt::Integer w = 0;
            RT_SKIP(w = textengine::piece_width(pic, tail, tpp));
            add_link_piece(link, tail, w);
        }
        pic.CurrentY = line_top;
        RT_SKIP(pic.PrintOn(without_no_break(tail)));
        line_top += lh;
        pic.CurrentY = line_top;
    }
    RT_SKIP(pic.Font.Size = float(TextFontSize));
    RT_SKIP(pic.Refresh());
    TextBuffer(0).clear();
    RT_SKIP(forms::Screen.MousePointer = 0);
}
