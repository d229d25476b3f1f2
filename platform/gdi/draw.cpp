// Pens, brushes and the shapes drawn with them. Shapes are aliased and hit exactly
// the pixels Windows would: lines leave out their end point, filled shapes cover left
// and top edges and stop one pixel short of right and bottom. Every pixel goes
// through the DC's raster operation, so XOR and NOT drawing are real pixel operations
// and each pixel of a shape is touched once.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <vector>

#include "platform/gdi/dc_internal.h"
#include "platform/gdi/fills.h"

namespace gdi::detail {
namespace {

struct Ink {
    bool none = true;
    uint32_t fg = 0;
    int hatch = -1;  // -1 = solid
    bool bg_opaque = false;
    uint32_t bg = 0;

    bool at(int x, int y, uint32_t& out) const {
        if (hatch < 0) {
            out = fg;
            return true;
        }
        int hx = x & 7, hy = y & 7;
        bool on = false;
        switch (hatch) {
            case HS_HORIZONTAL:
                on = hy == 0;
                break;
            case HS_VERTICAL:
                on = hx == 0;
                break;
            case HS_FDIAGONAL:
                on = hx == hy;
                break;
            case HS_BDIAGONAL:
                on = hx == 7 - hy;
                break;
            case HS_CROSS:
                on = hx == 0 || hy == 0;
                break;
            default:
                on = hx == hy || hx == 7 - hy;
                break;
        }
        if (on)
            out = fg;
        else if (bg_opaque)
            out = bg;
        else
            return false;
        return true;
    }
};

Ink brush_ink(const DeviceContext* dc, HBRUSH brush) {
    Ink ink;
    auto* b = held<BrushObj>(brush, Kind::Brush);
    if (!b || b->style == BS_NULL) return ink;
    ink.none = false;
    ink.fg = dc_color(dc, b->color);
    if (b->style == BS_HATCHED) {
        ink.hatch = b->hatch;
        ink.bg_opaque = dc->st.bk_mode == OPAQUE;
        ink.bg = dc_color(dc, dc->st.bk_color);
    }
    return ink;
}

struct Pen {
    bool none = true;
    int width = 1;
    int style = PS_SOLID;
    uint32_t color = 0;
};

Pen current_pen(const DeviceContext* dc) {
    Pen pen;
    auto* p = held<PenObj>(dc->st.pen, Kind::Pen);
    if (!p || p->style == PS_NULL) return pen;
    pen.none = false;
    pen.width = std::max(1, p->width);
    pen.style = p->style;
    // Styled pens wider than one pixel draw solid, as on Windows.
    if (pen.width > 1 && pen.style != PS_INSIDEFRAME) pen.style = PS_SOLID;
    pen.color = dc_color(dc, p->color);
    return pen;
}

// On/off runs of the cosmetic pen styles, in pixels.
const std::vector<int>& dash_pattern(int style) {
    static const std::vector<int> dash{18, 6}, dot{3, 3}, dashdot{9, 6, 3, 6}, dashdotdot{9, 3, 3, 3, 3, 3};
    static const std::vector<int> none;
    switch (style) {
        case PS_DASH:
            return dash;
        case PS_DOT:
            return dot;
        case PS_DASHDOT:
            return dashdot;
        case PS_DASHDOTDOT:
            return dashdotdot;
        default:
            return none;
    }
}

// Steps from (x0, y0) towards (x1, y1), leaving out the end point.
template <class F>
void each_line_pixel(int x0, int y0, int x1, int y1, F&& f) {
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int x = x0, y = y0;
    while (x != x1 || y != y1) {
        f(x, y);
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// A one-pixel line in device coordinates with the pen's style; `phase` carries the
// dash position from segment to segment.
void thin_line(DeviceContext* dc, const RECT& clip, const Pen& pen, int x0, int y0, int x1, int y1,
               int& phase) {
    const std::vector<int>& pat = dash_pattern(pen.style);
    int rop = dc->st.rop2;
    if (pat.empty()) {
        each_line_pixel(x0, y0, x1, y1, [&](int x, int y) { put_pixel(dc, clip, x, y, pen.color, rop); });
        return;
    }
    int period = 0;
    for (int v : pat) period += v;
    bool opaque = dc->st.bk_mode == OPAQUE;
    uint32_t bk = dc_color(dc, dc->st.bk_color);
    each_line_pixel(x0, y0, x1, y1, [&](int x, int y) {
        int pos = phase++ % period, seg = 0;
        while (pos >= pat[seg]) pos -= pat[seg++];
        if (seg % 2 == 0)
            put_pixel(dc, clip, x, y, pen.color, rop);
        else if (opaque)
            put_pixel(dc, clip, x, y, bk, rop);
    });
}

// An 8-bit coverage mask over part of the surface, drawn into with cairo (aliased) or
// pixel by pixel.
class Mask {
  public:
    explicit Mask(const RECT& bounds) : b_(bounds) {
        int w = std::max<int>(1, b_.right - b_.left), h = std::max<int>(1, b_.bottom - b_.top);
        s_ = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
        cr_ = cairo_create(s_);
        cairo_translate(cr_, -b_.left, -b_.top);
        cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    }
    ~Mask() {
        cairo_destroy(cr_);
        cairo_surface_destroy(s_);
    }
    Mask(const Mask&) = delete;
    Mask& operator=(const Mask&) = delete;

    cairo_t* cr() { return cr_; }
    void finish() { cairo_surface_flush(s_); }
    bool ok() const { return cairo_surface_status(s_) == CAIRO_STATUS_SUCCESS; }
    bool at(int x, int y) const {
        if (x < b_.left || x >= b_.right || y < b_.top || y >= b_.bottom) return false;
        const unsigned char* d = cairo_image_surface_get_data(s_);
        return d[(y - b_.top) * cairo_image_surface_get_stride(s_) + (x - b_.left)] >= 128;
    }
    void set(int x, int y) {
        if (x < b_.left || x >= b_.right || y < b_.top || y >= b_.bottom) return;
        unsigned char* d = cairo_image_surface_get_data(s_);
        d[(y - b_.top) * cairo_image_surface_get_stride(s_) + (x - b_.left)] = 255;
    }
    void mark_dirty() { cairo_surface_mark_dirty(s_); }

  private:
    RECT b_;
    cairo_surface_t* s_;
    cairo_t* cr_;
};

// Paints a shape from its outline mask (pen) and interior mask (brush); the brush
// covers only interior pixels that the pen does not.
void paint_masks(DeviceContext* dc, const RECT& area, Mask* outline, const Pen& pen, Mask* interior,
                 const Ink& ink) {
    int rop = dc->st.rop2;
    add_drawn(dc, area);
    Surface* surface = surface_of(dc);
    for (int y = area.top; y < area.bottom; ++y) {
        uint32_t* row = surface->row(y);
        for (int x = area.left; x < area.right; ++x) {
            uint32_t c;
            if (outline && outline->at(x, y))
                row[x] = rop2_pixel(rop, row[x], pen.color);
            else if (interior && interior->at(x, y) && ink.at(x, y, c))
                row[x] = rop2_pixel(rop, row[x], c);
        }
    }
}

void fill_rect_ink(DeviceContext* dc, const RECT& clip, RECT r, const Ink& ink, int rop) {
    if (ink.none) return;
    r = intersect(r, clip);
    if (empty(r)) return;
    add_drawn(dc, r);
    Surface* surface = surface_of(dc);
    if (ink.hatch < 0 && rop == R2_COPYPEN) {
        // A solid copy: each row filled, a one-pixel column stored pixel by pixel, the rows
        // stepped through by the surface's stride.
        const uint32_t c = ink.fg | 0xFF000000u;
        const int n = r.right - r.left;
        const ptrdiff_t step = surface->stride() / ptrdiff_t(sizeof(uint32_t));
        uint32_t* first = surface->row(r.top) + r.left;
        const int rows = r.bottom - r.top;
        if (n == 1) {
            for (int i = 0; i < rows; ++i) first[i * step] = c;
        } else if (n < 32) {
            for (int i = 0; i < rows; ++i) std::fill_n(first + i * step, n, c);
        } else {
            // Long rows go to the C library's fill of 32-bit words, which uses the widest stores
            // the processor has.
            static_assert(sizeof(wchar_t) == sizeof(uint32_t));
            for (int i = 0; i < rows; ++i)
                std::wmemset(reinterpret_cast<wchar_t*>(first + i * step), static_cast<wchar_t>(c), n);
        }
        return;
    }
    for (int y = r.top; y < r.bottom; ++y) {
        uint32_t* row = surface->row(y);
        if (ink.hatch < 0) {
            // A solid fill: the spans of the rectangle, already inside the clip.
            rop2_span(rop, row + r.left, r.right - r.left, ink.fg);
            continue;
        }
        for (int x = r.left; x < r.right; ++x) {
            uint32_t c;
            if (ink.at(x, y, c)) row[x] = rop2_pixel(rop, row[x], c);
        }
    }
}

RECT normalized(int l, int t, int r, int b, POINT o) {
    if (r < l) std::swap(l, r);
    if (b < t) std::swap(t, b);
    return RECT{l + o.x, t + o.y, r + o.x, b + o.y};
}

RECT grown(const RECT& r, int by) {
    return RECT{r.left - by, r.top - by, r.right + by, r.bottom + by};
}

void ellipse_path(cairo_t* cr, double l, double t, double r, double b) {
    if (r <= l || b <= t) return;
    cairo_save(cr);
    cairo_translate(cr, (l + r) / 2, (t + b) / 2);
    cairo_scale(cr, (r - l) / 2, (b - t) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void round_rect_path(cairo_t* cr, double l, double t, double r, double b, double rx, double ry) {
    if (r <= l || b <= t) return;
    rx = std::min(rx, (r - l) / 2);
    ry = std::min(ry, (b - t) / 2);
    if (rx <= 0 || ry <= 0) {
        cairo_rectangle(cr, l, t, r - l, b - t);
        return;
    }
    auto corner = [&](double cx, double cy, double a0) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, a0, a0 + M_PI / 2);
        cairo_restore(cr);
    };
    cairo_new_sub_path(cr);
    corner(r - rx, t + ry, -M_PI / 2);
    corner(r - rx, b - ry, 0);
    corner(l + rx, b - ry, M_PI / 2);
    corner(l + rx, t + ry, M_PI);
    cairo_close_path(cr);
}

// Ellipses and rounded rectangles: the pen is the ring between the outer shape and
// the shape inset by the pen's width; the brush fills the inset shape.
template <class PathFn>
BOOL ring_shape(HDC hdc, int l, int t, int r, int b, PathFn path) {
    DeviceContext* dc = dc_of(hdc);
    if (!dc || !target(dc)) return 0;
    RECT box = normalized(l, t, r, b, dc->st.origin);
    Pen pen = current_pen(dc);
    Ink ink = brush_ink(dc, dc->st.brush);
    RECT clip = clip_box(dc);
    RECT area = intersect(box, clip);
    if (empty(area)) return 1;
    int w = pen.none ? 0 : pen.width;
    Mask inner(area), outer(area);
    if (!inner.ok() || !outer.ok()) return 0;
    if (pen.none) {
        // Without a pen the filled shape is one pixel smaller on the right and bottom.
        path(inner.cr(), box.left, box.top, box.right - 1, box.bottom - 1, 0);
    } else {
        path(outer.cr(), box.left, box.top, box.right, box.bottom, 0);
        cairo_fill(outer.cr());
        path(inner.cr(), box.left + w, box.top + w, box.right - w, box.bottom - w, w);
    }
    cairo_fill(inner.cr());
    inner.finish();
    outer.finish();
    // The pen paints the ring (outer pixels the inner shape leaves), the brush the rest.
    int rop = dc->st.rop2;
    add_drawn(dc, area);
    Surface* surface = surface_of(dc);
    for (int y = area.top; y < area.bottom; ++y) {
        uint32_t* row = surface->row(y);
        for (int x = area.left; x < area.right; ++x) {
            uint32_t c;
            bool in = inner.at(x, y);
            if (!pen.none && outer.at(x, y) && !in)
                row[x] = rop2_pixel(rop, row[x], pen.color);
            else if (in && ink.at(x, y, c) && !ink.none)
                row[x] = rop2_pixel(rop, row[x], c);
        }
    }
    surface_of(dc)->mark_dirty();
    return 1;
}

void stroke_setup(cairo_t* cr, int width, bool round) {
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, round ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_SQUARE);
    cairo_set_line_join(cr, round ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
}

RECT points_bounds(const POINT* pts, int n, POINT o, int grow) {
    RECT r{pts[0].x + o.x, pts[0].y + o.y, pts[0].x + o.x + 1, pts[0].y + o.y + 1};
    for (int i = 1; i < n; ++i) {
        r.left = std::min<LONG>(r.left, pts[i].x + o.x);
        r.top = std::min<LONG>(r.top, pts[i].y + o.y);
        r.right = std::max<LONG>(r.right, pts[i].x + o.x + 1);
        r.bottom = std::max<LONG>(r.bottom, pts[i].y + o.y + 1);
    }
    return grown(r, grow);
}

// A run of connected segments with the current pen.
BOOL draw_polyline(DeviceContext* dc, const POINT* pts, int n, bool closed) {
    Pen pen = current_pen(dc);
    if (pen.none || n < 2) return 1;
    RECT clip = clip_box(dc);
    POINT o = dc->st.origin;
    if (pen.width == 1) {
        int phase = 0;
        for (int i = 0; i + 1 < n; ++i)
            thin_line(dc, clip, pen, pts[i].x + o.x, pts[i].y + o.y, pts[i + 1].x + o.x, pts[i + 1].y + o.y,
                      phase);
        if (closed)
            thin_line(dc, clip, pen, pts[n - 1].x + o.x, pts[n - 1].y + o.y, pts[0].x + o.x, pts[0].y + o.y,
                      phase);
    } else {
        RECT area = intersect(points_bounds(pts, n, o, pen.width), clip);
        if (empty(area)) return 1;
        Mask m(area);
        if (!m.ok()) return 0;
        stroke_setup(m.cr(), pen.width, true);
        cairo_move_to(m.cr(), pts[0].x + o.x + 0.5, pts[0].y + o.y + 0.5);
        for (int i = 1; i < n; ++i) cairo_line_to(m.cr(), pts[i].x + o.x + 0.5, pts[i].y + o.y + 0.5);
        if (closed) cairo_close_path(m.cr());
        cairo_stroke(m.cr());
        m.finish();
        paint_masks(dc, area, &m, pen, nullptr, Ink{});
    }
    surface_of(dc)->mark_dirty();
    return 1;
}

}  // namespace
}  // namespace gdi::detail

using namespace gdi;
using namespace gdi::detail;

HPEN CreatePen(int style, int width, COLORREF color) {
    if (style < PS_SOLID || style > PS_INSIDEFRAME || width < 0 || width > 4096) return nullptr;
    auto* p = new PenObj;
    p->style = style;
    p->width = width;
    p->color = color;
    register_object(p);
    return p;
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
    if (!lb) return nullptr;
    if (lb->lbStyle != BS_SOLID && lb->lbStyle != BS_NULL && lb->lbStyle != BS_HATCHED) return nullptr;
    if (lb->lbStyle == BS_HATCHED && lb->lbHatch > static_cast<uintptr_t>(HS_DIAGCROSS)) return nullptr;
    auto* b = new BrushObj;
    b->style = lb->lbStyle;
    b->color = lb->lbColor;
    b->hatch = static_cast<int>(lb->lbHatch);
    register_object(b);
    return b;
}

HBRUSH CreateSolidBrush(COLORREF color) {
    LOGBRUSH lb;
    lb.lbStyle = BS_SOLID;
    lb.lbColor = color;
    return CreateBrushIndirect(&lb);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
    if (hatch < 0) return nullptr;
    LOGBRUSH lb;
    lb.lbStyle = BS_HATCHED;
    lb.lbColor = color;
    lb.lbHatch = static_cast<uintptr_t>(hatch);
    return CreateBrushIndirect(&lb);
}

BOOL LineTo(HDC hdc, int x, int y) {
    DeviceContext* dc = dc_of(hdc);
    if (!dc || !target(dc)) return 0;
    POINT pts[2] = {dc->st.pos, POINT{x, y}};
    dc->st.pos = pts[1];
    Pen pen = current_pen(dc);
    if (pen.width > 1 && !pen.none) {
        // Wide pens have round ends; a zero-length line still leaves a dot.
        RECT clip = clip_box(dc);
        POINT o = dc->st.origin;
        RECT area = intersect(points_bounds(pts, 2, o, pen.width), clip);
        if (empty(area)) return 1;
        Mask m(area);
        if (!m.ok()) return 0;
        stroke_setup(m.cr(), pen.width, true);
        cairo_move_to(m.cr(), pts[0].x + o.x + 0.5, pts[0].y + o.y + 0.5);
        cairo_line_to(m.cr(), pts[1].x + o.x + 0.5, pts[1].y + o.y + 0.5);
        cairo_stroke(m.cr());
        m.finish();
        paint_masks(dc, area, &m, pen, nullptr, Ink{});
        surface_of(dc)->mark_dirty();
        return 1;
    }
    return draw_polyline(dc, pts, 2, false);
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
    DeviceContext* dc = dc_of(hdc);
    if (!dc || !points || count < 2 || !target(dc)) return 0;
    Pen pen = current_pen(dc);
    Ink ink = brush_ink(dc, dc->st.brush);
    POINT o = dc->st.origin;
    RECT clip = clip_box(dc);
    RECT area = intersect(points_bounds(points, count, o, pen.width), clip);
    if (empty(area)) return 1;
    Mask fill(area), outline(area);
    if (!fill.ok() || !outline.ok()) return 0;
    // Interior: pixels whose centres lie inside (alternate fill rule).
    cairo_set_fill_rule(fill.cr(), CAIRO_FILL_RULE_EVEN_ODD);
    cairo_move_to(fill.cr(), points[0].x + o.x + 0.5, points[0].y + o.y + 0.5);
    for (int i = 1; i < count; ++i)
        cairo_line_to(fill.cr(), points[i].x + o.x + 0.5, points[i].y + o.y + 0.5);
    cairo_close_path(fill.cr());
    cairo_fill(fill.cr());
    fill.finish();
    if (!pen.none) {
        if (pen.width == 1) {
            outline.finish();
            for (int i = 0; i < count; ++i) {
                const POINT& a = points[i];
                const POINT& b = points[(i + 1) % count];
                each_line_pixel(a.x + o.x, a.y + o.y, b.x + o.x, b.y + o.y,
                                [&](int x, int y) { outline.set(x, y); });
            }
            outline.mark_dirty();
        } else {
            stroke_setup(outline.cr(), pen.width, false);
            cairo_move_to(outline.cr(), points[0].x + o.x + 0.5, points[0].y + o.y + 0.5);
            for (int i = 1; i < count; ++i)
                cairo_line_to(outline.cr(), points[i].x + o.x + 0.5, points[i].y + o.y + 0.5);
            cairo_close_path(outline.cr());
            cairo_stroke(outline.cr());
            outline.finish();
        }
    }
    paint_masks(dc, area, pen.none ? nullptr : &outline, pen, ink.none ? nullptr : &fill, ink);
    surface_of(dc)->mark_dirty();
    return 1;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = dc_of(hdc);
    if (!dc || !target(dc)) return 0;
    RECT box = normalized(left, top, right, bottom, dc->st.origin);
    Pen pen = current_pen(dc);
    Ink ink = brush_ink(dc, dc->st.brush);
    RECT clip = clip_box(dc);
    int rop = dc->st.rop2;
    if (pen.none) {
        // Without a pen the filled area is one pixel smaller on the right and bottom.
        fill_rect_ink(dc, clip, RECT{box.left, box.top, box.right - 1, box.bottom - 1}, ink, rop);
    } else if (pen.width == 1) {
        if (box.right - box.left < 1 || box.bottom - box.top < 1) return 1;
        fill_rect_ink(dc, clip, RECT{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}, ink, rop);
        if (dash_pattern(pen.style).empty()) {
            fill_span(dc, clip, box.top, box.left, box.right, pen.color, rop);
            if (box.bottom - 1 > box.top)
                fill_span(dc, clip, box.bottom - 1, box.left, box.right, pen.color, rop);
            for (int y = box.top + 1; y < box.bottom - 1; ++y) {
                put_pixel(dc, clip, box.left, y, pen.color, rop);
                if (box.right - 1 > box.left) put_pixel(dc, clip, box.right - 1, y, pen.color, rop);
            }
        } else {
            POINT pts[4] = {{box.left, box.top},
                            {box.right - 1, box.top},
                            {box.right - 1, box.bottom - 1},
                            {box.left, box.bottom - 1}};
            int phase = 0;
            for (int i = 0; i < 4; ++i)
                thin_line(dc, clip, pen, pts[i].x, pts[i].y, pts[(i + 1) % 4].x, pts[(i + 1) % 4].y, phase);
        }
    } else {
        RECT area = intersect(grown(box, pen.width), clip);
        if (empty(area)) return 1;
        Mask outline(area), fill(area);
        if (!outline.ok() || !fill.ok()) return 0;
        stroke_setup(outline.cr(), pen.width, false);
        double w = pen.width;
        if (pen.style == PS_INSIDEFRAME)
            cairo_rectangle(outline.cr(), box.left + w / 2, box.top + w / 2, box.right - box.left - w,
                            box.bottom - box.top - w);
        else
            cairo_rectangle(outline.cr(), box.left + 0.5, box.top + 0.5, box.right - box.left - 1,
                            box.bottom - box.top - 1);
        cairo_stroke(outline.cr());
        outline.finish();
        cairo_rectangle(fill.cr(), box.left + 1, box.top + 1, box.right - box.left - 2,
                        box.bottom - box.top - 2);
        cairo_fill(fill.cr());
        fill.finish();
        paint_masks(dc, area, &outline, pen, ink.none ? nullptr : &fill, ink);
    }
    surface_of(dc)->mark_dirty();
    return 1;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    return ring_shape(
        hdc, left, top, right, bottom,
        [](cairo_t* cr, double l, double t, double r, double b, int) { ellipse_path(cr, l, t, r, b); });
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int ew, int eh) {
    double rx = std::abs(ew) / 2.0, ry = std::abs(eh) / 2.0;
    return ring_shape(hdc, left, top, right, bottom,
                      [rx, ry](cairo_t* cr, double l, double t, double r, double b, int inset) {
                          round_rect_path(cr, l, t, r, b, std::max(0.0, rx - inset),
                                          std::max(0.0, ry - inset));
                      });
}

namespace gdi::detail {
namespace {
// Fills a rectangle (logical coordinates) with the ink, within the clip; the surface is
// marked changed by the caller.
void fill_box_with_ink(DeviceContext* dc, const RECT& rect, const Ink& ink) {
    if (rect.right < rect.left || rect.bottom < rect.top) return;  // an inverted rectangle fills nothing
    const RECT box = normalized(rect.left, rect.top, rect.right, rect.bottom, dc->st.origin);
    each_clip_rect(dc, [&](const RECT& clip) { fill_rect_ink(dc, clip, box, ink, R2_COPYPEN); });
}
// FillRect's work once the DC and the ink are known.
int fill_with_ink(DeviceContext* dc, const RECT& rect, const Ink& ink) {
    fill_box_with_ink(dc, rect, ink);
    surface_of(dc)->mark_dirty();
    return 1;
}
}  // namespace
}  // namespace gdi::detail

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DeviceContext* dc = dc_of(hdc);
    if (!dc || !rect || !target(dc)) return 0;
    Ink ink = brush_ink(dc, brush);
    if (!as<BrushObj>(brush, Kind::Brush)) return 0;
    return fill_with_ink(dc, *rect, ink);
}

namespace gdi {

BOOL fill_solid(HDC hdc, const RECT& rect, COLORREF color) {
    const SolidFill one{rect, color};
    return fill_solids(hdc, &one, 1);
}

BOOL fill_solids(HDC hdc, const SolidFill* fills, size_t count) {
    DeviceContext* dc = dc_of(hdc);
    if (!dc || !target(dc)) return 0;
    Ink ink;
    ink.none = false;
    // Neighbouring fills mostly share a colour: it is worked out once for them.
    const SolidFill* inked = nullptr;
    for (size_t i = 0; i < count; ++i) {
        const RECT& rect = fills[i].rect;
        if (rect.right < rect.left || rect.bottom < rect.top) continue;  // fills nothing
        if (!inked || fills[i].color != inked->color) ink.fg = dc_color(dc, fills[i].color);
        inked = &fills[i];
        fill_box_with_ink(dc, rect, ink);
    }
    detail::surface_of(dc)->mark_dirty();
    return 1;
}

BOOL fill_checker(HDC hdc, const RECT& rect, COLORREF even, COLORREF odd, int phase) {
    DeviceContext* dc = dc_of(hdc);
    if (!dc) return 0;
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (w <= 0 || h <= 0) return 1;
    const auto argb = [](COLORREF c) {
        return 0xFF000000u | (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
    };
    if (dc->take_picture) {
        // A DC that takes pictures (a printer's) gets the checker as one.
        thread_local std::vector<uint32_t> pixels;
        pixels.resize(size_t(w) * size_t(h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels[size_t(y) * size_t(w) + size_t(x)] =
                    ((x + y + phase) & 1 ? argb(odd) : argb(even)) & 0xFFFFFFu;
        BITMAPINFO info{};
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biBitCount = 32;
        return StretchDIBits(hdc, rect.left, rect.top, w, h, 0, 0, w, h, pixels.data(), &info, DIB_RGB_COLORS,
                             SRCCOPY) != 0;
    }
    if (!target(dc)) return 0;
    // The two colours as a copied DIB's pixels land, snapped as they would be.
    const bool snap = snaps(dc);
    uint32_t colors[2] = {argb(even), argb(odd)};
    if (snap)
        for (uint32_t& c : colors) c = snap_to_system_palette(c);
    const POINT o = dc->st.origin;
    const int dl = rect.left + o.x, dt = rect.top + o.y;
    const RECT box{dl, dt, dl + w, dt + h};
    // Rows are copied from one run of the two colours, from its first or second pixel.
    thread_local std::vector<uint32_t> run;
    if (run.size() < size_t(w) + 1) run.resize(size_t(w) + 1);
    for (size_t i = 0; i < size_t(w) + 1; ++i) run[i] = colors[i & 1];
    Surface* surface = detail::surface_of(dc);
    each_clip_rect(dc, [&](const RECT& clip) {
        const RECT r = intersect(box, clip);
        if (empty(r)) return;
        add_drawn(dc, r);
        const size_t n = size_t(r.right - r.left);
        for (int y = r.top; y < r.bottom; ++y)
            std::memcpy(surface->row(y) + r.left, run.data() + ((r.left - dl + y - dt + phase) & 1),
                        n * sizeof(uint32_t));
    });
    surface->mark_dirty();
    return 1;
}

}  // namespace gdi

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DeviceContext* dc = dc_of(hdc);
    if (!dc || !rect || !target(dc) || !as<BrushObj>(brush, Kind::Brush)) return 0;
    if (rect->right <= rect->left || rect->bottom <= rect->top) return 1;
    Ink ink = brush_ink(dc, brush);
    RECT b = normalized(rect->left, rect->top, rect->right, rect->bottom, dc->st.origin);
    RECT clip = clip_box(dc);
    fill_rect_ink(dc, clip, RECT{b.left, b.top, b.right, b.top + 1}, ink, R2_COPYPEN);
    fill_rect_ink(dc, clip, RECT{b.left, b.bottom - 1, b.right, b.bottom}, ink, R2_COPYPEN);
    fill_rect_ink(dc, clip, RECT{b.left, b.top + 1, b.left + 1, b.bottom - 1}, ink, R2_COPYPEN);
    fill_rect_ink(dc, clip, RECT{b.right - 1, b.top + 1, b.right, b.bottom - 1}, ink, R2_COPYPEN);
    surface_of(dc)->mark_dirty();
    return 1;
}

BOOL InvertRect(HDC hdc, const RECT* rect) {
    DeviceContext* dc = dc_of(hdc);
    if (!dc || !rect || !target(dc)) return 0;
    if (rect->right <= rect->left || rect->bottom <= rect->top) return 1;
    RECT b = normalized(rect->left, rect->top, rect->right, rect->bottom, dc->st.origin);
    RECT clip = clip_box(dc);
    for (int y = b.top; y < b.bottom; ++y) fill_span(dc, clip, y, b.left, b.right, 0, R2_NOT);
    surface_of(dc)->mark_dirty();
    return 1;
}

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
    DeviceContext* dc = dc_of(hdc);
    if (!dc || !target(dc)) return 0;
    RECT b = normalized(x, y, x + w, y + h, dc->st.origin);
    RECT clip = clip_box(dc);
    switch (rop) {
        case PATCOPY:
            fill_rect_ink(dc, clip, b, brush_ink(dc, dc->st.brush), R2_COPYPEN);
            break;
        case 0x005A0049:
            fill_rect_ink(dc, clip, b, brush_ink(dc, dc->st.brush), R2_XORPEN);
            break;  // PATINVERT
        case DSTINVERT:
            for (int yy = b.top; yy < b.bottom; ++yy) fill_span(dc, clip, yy, b.left, b.right, 0, R2_NOT);
            break;
        case BLACKNESS:
            for (int yy = b.top; yy < b.bottom; ++yy)
                fill_span(dc, clip, yy, b.left, b.right, 0xFF000000u, R2_COPYPEN);
            break;
        case WHITENESS:
            for (int yy = b.top; yy < b.bottom; ++yy)
                fill_span(dc, clip, yy, b.left, b.right, 0xFFFFFFFFu, R2_COPYPEN);
            break;
        default:
            return 0;
    }
    surface_of(dc)->mark_dirty();
    return 1;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    DeviceContext* dc = dc_of(hdc);
    if (!dc || !target(dc)) return CLR_INVALID;
    RECT clip = clip_box(dc);
    int dx = x + dc->st.origin.x, dy = y + dc->st.origin.y;
    if (dx < clip.left || dx >= clip.right || dy < clip.top || dy >= clip.bottom) return CLR_INVALID;
    uint32_t c = dc_color(dc, color);
    add_drawn(dc, RECT{dx, dy, dx + 1, dy + 1});
    surface_of(dc)->row(dy)[dx] = c;
    surface_of(dc)->mark_dirty();
    return argb_to_colorref(c);
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    DeviceContext* dc = dc_of(hdc);
    if (!dc || !target(dc)) return CLR_INVALID;
    RECT clip = clip_bounds(dc);
    int dx = x + dc->st.origin.x, dy = y + dc->st.origin.y;
    if (dx < clip.left || dx >= clip.right || dy < clip.top || dy >= clip.bottom) return CLR_INVALID;
    return argb_to_colorref(surface_of(dc)->row(dy)[dx]);
}

std::vector<COLORREF> gdi::get_pixels(HDC hdc, const RECT& r) {
    const int w = std::max(0, r.right - r.left), h = std::max(0, r.bottom - r.top);
    std::vector<COLORREF> pixels(static_cast<size_t>(w) * h, CLR_INVALID);
    DeviceContext* dc = dc_of(hdc);
    Surface* surface = dc ? target(dc) : nullptr;
    if (!surface) return pixels;
    const RECT clip = clip_bounds(dc);
    // The rows and columns of `r` inside the clip, in surface pixels.
    const int dx = r.left + dc->st.origin.x, dy = r.top + dc->st.origin.y;
    const int x0 = std::max(dx, clip.left), x1 = std::min(dx + w, clip.right);
    for (int y = std::max(dy, clip.top); y < std::min(dy + h, clip.bottom); ++y) {
        const uint32_t* row = surface->row(y);
        COLORREF* out = pixels.data() + static_cast<size_t>(y - dy) * w;
        for (int x = x0; x < x1; ++x) out[x - dx] = argb_to_colorref(row[x]);
    }
    return pixels;
}
