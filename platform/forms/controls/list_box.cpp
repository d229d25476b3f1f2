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
bool ListBox::on_scroll_bar(int px, int py) const {
    return scroll_bar_shown() && px - border_pixels() >= client_w(*this) - ListScroll::width();
}
void ListBox::show_from(int32_t top) {
    if (top == top_index_) return;
    top_index_ = top;
    invalidate();
}
void ListBox::mouse_down(int16_t button, int16_t shift, int px, int py) {
    const int y = py - border_pixels();
    pressed_on_bar_ = on_scroll_bar(px, py);
    if (pressed_on_bar_) {
        // The bar's presses scroll the list; they are not the list's own mouse events.
        if (form_ && shows() && takes_input()) form_->set_focus_to(this);
        if (button == vbLeftButton)
            show_from(scroll_.press(y, client_h(*this), count(), visible_rows(), top_index_));
        return;
    }
    Control::mouse_down(button, shift, px, py);
    int32_t row = top_index_ + y / item_height_pixels();
    if (button == vbLeftButton && y >= 0 && row >= 0 && row < count()) select(row);
}
void ListBox::mouse_move(int16_t button, int16_t shift, int px, int py) {
    if (scroll_.dragging()) {
        show_from(scroll_.drag(py - border_pixels(), client_h(*this), count(), visible_rows()));
        return;
    }
    Control::mouse_move(button, shift, px, py);
}
void ListBox::mouse_up(int16_t button, int16_t shift, int px, int py) {
    scroll_.release();
    if (pressed_on_bar_) {
        pressed_on_bar_ = false;
        return;
    }
    Control::mouse_up(button, shift, px, py);
}
void ListBox::double_click(int16_t button, int16_t shift, int px, int py) {
    if (!on_scroll_bar(px, py)) Control::double_click(button, shift, px, py);
}
bool ListBox::mouse_wheel(int delta) {
    show_from(ListScroll::wheel(top_index_, delta, count(), visible_rows()));
    return true;
}
void ListBox::key_down(int16_t& key, int16_t shift) {
    Control::key_down(key, shift);
    if (int32_t to = list_key_target(key, list_index_, count(), visible_rows()); to >= 0) select(to);
}
void ListBox::paint(HDC hdc) {
    paint_border(hdc, *this, border_pixels(), true);
    const int w = client_w(*this), h = client_h(*this);
    const bool bar = scroll_bar_shown();
    const int rows_w = bar ? w - ListScroll::width() : w;
    fill_rect(hdc, 0, 0, rows_w, h, back_color_);
    paint_list_rows(hdc, *this, *this, top_index_, list_index_, rows_w, h);
    if (bar) ListScroll::paint(hdc, w, h, count(), visible_rows(), top_index_, enabled_);
}
void ListBox::copy_design_from(const Control& other) {
    Control::copy_design_from(other);
    if (auto* o = dynamic_cast<const ListBox*>(&other)) {
        sorted_ = o->sorted_;
        style_ = o->style_;
    }
}

}  // namespace forms
