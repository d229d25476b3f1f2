#include "platform/forms/controls.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/forms/form.h"
#include "platform/forms/window_binding.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"

namespace forms {

namespace {
[[noreturn]] void invalid_value() {
    rt::raise(rt::errnum::InvalidPropertyValue);
}

int client_w(const Control& c) {
    return c.client_pixels().cx;
}
int client_h(const Control& c) {
    return c.client_pixels().cy;
}

void fill_rect(HDC hdc, int l, int t, int r, int b, COLORREF color) {
    HBRUSH br = CreateSolidBrush(resolve_color(color));
    RECT rc{l, t, r, b};
    FillRect(hdc, &rc, br);
    DeleteObject(br);
}
void frame_rect(HDC hdc, int l, int t, int r, int b, COLORREF color) {
    HBRUSH br = CreateSolidBrush(resolve_color(color));
    RECT rc{l, t, r, b};
    FrameRect(hdc, &rc, br);
    DeleteObject(br);
}
// A raised (or sunken) bevel of `width` pixels.
void bevel(HDC hdc, int l, int t, int r, int b, bool raised, int width) {
    COLORREF light = RGB(255, 255, 255), dark = RGB(128, 128, 128);
    for (int i = 0; i < width; ++i) {
        COLORREF tl = raised ? light : dark, br = raised ? dark : light;
        fill_rect(hdc, l + i, t + i, r - i, t + i + 1, tl);
        fill_rect(hdc, l + i, t + i, l + i + 1, b - i, tl);
        fill_rect(hdc, l + i, b - i - 1, r - i, b - i, br);
        fill_rect(hdc, r - i - 1, t + i, r - i, b - i, br);
    }
}
// Draws a windowed control's border of `b` pixels over its whole window (a sunken bevel,
// or a black line when flat) and moves the origin inside it, where the client area starts.
void paint_border(HDC hdc, const Control& c, int b, bool sunken) {
    if (b <= 0) return;
    RECT r = c.pixel_rect();
    int w = r.right - r.left, h = r.bottom - r.top;
    if (sunken)
        bevel(hdc, 0, 0, w, h, false, b);
    else
        frame_rect(hdc, 0, 0, w, h, RGB(0, 0, 0));
    POINT org{0, 0};
    GetViewportOrgEx(hdc, &org);
    SetViewportOrgEx(hdc, org.x + b, org.y + b, nullptr);
}
// Draws a caption or text; only the faces of buttons and check boxes (`access_keys`) read "&"
// as the mark of their access key, underlining the letter after it ("&&" is one "&").
void draw_text(HDC hdc, const Control& c, const std::string& text, RECT rc, UINT format, COLORREF color,
               bool access_keys = false) {
    if (text.empty()) return;
    SelectObject(hdc, detail::font_handle(c.font()));
    SetTextColor(hdc, resolve_color(color));
    SetBkMode(hdc, TRANSPARENT);
    DrawTextA(hdc, text.data(), static_cast<int>(text.size()), &rc,
              access_keys ? format : format | DT_NOPREFIX);
}
void draw_picture(HDC hdc, HBITMAP bmp, int x, int y, int w = -1, int h = -1) {
    if (!bmp) return;
    BITMAP info;
    if (!GetObjectA(bmp, sizeof info, &info)) return;
    HDC mem = CreateCompatibleDC(hdc);
    if (!mem) return;
    HGDIOBJ old = SelectObject(mem, bmp);
    if (w < 0)
        BitBlt(hdc, x, y, info.bmWidth, info.bmHeight, mem, 0, 0, SRCCOPY);
    else
        StretchBlt(hdc, x, y, w, h, mem, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
}
// True when (px, py) lies on the control.
bool inside(const Control& c, int px, int py) {
    RECT r = c.pixel_rect();
    return px >= 0 && py >= 0 && px < r.right - r.left && py < r.bottom - r.top;
}
// The face of check boxes: the box (or circle) at the left, the caption beside it.
template <class Mark>
void paint_check_face(HDC hdc, const Control& c, const std::string& caption, Mark mark) {
    RECT r = c.pixel_rect();
    int w = r.right - r.left, h = r.bottom - r.top;
    fill_rect(hdc, 0, 0, w, h, c.get_BackColor());
    int box = 13, y = (h - box) / 2;
    mark(y, box);
    draw_text(hdc, c, caption, RECT{box + 4, 0, w, h}, DT_SINGLELINE | DT_VCENTER,
              c.get_Enabled() ? c.get_ForeColor() : 0x80000011, true);
}
void sunken_box(HDC hdc, int y, int box) {
    fill_rect(hdc, 0, y, box, y + box, RGB(255, 255, 255));
    bevel(hdc, 0, y, box, y + box, false, 2);
}
// The tick of a checked box whose top is at y.
void check_mark(HDC hdc, int y, COLORREF color) {
    for (int i = 0; i < 3; ++i) fill_rect(hdc, 3 + i, y + 5 + i, 4 + i, y + 8 + i, color);
    for (int i = 0; i < 4; ++i) fill_rect(hdc, 6 + i, y + 6 - i, 7 + i, y + 9 - i, color);
}
UINT align_format(int16_t a) {
    return a == vbRightJustify ? DT_RIGHT : a == vbCenter ? DT_CENTER : DT_LEFT;
}
}  // namespace

// ---- Label -------------------------------------------------------------------------------------

Label::Label(Form* f, std::string n, int16_t i) : Control(f, std::move(n), i) {
    Label::reset();
}
void Label::reset() {
    Control::reset();
    caption_ = index_ >= 0 ? name_ : name_;
    alignment_ = vbLeftJustify;
    auto_size_ = false;
    back_style_ = 1;
    word_wrap_ = false;
    width_ = 1215;
    height_ = 255;
}
std::string Label::get_Caption() const {
    return caption_;
}
void Label::set_Caption(std::string v) {
    if (v == caption_) return;
    caption_ = std::move(v);
    if (auto_size_) fit_to_text();
    if (container_) detail::invalidate(*container_);
    Change();
}
int16_t Label::get_Alignment() const {
    return alignment_;
}
void Label::set_Alignment(int16_t v) {
    if (v < 0 || v > 2) invalid_value();
    alignment_ = v;
    on_look_changed();
}
bool Label::get_AutoSize() const {
    return auto_size_;
}
void Label::set_AutoSize(bool v) {
    auto_size_ = v;
    if (v) fit_to_text();
}
int16_t Label::get_BackStyle() const {
    return back_style_;
}
void Label::set_BackStyle(int16_t v) {
    if (v < 0 || v > 1) invalid_value();
    back_style_ = v;
    on_look_changed();
}
bool Label::get_WordWrap() const {
    return word_wrap_;
}
void Label::set_WordWrap(bool v) {
    word_wrap_ = v;
    if (auto_size_) fit_to_text();
}
void Label::fit_to_text() {
    SIZE s = detail::measure_text(font_, caption_.empty() ? " " : caption_);
    double tpp = twips_per_pixel();
    double w = word_wrap_ ? width_ : (s.cx + 2 * border_pixels()) * tpp;
    set_rect_twips(left_, top_, w, (s.cy + 2 * border_pixels()) * tpp);
}
void Label::on_font_changed() {
    if (auto_size_) fit_to_text();
    Control::on_font_changed();
}
void Label::paint(HDC hdc) {
    int w = client_w(*this) + 2 * border_pixels(), h = client_h(*this) + 2 * border_pixels();
    if (back_style_ == 1) fill_rect(hdc, 0, 0, w, h, back_color_);
    if (border_style_) frame_rect(hdc, 0, 0, w, h, RGB(0, 0, 0));
    RECT rc{border_pixels(), border_pixels(), w - border_pixels(), h - border_pixels()};
    UINT fmt = align_format(alignment_) | (word_wrap_ || !auto_size_ ? DT_WORDBREAK : DT_SINGLELINE);
    draw_text(hdc, *this, caption_, rc, fmt, enabled_ ? fore_color_ : 0x80000011);
}
void Label::copy_design_from(const Control& other) {
    Control::copy_design_from(other);
    if (auto* o = dynamic_cast<const Label*>(&other)) {
        caption_ = o->caption_;
        alignment_ = o->alignment_;
        auto_size_ = o->auto_size_;
        back_style_ = o->back_style_;
        word_wrap_ = o->word_wrap_;
    }
}

// ---- TextBox ---------------------------------------------------------------------------------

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

// ---- List items --------------------------------------------------------------------------------

void ListItems::reset_items() {
    items_.clear();
    list_index_ = -1;
    top_index_ = 0;
    new_index_ = -1;
}
void ListItems::add_item(const std::string& item, int32_t index) {
    int32_t n = count();
    if (index > n || index < -1) rt::raise(rt::errnum::InvalidCall);
    if (index < 0) {
        index = n;
        if (sorted_) {
            // After the entries that sort before or equal to it, without regard to case.
            index = 0;
            while (index < n && rt::StrComp(items_[index].text, item, rt::vbTextCompare) <= 0) ++index;
        }
    }
    items_.insert(items_.begin() + index, Entry{item, 0, false});
    new_index_ = index;
    if (list_index_ >= index) ++list_index_;
    items_changed();
}
void ListItems::remove_item(int32_t index) {
    if (index < 0 || index >= count()) rt::raise(rt::errnum::InvalidCall);
    items_.erase(items_.begin() + index);
    if (list_index_ == index)
        list_index_ = -1;
    else if (list_index_ > index)
        --list_index_;
    if (top_index_ >= count()) top_index_ = std::max(0, count() - 1);
    new_index_ = -1;
    items_changed();
}
void ListItems::clear_items() {
    reset_items();
    items_changed();
}
const std::string& ListItems::item(int32_t i) const {
    static const std::string empty;
    if (i < 0 || i >= count()) return empty;
    return items_[i].text;
}
void ListItems::set_item(int32_t i, const std::string& text) {
    if (i < 0 || i >= count()) rt::raise(381, "Invalid property array index");
    items_[i].text = text;
    items_changed();
}
int32_t ListItems::item_data(int32_t i) const {
    if (i < 0 || i >= count()) rt::raise(381, "Invalid property array index");
    return items_[i].data;
}
void ListItems::set_item_data(int32_t i, int32_t data) {
    if (i < 0 || i >= count()) rt::raise(381, "Invalid property array index");
    items_[i].data = data;
}
void ListItems::select(int32_t index) {
    if (index < -1 || index >= count()) rt::raise(rt::errnum::InvalidPropertyValue);
    if (index == list_index_) return;
    list_index_ = index;
    selection_changed();
}
void ListItems::set_top_index(int32_t i) {
    if (i < 0 || (i >= count() && count() > 0)) rt::raise(rt::errnum::InvalidPropertyValue);
    top_index_ = i;
    items_changed();
}

// ---- ListBox -----------------------------------------------------------------------------------

ListBox::ListBox(Form* f, std::string n, int16_t i) : Control(f, std::move(n), i) {
    ListBox::reset();
}
void ListBox::reset() {
    Control::reset();
    reset_items();
    sorted_ = false;
    style_ = 0;
    back_color_ = 0x80000005;
    fore_color_ = 0x80000008;
    border_style_ = 1;
    width_ = 1215;
    height_ = 1035;
}
int32_t ListBox::get_ListCount() const {
    return count();
}
int32_t ListBox::get_ListIndex() const {
    return list_index_;
}
void ListBox::set_ListIndex(int32_t v) {
    select(v);
}
int32_t ListBox::get_TopIndex() const {
    return top_index_;
}
void ListBox::set_TopIndex(int32_t v) {
    set_top_index(v);
}
int32_t ListBox::get_NewIndex() const {
    return new_index_;
}
std::string ListBox::get_Text() const {
    return item(list_index_);
}
bool ListBox::get_Sorted() const {
    return sorted_;
}
void ListBox::set_Sorted(bool v) {
    sorted_ = v;
}
int16_t ListBox::get_Style() const {
    return style_;
}
void ListBox::set_Style(int16_t v) {
    if (v < 0 || v > 1) invalid_value();
    style_ = v;
}
void ListBox::selection_changed() {
    // Keep the selection in view.
    int rows = std::max(1, visible_rows());
    if (list_index_ >= 0) {
        if (list_index_ < top_index_)
            top_index_ = list_index_;
        else if (list_index_ >= top_index_ + rows)
            top_index_ = list_index_ - rows + 1;
    }
    invalidate();
    Click();
}
int ListBox::item_height_pixels() const {
    return std::max(1, detail::font_line_height(font_));
}
int ListBox::visible_rows() const {
    return client_h(*this) / item_height_pixels();
}
void ListBox::mouse_down(int16_t button, int16_t shift, int px, int py) {
    Control::mouse_down(button, shift, px, py);
    int32_t row = top_index_ + py / item_height_pixels();
    if (button == vbLeftButton && row >= 0 && row < count()) select(row);
}
void ListBox::key_down(int16_t& key, int16_t shift) {
    Control::key_down(key, shift);
    if (count() == 0) return;
    if (key == 0x28)
        select(std::min(count() - 1, list_index_ + 1));
    else if (key == 0x26)
        select(std::max(0, list_index_ - 1));
    else if (key == 0x24)
        select(0);
    else if (key == 0x23)
        select(count() - 1);
}
void ListBox::paint(HDC hdc) {
    paint_border(hdc, *this, border_pixels(), true);
    int w = client_w(*this), h = client_h(*this), ih = item_height_pixels();
    fill_rect(hdc, 0, 0, w, h, back_color_);
    for (int32_t i = top_index_, y = 0; i < count() && y < h; ++i, y += ih) {
        bool sel = i == list_index_;
        if (sel) fill_rect(hdc, 0, y, w, y + ih, 0x8000000D);
        draw_text(hdc, *this, items_[i].text, RECT{2, y, w, y + ih}, DT_SINGLELINE,
                  sel ? 0x8000000E : fore_color_);
    }
}
void ListBox::copy_design_from(const Control& other) {
    Control::copy_design_from(other);
    if (auto* o = dynamic_cast<const ListBox*>(&other)) {
        sorted_ = o->sorted_;
        style_ = o->style_;
    }
}

// ---- ComboBox ----------------------------------------------------------------------------------

ComboBox::ComboBox(Form* f, std::string n, int16_t i) : Control(f, std::move(n), i) {
    ComboBox::reset();
}
void ComboBox::reset() {
    Control::reset();
    reset_items();
    sorted_ = false;
    style_ = 0;
    text_ = name_;
    back_color_ = 0x80000005;
    fore_color_ = 0x80000008;
    width_ = 1215;
    height_ = 315;
}
void ComboBox::Clear() {
    clear_items();
    if (style_ != 2) {
        bool changed = !text_.empty();
        text_.clear();
        invalidate();
        if (changed) Change();
    } else {
        text_.clear();
    }
}
int32_t ComboBox::get_ListCount() const {
    return count();
}
int32_t ComboBox::get_ListIndex() const {
    return list_index_;
}
void ComboBox::set_ListIndex(int32_t v) {
    select(v);
}
int32_t ComboBox::get_TopIndex() const {
    return top_index_;
}
void ComboBox::set_TopIndex(int32_t v) {
    set_top_index(v);
}
int32_t ComboBox::get_NewIndex() const {
    return new_index_;
}
std::string ComboBox::get_Text() const {
    return style_ == 2 ? item(list_index_) : text_;
}
void ComboBox::set_Text(std::string v) {
    if (style_ == 2) {
        // A drop-down list shows only its entries.
        for (int32_t i = 0; i < count(); ++i)
            if (rt::equals_text(items_[i].text, v)) {
                select(i);
                return;
            }
        rt::raise(383, "'Text' property is read-only");
    }
    if (v == text_) return;
    text_ = std::move(v);
    invalidate();
    Change();
}
bool ComboBox::get_Sorted() const {
    return sorted_;
}
void ComboBox::set_Sorted(bool v) {
    sorted_ = v;
}
int16_t ComboBox::get_Style() const {
    return style_;
}
void ComboBox::set_Style(int16_t v) {
    if (v < 0 || v > 2) invalid_value();
    style_ = v;
}
void ComboBox::selection_changed() {
    if (list_index_ >= 0) text_ = items_[list_index_].text;
    invalidate();
    Click();
}
void ComboBox::key_down(int16_t& key, int16_t shift) {
    Control::key_down(key, shift);
    if (count() == 0) return;
    if (key == 0x28)
        select(std::min(count() - 1, list_index_ + 1));
    else if (key == 0x26)
        select(std::max(0, list_index_ - 1));
}
void ComboBox::key_press(int16_t& ascii) {
    Control::key_press(ascii);
    if (ascii == 0 || style_ == 2) return;
    if (ascii == 8) {
        if (!text_.empty()) Text = text_.substr(0, text_.size() - 1);
    } else if (ascii >= 32 || ascii < 0) {
        Text = text_ + std::string(1, static_cast<char>(ascii));
    }
}
void ComboBox::paint(HDC hdc) {
    int w = client_w(*this), h = client_h(*this);
    fill_rect(hdc, 0, 0, w, h, back_color_);
    frame_rect(hdc, 0, 0, w, h, RGB(128, 128, 128));
    int bw = std::min(w, 16);
    fill_rect(hdc, w - bw, 1, w - 1, h - 1, 0x8000000F);
    bevel(hdc, w - bw, 1, w - 1, h - 1, true, 1);
    draw_text(hdc, *this, get_Text(), RECT{3, 1, w - bw, h}, DT_SINGLELINE | DT_VCENTER, fore_color_);
}
void ComboBox::copy_design_from(const Control& other) {
    Control::copy_design_from(other);
    if (auto* o = dynamic_cast<const ComboBox*>(&other)) {
        sorted_ = o->sorted_;
        style_ = o->style_;
        text_ = o->text_;
    }
}

// ---- PictureBox --------------------------------------------------------------------------------

PictureBox::PictureBox(Form* f, std::string n, int16_t i) : Control(f, std::move(n), i), Canvas(this) {
    PictureBox::reset();
}
void PictureBox::reset() {
    Control::reset();
    reset_canvas();
    auto_size_ = false;
    appearance_ = 1;
    border_style_ = 1;
    width_ = 1215;
    height_ = 1215;
}
bool PictureBox::get_AutoSize() const {
    return auto_size_;
}
void PictureBox::set_AutoSize(bool v) {
    auto_size_ = v;
    on_look_changed();
}
int16_t PictureBox::get_Appearance() const {
    return appearance_;
}
void PictureBox::set_Appearance(int16_t v) {
    if (v < 0 || v > 1) invalid_value();
    appearance_ = v;
    on_geometry_changed();
}
int PictureBox::border_pixels() const {
    return border_style_ ? (appearance_ ? 2 : 1) : 0;
}
SIZE PictureBox::client_pixels() const {
    return Control::client_pixels();
}
void PictureBox::on_geometry_changed() {
    Control::on_geometry_changed();
    canvas_resized();
    Resize();
}
void PictureBox::on_look_changed() {
    // AutoSize: the box takes the size of its picture.
    if (auto_size_ && Picture.get()) {
        BITMAP info;
        if (GetObjectA(Picture.get(), sizeof info, &info)) {
            double tpp = twips_per_pixel();
            int b = border_pixels();
            set_rect_twips(left_, top_, (info.bmWidth + 2 * b) * tpp, (info.bmHeight + 2 * b) * tpp);
        }
    }
    invalidate();
}
void PictureBox::paint(HDC hdc) {
    SIZE s = client_pixels();
    paint_border(hdc, *this, border_pixels(), appearance_ != 0);
    paint_canvas(hdc, s.cx, s.cy);
    paint_windowless_children(hdc);
    if (!AutoRedraw) Paint();
}
HDC PictureBox::window_dc() {
    return detail::window_dc(*this);
}
void PictureBox::release_window_dc(HDC hdc) {
    detail::release_window_dc(*this, hdc);
}
HDC PictureBox::own_window_dc() {
    return detail::own_dc(*this);
}
void PictureBox::copy_design_from(const Control& other) {
    Control::copy_design_from(other);
    if (auto* o = dynamic_cast<const PictureBox*>(&other)) {
        auto_size_ = o->auto_size_;
        appearance_ = o->appearance_;
        AutoRedraw = o->AutoRedraw.get();
        Picture = o->Picture.get();
    }
}

// ---- Image ---------------------------------------------------------------------------------------

Image::Image(Form* f, std::string n, int16_t i) : Control(f, std::move(n), i) {
    Image::reset();
}
void Image::reset() {
    Control::reset();
    picture_ = nullptr;
    stretch_ = false;
    width_ = height_ = 975;
}
HBITMAP Image::get_Picture() const {
    return picture_;
}
void Image::set_Picture(HBITMAP v) {
    picture_ = v;
    BITMAP info;
    if (!stretch_ && v && GetObjectA(v, sizeof info, &info)) {
        double tpp = twips_per_pixel();
        set_rect_twips(left_, top_, info.bmWidth * tpp, info.bmHeight * tpp);
    }
    if (container_) detail::invalidate(*container_);
}
bool Image::get_Stretch() const {
    return stretch_;
}
void Image::set_Stretch(bool v) {
    stretch_ = v;
    // Without stretching the control takes its picture's natural size.
    BITMAP info;
    if (!v && picture_ && GetObjectA(picture_, sizeof info, &info)) {
        double tpp = twips_per_pixel();
        set_rect_twips(left_, top_, info.bmWidth * tpp, info.bmHeight * tpp);
    }
    if (container_) detail::invalidate(*container_);
}
void Image::paint(HDC hdc) {
    SIZE s = client_pixels();
    draw_picture(hdc, picture_, 0, 0, stretch_ ? s.cx : -1, stretch_ ? s.cy : -1);
}
void Image::copy_design_from(const Control& other) {
    Control::copy_design_from(other);
    if (auto* o = dynamic_cast<const Image*>(&other)) {
        picture_ = o->picture_;
        stretch_ = o->stretch_;
    }
}

// ---- Shape ---------------------------------------------------------------------------------------

Shape::Shape(Form* f, std::string n, int16_t i) : Control(f, std::move(n), i) {
    Shape::reset();
}
void Shape::reset() {
    Control::reset();
    kind_ = vbShapeRectangle;
    border_color_ = 0x80000008;
    border_width_ = 1;
    border_style_ = 1;
    fill_color_ = 0;
    fill_style_ = 1;
    back_style_ = 0;
    back_color_ = 0x80000005;
    width_ = height_ = 1215;
}
#define SHAPE_PROP(T, Name, member, check)               \
    T Shape::get_##Name() const {                        \
        return member;                                   \
    }                                                    \
    void Shape::set_##Name(T v) {                        \
        if (!(check)) invalid_value();                   \
        member = v;                                      \
        if (container_) detail::invalidate(*container_); \
    }
SHAPE_PROP(int16_t, Kind, kind_, v >= 0 && v <= 5)
SHAPE_PROP(COLORREF, BorderColor, border_color_, true)
SHAPE_PROP(int16_t, BorderWidth, border_width_, v >= 1 && v <= 8192)
SHAPE_PROP(COLORREF, FillColor, fill_color_, true)
SHAPE_PROP(int16_t, FillStyle, fill_style_, v >= 0 && v <= 7)
SHAPE_PROP(int16_t, BackStyle, back_style_, v >= 0 && v <= 1)
#undef SHAPE_PROP
void Shape::paint(HDC hdc) {
    RECT r = pixel_rect();
    int w = r.right - r.left, h = r.bottom - r.top;
    int l = 0, t = 0;
    if (kind_ == vbShapeSquare || kind_ == vbShapeCircle || kind_ == vbShapeRoundedSquare) {
        int side = std::min(w, h);
        l = (w - side) / 2, t = (h - side) / 2, w = h = side;
    }
    int saved = SaveDC(hdc);
    HPEN pen = border_style_ == 0 ? static_cast<HPEN>(GetStockObject(NULL_PEN))
                                  : CreatePen(PS_INSIDEFRAME, border_width_, resolve_color(border_color_));
    HBRUSH brush = nullptr;
    if (fill_style_ == 0)
        brush = CreateSolidBrush(resolve_color(fill_color_));
    else if (back_style_ == 1)
        brush = CreateSolidBrush(resolve_color(back_color_));
    SelectObject(hdc, pen);
    SelectObject(hdc, brush ? brush : GetStockObject(NULL_BRUSH));
    if (kind_ == vbShapeOval || kind_ == vbShapeCircle)
        Ellipse(hdc, l, t, l + w, t + h);
    else if (kind_ >= 4)
        RoundRect(hdc, l, t, l + w, t + h, w / 4, h / 4);
    else
        Rectangle(hdc, l, t, l + w, t + h);
    RestoreDC(hdc, saved);
    if (border_style_ != 0) DeleteObject(pen);
    if (brush) DeleteObject(brush);
}
void Shape::copy_design_from(const Control& other) {
    Control::copy_design_from(other);
    if (auto* o = dynamic_cast<const Shape*>(&other)) {
        kind_ = o->kind_;
        border_color_ = o->border_color_;
        border_width_ = o->border_width_;
        fill_color_ = o->fill_color_;
        fill_style_ = o->fill_style_;
        back_style_ = o->back_style_;
    }
}

// ---- Timer ----------------------------------------------------------------------------------------

Timer::Timer(Form* f, std::string n, int16_t i) : Control(f, std::move(n), i) {
    Timer::reset();
}
Timer::~Timer() {
    stop();
}
void Timer::reset() {
    stop();
    Control::reset();
    interval_ = 0;
}
int32_t Timer::get_Interval() const {
    return interval_;
}
void Timer::set_Interval(int32_t v) {
    if (v < 0 || v > 65535) invalid_value();
    interval_ = v;
    restart();
}
void Timer::on_enabled_changed() {
    restart();
}
void Timer::restart() {
    stop();
    if (enabled_ && interval_ > 0 && form_ && form_->loaded())
        timer_id_ = detail::start_timer(*this, interval_);
}
void Timer::stop() {
    if (timer_id_) detail::stop_timer(timer_id_);
    timer_id_ = 0;
}
void Timer::fire() {
    if (!enabled_ || interval_ <= 0 || firing_) return;
    struct Firing {
        bool& flag;
        explicit Firing(bool& f) : flag(f) { flag = true; }
        ~Firing() { flag = false; }
    } guard(firing_);
    Tick();
}
void Timer::copy_design_from(const Control& other) {
    Control::copy_design_from(other);
    if (auto* o = dynamic_cast<const Timer*>(&other)) interval_ = o->interval_;
    restart();
}

// ---- ScrollBar ----------------------------------------------------------------------------------

ScrollBar::ScrollBar(Form* f, std::string n, int16_t i, bool vertical)
    : Control(f, std::move(n), i), vertical_(vertical) {
    ScrollBar::reset();
}
void ScrollBar::reset() {
    Control::reset();
    min_ = 0, max_ = 32767, value_ = 0, small_ = 1, large_ = 1;
    dragging_ = false;
    if (vertical_)
        width_ = 255, height_ = 1215;
    else
        width_ = 1215, height_ = 255;
}
bool ScrollBar::in_range(int32_t v) const {
    return v >= std::min(min_, max_) && v <= std::max(min_, max_);
}
int16_t ScrollBar::clamp(int32_t v) const {
    return static_cast<int16_t>(std::clamp<int32_t>(v, std::min(min_, max_), std::max(min_, max_)));
}
int16_t ScrollBar::get_Min() const {
    return min_;
}
void ScrollBar::set_Min(int16_t v) {
    min_ = v;
    // The value follows the new range.
    if (!in_range(value_)) set_value_internal(clamp(value_), false);
    invalidate();
}
int16_t ScrollBar::get_Max() const {
    return max_;
}
void ScrollBar::set_Max(int16_t v) {
    max_ = v;
    if (!in_range(value_)) set_value_internal(clamp(value_), false);
    invalidate();
}
int16_t ScrollBar::get_Value() const {
    return value_;
}
void ScrollBar::set_Value(int16_t v) {
    if (!in_range(v)) invalid_value();
    set_value_internal(v, false);
}
void ScrollBar::set_value_internal(int16_t v, bool scroll_event) {
    if (v == value_) return;
    value_ = v;
    invalidate();
    if (scroll_event)
        Scroll();
    else
        Change();
}
int16_t ScrollBar::get_SmallChange() const {
    return small_;
}
void ScrollBar::set_SmallChange(int16_t v) {
    if (v < 1) invalid_value();
    small_ = v;
}
int16_t ScrollBar::get_LargeChange() const {
    return large_;
}
void ScrollBar::set_LargeChange(int16_t v) {
    if (v < 1) invalid_value();
    large_ = v;
    invalidate();
}
void ScrollBar::step(int direction, bool large) {
    int sign = max_ >= min_ ? 1 : -1;
    set_value_internal(clamp(int32_t(value_) + sign * direction * (large ? large_ : small_)), false);
}
void ScrollBar::drag_to(int16_t v, bool final) {
    v = clamp(v);
    if (!final) {
        set_value_internal(v, true);
    } else if (v != value_) {
        set_value_internal(v, false);
    } else {
        Change();  // the end of a drag reports the value once more
    }
}
int ScrollBar::arrow_pixels() const {
    RECT r = pixel_rect();
    int len = vertical_ ? r.bottom - r.top : r.right - r.left;
    int thick = vertical_ ? r.right - r.left : r.bottom - r.top;
    return std::min(thick, len / 2);
}
std::pair<int, int> ScrollBar::thumb() const {
    RECT r = pixel_rect();
    int len = vertical_ ? r.bottom - r.top : r.right - r.left;
    int a = arrow_pixels();
    int track = std::max(0, len - 2 * a);
    int range = std::abs(int(max_) - int(min_));
    int tlen = std::min(track, std::max(8, range > 0 ? track * large_ / (range + large_) : track));
    int pos = range > 0 ? (std::abs(int(value_) - int(min_)) * (track - tlen)) / range : 0;
    return {a + pos, tlen};
}
void ScrollBar::mouse_down(int16_t button, int16_t shift, int px, int py) {
    Control::mouse_down(button, shift, px, py);
    if (button != vbLeftButton) return;
    RECT r = pixel_rect();
    int len = vertical_ ? r.bottom - r.top : r.right - r.left;
    int at = vertical_ ? py : px;
    int a = arrow_pixels();
    auto [tstart, tlen] = thumb();
    if (at < a)
        step(-1, false);
    else if (at >= len - a)
        step(1, false);
    else if (at < tstart)
        step(-1, true);
    else if (at >= tstart + tlen)
        step(1, true);
    else {
        dragging_ = true;
        drag_offset_ = at - tstart;
    }
}
void ScrollBar::mouse_move(int16_t button, int16_t shift, int px, int py) {
    Control::mouse_move(button, shift, px, py);
    if (!dragging_) return;
    RECT r = pixel_rect();
    int len = vertical_ ? r.bottom - r.top : r.right - r.left;
    int a = arrow_pixels();
    auto [tstart, tlen] = thumb();
    int track = std::max(1, len - 2 * a - tlen);
    int pos = std::clamp((vertical_ ? py : px) - drag_offset_ - a, 0, track);
    int range = int(max_) - int(min_);
    drag_to(static_cast<int16_t>(min_ + std::lround(double(pos) * range / track)), false);
}
void ScrollBar::mouse_up(int16_t button, int16_t shift, int px, int py) {
    if (dragging_) {
        dragging_ = false;
        drag_to(value_, true);
    }
    MouseUp(button, shift, mouse_x(px), mouse_y(py));
}
void ScrollBar::key_down(int16_t& key, int16_t shift) {
    Control::key_down(key, shift);
    if (key == 0x26 || key == 0x25)
        step(-1, false);
    else if (key == 0x28 || key == 0x27)
        step(1, false);
    else if (key == 0x21)
        step(-1, true);
    else if (key == 0x22)
        step(1, true);
}
void ScrollBar::paint(HDC hdc) {
    RECT r = pixel_rect();
    auto [ts, tl] = thumb();
    paint_scroll_bar_face(hdc, RECT{0, 0, r.right - r.left, r.bottom - r.top}, vertical_, arrow_pixels(), ts,
                          tl, enabled_);
}

void paint_scroll_bar_face(HDC hdc, RECT r, bool vertical, int arrow, int thumb_start, int thumb_length,
                           bool enabled) {
    fill_rect(hdc, r.left, r.top, r.right, r.bottom, RGB(224, 224, 224));
    const int w = r.right - r.left, h = r.bottom - r.top;
    const COLORREF glyph = enabled ? RGB(0, 0, 0) : RGB(128, 128, 128);
    // A raised box along the bar from `at`, `length` pixels long; `dir` -1 or 1 draws an
    // arrow pointing to the bar's start or end in it.
    auto box = [&](int at, int length, int dir) {
        RECT b = vertical ? RECT{r.left, r.top + at, r.right, r.top + at + length}
                          : RECT{r.left + at, r.top, r.left + at + length, r.bottom};
        fill_rect(hdc, b.left, b.top, b.right, b.bottom, 0x8000000F);
        bevel(hdc, b.left, b.top, b.right, b.bottom, true, 1);
        if (dir == 0) return;
        const int rows = std::clamp((std::min(b.right - b.left, b.bottom - b.top) - 4) / 3, 1, 4);
        const int cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
        for (int i = 0; i < rows; ++i) {
            // Row i of the triangle, from its point: 2i + 1 pixels wide.
            const int off = (dir < 0 ? i : rows - 1 - i) - rows / 2;
            if (vertical)
                fill_rect(hdc, cx - i, cy + off, cx + i + 1, cy + off + 1, glyph);
            else
                fill_rect(hdc, cx + off, cy - i, cx + off + 1, cy + i + 1, glyph);
        }
    };
    const int length = vertical ? h : w;
    box(0, arrow, -1);
    box(length - arrow, arrow, 1);
    if (enabled && thumb_length > 0) box(thumb_start, thumb_length, 0);
}
void ScrollBar::copy_design_from(const Control& other) {
    Control::copy_design_from(other);
    if (auto* o = dynamic_cast<const ScrollBar*>(&other)) {
        min_ = o->min_, max_ = o->max_, value_ = o->value_, small_ = o->small_, large_ = o->large_;
    }
}

// ---- CommandButton and SSCommand -----------------------------------------------------------------

CommandButton::CommandButton(Form* f, std::string n, int16_t i) : Control(f, std::move(n), i) {
    CommandButton::reset();
}
void CommandButton::reset() {
    Control::reset();
    caption_ = name_;
    default_ = cancel_ = pressed_ = false;
    picture_ = nullptr;
    width_ = 1215;
    height_ = 495;
}
std::string CommandButton::get_Caption() const {
    return caption_;
}
void CommandButton::set_Caption(std::string v) {
    caption_ = std::move(v);
    invalidate();
}
bool CommandButton::get_Default() const {
    return default_;
}
void CommandButton::set_Default(bool v) {
    // One default button per form.
    if (v && form_)
        for (Control* c : form_->controls())
            if (auto* b = dynamic_cast<CommandButton*>(c); b && b != this) b->default_ = false;
    default_ = v;
}
bool CommandButton::get_Cancel() const {
    return cancel_;
}
void CommandButton::set_Cancel(bool v) {
    if (v && form_)
        for (Control* c : form_->controls())
            if (auto* b = dynamic_cast<CommandButton*>(c); b && b != this) b->cancel_ = false;
    cancel_ = v;
}
HBITMAP CommandButton::get_Picture() const {
    return picture_;
}
void CommandButton::set_Picture(HBITMAP v) {
    picture_ = v;
    invalidate();
}
bool CommandButton::get_Value() const {
    return false;
}
void CommandButton::set_Value(bool v) {
    if (v) Click();
}
void CommandButton::mouse_down(int16_t button, int16_t shift, int px, int py) {
    if (button == vbLeftButton) pressed_ = true;
    invalidate();
    Control::mouse_down(button, shift, px, py);
}
void CommandButton::mouse_up(int16_t button, int16_t shift, int px, int py) {
    bool was = pressed_;
    pressed_ = false;
    invalidate();
    MouseUp(button, shift, mouse_x(px), mouse_y(py));
    if (was && inside(*this, px, py) && button == vbLeftButton) Click();
}
void CommandButton::key_press(int16_t& ascii) {
    Control::key_press(ascii);
    if (ascii == 32 || ascii == 13) Click();
}
void CommandButton::paint(HDC hdc) {
    RECT r = pixel_rect();
    int w = r.right - r.left, h = r.bottom - r.top;
    fill_rect(hdc, 0, 0, w, h, back_color_);
    draw_picture(hdc, picture_, 0, 0);
    bevel(hdc, 0, 0, w, h, !pressed_, 2);
    int off = pressed_ ? 1 : 0;
    draw_text(hdc, *this, caption_, RECT{off, off, w + off, h + off}, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
              enabled_ ? fore_color_ : 0x80000011, true);
    if (has_focus()) frame_rect(hdc, 4, 4, w - 4, h - 4, RGB(0, 0, 0));
}
void CommandButton::copy_design_from(const Control& other) {
    Control::copy_design_from(other);
    if (auto* o = dynamic_cast<const CommandButton*>(&other)) {
        caption_ = o->caption_;
        picture_ = o->picture_;
    }
}

SSCommand::SSCommand(Form* f, std::string n, int16_t i) : CommandButton(f, std::move(n), i) {
    SSCommand::reset();
}
void SSCommand::reset() {
    CommandButton::reset();
    bevel_width_ = 2, font3d_ = 0, outline_ = 1;
    auto_size_ = false, down_ = false;
}
bool SSCommand::get_Down() const {
    return down_;
}
void SSCommand::set_Down(bool v) {
    down_ = v;
    invalidate();
}
int16_t SSCommand::get_Outline() const {
    return outline_;
}
void SSCommand::set_Outline(int16_t v) {
    if (v < 0 || v > 1) invalid_value();
    outline_ = v;
    invalidate();
}
int16_t SSCommand::get_BevelWidth() const {
    return bevel_width_;
}
void SSCommand::set_BevelWidth(int16_t v) {
    if (v < 0 || v > 10) invalid_value();
    bevel_width_ = v;
    invalidate();
}
int16_t SSCommand::get_Font3D() const {
    return font3d_;
}
void SSCommand::set_Font3D(int16_t v) {
    if (v < 0 || v > 4) invalid_value();
    font3d_ = v;
    invalidate();
}
bool SSCommand::get_AutoSize() const {
    return auto_size_;
}
void SSCommand::set_AutoSize(bool v) {
    auto_size_ = v;
}
void SSCommand::paint(HDC hdc) {
    RECT r = pixel_rect();
    int w = r.right - r.left, h = r.bottom - r.top;
    fill_rect(hdc, 0, 0, w, h, back_color_);
    // The face picture is stretched over the button, under the caption.
    draw_picture(hdc, picture_, 0, 0, w, h);
    const bool sunken = pressed_ || down_;
    if (outline_ != 0 || !sunken) frame_rect(hdc, 0, 0, w, h, RGB(0, 0, 0));
    bevel(hdc, 1, 1, w - 1, h - 1, !sunken, bevel_width_);
    int off = sunken ? 1 : 0;
    draw_text(hdc, *this, caption_, RECT{off, off, w + off, h + off}, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
              enabled_ ? fore_color_ : 0x80000011, true);
}

// ---- CheckBox, SSCheck, OptionButton --------------------------------------------------------------

CheckBox::CheckBox(Form* f, std::string n, int16_t i) : Control(f, std::move(n), i) {
    CheckBox::reset();
}
void CheckBox::reset() {
    Control::reset();
    caption_ = name_;
    value_ = vbUnchecked;
    alignment_ = vbLeftJustify;
    width_ = 1215;
    height_ = 255;
}
std::string CheckBox::get_Caption() const {
    return caption_;
}
void CheckBox::set_Caption(std::string v) {
    caption_ = std::move(v);
    invalidate();
}
int16_t CheckBox::get_Value() const {
    return value_;
}
void CheckBox::set_Value(int16_t v) {
    if (v < 0 || v > 2) invalid_value();
    if (v == value_) return;
    value_ = v;
    invalidate();
    Click();
}
int16_t CheckBox::get_Alignment() const {
    return alignment_;
}
void CheckBox::set_Alignment(int16_t v) {
    if (v < 0 || v > 1) invalid_value();
    alignment_ = v;
}
void CheckBox::mouse_up(int16_t button, int16_t shift, int px, int py) {
    MouseUp(button, shift, mouse_x(px), mouse_y(py));
    if (button == vbLeftButton && inside(*this, px, py))
        Value = value_ == vbChecked ? vbUnchecked : vbChecked;
}
void CheckBox::key_press(int16_t& ascii) {
    Control::key_press(ascii);
    if (ascii == 32) Value = value_ == vbChecked ? vbUnchecked : vbChecked;
}
void CheckBox::paint(HDC hdc) {
    paint_check_face(hdc, *this, caption_, [&](int y, int box) {
        sunken_box(hdc, y, box);
        if (value_ == vbUnchecked) return;
        check_mark(hdc, y, value_ == vbGrayed ? RGB(128, 128, 128) : RGB(0, 0, 0));
    });
}
void CheckBox::copy_design_from(const Control& other) {
    Control::copy_design_from(other);
    if (auto* o = dynamic_cast<const CheckBox*>(&other)) {
        caption_ = o->caption_;
        value_ = o->value_;
        alignment_ = o->alignment_;
    }
}

SSCheck::SSCheck(Form* f, std::string n, int16_t i) : Control(f, std::move(n), i) {
    SSCheck::reset();
}
void SSCheck::reset() {
    Control::reset();
    caption_ = name_;
    value_ = false;
    font3d_ = 0;
    width_ = 1215;
    height_ = 255;
}
std::string SSCheck::get_Caption() const {
    return caption_;
}
void SSCheck::set_Caption(std::string v) {
    caption_ = std::move(v);
    invalidate();
}
bool SSCheck::get_Value() const {
    return value_;
}
void SSCheck::set_Value(bool v) {
    if (v == value_) return;
    value_ = v;
    invalidate();
    ClickValue(value_);
    Click();
}
int16_t SSCheck::get_Font3D() const {
    return font3d_;
}
void SSCheck::set_Font3D(int16_t v) {
    if (v < 0 || v > 4) invalid_value();
    font3d_ = v;
}
void SSCheck::mouse_up(int16_t button, int16_t shift, int px, int py) {
    MouseUp(button, shift, mouse_x(px), mouse_y(py));
    if (button == vbLeftButton && inside(*this, px, py)) Value = !value_;
}
void SSCheck::key_press(int16_t& ascii) {
    Control::key_press(ascii);
    if (ascii == 32) Value = !value_;
}
void SSCheck::paint(HDC hdc) {
    paint_check_face(hdc, *this, caption_, [&](int y, int box) {
        sunken_box(hdc, y, box);
        if (value_) check_mark(hdc, y, RGB(0, 0, 0));
    });
}
void SSCheck::copy_design_from(const Control& other) {
    Control::copy_design_from(other);
    if (auto* o = dynamic_cast<const SSCheck*>(&other)) caption_ = o->caption_, value_ = o->value_;
}

OptionButton::OptionButton(Form* f, std::string n, int16_t i) : Control(f, std::move(n), i) {
    OptionButton::reset();
}
void OptionButton::reset() {
    Control::reset();
    caption_ = name_;
    value_ = false;
    width_ = 1215;
    height_ = 255;
}
std::string OptionButton::get_Caption() const {
    return caption_;
}
void OptionButton::set_Caption(std::string v) {
    caption_ = std::move(v);
    invalidate();
}
bool OptionButton::get_Value() const {
    return value_;
}
void OptionButton::set_Value(bool v) {
    if (v == value_) return;
    value_ = v;
    invalidate();
    if (!v) return;
    // The other options of the same container go off.
    if (container_)
        for (Control* c : container_->children())
            if (auto* o = dynamic_cast<OptionButton*>(c); o && o != this && o->value_) {
                o->value_ = false;
                o->invalidate();
            }
    Click();
}
void OptionButton::mouse_up(int16_t button, int16_t shift, int px, int py) {
    MouseUp(button, shift, mouse_x(px), mouse_y(py));
    if (button == vbLeftButton && inside(*this, px, py)) {
        if (value_)
            Click();  // a click on the chosen option still clicks
        else
            Value = true;
    }
}
void OptionButton::paint(HDC hdc) {
    paint_check_face(hdc, *this, caption_, [&](int y, int box) { paint_option_mark(hdc, y, box); });
}
void OptionButton::paint_option_mark(HDC hdc, int y, int box) {
    int saved = SaveDC(hdc);
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
    SelectObject(hdc, white);
    SelectObject(hdc, pen);
    Ellipse(hdc, 0, y, box, y + box);
    RestoreDC(hdc, saved);
    DeleteObject(white);
    DeleteObject(pen);
    if (value_) {
        HBRUSH dot = CreateSolidBrush(RGB(0, 0, 0));
        saved = SaveDC(hdc);
        SelectObject(hdc, dot);
        SelectObject(hdc, GetStockObject(NULL_PEN));
        Ellipse(hdc, 4, y + 4, box - 3, y + box - 3);
        RestoreDC(hdc, saved);
        DeleteObject(dot);
    }
}
void OptionButton::copy_design_from(const Control& other) {
    Control::copy_design_from(other);
    if (auto* o = dynamic_cast<const OptionButton*>(&other)) caption_ = o->caption_;
}

// ---- Frame, SSFrame, SSPanel ---------------------------------------------------------------------

Frame::Frame(Form* f, std::string n, int16_t i) : Control(f, std::move(n), i) {
    Frame::reset();
}
void Frame::reset() {
    Control::reset();
    caption_ = name_;
    width_ = height_ = 1215;
}
std::string Frame::get_Caption() const {
    return caption_;
}
void Frame::set_Caption(std::string v) {
    caption_ = std::move(v);
    invalidate();
}
void Frame::paint(HDC hdc) {
    RECT r = pixel_rect();
    int w = r.right - r.left, h = r.bottom - r.top;
    fill_rect(hdc, 0, 0, w, h, back_color_);
    int top = detail::font_line_height(font_) / 2;
    frame_rect(hdc, 0, top, w - 1, h - 1, RGB(128, 128, 128));
    frame_rect(hdc, 1, top + 1, w, h, RGB(255, 255, 255));
    if (!caption_.empty()) {
        SIZE s = detail::measure_text(font_, caption_);
        fill_rect(hdc, 6, 0, 10 + s.cx, s.cy, back_color_);
        draw_text(hdc, *this, caption_, RECT{8, 0, w, s.cy}, DT_SINGLELINE, fore_color_);
    }
    paint_windowless_children(hdc);
}
void Frame::copy_design_from(const Control& other) {
    Control::copy_design_from(other);
    if (auto* o = dynamic_cast<const Frame*>(&other)) caption_ = o->caption_;
}

int16_t SSFrame::get_Font3D() const {
    return font3d_;
}
void SSFrame::set_Font3D(int16_t v) {
    if (v < 0 || v > 4) invalid_value();
    font3d_ = v;
}
int16_t SSFrame::get_ShadowStyle() const {
    return shadow_style_;
}
void SSFrame::set_ShadowStyle(int16_t v) {
    if (v < 0 || v > 1) invalid_value();
    shadow_style_ = v;
    invalidate();
}
void SSFrame::paint(HDC hdc) {
    Frame::paint(hdc);
}

SSPanel::SSPanel(Form* f, std::string n, int16_t i) : Control(f, std::move(n), i) {
    SSPanel::reset();
}
void SSPanel::reset() {
    Control::reset();
    caption_ = name_;
    bevel_outer_ = 2, bevel_inner_ = 0, bevel_width_ = 1, border_width_ = 3, alignment_ = 7, font3d_ = 0;
    width_ = height_ = 1215;
}
std::string SSPanel::get_Caption() const {
    return caption_;
}
void SSPanel::set_Caption(std::string v) {
    caption_ = std::move(v);
    invalidate();
}
#define PANEL_PROP(Name, member, lo, hi)           \
    int16_t SSPanel::get_##Name() const {          \
        return member;                             \
    }                                              \
    void SSPanel::set_##Name(int16_t v) {          \
        if (v < (lo) || v > (hi)) invalid_value(); \
        member = v;                                \
        invalidate();                              \
    }
PANEL_PROP(BevelOuter, bevel_outer_, 0, 2)
PANEL_PROP(BevelInner, bevel_inner_, 0, 2)
PANEL_PROP(BevelWidth, bevel_width_, 0, 30)
PANEL_PROP(BorderWidth, border_width_, 0, 30)
PANEL_PROP(Alignment, alignment_, 0, 8)
PANEL_PROP(Font3D, font3d_, 0, 4)
#undef PANEL_PROP
void SSPanel::paint(HDC hdc) {
    RECT r = pixel_rect();
    int w = r.right - r.left, h = r.bottom - r.top;
    fill_rect(hdc, 0, 0, w, h, back_color_);
    if (bevel_outer_) bevel(hdc, 0, 0, w, h, bevel_outer_ == 2, bevel_width_);
    int in = bevel_width_ + border_width_;
    if (bevel_inner_) bevel(hdc, in, in, w - in, h - in, bevel_inner_ == 2, bevel_width_);
    UINT fmt = DT_SINGLELINE | DT_VCENTER;
    int col = alignment_ % 3;
    fmt |= col == 0 ? DT_LEFT : col == 1 ? DT_RIGHT : DT_CENTER;
    if (alignment_ == 7) fmt = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
    draw_text(hdc, *this, caption_, RECT{in, in, w - in, h - in}, fmt, fore_color_);
    paint_windowless_children(hdc);
}
void SSPanel::copy_design_from(const Control& other) {
    Control::copy_design_from(other);
    if (auto* o = dynamic_cast<const SSPanel*>(&other)) {
        caption_ = o->caption_;
        bevel_outer_ = o->bevel_outer_, bevel_inner_ = o->bevel_inner_, bevel_width_ = o->bevel_width_;
        border_width_ = o->border_width_, alignment_ = o->alignment_, font3d_ = o->font3d_;
    }
}

// ---- FileListBox ----------------------------------------------------------------------------------

namespace {
bool wild_match(std::string_view name, std::string_view pat) {
    // '*' any run, '?' one character; compared without regard to case.
    size_t n = 0, p = 0, star = std::string_view::npos, mark = 0;
    while (n < name.size()) {
        if (p < pat.size() && (pat[p] == '?' || rt::lower_char(pat[p]) == rt::lower_char(name[n]))) {
            ++n, ++p;
        } else if (p < pat.size() && pat[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pat.size() && pat[p] == '*') ++p;
    // "*.*" also matches a name without an extension.
    if (p + 2 == pat.size() && pat.substr(p) == ".*") return true;
    return p == pat.size();
}
}  // namespace

bool file_pattern_match(std::string_view name, std::string_view patterns) {
    for (const std::string& p : rt::Split(patterns, ";")) {
        std::string t = rt::Trim(p);
        if (!t.empty() && wild_match(name, t)) return true;
    }
    return false;
}

FileListBox::FileListBox(Form* f, std::string n, int16_t i) : ListBox(f, std::move(n), i) {
    FileListBox::reset();
}
void FileListBox::reset() {
    ListBox::reset();
    path_.clear();
    pattern_ = "*.*";
}
std::string FileListBox::get_Path() const {
    return path_;
}
void FileListBox::set_Path(std::string v) {
    // A path that does not lead to a folder is refused with 76 "Path not found".
    std::string linux_path;
    try {
        linux_path = rt::map_path(v.empty() ? "." : v);
    } catch (const rt::Error&) {
        rt::raise(rt::errnum::PathNotFound);
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(linux_path, ec)) rt::raise(rt::errnum::PathNotFound);
    while (v.size() > 3 && (v.back() == '\\' || v.back() == '/')) v.pop_back();
    bool changed = v != path_;
    path_ = std::move(v);
    reload();
    if (changed) PathChange();
}
std::string FileListBox::get_Pattern() const {
    return pattern_;
}
void FileListBox::set_Pattern(std::string v) {
    bool changed = v != pattern_;
    pattern_ = std::move(v);
    reload();
    if (changed) PatternChange();
}
std::string FileListBox::get_FileName() const {
    return item(list_index_);
}
void FileListBox::set_FileName(std::string v) {
    // A name with a folder sets Path; a name with wildcards sets Pattern.
    size_t slash = v.find_last_of("\\/");
    if (slash != std::string::npos) {
        Path = v.substr(0, slash == 0 ? 1 : slash);
        v = v.substr(slash + 1);
    }
    if (v.find_first_of("*?") != std::string::npos) {
        Pattern = v;
        return;
    }
    for (int32_t i = 0; i < count(); ++i)
        if (rt::equals_text(items_[i].text, v)) {
            select(i);
            return;
        }
}
void FileListBox::Refresh() {
    reload();
    Control::Refresh();
}
void FileListBox::reload() {
    reset_items();
    std::vector<std::string> names;
    std::error_code ec;
    std::string folder;
    try {
        folder = rt::map_path(path_.empty() ? "." : path_);
    } catch (const rt::Error&) {
        items_changed();
        return;
    }
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string name = rt::from_utf8(it->path().filename().string());
        if (name.empty() || name[0] == '.') continue;  // hidden
        if (file_pattern_match(name, pattern_)) names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        int c = rt::StrComp(a, b, rt::vbTextCompare);
        return c != 0 ? c < 0 : a < b;
    });
    for (auto& n : names) items_.push_back(Entry{n, 0, false});
    items_changed();
}
void FileListBox::copy_design_from(const Control& other) {
    ListBox::copy_design_from(other);
    if (auto* o = dynamic_cast<const FileListBox*>(&other)) {
        pattern_ = o->pattern_;
        path_ = o->path_;
    }
}

}  // namespace forms
