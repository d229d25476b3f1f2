#include "platform/forms/controls/label.h"

#include "platform/forms/controls/face.h"
#include "platform/forms/form.h"
#include "platform/forms/window_binding.h"
#include "platform/gdi/gdi.h"

namespace forms {

using namespace face;

Label::Label(Form* f, std::string n, int16_t i) : Control(f, std::move(n), i) {
    Label::reset();
}
void Label::reset() {
    Control::reset();
    caption_ = name_;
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
// A label that sizes itself keeps its width and grows to its wrapped lines when it wraps
// its words, and takes the width of its longest line when it does not.
void Label::fit_to_text() {
    const std::string_view text = caption_.empty() ? std::string_view(" ") : std::string_view(caption_);
    double tpp = twips_per_pixel();
    if (word_wrap_) {
        const int inner = static_cast<int>(width_ / tpp) - 2 * border_pixels();
        SIZE s = detail::measure_wrapped_text(font_, text, inner);
        set_rect_twips(left_, top_, width_, (s.cy + 2 * border_pixels()) * tpp);
        return;
    }
    SIZE s = detail::measure_text(font_, text);
    set_rect_twips(left_, top_, (s.cx + 2 * border_pixels()) * tpp, (s.cy + 2 * border_pixels()) * tpp);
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

}  // namespace forms
