#include "platform/forms/controls/combo_box.h"

#include <algorithm>

#include "platform/forms/controls/face.h"
#include "platform/forms/controls/scroll_bar.h"
#include "platform/forms/form.h"
#include "platform/forms/window_binding.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/text.h"
#include "platform/user/user.h"

namespace forms {

using namespace face;

namespace {
constexpr int kF4 = VK_F1 + 3;  // opens and closes the list, as Alt+Down and Alt+Up do
}

ComboBox::ComboBox(Form* f, std::string n, int16_t i) : Control(f, std::move(n), i) {
    ComboBox::reset();
}
ComboBox::~ComboBox() {
    drop_.close(false);
}
void ComboBox::reset() {
    drop_.close(false);
    taken_key_ = 0;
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
void ComboBox::items_changed() {
    drop_.entries_changed();
}
int ComboBox::arrow_pixels() const {
    return std::min(client_w(*this), GetSystemMetrics(SM_CXVSCROLL));
}
void ComboBox::drop_down(bool pressed) {
    if (drop_.is_open() || !shows() || !takes_input()) return;
    DropDown();
    // The handler may have hidden, disabled or unloaded the box.
    if (shows() && takes_input()) drop_.open(pressed);
}
void ComboBox::on_visible_changed() {
    if (!visible_) drop_.close(false);
    Control::on_visible_changed();
}
void ComboBox::on_enabled_changed() {
    if (!enabled_) drop_.close(false);
    Control::on_enabled_changed();
}
void ComboBox::on_focus_lost() {
    drop_.close(false);
}
void ComboBox::mouse_down(int16_t button, int16_t shift, int px, int py) {
    Control::mouse_down(button, shift, px, py);
    if (button != vbLeftButton) return;
    // A drop-down list opens from anywhere on the box, a drop-down combo from its arrow.
    RECT r = pixel_rect();
    if (style_ == 2 || px >= (r.right - r.left) - arrow_pixels()) drop_down(true);
}
void ComboBox::mouse_up(int16_t button, int16_t shift, int px, int py) {
    // A choice clicks the box, not a press and release on it.
    MouseUp(button, shift, mouse_x(px), mouse_y(py));
}
void ComboBox::key_down(int16_t& key, int16_t shift) {
    taken_key_ = 0;
    Control::key_down(key, shift);
    if (key == 0) return;
    const bool alt = (shift & vbAltMask) != 0;
    const bool toggle = key == kF4 || (alt && (key == VK_DOWN || key == VK_UP));
    if (drop_.is_open()) {
        if (key == VK_RETURN || key == VK_ESCAPE) {
            taken_key_ = static_cast<int16_t>(key);
            drop_.close(key == VK_RETURN);
        } else if (toggle) {
            drop_.close(true);
        } else if (int32_t to = list_key_target(key, drop_.marked(), count(), drop_.rows()); to >= 0) {
            drop_.mark(to);
        }
        return;
    }
    if (toggle) {
        drop_down(false);
        return;
    }
    // A drop-down combo keeps Home, End and the page keys for its text.
    if (style_ != 2 && key != VK_UP && key != VK_DOWN) return;
    if (int32_t to = list_key_target(key, list_index_, count(), DropList::kMaxRows); to >= 0) select(to);
}
bool ComboBox::takes_dialog_key(int16_t ascii) {
    bool taken = ascii == taken_key_;
    taken_key_ = 0;
    return taken;
}
void ComboBox::key_press(int16_t& ascii) {
    Control::key_press(ascii);
    if (ascii == 0 || ascii == 13 || ascii == 27) return;
    if (style_ == 2) {
        // A letter chooses the next entry that starts with it.
        if (ascii < 32 && ascii >= 0) return;
        const std::string typed(1, static_cast<char>(ascii));
        const int32_t from = drop_.is_open() ? drop_.marked() : list_index_;
        for (int32_t k = 1; k <= count(); ++k) {
            int32_t i = (std::max(from, -1) + k) % count();
            if (rt::StrComp(items_[i].text.substr(0, 1), typed, rt::vbTextCompare) != 0) continue;
            if (drop_.is_open())
                drop_.mark(i);
            else
                select(i);
            return;
        }
        return;
    }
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
    int bw = arrow_pixels();
    paint_arrow_button(hdc, RECT{w - bw, 1, w - 1, h - 1}, true, 1, enabled_, drop_.is_open());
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
