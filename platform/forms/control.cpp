#include "platform/forms/control.h"

#include <algorithm>
#include <cmath>

#include "platform/forms/form.h"
#include "platform/forms/tooltip.h"
#include "platform/forms/window_binding.h"

namespace forms {

Control::Control(Form* form, std::string name, int16_t index) : Widget(std::move(name), index), form_(form) {
    container_ = form;
    if (form_) {
        form_->children_.push_back(this);
        form_->add_control(this);
    }
}

Control::~Control() {
    if (container_) {
        auto& v = container_->children_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    for (Control* c : children_) c->container_ = nullptr;
    if (form_) form_->remove_control(this);
    tooltip::forget(*this);
    detail::destroy_control_window(*this);
}

void Control::reset() {
    Widget::reset();
    tooltip::forget(*this);
    tool_tip_text_.clear();
}

std::string Control::get_ToolTipText() const {
    return tool_tip_text_;
}
void Control::set_ToolTipText(std::string v) {
    if (v == tool_tip_text_) return;
    tool_tip_text_ = std::move(v);
    tooltip::text_changed(*this);
}

void Control::set_container(Widget* container) {
    if (!container) container = form_;
    if (container == container_) return;
    for (Widget* w = container; w; w = w->container_)
        if (w == this) rt::raise(rt::errnum::InvalidPropertyValue);  // a loop of containers
    bool had_window = window() != nullptr;
    if (had_window) detail::destroy_control_window(*this);
    if (container_) {
        auto& v = container_->children_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    container_ = container;
    container_->children_.push_back(this);
    if (had_window || (form_ && form_->window())) detail::create_control_window(*this);
    invalidate();
}

bool Control::has_focus() const {
    return form_ && form_->focus() == this;
}

void Control::SetFocus() {
    // The run time refuses the focus to a control that cannot take it now.
    if (!form_ || !form_->loaded() || !shows() || !takes_input() || !can_take_focus() ||
        !form_->visible_flag())
        rt::raise(rt::errnum::InvalidCall, "Invalid procedure call or argument");
    form_->set_focus_to(this);
}

void Control::ZOrder(int16_t position) {
    if (!container_) return;
    auto& v = container_->children_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    if (position == 0)
        v.push_back(this);
    else
        v.insert(v.begin(), this);
    detail::sync_geometry(*this);
    invalidate();
}

void Control::Refresh() {
    invalidate();
    detail::update_now(*this);
}

void Control::invalidate() {
    detail::invalidate(*this);
}

void Control::on_geometry_changed() {
    detail::sync_geometry(*this);
    if (windowless() && container_) detail::invalidate(*container_);
}
void Control::on_visible_changed() {
    detail::sync_visible(*this);
    if (windowless() && container_) detail::invalidate(*container_);
    // A control that goes out of sight loses the focus and its tip.
    if (!visible_) tooltip::forget(*this);
    if (!visible_ && has_focus()) form_->set_focus_to(nullptr);
}
void Control::on_enabled_changed() {
    detail::sync_enabled(*this);
    invalidate();
    if (!enabled_) tooltip::forget(*this);
    if (!enabled_ && has_focus()) form_->set_focus_to(nullptr);
}
void Control::on_look_changed() {
    invalidate();
}

const Widget& Control::mouse_scale() const {
    if (container_) return *container_;
    return *this;
}
float Control::mouse_x(int px) const {
    const Widget& s = mouse_scale();
    if (&s == this) return static_cast<float>(pixels_to_scale_x(px - border_pixels()));
    return static_cast<float>(s.twips_to_scale_x(px * double(twips_per_pixel())));
}
float Control::mouse_y(int py) const {
    const Widget& s = mouse_scale();
    if (&s == this) return static_cast<float>(pixels_to_scale_y(py - border_pixels()));
    return static_cast<float>(s.twips_to_scale_y(py * double(twips_per_pixel())));
}

void Control::mouse_down(int16_t button, int16_t shift, int px, int py) {
    if (can_take_focus() && shows() && takes_input() && form_) form_->set_focus_to(this);
    MouseDown(button, shift, mouse_x(px), mouse_y(py));
}
void Control::mouse_move(int16_t button, int16_t shift, int px, int py) {
    MouseMove(button, shift, mouse_x(px), mouse_y(py));
}
void Control::mouse_up(int16_t button, int16_t shift, int px, int py) {
    MouseUp(button, shift, mouse_x(px), mouse_y(py));
    RECT r = pixel_rect();
    bool inside = px >= 0 && py >= 0 && px < r.right - r.left && py < r.bottom - r.top;
    if (inside && button == vbLeftButton) Click();
}
void Control::double_click(int16_t button, int16_t shift, int px, int py) {
    DblClick();
}
void Control::key_down(int16_t& key, int16_t shift) {
    KeyDown(key, shift);
}
void Control::key_up(int16_t& key, int16_t shift) {
    KeyUp(key, shift);
}
void Control::key_press(int16_t& ascii) {
    KeyPress(ascii);
}

void Control::paint(HDC) {}

void Control::copy_design_from(const Control& o) {
    visible_ = o.visible_;
    enabled_ = o.enabled_;
    tag_ = o.tag_;
    back_color_ = o.back_color_;
    fore_color_ = o.fore_color_;
    mouse_pointer_ = o.mouse_pointer_;
    mouse_icon_ = o.mouse_icon_;
    tool_tip_text_ = o.tool_tip_text_;
    border_style_ = o.border_style_;
    font_ = o.font_;
    ++font_serial_;
    scale_mode_ = o.scale_mode_;
    set_rect_twips(o.left_, o.top_, o.width_, o.height_);
}

}  // namespace forms
