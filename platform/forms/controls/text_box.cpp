#include "platform/forms/controls/text_box.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/forms/controls/face.h"
#include "platform/forms/form.h"
#include "platform/forms/window_binding.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace forms {

using namespace face;

TextBox::TextBox(Form* f, std::string n, int16_t i) : Control(f, std::move(n), i) {
    TextBox::reset();
}
void TextBox::reset() {
    Control::reset();
    text_ = name_;
    sel_start_ = sel_length_ = 0;
    multi_line_ = locked_ = false;
    max_length_ = 0;
    alignment_ = vbLeftJustify;
    scroll_bars_ = 0;
    password_char_.clear();
    back_color_ = 0x80000005;
    fore_color_ = 0x80000008;
    border_style_ = 1;
    width_ = 1215;
    height_ = 285;
}
std::string TextBox::get_Text() const {
    return text_;
}
void TextBox::set_Text(std::string v) {
    // Without MultiLine the box keeps one line: the text ends at the first line break.
    if (!multi_line_) {
        size_t nl = v.find_first_of("\r\n");
        if (nl != std::string::npos) v.resize(nl);
    }
    if (max_length_ > 0 && static_cast<int32_t>(v.size()) > max_length_) v.resize(max_length_);
    sel_start_ = 0;
    sel_length_ = 0;
    if (v == text_) return;
    text_ = std::move(v);
    invalidate();
    Change();
}
int32_t TextBox::get_SelStart() const {
    return sel_start_;
}
void TextBox::set_SelStart(int32_t v) {
    if (v < 0) invalid_value();
    sel_start_ = std::min<int32_t>(v, static_cast<int32_t>(text_.size()));
    sel_length_ = 0;
    invalidate();
}
int32_t TextBox::get_SelLength() const {
    return sel_length_;
}
void TextBox::set_SelLength(int32_t v) {
    if (v < 0) invalid_value();
    sel_length_ = std::min<int32_t>(v, static_cast<int32_t>(text_.size()) - sel_start_);
    invalidate();
}
std::string TextBox::get_SelText() const {
    return text_.substr(sel_start_, sel_length_);
}
void TextBox::set_SelText(std::string v) {
    replace_selection(v);
}
void TextBox::replace_selection(const std::string& with) {
    std::string t = text_;
    t.replace(sel_start_, sel_length_, with);
    if (max_length_ > 0 && static_cast<int32_t>(t.size()) > max_length_) return;
    int32_t caret = sel_start_ + static_cast<int32_t>(with.size());
    bool changed = t != text_;
    text_ = std::move(t);
    sel_start_ = caret;
    sel_length_ = 0;
    invalidate();
    if (changed) Change();
}
bool TextBox::get_MultiLine() const {
    return multi_line_;
}
void TextBox::set_MultiLine(bool v) {
    multi_line_ = v;
}
bool TextBox::get_Locked() const {
    return locked_;
}
void TextBox::set_Locked(bool v) {
    locked_ = v;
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
}
std::string TextBox::get_PasswordChar() const {
    return password_char_;
}
void TextBox::set_PasswordChar(std::string v) {
    password_char_ = v.substr(0, 1);
    invalidate();
}
void TextBox::key_down(int16_t& key, int16_t shift) {
    Control::key_down(key, shift);
    int32_t len = static_cast<int32_t>(text_.size());
    switch (key) {
        case 0x25:  // left
            sel_start_ = std::max(0, sel_start_ - (sel_length_ ? 0 : 1)), sel_length_ = 0;
            break;
        case 0x27:  // right
            sel_start_ = std::min(len, sel_start_ + std::max(sel_length_, 1)), sel_length_ = 0;
            break;
        case 0x24:
            sel_start_ = 0, sel_length_ = 0;
            break;  // home
        case 0x23:
            sel_start_ = len, sel_length_ = 0;
            break;  // end
        case 'A':   // Ctrl+A selects the whole text
            if (!(shift & vbCtrlMask)) return;
            sel_start_ = 0, sel_length_ = len;
            break;
        case 0x2E:  // delete
            if (!locked_) {
                if (sel_length_ == 0 && sel_start_ < len) sel_length_ = 1;
                replace_selection("");
            }
            break;
        default:
            return;
    }
    invalidate();
}
void TextBox::key_press(int16_t& ascii) {
    Control::key_press(ascii);
    if (ascii == 0 || locked_) return;
    if (ascii == 8) {  // backspace
        if (sel_length_ == 0 && sel_start_ > 0) {
            --sel_start_;
            sel_length_ = 1;
        }
        replace_selection("");
    } else if (ascii == 13) {
        if (multi_line_) replace_selection("\r\n");
    } else if (ascii == 9 || ascii == 27 || ascii < 0 || (ascii < 32 && ascii != 9)) {
        return;
    } else {
        replace_selection(std::string(1, static_cast<char>(ascii)));
    }
}
std::string TextBox::shown_text() const {
    return password_char_.empty() ? text_ : std::string(text_.size(), password_char_[0]);
}
std::vector<gdi::TextSpan> TextBox::shown_lines(const std::string& shown) const {
    // As the text is drawn: word-wrapped inside the box's 2-pixel side margins, or one line.
    if (!multi_line_) return {gdi::TextSpan{0, static_cast<int>(shown.size())}};
    return detail::text_lines(font_, shown, true, client_w(*this) - 4);
}
int TextBox::line_left(const std::string& shown, const gdi::TextSpan& line) const {
    int box = client_w(*this) - 4;
    int w = detail::measure_text(font_, std::string_view(shown).substr(line.start, line.length)).cx;
    switch (alignment_) {
        case vbCenter:
            return 2 + (box - w) / 2;
        case vbRightJustify:
            return 2 + box - w;
        default:
            return 2;
    }
}
int32_t TextBox::index_at(int px, int py, bool boundary) const {
    const std::string shown = shown_text();
    const auto lines = shown_lines(shown);
    int lh = std::max(1, detail::font_line_height(font_));
    int x = px - border_pixels(), y = py - border_pixels() - 1;
    size_t row = y < 0 ? 0 : std::min<size_t>(static_cast<size_t>(y / lh), lines.size() - 1);
    const gdi::TextSpan& line = lines[row];
    x -= line_left(shown, line);
    // A boundary past the middle of a character is after it; a character is the one
    // whose cell holds the point.
    int32_t k = 0, left = 0;
    for (; k < line.length; ++k) {
        int right = detail::measure_text(font_, std::string_view(shown).substr(line.start, k + 1)).cx;
        if (x < (boundary ? (left + right) / 2 : right)) break;
        left = right;
    }
    return line.start + k;
}
void TextBox::select(int32_t start, int32_t end) {
    sel_start_ = start;
    sel_length_ = end - start;
    invalidate();
}

namespace {
// What a double click takes together: a word, a run of blanks, or one other character.
int char_class(unsigned char c) {
    if (std::isalnum(c) || c == '_' || (c >= 0xC0 && c != 0xD7 && c != 0xF7)) return 0;
    if (c == ' ' || c == '\t') return 1;
    return 2;
}
}  // namespace

void TextBox::double_click(int16_t button, int16_t shift, int px, int py) {
    if (button == vbLeftButton && !text_.empty()) {
        // The character under the pointer; past the end of a line, the last one before it.
        int32_t len = static_cast<int32_t>(text_.size());
        int32_t at = index_at(px, py, false);
        auto cls_at = [this](int32_t i) { return char_class(static_cast<unsigned char>(text_[i])); };
        if (at > 0 && (at == len || text_[at] == '\r' || text_[at] == '\n')) --at;
        int32_t start = at, end = at + 1;
        int cls = cls_at(at);
        if (text_[at] == '\r' || text_[at] == '\n') {
            end = start = index_at(px, py, true);  // an empty line: nothing to take
        } else if (cls != 2) {
            while (start > 0 && cls_at(start - 1) == cls) --start;
            while (end < len && cls_at(end) == cls) ++end;
        }
        select(start, end);
        in_double_click_ = true;
        double_click_time_ = user::tick_count();
        double_click_at_ = POINT{px, py};
    }
    Control::double_click(button, shift, px, py);
}

void TextBox::mouse_down(int16_t button, int16_t shift, int px, int py) {
    bool third = button == vbLeftButton && !in_double_click_ &&
                 user::tick_count() - double_click_time_ <= GetDoubleClickTime() &&
                 std::abs(px - double_click_at_.x) <= GetSystemMetrics(SM_CXDOUBLECLK) &&
                 std::abs(py - double_click_at_.y) <= GetSystemMetrics(SM_CYDOUBLECLK);
    if (in_double_click_) {
        in_double_click_ = false;  // the second press of a double click keeps the word
    } else if (third) {
        // The line of the text there, up to its line break.
        int32_t at = index_at(px, py, true);
        size_t start = text_.find_last_of("\r\n", at > 0 ? static_cast<size_t>(at - 1) : 0);
        start = at == 0 || start == std::string::npos ? 0 : start + 1;
        size_t end = text_.find_first_of("\r\n", static_cast<size_t>(at));
        if (end == std::string::npos) end = text_.size();
        select(static_cast<int32_t>(start), static_cast<int32_t>(std::max(start, end)));
        double_click_time_ = user::tick_count() - GetDoubleClickTime() - 1;
    } else {
        sel_start_ = index_at(px, py, true);
        sel_length_ = 0;
    }
    Control::mouse_down(button, shift, px, py);
    invalidate();
}
void TextBox::paint(HDC hdc) {
    // The border first: the text box's window is its whole rectangle, border included.
    paint_border(hdc, *this, border_pixels(), true);
    int w = client_w(*this), h = client_h(*this);
    fill_rect(hdc, 0, 0, w, h, back_color_);
    const std::string shown = shown_text();
    RECT rc{2, 1, w - 2, h};
    draw_text(hdc, *this, shown, rc, align_format(alignment_) | (multi_line_ ? DT_WORDBREAK : DT_SINGLELINE),
              enabled_ ? fore_color_ : 0x80000011);
    if (!has_focus()) return;
    // The selection inverted line by line, or the caret where no text is selected.
    const int lh = detail::font_line_height(font_);
    const auto lines = shown_lines(shown);
    const int32_t sel_end = sel_start_ + sel_length_;
    for (size_t i = 0; i < lines.size(); ++i) {
        const gdi::TextSpan& line = lines[i];
        const int top = 1 + static_cast<int>(i) * lh, left = line_left(shown, line);
        auto x_of = [&](int32_t k) {
            return left +
                   detail::measure_text(font_, std::string_view(shown).substr(line.start, k - line.start)).cx;
        };
        const int32_t a = std::max(sel_start_, line.start), b = std::min(sel_end, line.start + line.length);
        if (sel_length_ > 0 && a < b) {
            RECT sel{x_of(a), top, x_of(b), top + lh};
            InvertRect(hdc, &sel);
        }
        bool caret_here = sel_length_ == 0 && sel_start_ >= line.start &&
                          (i + 1 == lines.size() || sel_start_ < lines[i + 1].start);
        if (caret_here) {
            int x = x_of(std::min(sel_start_, line.start + line.length));
            fill_rect(hdc, x, top, x + 1, top + lh, RGB(0, 0, 0));
        }
    }
}
void TextBox::copy_design_from(const Control& other) {
    Control::copy_design_from(other);
    if (auto* o = dynamic_cast<const TextBox*>(&other)) {
        text_ = o->text_;
        multi_line_ = o->multi_line_;
        locked_ = o->locked_;
        max_length_ = o->max_length_;
        alignment_ = o->alignment_;
        scroll_bars_ = o->scroll_bars_;
        password_char_ = o->password_char_;
    }
}

}  // namespace forms
