#include "platform/forms/widget.h"

#include <cmath>

#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/forms/rounding.h"
#include "platform/forms/window_binding.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/screen.h"

namespace forms {

int twips_per_pixel() {
    int t = gdi::screen_info().twips_per_pixel;
    return t > 0 ? t : 15;
}

COLORREF resolve_color(COLORREF c) {
    if ((c & 0xFF000000u) != 0x80000000u) return c & 0x00FFFFFFu;
    switch (c & 0xFF) {
        case 5:
            return RGB(255, 255, 255);  // window
        case 8:
            return RGB(0, 0, 0);  // window text
        case 12:
            return RGB(128, 128, 128);  // application workspace
        case 13:
            return RGB(0, 0, 128);  // highlight
        case 14:
            return RGB(255, 255, 255);  // highlight text
        case 15:
            return RGB(192, 192, 192);  // button face
        case 16:
            return RGB(128, 128, 128);  // button shadow
        case 17:
            return RGB(128, 128, 128);  // grey text
        case 18:
            return RGB(0, 0, 0);  // button text
        case 20:
            return RGB(255, 255, 255);  // button highlight
        case 23:
            return RGB(0, 0, 0);  // tool tip text
        case 24:
            return RGB(255, 255, 225);  // tool tip background
        case 1:
            return RGB(0, 128, 128);  // desktop
        case 2:
            return RGB(0, 0, 128);  // active caption
        case 9:
            return RGB(255, 255, 255);  // caption text
        default:
            return RGB(192, 192, 192);
    }
}

// ---- Font object -----------------------------------------------------------------------

std::string FontObject::get_Name() const {
    return owner_->font().name;
}
void FontObject::set_Name(std::string v) {
    owner_->FontName = std::move(v);
}
float FontObject::get_Size() const {
    return owner_->font().size;
}
void FontObject::set_Size(float v) {
    owner_->FontSize = v;
}
bool FontObject::get_Bold() const {
    return owner_->font().bold;
}
void FontObject::set_Bold(bool v) {
    owner_->FontBold = v;
}
bool FontObject::get_Italic() const {
    return owner_->font().italic;
}
void FontObject::set_Italic(bool v) {
    owner_->FontItalic = v;
}
bool FontObject::get_Underline() const {
    return owner_->font().underline;
}
void FontObject::set_Underline(bool v) {
    owner_->FontUnderline = v;
}
bool FontObject::get_Strikethrough() const {
    return owner_->font().strikethrough;
}
void FontObject::set_Strikethrough(bool v) {
    FontSpec f = owner_->font();
    f.strikethrough = v;
    owner_->set_font(f);
}

// ---- Widget ----------------------------------------------------------------------------

Widget::Widget(std::string name, int16_t index) : name_(std::move(name)), index_(index) {}
Widget::~Widget() = default;

std::string Widget::path() const {
    std::string own = index_ >= 0 ? name_ + "(" + std::to_string(index_) + ")" : name_;
    if (is_form()) return own;
    auto* self = const_cast<Widget*>(this);
    Form* f = self->form();
    return f ? f->name() + "." + own : own;
}

void Widget::reset() {
    visible_ = true;
    enabled_ = true;
    tag_.clear();
    left_ = top_ = width_ = height_ = 0;
    back_color_ = 0x8000000F;
    fore_color_ = 0x80000012;
    mouse_pointer_ = vbDefault;
    mouse_icon_ = nullptr;
    border_style_ = 0;
    font_ = FontSpec{};
    ++font_serial_;
    scale_mode_ = vbTwips;
    scale_left_ = scale_top_ = 0;
    user_scale_width_ = user_scale_height_ = 0;
}

bool Widget::shows() const {
    if (!visible_) return false;
    if (container_) return container_->shows();
    return true;
}

bool Widget::takes_input() const {
    if (!enabled_) return false;
    if (container_) return container_->takes_input();
    return true;
}

bool Widget::get_Visible() const {
    return visible_;
}
void Widget::set_Visible(bool v) {
    if (is_form()) {
        auto* f = static_cast<Form*>(this);
        if (v)
            f->Show();
        else
            f->Hide();
        return;
    }
    if (v == visible_) return;
    visible_ = v;
    on_visible_changed();
}
bool Widget::get_Enabled() const {
    return enabled_;
}
void Widget::set_Enabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    on_enabled_changed();
}
std::string Widget::get_Tag() const {
    return tag_;
}
void Widget::set_Tag(std::string v) {
    tag_ = std::move(v);
}

// Coordinates of the object itself are in its container's scale (forms: twips).
float Widget::get_Left() const {
    return static_cast<float>(container_ ? container_->twips_to_scale_x(left_) + container_->scale_left_
                                         : left_);
}
float Widget::get_Top() const {
    return static_cast<float>(container_ ? container_->twips_to_scale_y(top_) + container_->scale_top_
                                         : top_);
}
float Widget::get_Width() const {
    return static_cast<float>(container_ ? container_->twips_to_scale_x(width_) : width_);
}
float Widget::get_Height() const {
    return static_cast<float>(container_ ? container_->twips_to_scale_y(height_) : height_);
}
void Widget::set_Left(float v) {
    Move(v);
}
void Widget::set_Top(float v) {
    Move(get_Left(), v);
}
void Widget::set_Width(float v) {
    Move(get_Left(), get_Top(), v);
}
void Widget::set_Height(float v) {
    Move(get_Left(), get_Top(), get_Width(), v);
}

void Widget::Move(float left, float top, float width, float height) {
    auto tx = [&](double v) { return container_ ? container_->scale_to_twips_x(v) : v; };
    auto ty = [&](double v) { return container_ ? container_->scale_to_twips_y(v) : v; };
    double l = container_ ? tx(left - container_->scale_left_) : left;
    double t = top == kKeep ? top_ : (container_ ? ty(top - container_->scale_top_) : top);
    double w = width == kKeep ? width_ : tx(width);
    double h = height == kKeep ? height_ : ty(height);
    if (w < 0 || h < 0) rt::raise(rt::errnum::InvalidPropertyValue);
    set_rect_twips(l, t, w, h);
}

void Widget::set_rect_twips(double left, double top, double width, double height) {
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    on_geometry_changed();
}

RECT Widget::pixel_rect() const {
    const int t = twips_per_pixel();
    PixelRectMemo& m = pixel_rect_memo_;
    if (t == m.tpp && left_ == m.left && top_ == m.top && width_ == m.width && height_ == m.height)
        return m.rect;
    double tpp = t;
    RECT r;
    r.left = static_cast<LONG>(round_to_whole(left_ / tpp));
    r.top = static_cast<LONG>(round_to_whole(top_ / tpp));
    r.right = r.left + static_cast<LONG>(round_to_whole(width_ / tpp));
    r.bottom = r.top + static_cast<LONG>(round_to_whole(height_ / tpp));
    m = PixelRectMemo{left_, top_, width_, height_, t, r};
    return r;
}

int Widget::border_pixels() const {
    return border_style_ ? 1 : 0;
}

SIZE Widget::client_pixels() const {
    RECT r = pixel_rect();
    int b = border_pixels();
    SIZE s{std::max<LONG>(0, r.right - r.left - 2 * b), std::max<LONG>(0, r.bottom - r.top - 2 * b)};
    return s;
}

COLORREF Widget::get_BackColor() const {
    return back_color_;
}
void Widget::set_BackColor(COLORREF v) {
    if (v == back_color_) return;
    back_color_ = v;
    on_back_color_changed();
}
COLORREF Widget::get_ForeColor() const {
    return fore_color_;
}
void Widget::set_ForeColor(COLORREF v) {
    if (v == fore_color_) return;
    fore_color_ = v;
    on_fore_color_changed();
}
int16_t Widget::get_MousePointer() const {
    return mouse_pointer_;
}
void Widget::set_MousePointer(int16_t v) {
    if (v < 0 || (v > 15 && v != vbCustom)) rt::raise(rt::errnum::InvalidPropertyValue);
    mouse_pointer_ = v;
    detail::sync_cursor(*this);
}
HCURSOR Widget::get_MouseIcon() const {
    return mouse_icon_;
}
void Widget::set_MouseIcon(HCURSOR v) {
    mouse_icon_ = v;
    detail::sync_cursor(*this);
}
int16_t Widget::get_BorderStyle() const {
    return border_style_;
}
void Widget::set_BorderStyle(int16_t v) {
    if (v < 0 || v > 5) rt::raise(rt::errnum::InvalidPropertyValue);
    if (v == border_style_) return;
    border_style_ = v;
    on_geometry_changed();
    on_look_changed();
}

void Widget::set_style(bool FontSpec::*style, bool v) {
    // As set_font with the one style changed, without copying the font.
    if (font_.*style == v) return;
    font_.*style = v;
    ++font_serial_;
    on_font_changed();
}
void Widget::set_font(const FontSpec& f) {
    if (f == font_) return;
    font_ = f;
    ++font_serial_;
    on_font_changed();
}
std::string Widget::get_FontName() const {
    return font_.name;
}
void Widget::set_FontName(std::string v) {
    FontSpec f = font_;
    f.name = std::move(v);
    set_font(f);
}
float Widget::get_FontSize() const {
    return font_.size;
}
void Widget::set_FontSize(float v) {
    if (!(v > 0) || v > 2160) rt::raise(rt::errnum::InvalidPropertyValue);
    FontSpec f = font_;
    f.size = v;
    set_font(f);
}
bool Widget::get_FontBold() const {
    return font_.bold;
}
void Widget::set_FontBold(bool v) {
    set_style(&FontSpec::bold, v);
}
bool Widget::get_FontItalic() const {
    return font_.italic;
}
void Widget::set_FontItalic(bool v) {
    set_style(&FontSpec::italic, v);
}
bool Widget::get_FontUnderline() const {
    return font_.underline;
}
void Widget::set_FontUnderline(bool v) {
    set_style(&FontSpec::underline, v);
}
HWND Widget::get_hWnd() const {
    return detail::host_window(*this);
}

// ---- Scale -----------------------------------------------------------------------------

void Widget::set_ScaleMode(int16_t mode) {
    if (mode < 0 || mode > 7) rt::raise(rt::errnum::InvalidPropertyValue);
    if (mode == vbUser) {
        // Entering the user scale keeps the present size as the scale's size.
        user_scale_width_ = scale_width();
        user_scale_height_ = scale_height();
    } else {
        scale_left_ = scale_top_ = 0;
    }
    scale_mode_ = mode;
}

static double unit_twips(int16_t mode) {
    switch (mode) {
        case vbTwips:
            return 1;
        case vbPoints:
            return 20;
        case vbPixels:
            return twips_per_pixel();
        case 4:
            return 120;  // characters (x)
        case 5:
            return 1440;  // inches
        case 6:
            return 1440 / 25.4;  // millimetres
        case 7:
            return 1440 / 2.54;  // centimetres
        default:
            return 1;
    }
}

static double client_twips_w(const Widget& w) {
    return w.client_pixels().cx * double(twips_per_pixel());
}
static double client_twips_h(const Widget& w) {
    return w.client_pixels().cy * double(twips_per_pixel());
}

double Widget::scale_to_twips_x(double v) const {
    if (scale_mode_ == vbUser) {
        return user_scale_width_ != 0 ? v * client_twips_w(*this) / user_scale_width_ : 0;
    }
    return v * unit_twips(scale_mode_);
}
double Widget::scale_to_twips_y(double v) const {
    if (scale_mode_ == vbUser) {
        return user_scale_height_ != 0 ? v * client_twips_h(*this) / user_scale_height_ : 0;
    }
    return v * (scale_mode_ == 4 ? 240 : unit_twips(scale_mode_));
}
double Widget::twips_to_scale_x(double t) const {
    if (scale_mode_ == vbUser) {
        double cw = client_twips_w(*this);
        return cw != 0 ? t * user_scale_width_ / cw : 0;
    }
    return t / unit_twips(scale_mode_);
}
double Widget::twips_to_scale_y(double t) const {
    if (scale_mode_ == vbUser) {
        double ch = client_twips_h(*this);
        return ch != 0 ? t * user_scale_height_ / ch : 0;
    }
    return t / (scale_mode_ == 4 ? 240 : unit_twips(scale_mode_));
}
double Widget::scale_width() const {
    if (scale_mode_ == vbUser) return user_scale_width_;
    return twips_to_scale_x(client_twips_w(*this));
}
double Widget::scale_height() const {
    if (scale_mode_ == vbUser) return user_scale_height_;
    return twips_to_scale_y(client_twips_h(*this));
}
void Widget::set_scale_width(double w) {
    if (scale_mode_ != vbUser) {
        user_scale_height_ = scale_height();
        scale_mode_ = vbUser;
    }
    user_scale_width_ = w;
}
void Widget::set_scale_height(double h) {
    if (scale_mode_ != vbUser) {
        user_scale_width_ = scale_width();
        scale_mode_ = vbUser;
    }
    user_scale_height_ = h;
}
double Widget::pixels_to_scale_x(double px) const {
    return twips_to_scale_x(px * twips_per_pixel()) + scale_left_;
}
double Widget::pixels_to_scale_y(double py) const {
    return twips_to_scale_y(py * twips_per_pixel()) + scale_top_;
}
double Widget::scale_to_pixels_x(double v) const {
    return scale_to_twips_x(v - scale_left_) / twips_per_pixel();
}
double Widget::scale_to_pixels_y(double v) const {
    return scale_to_twips_y(v - scale_top_) / twips_per_pixel();
}

void Widget::paint_windowless_children(HDC hdc) {
    POINT org{0, 0};
    GetViewportOrgEx(hdc, &org);
    for (Control* c : children_) {
        if (!c->windowless() || c->invisible_at_run_time() || !c->visible_flag()) continue;
        RECT r = c->pixel_rect();
        int saved = SaveDC(hdc);
        SetViewportOrgEx(hdc, org.x + r.left, org.y + r.top, nullptr);
        IntersectClipRect(hdc, 0, 0, r.right - r.left, r.bottom - r.top);
        run_handler([&] { c->paint(hdc); });
        RestoreDC(hdc, saved);
    }
}

}  // namespace forms
