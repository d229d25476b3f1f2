// Internal: the device context record and the pixel operations every drawing call
// goes through (raster operations, clipping, surface access).
#pragma once

#include <algorithm>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/picture_taker.h"

struct DeviceContext;

namespace gdi::detail {

struct DcState {
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HFONT font = nullptr;
    HPALETTE palette = nullptr;
    bool palette_background = false;  // selected with force_background: realised in the background
    HBITMAP bitmap = nullptr;         // memory DCs
    COLORREF text_color = 0;
    COLORREF bk_color = 0xFFFFFF;
    int bk_mode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int stretch_mode = BLACKONWHITE;
    UINT text_align = 0;
    POINT pos;
    POINT origin;  // viewport origin: logical (0,0) lands here
    bool has_clip = false;
    RECT clip;  // application clip, device coordinates
};

DeviceContext* dc_of(HDC hdc);
// The DC's surface, as dc_surface gives it, for a DC already known to be live.
Surface* surface_of(DeviceContext* dc);

// 0xFFRRGGBB results of the raster operations; alpha is always opaque.
uint32_t rop2_pixel(int rop, uint32_t dst, uint32_t pen);
// rop2_pixel over the `n` pixels from `row`, the operation chosen once for all of them.
void rop2_span(int rop, uint32_t* row, int n, uint32_t pen);
uint32_t rop3_pixel(DWORD rop, uint32_t dst, uint32_t src);
bool rop3_supported(DWORD rop);

// Clip rectangle (device coordinates) inside which this DC may change pixels. On a DC
// whose device clip is several rectangles, what lies between them is first kept aside
// (once), by its owner.
RECT clip_box(const DeviceContext* dc);
// The same for questions about the clip, keeping nothing aside.
RECT clip_bounds(const DeviceContext* dc);
// Calls `f` with each rectangle that fills and plain copies keep to: each rectangle of a
// device clip of several (within the clip box), else the clip box alone.
template <class F>
void each_clip_rect(const DeviceContext* dc, F&& f);
// The DC's target surface (flushed for pixel access); null when there is none.
Surface* target(DeviceContext* dc);
const PaletteObj* dc_palette(const DeviceContext* dc);
uint32_t dc_color(const DeviceContext* dc, COLORREF c);
// True when colours drawn through this DC snap to the system palette: a palette display
// and a screen surface as the target.
bool snaps(const DeviceContext* dc);

// Adds a surface rectangle that a drawing call may have changed to the DC's drawn area,
// when the DC tracks it.
void add_drawn(DeviceContext* dc, const RECT& r);

// Writes one pixel in device coordinates through the clip and raster operation.
void put_pixel(DeviceContext* dc, const RECT& clip, int x, int y, uint32_t color, int rop2);
void fill_span(DeviceContext* dc, const RECT& clip, int y, int x0, int x1, uint32_t color, int rop2);

inline RECT intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}
inline bool empty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}
// The smallest rectangle holding both; an empty one adds nothing.
inline RECT unite(const RECT& a, const RECT& b) {
    if (empty(a)) return b;
    if (empty(b)) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

}  // namespace gdi::detail

struct DeviceContext {
    gdi::Surface* surface = nullptr;                // window surface (null for memory DCs)
    std::function<gdi::Surface*()> surface_source;  // makes `surface` when first needed
    bool memory = false;
    gdi::detail::DcState st;
    std::vector<gdi::detail::DcState> saved;
    bool has_device_clip = false;
    RECT device_clip;
    std::vector<RECT> device_rects;  // a device clip of several rectangles
    mutable std::function<void()> before_box_drawing;
    bool track_drawn = false;
    RECT drawn{0, 0, 0, 0};  // empty until something is drawn
    std::function<bool(const gdi::PlacedPicture&)> take_picture;
};

template <class F>
void gdi::detail::each_clip_rect(const DeviceContext* dc, F&& f) {
    const RECT box = clip_bounds(dc);
    if (dc->device_rects.empty()) {
        f(box);
        return;
    }
    for (const RECT& r : dc->device_rects) {
        const RECT part = intersect(r, box);
        if (!empty(part)) f(part);
    }
}
