#include "platform/forms/controls/text_box.h"

#include <algorithm>

#include "platform/forms/controls/face.h"
#include "platform/forms/form.h"
#include "platform/forms/window_binding.h"
#include "platform/gdi/gdi.h"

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
void TextBox::mouse_down(int16_t button, int16_t shift, int px, int py) {
    // The caret goes to the character boundary nearest the click on a one-line box.
    if (!multi_line_) {
        int32_t best = static_cast<int32_t>(text_.size());
        for (int32_t i = 0; i <= static_cast<int32_t>(text_.size()); ++i) {
            int w = detail::measure_text(font_, std::string_view(text_).substr(0, i)).cx + 2;
            if (w >= px) {
                best = i;
                break;
            }
        }
        sel_start_ = best;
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
    std::string shown = password_char_.empty() ? text_ : std::string(text_.size(), password_char_[0]);
    RECT rc{2, 1, w - 2, h};
    draw_text(hdc, *this, shown, rc, align_format(alignment_) | (multi_line_ ? DT_WORDBREAK : DT_SINGLELINE),
              enabled_ ? fore_color_ : 0x80000011);
    if (has_focus() && !multi_line_) {
        int x0 = 2 + detail::measure_text(font_, std::string_view(shown).substr(0, sel_start_)).cx;
        int lh = detail::font_line_height(font_);
        if (sel_length_ > 0) {
            int x1 =
                2 +
                detail::measure_text(font_, std::string_view(shown).substr(0, sel_start_ + sel_length_)).cx;
            RECT sel{x0, 1, x1, 1 + lh};
            InvertRect(hdc, &sel);
        } else {
            fill_rect(hdc, x0, 1, x0 + 1, 1 + lh, RGB(0, 0, 0));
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
