// FIND_WORD_AT_POINT: the word of the article under a point, highlighted by an XOR box
// and remembered in one of three word-hit slots.
#include <algorithm>

#include "chrome/chrome_state.h"
#include "dictionary/dictionary_state.h"
#include "printing/printing_state.h"
#include "projects/projects_state.h"
#include "shell/helpers.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "textengine/article_lines.h"
#include "textengine/textengine_state.h"
#include "viewer/viewer_state.h"
#include "windows/text_windows.h"
#include "windows/textarea.h"
#include "windows/windows_state.h"

namespace {

struct Slot {
    rt::Integer& left;
    rt::Integer& width;
    rt::Integer& top;
    rt::Integer& height;
    std::string& word;
    bool empty() const { return width == 0; }
    bool same_box(int l, int t, int w, int h) const {
        return left == l && top == t && width == w && height == h;
    }
    void take(const Slot& o) {
        left = o.left;
        width = o.width;
        top = o.top;
        height = o.height;
        word = o.word;
    }
    void clear() { width = 0; }
};

Slot slot(int n) {
    switch (n) {
        case 1:
            return {HitLeft1, HitWidth1, HitTop1, HitHeight1, HitWord1};
        case 2:
            return {HitLeft2, HitWidth2, HitTop2, HitHeight2, HitWord2};
        default:
            return {HitLeft3, HitWidth3, HitTop3, HitHeight3, HitWord3};
    }
}

// XOR with white inverts the box; the same call again restores the picture.
void invert_box(forms::PictureBox& pic, int left, int top, int width, int height) {
    RT_SKIP(pic.DrawMode = forms::vbXorPen);
    RT_SKIP(pic.Line(float(left), float(top), float(left + width), float(top + height), 0xFFFFFF,
                     forms::Canvas::Box::BF));
    RT_SKIP(pic.DrawMode = forms::vbCopyPen);
}
void invert_slot(forms::PictureBox& pic, const Slot& s) {
    invert_box(pic, s.left, s.top, s.width, s.height);
}

std::string clean_word(std::string w) {
    for (const char* c : {".", "(", ")", ":", ";", " ", "-", ","}) RT_SKIP(w = REPLACE_ALL(w, c, ""));
    return w;
}

}  // namespace

void FIND_WORD_AT_POINT(rt::Integer lineselected, rt::Integer xselected, rt::Integer Shift) {
    textarea_form& w = textarea();
    forms::PictureBox& pic = w.Picture1;
    int32_t row = lineselected;
    int32_t line = row + int32_t(w.VScroll1.Value.get());
    // The box needs the top of the row and of the row below it; rows past the line tables
    // hit nothing.
    if (!LineTops.contains(row) || !LineTops.contains(row + 1)) return;
    std::string text(textengine::article_line(line));
    RT_SKIP(text = REPLACE_ALL(text, " ", "\\J \\j"));

    textengine::ReplayState st = textengine::normal_replay_state();
    st.fore = pic.ForeColor;
    pic.set_font(st.font);
    RT_SKIP(LineHeight = rt::Integer(pic.TextHeight("P") + double(TwipsPerPixel)));
    textengine::replay_lines(st, line, false);
    pic.set_font(st.font);
    RT_SKIP(pic.ForeColor = st.fore);

    // Scan the line piece by piece until the pieces pass the point.
    int32_t x = TextLeftMargin;
    char prev = 0;
    size_t at = 0;
    std::string word;
    int32_t width = 0;
    for (;;) {
        size_t p = text.find('\\', at);
        if (p == std::string::npos || p + 1 >= text.size()) return;  // nothing hit
        std::string piece = text.substr(at, p - at);
        if (prev == 'K') {
            piece.clear();
            size_t k = text.find("\\k", at);
            if (k != std::string::npos) p = k;
        }
        width = 0;
        RT_SKIP(width = textengine::piece_width(pic, piece, double(TwipsPerPixel)));
        x += width;
        if (x > xselected && !piece.empty() && piece != " ") {
            word = piece;
            break;
        }
        char c = text[p + 1];
        prev = c;
        textengine::apply_font_code(pic, c);
        at = p + 2;
    }

    const int box_left = x - width, box_top = LineTops(row);
    const int box_height = int(LineTops(row + 1)) - int(LineTops(row));
    // A plain click clears the highlights. Only Ctrl alone adds a word; any other shift
    // state acts as a plain click, so that no inverted box is left without its slot.
    if (Shift != 2) {
        Slot s1 = slot(1);
        if (!s1.empty()) {
            invert_slot(pic, s1);
            bool same = s1.same_box(box_left, box_top, width, box_height);
            s1.clear();
            if (same) return;
        }
        for (int n : {2, 3}) {
            Slot s = slot(n);
            if (!s.empty()) {
                invert_slot(pic, s);
                s.clear();
            }
        }
    }
    word = clean_word(word);
    for (int n = 1; n <= 3; ++n) {
        Slot s = slot(n);
        if (s.empty() || !s.same_box(box_left, box_top, width, box_height)) continue;
        invert_slot(pic, s);
        for (int m = n; m < 3; ++m) slot(m).take(slot(m + 1));
        slot(3).clear();
        RT_SKIP(pic.Refresh());
        return;
    }
    int target = 1;
    if (Shift == 2) {
        target = 0;
        for (int n = 1; n <= 3 && !target; ++n)
            if (slot(n).empty()) target = n;
        if (!target) {
            invert_slot(pic, slot(1));
            slot(1).take(slot(2));
            slot(2).take(slot(3));
            target = 3;
        }
    }
    Slot s = slot(target);
    RT_SKIP(s.left = rt::Integer(box_left));
    RT_SKIP(s.top = rt::Integer(box_top));
    RT_SKIP(s.width = rt::Integer(width));
    RT_SKIP(s.height = rt::Integer(box_height));
    s.word = word;
    invert_box(pic, box_left, box_top, width, box_height);
    RT_SKIP(pic.Refresh());
    RT_SKIP(pic.MousePointer = forms::vbCustom);
    RT_SKIP(pic.MouseIcon = w.aheading.MouseIcon.get());
}
