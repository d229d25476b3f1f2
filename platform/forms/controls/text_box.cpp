#include "platform/forms/controls/text_box.h"

#include <algorithm>
#include <cstdlib>

#include "platform/forms/controls/face.h"
#include "platform/forms/form.h"
#include "platform/forms/window_binding.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/text.h"
#include "platform/user/user.h"

namespace forms {

using namespace face;

namespace {

// The box whose bar part is held or whose drag selects past an edge: one at a time, as
// the mouse is.
TextBox* g_repeating_box = nullptr;

void box_repeat_tick(HWND, UINT, UINT_PTR, DWORD) {
    if (g_repeating_box) g_repeating_box->repeat();
}

// The menu's commands.
enum MenuCommand : UINT { kUndo = 1, kCut, kCopy, kPaste, kDelete, kSelectAll };

}  // namespace

TextBox::TextBox(Form* f, std::string n, int16_t i) : Control(f, std::move(n), i) {
    TextBox::reset();
}
TextBox::~TextBox() {
    stop_repeat();
}
void TextBox::reset() {
    Control::reset();
    stop_repeat();
    doc_.assign(name_);
    relayout_all();
    anchor_ = caret_ = 0;
    multi_line_ = locked_ = false;
    hide_selection_ = true;
    max_length_ = 0;
    alignment_ = vbLeftJustify;
    scroll_bars_ = 0;
    password_char_.clear();
    top_ = 0, left_px_ = 0, goal_x_ = -1;
    selecting_ = thumb_drag_ = false;
    bar_held_ = 0;
    back_color_ = 0x80000005;
    fore_color_ = 0x80000008;
    border_style_ = 1;
    width_ = 1215;
    height_ = 285;
}
std::string TextBox::get_Text() const {
    return doc_.text();
}
void TextBox::set_Text(std::string v) {
    // Without MultiLine the box keeps one line: the text ends at the first line break.
    if (!multi_line_) {
        size_t nl = v.find_first_of("\r\n");
        if (nl != std::string::npos) v.resize(nl);
    }
    if (max_length_ > 0 && static_cast<int32_t>(v.size()) > max_length_) v.resize(max_length_);
    anchor_ = caret_ = 0;
    top_ = 0, left_px_ = 0, goal_x_ = -1;
    doc_.end_typing();
    invalidate();
    if (v == doc_.text()) return;
    doc_.assign(std::move(v));  // a new text: nothing of the old one to go back to
    relayout_all();
    letters_replaced_ = 0;
    Change();
}
int32_t TextBox::get_SelStart() const {
    return sel_start();
}
void TextBox::set_SelStart(int32_t v) {
    if (v < 0) invalid_value();
    anchor_ = caret_ = std::min<int32_t>(v, doc_.size());
    doc_.end_typing();
    scroll_to_caret();
    invalidate();
}
int32_t TextBox::get_SelLength() const {
    return sel_end() - sel_start();
}
void TextBox::set_SelLength(int32_t v) {
    if (v < 0) invalid_value();
    // From the start of the selection; the caret at its end, the view where it was.
    anchor_ = sel_start();
    caret_ = anchor_ + std::min<int32_t>(v, doc_.size() - anchor_);
    doc_.end_typing();
    invalidate();
}
std::string TextBox::get_SelText() const {
    return doc_.text().substr(sel_start(), sel_end() - sel_start());
}
void TextBox::set_SelText(std::string v) {
    replace_selection(v);
}
void TextBox::replace_selection(const std::string& with) {
    const int32_t at = sel_start(), removed = sel_end() - sel_start(),
                  inserted = static_cast<int32_t>(with.size());
    if (max_length_ > 0 && doc_.size() - removed + inserted > max_length_) return;
    const bool changed = doc_.replace(at, removed, with);
    if (changed) text_changed(at, removed, inserted);
    const int32_t caret = at + inserted;
    const int32_t anchor_before = anchor_, caret_before = caret_;
    anchor_ = caret_ = caret;
    goal_x_ = -1;
    // The lines laid out anew are painted again, the whole box when the lines below them
    // moved, the bar changed or the view scrolled.
    const Layout& l = layout();
    if (!scroll_to_caret()) {
        if (l.rows_moved || (l.widest_changed && shows_bar(false)))
            invalidate();
        else if (changed)
            invalidate_rows(l.redone_first, l.redone_last);
        else
            invalidate_selection_since(anchor_before, caret_before);
    }
    if (changed) Change();
}
bool TextBox::edit(const std::string& with, bool typing) {
    if (locked_) return false;
    std::string put = with;
    if (!multi_line_) {
        size_t nl = put.find_first_of("\r\n");
        if (nl != std::string::npos) put.resize(nl);
    }
    // What does not fit under MaxLength is left out.
    if (max_length_ > 0) {
        const int32_t room = max_length_ - (doc_.size() - (sel_end() - sel_start()));
        if (room <= 0 && !put.empty()) return false;
        if (static_cast<int32_t>(put.size()) > room) put.resize(static_cast<size_t>(std::max(room, 0)));
        // A line break is not cut in two.
        if (!put.empty() && put.back() == '\r') put.pop_back();
    }
    if (put.empty() && sel_end() == sel_start()) return false;
    doc_.keep_for_undo({anchor_, caret_}, typing);
    replace_selection(put);
    return true;
}
bool TextBox::get_MultiLine() const {
    return multi_line_;
}
void TextBox::set_MultiLine(bool v) {
    multi_line_ = v;
    invalidate();
}
bool TextBox::get_Locked() const {
    return locked_;
}
void TextBox::set_Locked(bool v) {
    locked_ = v;
    invalidate();
}
int32_t TextBox::get_MaxLength() const {
    return max_length_;
}
void TextBox::set_MaxLength(int32_t v) {
    if (v < 0) invalid_value();
    max_length_ = v;
}
int16_t TextBox::get_Alignment() const {
    return alignment_;
}
void TextBox::set_Alignment(int16_t v) {
    if (v < 0 || v > 2) invalid_value();
    alignment_ = v;
    invalidate();
}
int16_t TextBox::get_ScrollBars() const {
    return scroll_bars_;
}
void TextBox::set_ScrollBars(int16_t v) {
    if (v < 0 || v > 3) invalid_value();
    scroll_bars_ = v;
    invalidate();
}
std::string TextBox::get_PasswordChar() const {
    return password_char_;
}
void TextBox::set_PasswordChar(std::string v) {
    password_char_ = v.substr(0, 1);
    invalidate();
}
bool TextBox::get_HideSelection() const {
    return hide_selection_;
}
void TextBox::set_HideSelection(bool v) {
    hide_selection_ = v;
    invalidate();
}

// ---- Geometry ------------------------------------------------------------------------------

bool TextBox::shows_bar(bool vertical) const {
    // Bars belong to multi-line boxes only; they show whether or not there is anything to
    // scroll (greyed when not).
    return multi_line_ && (scroll_bars_ & (vertical ? 2 : 1)) != 0;
}
RECT TextBox::text_area() const {
    return RECT{0, 0, client_w(*this) - (shows_bar(true) ? GetSystemMetrics(SM_CXVSCROLL) : 0),
                client_h(*this) - (shows_bar(false) ? GetSystemMetrics(SM_CYHSCROLL) : 0)};
}
RECT TextBox::bar_rect(bool vertical) const {
    const RECT a = text_area();
    return vertical ? RECT{a.right, 0, client_w(*this), a.bottom}
                    : RECT{0, a.bottom, a.right, client_h(*this)};
}
// ---- The kept lines --------------------------------------------------------------------

void TextBox::text_changed(int32_t at, int32_t removed, int32_t inserted) {
    // Merged with the changes not laid out yet: the text before `from` and after `to` is as
    // it was at the last layout, shifted by `delta` after `to`.
    Layout& l = layout_;
    const int32_t grown = inserted - removed;
    if (!l.changed) {
        l.changed = true;
        l.from = at;
        l.to = at + inserted;
        l.delta = grown;
        return;
    }
    l.from = std::min(l.from, at);
    l.to = std::max(l.to, at + removed) + grown;
    l.delta += grown;
}
void TextBox::relayout_all() {
    layout_.valid = false;
}
void TextBox::measure_row(Row& row, const Row* old) const {
    const gdi::FontInstance* f = layout_.font;
    const std::string_view s = shown();
    row.pieces.clear();
    row.width = 0;
    if (!f) return;
    if (row.length <= 2 * kPiece) {
        row.width = f->text_width(s.data() + row.start, row.length);
        return;
    }
    // The old row's pieces before the change stay, and so do those after it where the row
    // ends as it did (shifted); what lies between is measured again, a piece at a time.
    const Layout& l = layout_;
    const int32_t end = row.start + row.length;
    int32_t at = row.start, tail_at = end;
    size_t tail = 0;
    if (old && old->start == row.start && !old->pieces.empty()) {
        size_t i = 0;
        for (; i < old->pieces.size() && at + old->pieces[i].length <= std::min(l.from, end); ++i) {
            row.pieces.push_back(old->pieces[i]);
            at += old->pieces[i].length;
        }
        if (old->start + old->length + l.delta == end) {
            int32_t was = old->start + old->length;  // the old row's pieces from its end back
            tail = old->pieces.size();
            while (tail > i && was - old->pieces[tail - 1].length >= l.to - l.delta &&
                   was - old->pieces[tail - 1].length + l.delta >= at)
                was -= old->pieces[--tail].length;
            tail_at = was + l.delta;
        }
    }
    while (at < tail_at) {
        const int32_t n = std::min(kPiece, tail_at - at);
        row.pieces.push_back(Piece{n, f->text_width(s.data() + at, n)});
        at += n;
    }
    if (old && tail_at < end)
        row.pieces.insert(row.pieces.end(), old->pieces.begin() + static_cast<std::ptrdiff_t>(tail),
                          old->pieces.end());
    for (const Piece& p : row.pieces) row.width += p.width;
}
const TextBox::Layout& TextBox::layout() const {
    int32_t first_shown = -1;
    const Layout& l = lay_out(first_shown);
    // The view stays on the text it showed: laid out anew (another width, font or text),
    // the line that holds the character shown first goes first; and the lines end no
    // higher than the box's foot while there are more above, so that a box made larger at
    // the text's end shows its last lines, not an empty space.
    const int32_t rows = static_cast<int32_t>(l.rows.size());
    if (first_shown >= 0) top_ = row_in(l.rows, first_shown);
    top_ = std::clamp<int32_t>(top_, 0, std::max(0, rows - rows_shown()));
    return l;
}
const TextBox::Layout& TextBox::lay_out(int32_t& first_shown) const {
    Layout& l = layout_;
    const gdi::FontInstance* font = gdi::font_instance_of(detail::font_handle(font_));
    const int wrap = multi_line_ && !shows_bar(false) ? std::max(0, text_area().right - 4) : -1;
    const char secret = password_char_.empty() ? '\0' : password_char_[0];
    if (!l.valid || font != l.font || wrap != l.wrap || multi_line_ != l.multi_line || secret != l.secret) {
        if (!l.rows.empty())
            first_shown = l.rows[static_cast<size_t>(
                                     std::clamp<int32_t>(top_, 0, static_cast<int32_t>(l.rows.size()) - 1))]
                              .start;
        l.font = font;
        l.wrap = wrap;
        l.multi_line = multi_line_;
        l.secret = secret;
        l.rows.clear();
        l.changed = true;
        l.from = l.to = l.delta = 0;
        l.valid = true;
    }
    if (!l.changed) return l;
    l.changed = false;
    const int widest_before = l.widest;
    const bool whole = l.rows.empty();
    if (secret)
        l.password.assign(doc_.text().size(), secret);
    else
        l.password.clear();
    const std::string_view s = shown();
    std::vector<Row>& rows = l.rows;
    if (!multi_line_) {
        // One line, whatever it holds.
        Row row{0, static_cast<int32_t>(s.size()), 0, {}};
        measure_row(row, rows.empty() ? nullptr : &rows[0]);
        rows.assign(1, std::move(row));
        l.widest = rows[0].width;
        l.redone_first = l.redone_last = 0;
        l.rows_moved = whole;
        l.widest_changed = whole || l.widest != widest_before;
        return l;
    }
    // The lines are laid out again from the one before the change (a word that fits there
    // now goes up) until a line starts where an old one started after the change: from
    // there on the lines are the old ones, shifted.
    size_t first = 0;
    if (!rows.empty()) {
        auto holding = std::upper_bound(rows.begin(), rows.end(), l.from,
                                        [](int32_t at, const Row& r) { return at < r.start; });
        first = static_cast<size_t>(std::max<std::ptrdiff_t>(0, holding - rows.begin() - 2));
    }
    std::vector<Row> fresh;
    size_t resume = rows.size();
    for (size_t at = rows.empty() ? 0 : static_cast<size_t>(rows[first].start);;) {
        const gdi::LineBreak b =
            font ? gdi::next_text_line(*font, s, at, wrap >= 0, wrap)
                 : gdi::LineBreak{gdi::TextSpan{static_cast<int>(at), static_cast<int>(s.size() - at)}};
        Row row{b.span.start, b.span.length, 0, {}};
        const size_t k = first + fresh.size();
        measure_row(row, k < rows.size() ? &rows[k] : nullptr);
        fresh.push_back(std::move(row));
        if (b.next == std::string_view::npos) break;
        at = b.next;
        if (static_cast<int32_t>(at) >= l.to && !rows.empty()) {
            const int32_t was = static_cast<int32_t>(at) - l.delta;
            auto old = std::lower_bound(rows.begin() + static_cast<std::ptrdiff_t>(first), rows.end(), was,
                                        [](const Row& r, int32_t v) { return r.start < v; });
            if (old != rows.end() && old->start == was &&
                old - rows.begin() > static_cast<std::ptrdiff_t>(first)) {
                resume = static_cast<size_t>(old - rows.begin());
                break;
            }
        }
    }
    for (size_t k = resume; k < rows.size(); ++k) rows[k].start += l.delta;
    // The new lines take the old ones' places; only a difference in their number moves the
    // lines after them. The widest line is looked for again only when it went.
    bool widest_went = false;
    for (size_t k = first; k < resume; ++k) widest_went |= rows[k].width >= l.widest;
    const size_t kept = std::min(fresh.size(), resume - first);
    std::move(fresh.begin(), fresh.begin() + static_cast<std::ptrdiff_t>(kept),
              rows.begin() + static_cast<std::ptrdiff_t>(first));
    const auto after = rows.begin() + static_cast<std::ptrdiff_t>(first + kept);
    if (fresh.size() > kept)
        rows.insert(after, std::make_move_iterator(fresh.begin() + static_cast<std::ptrdiff_t>(kept)),
                    std::make_move_iterator(fresh.end()));
    else
        rows.erase(after, after + static_cast<std::ptrdiff_t>(resume - first - kept));
    if (widest_went || rows.size() == fresh.size()) {
        l.widest = 0;
        for (const Row& r : rows) l.widest = std::max(l.widest, r.width);
    } else {
        for (const Row& r : fresh) l.widest = std::max(l.widest, r.width);
    }
    l.redone_first = static_cast<int32_t>(first);
    l.redone_last = static_cast<int32_t>(first + fresh.size()) - 1;
    l.rows_moved = whole || fresh.size() != resume - first;
    l.widest_changed = whole || l.widest != widest_before;
    return l;
}
std::string_view TextBox::shown() const {
    return password_char_.empty() ? std::string_view(doc_.text()) : std::string_view(layout_.password);
}
int32_t TextBox::line_count() const {
    return static_cast<int32_t>(layout().rows.size());
}
int TextBox::rows_shown() const {
    const RECT a = text_area();
    return std::max(1, (a.bottom - 1) / std::max(1, detail::font_line_height(font_)));
}
int TextBox::line_left(const Row& row) const {
    return line_left_of_width(row.width);
}
int TextBox::line_left_of_width(int w) const {
    int box = text_area().right - 4;
    if (w >= box) return 2;  // a line wider than the box scrolls from its start
    switch (alignment_) {
        case vbCenter:
            return 2 + (box - w) / 2;
        case vbRightJustify:
            return 2 + box - w;
        default:
            return 2;
    }
}
int32_t TextBox::row_of(int32_t index) const {
    return row_in(layout().rows, index);
}
int32_t TextBox::row_in(const std::vector<Row>& rows, int32_t index) {
    auto after = std::upper_bound(rows.begin(), rows.end(), index,
                                  [](int32_t at, const Row& r) { return at < r.start; });
    return static_cast<int32_t>(std::max<std::ptrdiff_t>(0, after - rows.begin() - 1));
}
int TextBox::width_before(const Row& row, int32_t index) const {
    int32_t k = std::clamp(index, row.start, row.start + row.length) - row.start;
    // The line's ends need no measuring of their own; between them, from the piece's start.
    if (k == 0 || !layout_.font) return 0;
    if (k == row.length) return row.width;
    int width = 0;
    int32_t at = row.start;
    for (const Piece& p : row.pieces) {
        if (k < p.length) break;
        width += p.width;
        at += p.length;
        k -= p.length;
    }
    return width + layout_.font->text_width(shown().data() + at, k);
}
int TextBox::x_in_row(const Row& row, int32_t index) const {
    return line_left(row) + width_before(row, index);
}
int32_t TextBox::index_in_row(const Row& row, int x, bool boundary) const {
    x -= line_left(row);
    const gdi::FontInstance* f = layout_.font;
    if (!f) return row.start;
    // From the start of the piece the point lies in, character by character: a boundary
    // past the middle of a character is after it; a character is the one whose cell holds
    // the point.
    int32_t k = 0;
    int left = 0;
    for (size_t i = 0; i + 1 < row.pieces.size() && left + row.pieces[i].width <= x; ++i) {
        left += row.pieces[i].width;
        k += row.pieces[i].length;
    }
    const std::string_view s = shown();
    for (; k < row.length; ++k) {
        const int right =
            left + f->advance(static_cast<unsigned char>(s[static_cast<size_t>(row.start + k)]));
        if (x < (boundary ? (left + right) / 2 : right)) break;
        left = right;
    }
    return row.start + k;
}
int32_t TextBox::index_at(int px, int py, bool boundary) const {
    const std::vector<Row>& rows = layout().rows;
    int lh = std::max(1, detail::font_line_height(font_));
    int x = px - border_pixels() + left_px_, y = py - border_pixels() - 1;
    const int32_t row = std::clamp<int32_t>(top_ + (y < 0 ? -1 - (-y - 1) / lh : y / lh), 0,
                                            static_cast<int32_t>(rows.size()) - 1);
    return index_in_row(rows[row], x, boundary);
}

// ---- Scrolling -----------------------------------------------------------------------------

TextBox::BarSteps TextBox::bar_steps(bool vertical) const {
    BarSteps s;
    const Layout& l = layout();
    if (vertical) {
        s.page = rows_shown();
        s.range = std::max(0, static_cast<int>(l.rows.size()) - s.page);
        s.pos = top_;
    } else {
        s.page = std::max(1, text_area().right - 4);
        s.range = std::max(0, l.widest + 1 - s.page);
        s.pos = left_px_;
        s.small = std::max(1, detail::font_line_height(font_));
    }
    return s;
}
void TextBox::scroll_to(bool vertical, int pos) {
    const BarSteps s = bar_steps(vertical);
    pos = std::clamp(pos, 0, std::max(s.range, s.pos));
    if (vertical ? pos == top_ : pos == left_px_) return;
    (vertical ? top_ : left_px_) = pos;
    invalidate();
}
bool TextBox::scroll_to_caret() {
    const int32_t top_before = top_, left_before = left_px_;
    const std::vector<Row>& lines = layout().rows;
    const int32_t row = row_of(caret_), rows = rows_shown();
    if (row < top_) top_ = row;
    if (row >= top_ + rows) top_ = row - rows + 1;
    top_ = std::clamp<int32_t>(top_, 0, std::max(0, static_cast<int32_t>(lines.size()) - rows));
    if (multi_line_ && !shows_bar(false)) {
        left_px_ = 0;  // word-wrapped: nothing lies to the right
    } else {
        // A quarter of the box more comes into view when the caret leaves it.
        const int x = x_in_row(lines[row], caret_) - 2, view = std::max(1, text_area().right - 4);
        if (x < left_px_) left_px_ = std::max(0, x - view / 4);
        if (x >= left_px_ + view) left_px_ = x - view + 1 + view / 4;
    }
    if (top_ == top_before && left_px_ == left_before) return false;
    invalidate();
    return true;
}
void TextBox::invalidate_rows(int32_t first, int32_t last) {
    const int32_t from = std::max(first, top_), to = std::min(last, top_ + rows_shown());
    if (to < from) return;
    if (!window()) {
        invalidate();
        return;
    }
    const int b = border_pixels(), lh = std::max(1, detail::font_line_height(font_));
    const RECT a = text_area();
    RECT r{b, b + 1 + (from - top_) * lh, b + a.right, std::min(b + a.bottom, b + 1 + (to - top_ + 1) * lh)};
    if (from == top_) r.top = b;  // the blank pixel row above the first line
    InvalidateRect(window(), &r, 0);
}
void TextBox::invalidate_selection_since(int32_t anchor, int32_t caret) {
    // The lines between where the caret was and where it is, and where the anchor moved,
    // the lines of the old and of the new selection.
    if (anchor == anchor_) {
        invalidate_rows(row_of(std::min(caret, caret_)), row_of(std::max(caret, caret_)));
        return;
    }
    invalidate_rows(row_of(std::min(anchor, caret)), row_of(std::max(anchor, caret)));
    invalidate_rows(row_of(sel_start()), row_of(sel_end()));
}
void TextBox::stop_repeat() {
    if (repeat_timer_) KillTimer(nullptr, repeat_timer_);
    repeat_timer_ = 0;
    held_part_.reset();
    if (g_repeating_box == this) g_repeating_box = nullptr;
}
void TextBox::bar_press(bool vertical, int at) {
    const RECT r = bar_rect(vertical);
    const int length = vertical ? r.bottom - r.top : r.right - r.left;
    const int arrow = std::min(vertical ? r.right - r.left : r.bottom - r.top, length / 2);
    const BarSteps s = bar_steps(vertical);
    if (s.range <= 0) return;  // a grey bar
    auto [start, thumb] = scroll_thumb(std::max(0, length - 2 * arrow), s.range, s.page, s.pos);
    start += arrow;
    const ScrollBarPart part = scroll_bar_part(at, length, arrow, start, thumb);
    bar_held_ = vertical ? 1 : 2;
    if (part == ScrollBarPart::Thumb) {
        thumb_drag_ = true;
        grab_ = at - start;
        return;
    }
    held_part_ = part;
    held_at_ = at;
    if (g_repeating_box && g_repeating_box != this) g_repeating_box->stop_repeat();
    g_repeating_box = this;
    repeat();
    // The first step comes at once, the repeats after the delay.
    repeat_timer_ = SetTimer(nullptr, repeat_timer_, ScrollBar::kRepeatDelayMs, &box_repeat_tick);
}
void TextBox::repeat() {
    if (!shows() || !takes_input()) {
        stop_repeat();
        return;
    }
    if (selecting_) {
        // A drag past an edge scrolls a line (or a step across) at a time, and the
        // selection follows to what comes into view.
        repeat_timer_ = SetTimer(nullptr, repeat_timer_, ScrollBar::kRepeatRateMs, &box_repeat_tick);
        const RECT a = text_area();
        const int x = pointer_.x - border_pixels(), y = pointer_.y - border_pixels();
        if (multi_line_ && y < a.top)
            scroll_to(true, top_ - 1);
        else if (multi_line_ && y >= a.bottom)
            scroll_to(true, top_ + 1);
        if (!(multi_line_ && !shows_bar(false)) && (x < a.left || x >= a.right))
            scroll_to(false, left_px_ + (x < a.left ? -1 : 1) * bar_steps(false).small);
        const int lh = std::max(1, detail::font_line_height(font_));
        const int in_y = std::clamp(y, a.top + 1, std::max(a.top + 1, a.top + 1 + (rows_shown() - 1) * lh));
        const int in_x = std::clamp(x, a.left, std::max(a.left, a.right - 1));
        move_caret(index_at(in_x + border_pixels(), in_y + border_pixels(), true), true);
        return;
    }
    if (!held_part_ || !bar_held_) {
        stop_repeat();
        return;
    }
    repeat_timer_ = SetTimer(nullptr, repeat_timer_, ScrollBar::kRepeatRateMs, &box_repeat_tick);
    const bool vertical = bar_held_ == 1;
    const RECT r = bar_rect(vertical);
    const int length = vertical ? r.bottom - r.top : r.right - r.left;
    const int arrow = std::min(vertical ? r.right - r.left : r.bottom - r.top, length / 2);
    const BarSteps s = bar_steps(vertical);
    auto [start, thumb] = scroll_thumb(std::max(0, length - 2 * arrow), s.range, s.page, s.pos);
    // Only while the pointer stays on the held part: off it the repeat waits.
    if (scroll_bar_part(held_at_, length, arrow, start + arrow, thumb) != *held_part_) return;
    switch (*held_part_) {
        case ScrollBarPart::StartArrow:
            scroll_to(vertical, s.pos - s.small);
            break;
        case ScrollBarPart::EndArrow:
            scroll_to(vertical, s.pos + s.small);
            break;
        case ScrollBarPart::StartTrack:
            scroll_to(vertical, s.pos - std::max(1, vertical ? s.page - 1 : s.page));
            break;
        case ScrollBarPart::EndTrack:
            scroll_to(vertical, s.pos + std::max(1, vertical ? s.page - 1 : s.page));
            break;
        case ScrollBarPart::Thumb:
            break;
    }
}
bool TextBox::mouse_wheel(int delta) {
    // Three lines a notch, as a scroll bar's arrows; a box of one line hands it on.
    if (!multi_line_) return false;
    const BarSteps s = bar_steps(true);
    if (s.range <= 0) return false;
    scroll_to(true, top_ - delta / 120 * ScrollBar::kWheelSteps);
    return true;
}

// ---- Selection and caret -----------------------------------------------------------------

void TextBox::move_caret(int32_t to, bool extend) {
    to = std::clamp<int32_t>(to, 0, doc_.size());
    // Never between the two characters of a line break.
    if (doc_.inside_break(to)) to += to > caret_ ? 1 : -1;
    const int32_t anchor_before = anchor_, caret_before = caret_;
    caret_ = to;
    if (!extend) anchor_ = to;
    doc_.end_typing();
    if (!scroll_to_caret()) invalidate_selection_since(anchor_before, caret_before);
}
void TextBox::select(int32_t start, int32_t end) {
    anchor_ = start;
    caret_ = end;
    doc_.end_typing();
    goal_x_ = -1;
    scroll_to_caret();
    invalidate();
}
void TextBox::offer_selection() const {
    if (sel_end() > sel_start() && password_char_.empty()) user::primary_set_text(get_SelText());
}
void TextBox::key_down(int16_t& key, int16_t shift) {
    Control::key_down(key, shift);
    const bool extend = shift & vbShiftMask, ctrl = shift & vbCtrlMask;
    const int32_t len = doc_.size();
    const std::vector<Row>& lines = layout().rows;
    const int32_t row = row_of(caret_);
    const Row at_row{lines[row].start, lines[row].length, 0, {}};
    // Up and Down go to the line above or below, as near as they can to where the caret was.
    auto to_row = [&](int32_t r) {
        r = std::clamp<int32_t>(r, 0, static_cast<int32_t>(lines.size()) - 1);
        const int x = goal_x_ >= 0 ? goal_x_ : x_in_row(lines[row], caret_);
        move_caret(index_in_row(lines[r], x, true), extend);
        goal_x_ = x;
    };
    auto collapse_or = [&](int32_t sel_side, int32_t to) {
        move_caret(!extend && sel_end() > sel_start() ? sel_side : to, extend);
    };
    switch (key) {
        case 0x25:  // Left
            if (ctrl)
                move_caret(doc_.word_left(caret_), extend);
            else
                collapse_or(sel_start(), doc_.step_back(caret_));
            break;
        case 0x27:  // Right
            if (ctrl)
                move_caret(doc_.word_right(caret_), extend);
            else
                collapse_or(sel_end(), doc_.step_forward(caret_));
            break;
        case 0x26:  // Up
        case 0x28:  // Down
            if (!multi_line_) {
                move_caret(key == 0x26 ? caret_ - 1 : caret_ + 1, extend);
                break;
            }
            to_row(row + (key == 0x26 ? -1 : 1));
            if (extend) offer_selection();
            return;
        case 0x21:  // PgUp
        case 0x22:  // PgDn
            if (multi_line_) {
                const int32_t page = std::max(1, rows_shown() - 1) * (key == 0x21 ? -1 : 1);
                scroll_to(true, top_ + page);
                to_row(row + page);
                if (extend) offer_selection();
            }
            return;
        case 0x24:  // Home
            move_caret(ctrl || !multi_line_ ? 0 : at_row.start, extend);
            break;
        case 0x23:  // End
            move_caret(ctrl || !multi_line_ ? len : at_row.start + at_row.length, extend);
            break;
        case 'A':  // Ctrl+A selects the whole text
            if (!ctrl) return;
            select_all();
            break;
        case 'C':
            if (ctrl) copy();
            break;
        case 'X':
            if (ctrl) cut();
            break;
        case 'V':
            if (ctrl) paste();
            break;
        case 'Z':
            if (ctrl) undo();
            break;
        case 0x2D:  // Insert: Ctrl copies, Shift pastes
            if (ctrl)
                copy();
            else if (extend)
                paste();
            break;
        case 0x2E:  // Delete: Shift cuts
            if (extend) {
                cut();
            } else if (!locked_) {
                // A character deleted alone belongs to the run of typing, as Backspace's does.
                const bool alone = sel_end() == sel_start();
                if (alone) caret_ = doc_.step_forward(caret_);
                edit("", alone);
            }
            break;
        default:
            return;
    }
    goal_x_ = -1;
    if (extend && key != 0x2E && key != 0x2D) offer_selection();
}
void TextBox::key_press(int16_t& ascii) {
    Control::key_press(ascii);
    if (ascii == 0 || locked_) return;
    if (ascii == 8) {  // backspace: the character before the caret, a line break whole
        // Undone with the typing it follows, unless it takes away a selection.
        const bool alone = sel_end() == sel_start();
        if (alone) anchor_ = doc_.step_back(caret_);
        edit("", alone);
    } else if (ascii == 13) {
        if (multi_line_) edit("\r\n");
    } else if (ascii < 32) {
        return;  // Tab and the Ctrl keys' characters; their commands went with KeyDown
    } else {
        // A "?" may stand for a letter typed that the text's character set has no place for.
        const bool lost_one = ascii == '?' && user::typed_char_not_held();
        if (edit(std::string(1, static_cast<char>(ascii)), true) && lost_one) ++letters_replaced_;
    }
}

// ---- Commands ----------------------------------------------------------------------------

void TextBox::copy() {
    if (sel_end() > sel_start() && password_char_.empty()) user::clipboard_set_text(get_SelText());
}
void TextBox::cut() {
    if (locked_ || sel_end() == sel_start() || !password_char_.empty()) return;
    copy();
    edit("");
}
void TextBox::paste() {
    if (locked_) return;
    const uint64_t lost_before = rt::letters_not_held();
    std::string t = user::clipboard_text();
    const uint64_t lost = rt::letters_not_held() - lost_before;
    t.erase(std::remove(t.begin(), t.end(), '\0'), t.end());
    if (t.empty()) return;
    if (edit(t)) letters_replaced_ += static_cast<int32_t>(lost);
}
void TextBox::delete_selection() {
    if (!locked_ && sel_end() > sel_start()) edit("");
}
void TextBox::select_all() {
    select(0, doc_.size());
    offer_selection();
}
void TextBox::undo() {
    if (!can_undo()) return;
    // Back to the text before the last edit; a second undo goes forth again.
    const std::string before = doc_.text();
    const TextDocument::Selection back = *doc_.undo({anchor_, caret_});
    const bool changed = before != doc_.text();
    relayout_all();
    anchor_ = back.anchor;
    caret_ = back.caret;
    scroll_to_caret();
    invalidate();
    if (changed) Change();
}
void TextBox::show_menu(int px, int py) {
    HWND host = detail::host_window(*this);
    if (!host) return;
    const bool sel = sel_end() > sel_start(), secret = !password_char_.empty();
    HMENU menu = CreatePopupMenu();
    auto item = [&](UINT id, const char* caption, bool on) {
        AppendMenuA(menu, MF_STRING | (on ? 0 : MF_GRAYED), id, caption);
    };
    item(kUndo, "&Undo", can_undo());
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    item(kCut, "Cu&t", sel && !locked_ && !secret);
    item(kCopy, "&Copy", sel && !secret);
    item(kPaste, "&Paste", !locked_ && IsClipboardFormatAvailable(CF_TEXT));
    item(kDelete, "&Delete", sel && !locked_);
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    item(kSelectAll, "Select &All", sel_end() - sel_start() < doc_.size());
    POINT at = detail::offset_in_host(*this);
    at.x += px, at.y += py;
    ClientToScreen(host, &at);
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, at.x, at.y, 0, host, nullptr));
    DestroyMenu(menu);
    switch (chosen) {
        case kUndo:
            undo();
            break;
        case kCut:
            cut();
            break;
        case kCopy:
            copy();
            break;
        case kPaste:
            paste();
            break;
        case kDelete:
            delete_selection();
            break;
        case kSelectAll:
            select_all();
            break;
        default:
            break;
    }
}

// ---- Mouse -------------------------------------------------------------------------------

void TextBox::double_click(int16_t button, int16_t shift, int px, int py) {
    const RECT a = text_area();
    const int x = px - border_pixels(), y = py - border_pixels();
    const bool on_text = x >= a.left && x < a.right && y >= a.top && y < a.bottom;
    if (button == vbLeftButton && doc_.size() > 0 && on_text) {
        // The character under the pointer; past the end of a line, the last one before it.
        int32_t len = doc_.size();
        int32_t at = index_at(px, py, false);
        auto cls_at = [this](int32_t i) { return doc_.char_class(i); };
        if (at > 0 && (at == len || cls_at(at) == 3)) --at;
        int32_t start = at, end = at + 1;
        int cls = cls_at(at);
        if (cls == 3) {
            end = start = index_at(px, py, true);  // an empty line: nothing to take
        } else if (cls != 2) {
            while (start > 0 && cls_at(start - 1) == cls) --start;
            while (end < len && cls_at(end) == cls) ++end;
        }
        select(start, end);
        offer_selection();
        in_double_click_ = true;
        double_click_time_ = user::tick_count();
        double_click_at_ = POINT{px, py};
    }
    Control::double_click(button, shift, px, py);
}

void TextBox::mouse_down(int16_t button, int16_t shift, int px, int py) {
    const int x = px - border_pixels(), y = py - border_pixels();
    for (bool vertical : {true, false}) {
        const RECT r = bar_rect(vertical);
        if (shows_bar(vertical) && x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
            // The bars are the box's frame: a press there scrolls and is no MouseDown.
            if (button == vbLeftButton) bar_press(vertical, vertical ? y - r.top : x - r.left);
            return;
        }
    }
    menus_at_press_ = user::popup_menus_opened();
    if (button == vbLeftButton) {
        bool third = !in_double_click_ && user::tick_count() - double_click_time_ <= GetDoubleClickTime() &&
                     std::abs(px - double_click_at_.x) <= GetSystemMetrics(SM_CXDOUBLECLK) &&
                     std::abs(py - double_click_at_.y) <= GetSystemMetrics(SM_CYDOUBLECLK);
        if (in_double_click_) {
            in_double_click_ = false;  // the second press of a double click keeps the word
        } else if (third) {
            // The line of the text there, up to its line break.
            int32_t at = index_at(px, py, true);
            select(doc_.line_start(at), doc_.line_end(at));
            offer_selection();
            double_click_time_ = user::tick_count() - GetDoubleClickTime() - 1;
        } else {
            move_caret(index_at(px, py, true), shift & vbShiftMask);
            goal_x_ = -1;
            selecting_ = true;
            pointer_ = POINT{px, py};
            if (g_repeating_box && g_repeating_box != this) g_repeating_box->stop_repeat();
            g_repeating_box = this;
            repeat_timer_ = SetTimer(nullptr, repeat_timer_, ScrollBar::kRepeatRateMs, &box_repeat_tick);
        }
    }
    Control::mouse_down(button, shift, px, py);
}
void TextBox::mouse_move(int16_t button, int16_t shift, int px, int py) {
    pointer_ = POINT{px, py};
    if (bar_held_) {
        const bool vertical = bar_held_ == 1;
        const RECT r = bar_rect(vertical);
        const int at = vertical ? py - border_pixels() - r.top : px - border_pixels() - r.left;
        held_at_ = at;
        if (thumb_drag_) {
            const int length = vertical ? r.bottom - r.top : r.right - r.left;
            const int arrow = std::min(vertical ? r.right - r.left : r.bottom - r.top, length / 2);
            const BarSteps s = bar_steps(vertical);
            const int thumb = scroll_thumb(std::max(0, length - 2 * arrow), s.range, s.page, s.pos).second;
            scroll_to(vertical, scroll_drag_position(at - grab_, length, arrow, thumb, s.range));
        }
        return;
    }
    if (selecting_ && (button & vbLeftButton)) {
        const RECT a = text_area();
        const int x = px - border_pixels(), y = py - border_pixels();
        // Inside the text the caret follows the pointer; past an edge the timer scrolls.
        if (x >= a.left && x < a.right && y >= a.top && y < a.bottom)
            move_caret(index_at(px, py, true), true);
    }
    Control::mouse_move(button, shift, px, py);
}
void TextBox::mouse_up(int16_t button, int16_t shift, int px, int py) {
    if (bar_held_) {
        bar_held_ = 0;
        thumb_drag_ = false;
        stop_repeat();
        return;
    }
    if (selecting_ && button == vbLeftButton) {
        selecting_ = false;
        stop_repeat();
        offer_selection();
    }
    Control::mouse_up(button, shift, px, py);
    // The box's own menu, unless the form's handlers opened one of theirs for this click.
    if (button == vbRightButton && user::popup_menus_opened() == menus_at_press_ && shows() && takes_input())
        show_menu(px, py);
}
void TextBox::on_focus_lost() {
    selecting_ = false;
    bar_held_ = 0;
    thumb_drag_ = false;
    stop_repeat();
}

// ---- Painting ------------------------------------------------------------------------------

void TextBox::paint(HDC hdc) {
    // The border first: the text box's window is its whole rectangle, border included.
    paint_border(hdc, *this, border_pixels(), true);
    const int w = client_w(*this), h = client_h(*this);
    const RECT a = text_area();
    fill_rect(hdc, 0, 0, a.right, a.bottom, back_color_);
    const std::vector<Row>& lines = layout().rows;
    const std::string_view shown = this->shown();
    const int lh = std::max(1, detail::font_line_height(font_));
    const int32_t sel_a = sel_start(), sel_b = sel_end();
    const bool show_sel = sel_b > sel_a && (has_focus() || !hide_selection_);
    // The caret shows only while the keys come here: not while another window has them,
    // although the box stays its form's focused control.
    const bool keys_here = !window() || GetFocus() == window();
    const bool show_caret = has_focus() && keys_here && !locked_ && sel_b == sel_a;
    const int32_t top = std::clamp<int32_t>(top_, 0, static_cast<int32_t>(lines.size()) - 1);
    const COLORREF ink = enabled_ ? fore_color_ : 0x80000011;
    const COLORREF mark_back = GetSysColor(COLOR_HIGHLIGHT), mark_ink = GetSysColor(COLOR_HIGHLIGHTTEXT);
    const int saved = SaveDC(hdc);
    IntersectClipRect(hdc, 0, 0, a.right, a.bottom);
    // A single-line box shows its line at the top as a multi-line one does.
    // Only the lines in the area to paint are drawn.
    for (int32_t i = top; i < static_cast<int32_t>(lines.size()); ++i) {
        const int y = 1 + (i - top) * lh;
        if (y >= a.bottom) break;
        const RECT line_area{0, y, a.right, y + lh};
        if (!RectVisible(hdc, &line_area)) continue;
        const Row& line = lines[i];
        const int left = line_left(line) - left_px_;
        auto x_of = [&](int32_t k) { return left + width_before(line, k); };
        // Only the characters in view are drawn (one more each side for what overhangs).
        const int32_t seen_from = std::max(line.start, index_in_row(line, left_px_, false) - 1);
        const int32_t seen_to =
            std::min(line.start + line.length, index_in_row(line, left_px_ + a.right, false) + 1);
        auto run = [&](int32_t from, int32_t to, COLORREF color) {
            from = std::max(from, seen_from), to = std::min(to, seen_to);
            if (to <= from) return;
            draw_text(hdc, *this, std::string(shown.substr(from, to - from)),
                      RECT{x_of(from), y, x_of(to) + lh, y + lh}, DT_SINGLELINE | DT_NOCLIP, color);
        };
        run(line.start, line.start + line.length, ink);
        const int32_t s = std::max(sel_a, line.start), e = std::min(sel_b, line.start + line.length);
        if (show_sel && s < e) {
            fill_rect(hdc, x_of(s), y, x_of(e), y + lh, mark_back);
            run(s, e, mark_ink);
        }
        const bool caret_here = show_caret && caret_ >= line.start &&
                                (i + 1 == static_cast<int32_t>(lines.size()) || caret_ < lines[i + 1].start);
        if (caret_here) {
            const int x = x_of(caret_);
            fill_rect(hdc, x, y, x + 1, y + lh, RGB(0, 0, 0));
        }
    }
    RestoreDC(hdc, saved);
    for (bool vertical : {true, false}) {
        if (!shows_bar(vertical)) continue;
        const RECT r = bar_rect(vertical);
        const int length = vertical ? r.bottom - r.top : r.right - r.left;
        const int arrow = std::min(vertical ? r.right - r.left : r.bottom - r.top, length / 2);
        const BarSteps st = bar_steps(vertical);
        auto [start, thumb] = scroll_thumb(std::max(0, length - 2 * arrow), st.range, st.page, st.pos);
        paint_scroll_bar_face(hdc, r, vertical, arrow, arrow + start, thumb, enabled_ && st.range > 0);
    }
    if (shows_bar(true) && shows_bar(false)) fill_rect(hdc, a.right, a.bottom, w, h, 0x8000000F);
}
void TextBox::copy_design_from(const Control& other) {
    Control::copy_design_from(other);
    if (auto* o = dynamic_cast<const TextBox*>(&other)) {
        doc_.assign(o->doc_.text());
        relayout_all();
        multi_line_ = o->multi_line_;
        locked_ = o->locked_;
        hide_selection_ = o->hide_selection_;
        max_length_ = o->max_length_;
        alignment_ = o->alignment_;
        scroll_bars_ = o->scroll_bars_;
        password_char_ = o->password_char_;
    }
}

}  // namespace forms
