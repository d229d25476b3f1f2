#include "platform/forms/controls/list_box.h"

#include <algorithm>

#include "platform/forms/controls/face.h"
#include "platform/forms/form.h"
#include "platform/forms/window_binding.h"
#include "platform/gdi/gdi.h"

namespace forms {

using namespace face;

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

}  // namespace forms
