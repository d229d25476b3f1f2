// Picbuf view: painting the image at its zoom (ScaleScreen : ScaleImage) or stretched
// (AutoScale), scrolling, the control's size under AutoSize, the clipboard and printing.
#include <algorithm>
#include <cmath>

#include "imagecontrol/control/picbuf.h"
#include "imagecontrol/control/picbuf_internal.h"
#include "imagecontrol/engine/processing.h"
#include "platform/forms/controls.h"
#include "platform/forms/widget.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace qz {

namespace {

double zoom_of(int16_t screen, int16_t image) {
    return double(screen) / double(image);
}

const BITMAPINFO* dib_info(const ZImage& img) {
    return reinterpret_cast<const BITMAPINFO*>(img.packed().data());
}

// Draws image pixels `src` (top-down rows) stretched into `dst`.
void blit(HDC hdc, const ZImage& img, const ZImageRect& src, const RECT& dst) {
    SetStretchBltMode(hdc, COLORONCOLOR);
    ZImageRect rows = src.flipped(img.height());  // a bottom-up DIB counts rows from its bottom
    StretchDIBits(hdc, dst.left, dst.top, dst.right - dst.left, dst.bottom - dst.top, src.left, rows.top,
                  src.width(), src.height(), img.dib_bits(), dib_info(img), DIB_RGB_COLORS, SRCCOPY);
}

}  // namespace

// ---- Geometry of the view ---------------------------------------------------------------------

bool ZCntrl32::shows_hbar() const {
    return (scroll_bars_ & 1) != 0;
}
bool ZCntrl32::shows_vbar() const {
    return (scroll_bars_ & 2) != 0;
}

SIZE ZCntrl32::view_pixels() const {
    SIZE s = client_pixels();
    if (shows_vbar()) s.cx = std::max<LONG>(0, s.cx - scroll_bar_pixels());
    if (shows_hbar()) s.cy = std::max<LONG>(0, s.cy - scroll_bar_pixels());
    return s;
}

SIZE ZCntrl32::zoomed_size() const {
    if (image_.is_empty()) return SIZE{0, 0};
    double z = zoom_of(scale_screen_, scale_image_);
    return SIZE{static_cast<LONG>(std::lround(image_.width() * z)),
                static_cast<LONG>(std::lround(image_.height() * z))};
}

ZImageRect ZCntrl32::shown_rect() const {
    if (image_.is_empty()) return {};
    if (auto_scale_) return ZImageRect::from_size(0, 0, image_.width(), image_.height());
    SIZE v = view_pixels();
    double z = zoom_of(scale_screen_, scale_image_);
    int32_t w = static_cast<int32_t>(std::ceil(v.cx / z)), h = static_cast<int32_t>(std::ceil(v.cy / z));
    ZImageRect r = ZImageRect::from_size(scroll_x_, scroll_y_, w, h);
    return r.intersect(ZImageRect::from_size(0, 0, image_.width(), image_.height()));
}

RECT ZCntrl32::image_to_view(RECT r) const {
    double zx, zy, ox = 0, oy = 0;
    if (auto_scale_ && !image_.is_empty()) {
        SIZE v = view_pixels();
        zx = double(v.cx) / image_.width();
        zy = double(v.cy) / image_.height();
    } else {
        zx = zy = zoom_of(scale_screen_, scale_image_);
        ox = scroll_x_;
        oy = scroll_y_;
    }
    auto x = [&](LONG v) { return static_cast<LONG>(std::lround((v - ox) * zx)); };
    auto y = [&](LONG v) { return static_cast<LONG>(std::lround((v - oy) * zy)); };
    return RECT{x(r.left), y(r.top), x(r.right), y(r.bottom)};
}

int32_t ZCntrl32::scroll_limit(bool horizontal) const {
    const SIZE v = view_pixels();
    const double z = zoom_of(scale_screen_, scale_image_);
    return horizontal ? std::max<int32_t>(0, image_.width() - static_cast<int32_t>(v.cx / z))
                      : std::max<int32_t>(0, image_.height() - static_cast<int32_t>(v.cy / z));
}

void ZCntrl32::clamp_scroll() {
    if (image_.is_empty() || auto_scale_ || auto_size_) {
        scroll_x_ = scroll_y_ = 0;
        return;
    }
    scroll_x_ = std::clamp(scroll_x_, 0, scroll_limit(true));
    scroll_y_ = std::clamp(scroll_y_, 0, scroll_limit(false));
}

// AutoSize: the control takes the size of its image at the zoom.
void ZCntrl32::fit_to_image() {
    if (!auto_size_ || image_.is_empty()) return;
    SIZE z = zoomed_size();
    double tpp = forms::twips_per_pixel();
    int b = border_pixels();
    double w = (z.cx + 2 * b) * tpp, h = (z.cy + 2 * b) * tpp;
    if (w != width_ || h != height_) set_rect_twips(left_, top_, w, h);
}

// ---- View properties -------------------------------------------------------------------------

int16_t ZCntrl32::get_ScaleImage() const {
    return scale_image_;
}
void ZCntrl32::set_ScaleImage(int16_t v) {
    guarded([&] {
        if (auto_scale_) fail(ControlMessage::ScaleImageWithAutoScale);
        if (v < 1) fail(ControlMessage::ScaleImageBelowOne);
        scale_image_ = v;
        fit_to_image();
        clamp_scroll();
        invalidate();
    });
}
int16_t ZCntrl32::get_ScaleScreen() const {
    return scale_screen_;
}
void ZCntrl32::set_ScaleScreen(int16_t v) {
    guarded([&] {
        if (auto_scale_) fail(ControlMessage::ScaleScreenWithAutoScale);
        if (v < 1) fail(ControlMessage::ScaleScreenBelowOne);
        scale_screen_ = v;
        fit_to_image();
        clamp_scroll();
        invalidate();
    });
}
bool ZCntrl32::get_AutoScale() const {
    return auto_scale_;
}
void ZCntrl32::set_AutoScale(bool v) {
    guarded([&] {
        if (v && scroll_bars_) fail(ControlMessage::ScrollBarsWithAutoScale);
        auto_scale_ = v;
        clamp_scroll();
        invalidate();
    });
}
bool ZCntrl32::get_AutoSize() const {
    return auto_size_;
}
void ZCntrl32::set_AutoSize(bool v) {
    guarded([&] {
        if (v && scroll_bars_) fail(ControlMessage::ScrollBarsWithAutoSize);
        auto_size_ = v;
        fit_to_image();
        clamp_scroll();
        invalidate();
    });
}
int16_t ZCntrl32::get_ScrollBars() const {
    return scroll_bars_;
}
void ZCntrl32::set_ScrollBars(int16_t v) {
    guarded([&] {
        if (v < 0 || v > 3) fail(ControlMessage::BadScrollBars);
        if (v && auto_size_) fail(ControlMessage::ScrollBarsWithAutoSize);
        if (v && auto_scale_) fail(ControlMessage::ScrollBarsWithAutoScale);
        scroll_bars_ = v;
        clamp_scroll();
        invalidate();
    });
}
bool ZCntrl32::get_ScreenPalette() const {
    return screen_palette_;
}
void ZCntrl32::set_ScreenPalette(bool v) {
    screen_palette_ = v;
    if (v && get_Contents() != 0) SetScreenPal();
}

void ZCntrl32::RePos(int16_t x, int16_t y, int16_t vx, int16_t vy) {
    guarded([&] {
        if (auto_size_ || auto_scale_) fail(ControlMessage::RePosWhileScaled);
        SIZE v = view_pixels();
        if (vx < 0 || vy < 0 || vx >= v.cx || vy >= v.cy) fail(ControlMessage::RePosViewPoint);
        if (!image_.contains(x, y)) fail(ControlMessage::RePosImagePoint);
        double z = zoom_of(scale_screen_, scale_image_);
        scroll_x_ = x - static_cast<int32_t>(vx / z);
        scroll_y_ = y - static_cast<int32_t>(vy / z);
        clamp_scroll();
        invalidate();
    });
}

// ---- Painting --------------------------------------------------------------------------------

ZCntrl32::BarLayout ZCntrl32::bar_layout(bool horizontal, SIZE view) const {
    SIZE z = zoomed_size();
    const int length = horizontal ? view.cx : view.cy, content = horizontal ? z.cx : z.cy;
    const int32_t pos = horizontal ? scroll_x_ : scroll_y_;
    BarLayout b;
    b.length = length;
    b.arrow = std::min(scroll_bar_pixels(), length / 2);
    const int track = std::max(0, length - 2 * b.arrow);
    if (content <= 0 || track <= 0) return b;
    b.thumb_length = std::clamp(track * length / std::max(content, length), std::min(8, track), track);
    const double zoom = zoom_of(scale_screen_, scale_image_);
    const int at = content > length
                       ? static_cast<int>(int64_t(pos * zoom) * (track - b.thumb_length) / (content - length))
                       : 0;
    b.thumb_start = b.arrow + at;
    return b;
}

void ZCntrl32::paint_scroll_bars(HDC hdc, SIZE view) {
    const int t = scroll_bar_pixels();
    if (shows_hbar()) {
        BarLayout b = bar_layout(true, view);
        forms::paint_scroll_bar_face(hdc, RECT{0, view.cy, view.cx, view.cy + t}, false, b.arrow,
                                     b.thumb_start, b.thumb_length, true);
    }
    if (shows_vbar()) {
        BarLayout b = bar_layout(false, view);
        forms::paint_scroll_bar_face(hdc, RECT{view.cx, 0, view.cx + t, view.cy}, true, b.arrow,
                                     b.thumb_start, b.thumb_length, true);
    }
    if (shows_hbar() && shows_vbar()) {
        RECT corner{view.cx, view.cy, view.cx + t, view.cy + t};
        HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
        FillRect(hdc, &corner, face);
        DeleteObject(face);
    }
}

void ZCntrl32::paint(HDC hdc) {
    POINT org{0, 0};
    GetViewportOrgEx(hdc, &org);
    RECT outer = pixel_rect();
    int b = border_pixels();
    if (b) {
        RECT r{0, 0, outer.right - outer.left, outer.bottom - outer.top};
        FrameRect(hdc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    SetViewportOrgEx(hdc, org.x + b, org.y + b, nullptr);
    SIZE client = client_pixels(), view = view_pixels();
    HBRUSH back = CreateSolidBrush(forms::resolve_color(BackColor));
    RECT all{0, 0, client.cx, client.cy};
    FillRect(hdc, &all, back);
    DeleteObject(back);
    if (!image_.is_empty()) {
        double z = zoom_of(scale_screen_, scale_image_);
        if (!auto_scale_ && (z > 200.0 || z < 1.0 / 200.0)) {
            error_number_ = message_number(ControlMessage::ScaleRatio);  // refused: nothing shown
        } else {
            int saved = SaveDC(hdc);
            IntersectClipRect(hdc, 0, 0, view.cx, view.cy);
            ZImageRect src = shown_rect();
            if (!src.empty()) blit(hdc, image_, src, image_to_view(src.to_rect()));
            RestoreDC(hdc, saved);
        }
    }
    if (scroll_bars_) paint_scroll_bars(hdc, view);
    paint_windowless_children(hdc);
    SetViewportOrgEx(hdc, org.x, org.y, nullptr);
    Paint();
}

void ZCntrl32::mouse_down(int16_t button, int16_t shift, int px, int py) {
    // A press on a scroll bar pages the view; it is not the control's MouseDown.
    thumb_drag_.reset();
    SIZE v = view_pixels();
    int b = border_pixels(), x = px - b, y = py - b;
    double z = zoom_of(scale_screen_, scale_image_);
    // An arrow moves the view a tenth of its size, the track beside the thumb a whole view;
    // a press on the thumb takes it for a drag.
    auto press = [&](bool horizontal, int at, int32_t& scroll) {
        const BarLayout b = bar_layout(horizontal, v);
        const int32_t page = static_cast<int32_t>((horizontal ? v.cx : v.cy) / z);
        int32_t step = 0;
        switch (forms::scroll_bar_part(at, b.length, b.arrow, b.thumb_start, b.thumb_length)) {
            case forms::ScrollBarPart::StartArrow:
                step = -arrow_step(horizontal);
                break;
            case forms::ScrollBarPart::EndArrow:
                step = arrow_step(horizontal);
                break;
            case forms::ScrollBarPart::StartTrack:
                step = -page;
                break;
            case forms::ScrollBarPart::EndTrack:
                step = page;
                break;
            case forms::ScrollBarPart::Thumb:
                if (button == forms::vbLeftButton) thumb_drag_ = ThumbDrag{horizontal, at - b.thumb_start};
                break;
        }
        scroll += step;
        clamp_scroll();
        invalidate();
    };
    if (shows_hbar() && y >= v.cy && x < v.cx && !image_.is_empty()) {
        press(true, x, scroll_x_);
        return;
    }
    if (shows_vbar() && x >= v.cx && y < v.cy && !image_.is_empty()) {
        press(false, y, scroll_y_);
        return;
    }
    forms::Control::mouse_down(button, shift, px, py);
}

void ZCntrl32::mouse_move(int16_t button, int16_t shift, int px, int py) {
    // A drag whose release went elsewhere ends with the next move without the button.
    if (thumb_drag_ && !(button & forms::vbLeftButton)) thumb_drag_.reset();
    if (!thumb_drag_) {
        forms::Control::mouse_move(button, shift, px, py);
        return;
    }
    if (image_.is_empty() || !(thumb_drag_->horizontal ? shows_hbar() : shows_vbar())) {
        thumb_drag_.reset();
        return;
    }
    // The thumb's start follows the pointer along its track; the view takes the place the
    // thumb then stands for.
    const bool horizontal = thumb_drag_->horizontal;
    const BarLayout b = bar_layout(horizontal, view_pixels());
    const int at = (horizontal ? px : py) - border_pixels() - thumb_drag_->offset;
    int32_t& scroll = horizontal ? scroll_x_ : scroll_y_;
    const int32_t to =
        forms::scroll_drag_position(at, b.length, b.arrow, b.thumb_length, scroll_limit(horizontal));
    if (to == scroll) return;
    scroll = to;
    clamp_scroll();
    invalidate();
}

void ZCntrl32::mouse_up(int16_t button, int16_t shift, int px, int py) {
    if (thumb_drag_) {
        thumb_drag_.reset();
        return;
    }
    forms::Control::mouse_up(button, shift, px, py);
}

int32_t ZCntrl32::arrow_step(bool horizontal) const {
    const SIZE v = view_pixels();
    const double z = zoom_of(scale_screen_, scale_image_);
    return std::max(1, static_cast<int32_t>((horizontal ? v.cx : v.cy) / z) / 10);
}

bool ZCntrl32::mouse_wheel(int delta) {
    if (image_.is_empty() || (!shows_vbar() && !shows_hbar())) return false;
    // The vertical bar, else the horizontal one.
    const bool horizontal = !shows_vbar();
    int32_t& scroll = horizontal ? scroll_x_ : scroll_y_;
    scroll -= delta / 120 * forms::ScrollBar::kWheelSteps * arrow_step(horizontal);
    clamp_scroll();
    invalidate();
    return true;
}

// ---- Clipboard -------------------------------------------------------------------------------

void ZCntrl32::CopyClipboard(int16_t whole) {
    guarded([&] {
        require_image();
        std::vector<uint8_t> data;
        if (whole) {
            auto p = image_.packed();
            data.assign(p.begin(), p.end());
        } else {
            ZImage part = extract(image_, shown_rect(), forms::resolve_color(BackColor));
            auto p = part.packed();
            data.assign(p.begin(), p.end());
        }
        OpenClipboard(window());
        EmptyClipboard();
        SetClipboardData(CF_DIB, std::move(data));
        CloseClipboard();
    });
}

// ---- Printing --------------------------------------------------------------------------------
// The print box is stored whatever its value; a value that cannot print is reported.

int16_t ZCntrl32::get_PrintLeft() const {
    return print_left_;
}
void ZCntrl32::set_PrintLeft(int16_t v) {
    print_left_ = v;
    guarded([&] {
        if (v < 0) fail(ControlMessage::NegativePrintOrigin);
    });
}
int16_t ZCntrl32::get_PrintTop() const {
    return print_top_;
}
void ZCntrl32::set_PrintTop(int16_t v) {
    print_top_ = v;
    guarded([&] {
        if (v < 0) fail(ControlMessage::NegativePrintOrigin);
    });
}
int16_t ZCntrl32::get_PrintWidth() const {
    return print_width_;
}
void ZCntrl32::set_PrintWidth(int16_t v) {
    print_width_ = v;
    guarded([&] {
        if (v <= 0) fail(ControlMessage::PrintSizeNotPositive);
    });
}
int16_t ZCntrl32::get_PrintHeight() const {
    return print_height_;
}
void ZCntrl32::set_PrintHeight(int16_t v) {
    print_height_ = v;
    guarded([&] {
        if (v <= 0) fail(ControlMessage::PrintSizeNotPositive);
    });
}

HDC ZCntrl32::get_PrinterhDC() const {
    auto* self = const_cast<ZCntrl32*>(this);
    return self->guarded([&]() -> HDC { fail(ControlMessage::PrinterhDCWriteOnly); });
}
void ZCntrl32::set_PrinterhDC(HDC v) {
    guarded([&] {
        if (!v || image_.is_empty()) return;
        if (print_width_ <= 0) fail(ControlMessage::PrintWidthZero);
        if (print_height_ <= 0) fail(ControlMessage::PrintHeightZero);
        blit(v, image_, ZImageRect::from_size(0, 0, image_.width(), image_.height()),
             RECT{print_left_, print_top_, print_left_ + print_width_, print_top_ + print_height_});
    });
}

}  // namespace qz
