#include "platform/forms/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/forms/rounding.h"
#include "platform/forms/window_binding.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/fills.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi.h"
#include "platform/user/region.h"

namespace forms {

namespace {
int px(double v) {
    return static_cast<int>(round_to_whole(v));
}

// Draws a bitmap at (0, 0) of a DC.
void draw_bitmap(HDC hdc, HBITMAP bmp) {
    if (!bmp || !hdc) return;
    BITMAP info;
    if (!GetObjectA(bmp, sizeof info, &info)) return;
    HDC mem = CreateCompatibleDC(hdc);
    if (!mem) return;
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(hdc, 0, 0, info.bmWidth, info.bmHeight, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
}

void fill(HDC hdc, int l, int t, int r, int b, COLORREF c) {
    gdi::fill_solid(hdc, RECT{l, t, r, b}, c);
}

// The back colour where a picture of cw x ch pixels at the top left leaves the width x
// height client uncovered.
void fill_uncovered(HDC hdc, int cw, int ch, int width, int height, COLORREF c) {
    cw = std::clamp(cw, 0, width);
    ch = std::clamp(ch, 0, height);
    if (cw < width) fill(hdc, cw, 0, width, height, c);
    if (ch < height) fill(hdc, 0, ch, cw, height, c);
}
}  // namespace

Canvas::~Canvas() {
    detail::release_own_dc(owner_);
    if (image_dc_) DeleteDC(image_dc_);
    if (pen_) DeleteObject(pen_);  // freed once no DC holds it any more
}

void Canvas::reset_canvas() {
    drop_image();
    if (pen_) DeleteObject(pen_);
    pen_ = nullptr;
    picture_ = nullptr;
    current_x_ = current_y_ = 0;
    draw_mode_ = vbCopyPen;
    draw_width_ = 1;
    draw_style_ = 0;
    fill_style_ = vbFSTransparent;
    fill_color_ = 0;
    font_transparent_ = true;
    auto_redraw_ = false;
}

// ---- The persistent image ----------------------------------------------------------------

void Canvas::ensure_image() {
    if (!auto_redraw_) return;
    SIZE s = owner_->client_pixels();
    int w = std::max<int>(1, s.cx), h = std::max<int>(1, s.cy);
    if (image_ && image_->width() >= w && image_->height() >= h) return;
    if (!image_) {
        image_bitmap_.reset(gdi::bitmap_from_surface(std::make_unique<gdi::Surface>(w, h)));
        image_ = gdi::bitmap_surface(image_bitmap_.get());
        if (!image_) return;
        image_dc_ = gdi::create_surface_dc(image_);
        track_image_dc();
        erase_image_whole();
    } else {
        // Growing keeps the drawing; the new part gets the background colour.
        int ow = image_->width(), oh = image_->height();
        image_->resize(std::max(w, ow), std::max(h, oh));
        if (image_dc_) DeleteDC(image_dc_);
        image_dc_ = gdi::create_surface_dc(image_);
        track_image_dc();
        COLORREF bg = resolve_color(owner_->BackColor);
        if (image_->width() > ow) fill(image_dc_, ow, 0, image_->width(), image_->height(), bg);
        if (image_->height() > oh) fill(image_dc_, 0, oh, ow, image_->height(), bg);
        gdi::take_drawn_area(image_dc_);
    }
}

void Canvas::drop_image() {
    if (image_dc_) DeleteDC(image_dc_);
    image_dc_ = nullptr;
    image_bitmap_.reset();
    image_ = nullptr;
}

void Canvas::track_image_dc() {
    gdi::track_drawn_area(image_dc_);
    dc_out_ = false;
    text_state_known_ = false;
    drawn_known_ = false;
    whole_change_ = true;
}

void Canvas::erase_image_whole() {
    const COLORREF bg = resolve_color(owner_->BackColor);
    fill(image_dc_, 0, 0, image_->width(), image_->height(), bg);
    draw_bitmap(image_dc_, picture_);
    gdi::take_drawn_area(image_dc_);
    drawn_ = RECT{0, 0, 0, 0};
    drawn_known_ = !picture_ && !dc_out_;
    filled_ = bg;
}

void Canvas::erase_image() {
    if (!image_dc_) {
        canvas_changed();
        return;
    }
    // An image of the back colour but for what the canvas drew itself: only that is erased,
    // and only it changes on the window.
    if (drawn_known_ && !whole_change_ && filled_ == resolve_color(owner_->BackColor)) {
        const RECT area = drawn_;
        if (user::rect_empty(area)) return;
        fill(image_dc_, area.left, area.top, area.right, area.bottom, filled_);
        gdi::take_drawn_area(image_dc_);
        drawn_ = RECT{0, 0, 0, 0};
        canvas_part_changed(area);
        return;
    }
    erase_image_whole();
    whole_change_ = false;
    canvas_changed();
}

bool Canvas::take_whole_change() {
    const bool whole = whole_change_ || dc_out_;
    whole_change_ = false;
    return whole;
}

void Canvas::canvas_resized() {
    if (auto_redraw_ && image_) ensure_image();
}

void Canvas::canvas_back_color_changed() {
    // Setting BackColor erases the drawing to the new colour.
    erase_image();
}

HDC Canvas::begin_drawing() {
    if (auto_redraw_) {
        ensure_image();
        return image_dc_;
    }
    return window_dc();
}
void Canvas::end_drawing(HDC hdc) {
    if (!hdc) return;
    if (hdc != image_dc_) {
        release_window_dc(hdc);
        return;
    }
    // The window is told of the pixels the drawing may have changed.
    const RECT area = gdi::take_drawn_area(image_dc_);
    drawn_ = user::rect_union(drawn_, area);
    if (take_whole_change())
        canvas_changed();
    else if (!user::rect_empty(area))
        canvas_part_changed(area);
}

void Canvas::paint_canvas(HDC hdc, int width, int height) {
    if (!hdc) return;
    const COLORREF bg = resolve_color(owner_->BackColor);
    if (auto_redraw_ && image_) {
        BitBlt(hdc, 0, 0, std::min(width, image_->width()), std::min(height, image_->height()), image_dc_, 0,
               0, SRCCOPY);
        fill_uncovered(hdc, image_->width(), image_->height(), width, height, bg);
        return;
    }
    // The picture is copied over what lies under it: only the rest takes the back colour.
    BITMAP info{};
    if (!picture_ || !GetObjectA(picture_, sizeof info, &info)) info = BITMAP{};
    fill_uncovered(hdc, static_cast<int>(info.bmWidth), static_cast<int>(info.bmHeight), width, height, bg);
    draw_bitmap(hdc, picture_);
}

// ---- Properties -------------------------------------------------------------------------------

float Canvas::get_CurrentX() const {
    return static_cast<float>(current_x_);
}
void Canvas::set_CurrentX(float v) {
    current_x_ = v;
}
float Canvas::get_CurrentY() const {
    return static_cast<float>(current_y_);
}
void Canvas::set_CurrentY(float v) {
    current_y_ = v;
}
int16_t Canvas::get_DrawMode() const {
    return draw_mode_;
}
void Canvas::set_DrawMode(int16_t v) {
    if (v < 1 || v > 16) rt::raise(rt::errnum::InvalidPropertyValue);
    draw_mode_ = v;
}
int16_t Canvas::get_DrawWidth() const {
    return draw_width_;
}
void Canvas::set_DrawWidth(int16_t v) {
    if (v < 1) rt::raise(rt::errnum::InvalidPropertyValue);
    draw_width_ = v;
}
int16_t Canvas::get_DrawStyle() const {
    return draw_style_;
}
void Canvas::set_DrawStyle(int16_t v) {
    if (v < 0 || v > 6) rt::raise(rt::errnum::InvalidPropertyValue);
    draw_style_ = v;
}
int16_t Canvas::get_FillStyle() const {
    return fill_style_;
}
void Canvas::set_FillStyle(int16_t v) {
    if (v < 0 || v > 7) rt::raise(rt::errnum::InvalidPropertyValue);
    fill_style_ = v;
}
COLORREF Canvas::get_FillColor() const {
    return fill_color_;
}
void Canvas::set_FillColor(COLORREF v) {
    fill_color_ = v;
}
bool Canvas::get_FontTransparent() const {
    return font_transparent_;
}
void Canvas::set_FontTransparent(bool v) {
    font_transparent_ = v;
}
bool Canvas::get_AutoRedraw() const {
    return auto_redraw_;
}
void Canvas::set_AutoRedraw(bool v) {
    if (v == auto_redraw_) return;
    auto_redraw_ = v;
    if (!v) {
        // The persistent image is given up; what shows stays until the next repaint.
        drop_image();
    }
}
int16_t Canvas::get_ScaleMode() const {
    return owner_->get_ScaleMode();
}
void Canvas::set_ScaleMode(int16_t v) {
    owner_->set_ScaleMode(v);
}
float Canvas::get_ScaleWidth() const {
    return static_cast<float>(owner_->scale_width());
}
void Canvas::set_ScaleWidth(float v) {
    owner_->set_scale_width(v);
}
float Canvas::get_ScaleHeight() const {
    return static_cast<float>(owner_->scale_height());
}
void Canvas::set_ScaleHeight(float v) {
    owner_->set_scale_height(v);
}
float Canvas::get_ScaleLeft() const {
    return static_cast<float>(owner_->scale_left());
}
void Canvas::set_ScaleLeft(float v) {
    owner_->set_scale_left(v);
}
float Canvas::get_ScaleTop() const {
    return static_cast<float>(owner_->scale_top());
}
void Canvas::set_ScaleTop(float v) {
    owner_->set_scale_top(v);
}
HBITMAP Canvas::get_Picture() const {
    return picture_;
}
void Canvas::set_Picture(HBITMAP v) {
    picture_ = v;
    if (image_dc_) {
        erase_image_whole();
        whole_change_ = false;
    }
    canvas_changed();
}
HBITMAP Canvas::get_Image() const {
    if (!auto_redraw_) return picture_;
    // The drawing kept so far, its background and picture included.
    const_cast<Canvas*>(this)->ensure_image();
    return image_bitmap_ ? image_bitmap_.get() : picture_;
}
HDC Canvas::get_hDC() const {
    auto* self = const_cast<Canvas*>(this);
    HDC hdc = nullptr;
    if (auto_redraw_) {
        self->ensure_image();
        hdc = image_dc_;
        // What the program draws through it is not seen: erasing and repainting go whole.
        self->dc_out_ = true;
        self->drawn_known_ = false;
        self->text_state_known_ = false;
    } else {
        // One DC per object, the same on every read, valid while the window lives.
        hdc = self->own_window_dc();
    }
    if (hdc) self->prepare_dc(hdc);
    return hdc;
}

void Canvas::prepare_dc(HDC hdc) {
    select_font(hdc);
    SetTextColor(hdc, resolve_color(owner_->ForeColor));
    if (HPEN pen = current_pen()) SelectObject(hdc, pen);
}

HPEN Canvas::current_pen() {
    COLORREF c = resolve_color(owner_->ForeColor);
    int style = draw_style_ == 5 ? PS_NULL : draw_style_;
    if (pen_ && c == pen_color_ && style == pen_style_ && draw_width_ == pen_width_) return pen_;
    HPEN pen = CreatePen(style, draw_width_, c);
    if (!pen) return pen_;
    if (pen_) DeleteObject(pen_);  // a DC still holding it keeps it until it lets go
    pen_ = pen;
    pen_color_ = c;
    pen_style_ = style;
    pen_width_ = draw_width_;
    return pen_;
}

// ---- Text ------------------------------------------------------------------------------------

const Canvas::FontFacts& Canvas::font_facts() const {
    const int tpp = twips_per_pixel();
    const uint64_t serial = owner_->font_serial();
    if (tpp != font_facts_.tpp || serial != font_facts_.serial)
        font_facts_ = FontFacts{serial, tpp, detail::font_handle(owner_->font()),
                                detail::font_line_height(owner_->font())};
    return font_facts_;
}

void Canvas::select_font(HDC hdc) const {
    SelectObject(hdc, font_facts().font);
}

namespace {
// A width in pixels in the object's scale.
float width_in_scale(const Widget& owner, int pixels) {
    return static_cast<float>(owner.twips_to_scale_x(double(pixels) * twips_per_pixel()));
}
// A height in pixels in the object's scale.
float height_in_scale(const Widget& owner, int pixels) {
    return static_cast<float>(owner.twips_to_scale_y(double(pixels) * twips_per_pixel()));
}
}  // namespace

float Canvas::TextWidth(std::string_view text) const {
    return width_in_scale(*owner_, detail::measure_text(owner_->font(), text).cx);
}
float Canvas::TextHeight(std::string_view text) const {
    return height_in_scale(*owner_, detail::measure_text(owner_->font(), text).cy);
}

void Canvas::text_out(std::string_view text) {
    if (!text.empty()) {
        HDC hdc = begin_drawing();
        if (hdc) {
            const TextState want{font_facts().font, resolve_color(owner_->ForeColor),
                                 resolve_color(owner_->BackColor), font_transparent_};
            // The image's DC still holds what the last text set, unless handed out as hDC.
            const bool own = hdc == image_dc_ && !dc_out_;
            if (!(own && text_state_known_ && want == text_state_)) {
                SelectObject(hdc, want.font);
                SetTextColor(hdc, want.fore);
                SetBkMode(hdc, want.transparent ? TRANSPARENT : OPAQUE);
                SetBkColor(hdc, want.back);
                SetTextAlign(hdc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
                text_state_ = want;
                text_state_known_ = own;
            }
            // The pen moves on by the width TextWidth gives, read from the font just drawn with.
            const int width =
                gdi::text_out_width(hdc, px(owner_->scale_to_pixels_x(current_x_)),
                                    px(owner_->scale_to_pixels_y(current_y_)), text.data(), int(text.size()));
            end_drawing(hdc);
            current_x_ += width_in_scale(*owner_, width);
            return;
        }
    }
    current_x_ += TextWidth(text);
}

void Canvas::new_line() {
    // As TextHeight("X"): one line of the font.
    current_y_ += height_in_scale(*owner_, font_facts().line_height);
    current_x_ = owner_->scale_left();
}

void Canvas::print_item(std::string_view rest, char sep) {
    // Each line of the item: a new line between them.
    for (;;) {
        size_t nl = 0;
        while (nl < rest.size() && rest[nl] != '\r' && rest[nl] != '\n') ++nl;
        if (nl == rest.size()) break;
        text_out(rest.substr(0, nl));
        new_line();
        size_t skip = (rest[nl] == '\r' && nl + 1 < rest.size() && rest[nl + 1] == '\n') ? 2 : 1;
        rest.remove_prefix(nl + skip);
    }
    text_out(rest);
    if (sep == ',') {
        // The next print zone: zones are 14 columns of the average character.
        double zone = TextWidth("00000000000000");
        if (zone > 0) {
            double rel = current_x_ - owner_->scale_left();
            current_x_ = owner_->scale_left() + (std::floor(rel / zone + 1e-9) + 1) * zone;
        }
    }
}

void Canvas::Print(std::initializer_list<PrintItem> items) {
    bool ended_with_sep = false;
    for (const PrintItem& it : items) {
        print_item(it.text, it.sep);
        ended_with_sep = it.sep != 0;
    }
    if (!ended_with_sep) new_line();
}
void Canvas::Print(std::string_view text) {
    print_item(text, 0);
    new_line();
}
void Canvas::PrintOn(std::string_view text) {
    print_item(text, ';');
}

// ---- Lines, boxes and points ------------------------------------------------------------------

void Canvas::Line(float x1, float y1, float x2, float y2, int64_t color, Box box) {
    COLORREF c = resolve_color(color < 0 ? owner_->ForeColor.get() : static_cast<COLORREF>(color));
    HDC hdc = begin_drawing();
    if (hdc) {
        int ax = px(owner_->scale_to_pixels_x(x1)), ay = px(owner_->scale_to_pixels_y(y1));
        int bx = px(owner_->scale_to_pixels_x(x2)), by = px(owner_->scale_to_pixels_y(y2));
        int saved = SaveDC(hdc);
        SetROP2(hdc, draw_mode_);
        HPEN pen = CreatePen(draw_style_ == 5 ? PS_NULL : draw_style_, draw_width_, c);
        SelectObject(hdc, pen);
        HBRUSH brush = nullptr;
        if (box == Box::None) {
            MoveToEx(hdc, ax, ay, nullptr);
            ::LineTo(hdc, bx, by);  // the end point is not drawn, as with the pen of the DC
        } else {
            int l = std::min(ax, bx), t = std::min(ay, by), r = std::max(ax, bx) + 1,
                b = std::max(ay, by) + 1;
            if (box == Box::BF)
                brush = CreateSolidBrush(c);
            else if (fill_style_ == vbFSSolid)
                brush = CreateSolidBrush(resolve_color(fill_color_));
            SelectObject(hdc, brush ? brush : GetStockObject(NULL_BRUSH));
            Rectangle(hdc, l, t, r, b);
        }
        RestoreDC(hdc, saved);
        DeleteObject(pen);
        if (brush) DeleteObject(brush);
        end_drawing(hdc);
    }
    current_x_ = x2;
    current_y_ = y2;
}

void Canvas::LineTo(float x2, float y2, int64_t color, Box box) {
    Line(static_cast<float>(current_x_), static_cast<float>(current_y_), x2, y2, color, box);
}

void Canvas::PSet(float x, float y, int64_t color) {
    COLORREF c = resolve_color(color < 0 ? owner_->ForeColor.get() : static_cast<COLORREF>(color));
    HDC hdc = begin_drawing();
    if (hdc) {
        SetPixel(hdc, px(owner_->scale_to_pixels_x(x)), px(owner_->scale_to_pixels_y(y)), c);
        end_drawing(hdc);
    }
    current_x_ = x;
    current_y_ = y;
}

void Canvas::Cls() {
    erase_image();
    current_x_ = owner_->scale_left();
    current_y_ = owner_->scale_top();
}

}  // namespace forms
