// Picbuf drawing: rectangles and text drawn with the drawing layer into the image (on a
// 32-bit copy written back pixel by pixel) or onto the control's window, and the text
// measures TextWide and TextHigh.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "imagecontrol/control/picbuf.h"
#include "imagecontrol/control/picbuf_internal.h"
#include "imagecontrol/engine/processing.h"
#include "platform/forms/widget.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace qz {

// ---- The image as a drawing surface -------------------------------------------------------

ImageCanvas::ImageCanvas(ZImage& img, std::vector<RECT> areas)
    : img_(img), areas_(std::move(areas)), surface_(img.width(), img.height()) {
    if (!surface_.valid()) throw ZQzException(EngineCode::OutOfMemory);
    if (areas_.empty()) areas_.push_back(RECT{0, 0, img.width(), img.height()});
    surface_.flush();
    for (const RECT& a : areas_)
        to_argb32(img, surface_.row(0), static_cast<size_t>(surface_.stride()), a.left, a.top, a.right,
                  a.bottom);
    surface_.mark_dirty();
    dc_ = gdi::create_surface_dc(&surface_);
    if (!dc_) throw ZQzException(EngineCode::OutOfMemory);
}

ImageCanvas::~ImageCanvas() {
    DeleteDC(dc_);
}

void ImageCanvas::commit() {
    surface_.flush();
    for (const RECT& a : areas_)
        from_argb32(img_, surface_.row(0), static_cast<size_t>(surface_.stride()), a.left, a.top, a.right,
                    a.bottom);
}

// ---- Pens, brushes, fonts ---------------------------------------------------------------------

namespace {

struct DrawTools {
    HDC dc;
    HPEN pen;
    HBRUSH brush;
    HGDIOBJ old_pen, old_brush;
    DrawTools(HDC d, int style, int width, COLORREF pen_color, int fill_style, COLORREF fill, COLORREF back)
        : dc(d) {
        pen = CreatePen(style, width, pen_color);
        if (fill_style == 0)
            brush = CreateSolidBrush(fill);
        else if (fill_style == 1)
            brush = nullptr;
        else
            brush = CreateHatchBrush(fill_style - 2, fill);
        old_pen = SelectObject(dc, pen);
        old_brush = SelectObject(dc, brush ? static_cast<HGDIOBJ>(brush) : GetStockObject(NULL_BRUSH));
        // Gaps of styled pens and hatches show the background colour.
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, back);
    }
    ~DrawTools() {
        SelectObject(dc, old_pen);
        SelectObject(dc, old_brush);
        DeleteObject(pen);
        if (brush) DeleteObject(brush);
    }
};

}  // namespace

HFONT create_font(const forms::FontSpec& f, int pixel_height) {
    LOGFONTA lf{};
    lf.lfHeight = pixel_height > 0
                      ? -pixel_height
                      : -static_cast<LONG>(std::lround(f.size * 20.0 / forms::twips_per_pixel()));
    if (lf.lfHeight == 0) lf.lfHeight = -1;
    lf.lfWeight = f.bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = f.italic;
    lf.lfUnderline = f.underline;
    lf.lfStrikeOut = f.strikethrough;
    std::strncpy(lf.lfFaceName, f.name.c_str(), LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

// ---- Text layout ----------------------------------------------------------------------------

TextMeasure::TextMeasure(const forms::FontSpec& font, bool multi_line) : font_(font), multi_(multi_line) {
    dc_ = CreateCompatibleDC(nullptr);
}
TextMeasure::~TextMeasure() {
    use(-1);
    DeleteDC(dc_);
}

void TextMeasure::use(int pixel_height) {
    if (font_handle_) {
        SelectObject(dc_, old_font_);
        DeleteObject(font_handle_);
        font_handle_ = nullptr;
    }
    if (pixel_height < 0) return;
    font_handle_ = create_font(font_, pixel_height);
    old_font_ = SelectObject(dc_, font_handle_);
}

SIZE TextMeasure::line(const std::string& text) const {
    RECT r{0, 0, 0, 0};
    DrawTextA(dc_, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

RECT TextMeasure::reach(const std::string& text, const RECT& box, UINT format) const {
    return gdi::draw_text_reach(dc_, text.c_str(), static_cast<int>(text.size()), box, format);
}

SIZE TextMeasure::measure(const std::string& text, int wrap_width) const {
    if (!multi_) return line(text);
    // Several lines: the widest word, and the height wrapped to the selection's width.
    LONG widest = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) widest = std::max(widest, line(text.substr(start, end - start)).cx);
        start = end + 1;
    }
    RECT r{0, 0, std::max(1, wrap_width), 0};
    DrawTextA(dc_, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_WORDBREAK);
    return SIZE{widest, r.bottom - r.top};
}

namespace {

// The font height in pixels for TextAutoSize: the largest at which the text fits the
// selection (its width and, wrapped or not, its height).
int fitting_height(TextMeasure& m, const std::string& text, int width, int height) {
    if (width <= 0 || height <= 0) throw ZQzException(EngineCode::TextAutoSizeFailed);
    auto fits = [&](int px) {
        m.use(px);
        SIZE s = m.measure(text, width);
        return s.cx <= width && s.cy <= height;
    };
    int lo = 1, hi = std::min(height, 2000);
    if (!fits(lo)) throw ZQzException(EngineCode::TextAutoSizeFailed);
    while (lo < hi) {
        int mid = (lo + hi + 1) / 2;
        if (fits(mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

}  // namespace

// The font height the text is drawn at now: 0 = the font's own size.
int text_height_px(const ZCntrl32& c, TextMeasure& m) {
    int px = 0;
    if (c.TextAutoSize.get()) px = fitting_height(m, c.Text.get(), c.SelectWidth.get(), c.SelectHeight.get());
    m.use(px);
    return px;
}

int16_t ZCntrl32::get_TextWide() const {
    auto* self = const_cast<ZCntrl32*>(this);
    return self->guarded([&] {
        TextMeasure m(font(), multi_line_);
        text_height_px(*this, m);
        return static_cast<int16_t>(std::min<LONG>(m.measure(text_, sel_width_).cx, 32767));
    });
}

int16_t ZCntrl32::get_TextHigh() const {
    auto* self = const_cast<ZCntrl32*>(this);
    return self->guarded([&] {
        TextMeasure m(font(), multi_line_);
        text_height_px(*this, m);
        return static_cast<int16_t>(std::min<LONG>(m.measure(text_, sel_width_).cy, 32767));
    });
}

// ---- Rect, RoundRect, TextDraw --------------------------------------------------------------

namespace {
int pen_style(int16_t draw_style) {
    return draw_style;
}  // DrawStyle values are the pen styles

// How far outside a shape's edge its pen can reach.
LONG pen_margin(int16_t draw_width) {
    return std::max<LONG>(draw_width, 1) + 2;
}

// The selection with the pen around it: all that a TextDraw with a filled background can
// touch in the image, as the text is clipped to the selection.
std::vector<RECT> selection_area(ZCntrl32& c) {
    const LONG m = pen_margin(c.DrawWidth.get());
    const LONG l = c.SelectLeft.get(), t = c.SelectTop.get();
    return {RECT{l - m, t - m, l + c.SelectWidth.get() + m, t + c.SelectHeight.get() + m}};
}
}  // namespace

void draw_to(ZCntrl32& c, int16_t destination, const std::function<void(HDC, RECT)>& draw,
             std::vector<RECT> areas) {
    RECT sel{c.SelectLeft.get(), c.SelectTop.get(), c.SelectLeft.get() + c.SelectWidth.get(),
             c.SelectTop.get() + c.SelectHeight.get()};
    if (destination == 0) {
        ImageCanvas canvas(const_cast<ZImage&>(c.image()), std::move(areas));
        draw(canvas.dc(), sel);
        canvas.commit();
        c.image_drawn();
        return;
    }
    // On the window: over the shown image, until the next repaint.
    HWND w = c.window();
    if (!w) return;
    HDC dc = GetDC(w);
    if (!dc) return;
    RECT r = c.image_to_view(sel);
    int b = c.border_pixels();
    IntersectClipRect(dc, b, b, b + c.client_pixels().cx, b + c.client_pixels().cy);
    draw(dc, RECT{r.left + b, r.top + b, r.right + b, r.bottom + b});
    ReleaseDC(w, dc);
}

void ZCntrl32::Rect(int16_t destination) {
    guarded([&] {
        if (destination != 0 && destination != 1) fail(ControlMessage::BadRectTarget);
        require_image();
        if (sel_width_ <= 0 || sel_height_ <= 0) throw ZQzException(EngineCode::EmptySelection);
        const LONG l = sel_left_, t = sel_top_, r = sel_left_ + sel_width_, b = sel_top_ + sel_height_;
        // A plain outline into the image (solid, one pixel, a colour of its own, on an image the
        // drawing copy can hold) goes straight onto the pixels; the pixels are the same.
        const COLORREF pen = forms::resolve_color(ForeColor);
        if (destination == 0 && fill_style_ == 1 && draw_style_ == PS_SOLID && draw_width_ == 1 &&
            (pen >> 24) != 0x01 && gdi::Surface::size_ok(image_.width(), image_.height())) {
            outline_rect(image_, ZImageRect{l, t, r, b}, pen);
            image_drawn();
            return;
        }
        // A hollow rectangle touches only the bands along its edges, as wide as the pen; a
        // filled one only its own area and the pen around it.
        std::vector<RECT> bands;
        const LONG m = pen_margin(draw_width_);
        if (fill_style_ == 1)
            bands = {RECT{l - m, t - m, r + m, t + m}, RECT{l - m, b - m, r + m, b + m},
                     RECT{l - m, t - m, l + m, b + m}, RECT{r - m, t - m, r + m, b + m}};
        else
            bands = {RECT{l - m, t - m, r + m, b + m}};
        draw_to(
            *this, destination,
            [&](HDC dc, RECT r) {
                DrawTools t(dc, pen_style(draw_style_), draw_width_, forms::resolve_color(ForeColor),
                            fill_style_, fill_color_, forms::resolve_color(BackColor));
                Rectangle(dc, r.left, r.top, r.right, r.bottom);
            },
            std::move(bands));
    });
}

void ZCntrl32::RoundRect(int16_t ellipse_width, int16_t ellipse_height) {
    guarded([&] {
        require_image();
        if (sel_width_ <= 0 || sel_height_ <= 0) throw ZQzException(EngineCode::EmptySelection);
        draw_to(*this, 0, [&](HDC dc, RECT r) {
            DrawTools t(dc, pen_style(draw_style_), draw_width_, forms::resolve_color(ForeColor), fill_style_,
                        fill_color_, forms::resolve_color(BackColor));
            ::RoundRect(dc, r.left, r.top, r.right, r.bottom, ellipse_width, ellipse_height);
        });
    });
}

void ZCntrl32::TextDraw(int16_t destination) {
    guarded([&] {
        if (destination != 0 && destination != 1) fail(ControlMessage::BadRectTarget);
        require_image();
        if (text_.empty() || sel_width_ <= 0 || sel_height_ <= 0)
            throw ZQzException(EngineCode::TextDrawFailed);
        TextMeasure m(font(), multi_line_);
        int px = text_height_px(*this, m);
        SIZE size = m.measure(text_, sel_width_);
        UINT fmt = multi_line_ ? DT_WORDBREAK : DT_SINGLELINE;
        if (text_alignment_ == 1) fmt |= DT_RIGHT;
        if (text_alignment_ >= 2) fmt |= DT_CENTER;
        // The box the text is laid out in: the selection, alignment 3 centring it down.
        auto text_box = [&](RECT r) {
            if (text_alignment_ == 3) r.top += std::max<LONG>(0, (r.bottom - r.top - size.cy) / 2);
            return r;
        };
        // Text on the image's own pixels changes only what its lines reach (a heading's text
        // covers a small part of its strip); with a filled background, the selection and pen.
        const RECT sel{sel_left_, sel_top_, sel_left_ + sel_width_, sel_top_ + sel_height_};
        std::vector<RECT> areas =
            font_transparent_ ? std::vector<RECT>{m.reach(text_, text_box(sel), fmt)} : selection_area(*this);
        draw_to(
            *this, destination,
            [&](HDC dc, RECT r) {
                if (!font_transparent_) {
                    DrawTools t(dc, pen_style(draw_style_), draw_width_, forms::resolve_color(ForeColor),
                                fill_style_, fill_color_, forms::resolve_color(BackColor));
                    Rectangle(dc, r.left, r.top, r.right, r.bottom);
                }
                HFONT f = create_font(font(), px);
                HGDIOBJ old = SelectObject(dc, f);
                SetTextColor(dc, forms::resolve_color(ForeColor));
                SetBkMode(dc, TRANSPARENT);
                r = text_box(r);
                DrawTextA(dc, text_.c_str(), static_cast<int>(text_.size()), &r, fmt);
                SelectObject(dc, old);
                DeleteObject(f);
            },
            std::move(areas));
    });
}

}  // namespace qz
