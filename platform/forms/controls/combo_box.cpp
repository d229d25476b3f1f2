#include "platform/forms/controls/combo_box.h"

#include <algorithm>

#include "platform/forms/controls/face.h"
#include "platform/forms/form.h"
#include "platform/forms/window_binding.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/text.h"

namespace forms {

using namespace face;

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

}  // namespace forms
