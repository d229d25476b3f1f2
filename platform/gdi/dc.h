// Device contexts of this layer's own: how the window layer gets a DC for a window's
// backing store, and the device-level clip and origin it sets for child windows.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"

namespace gdi {

// A DC that draws into `surface` (owned by the caller, who must keep it alive until
// DeleteDC). Its state starts as Windows starts a DC: black pen, white brush, system
// font, black text on white, opaque background, R2_COPYPEN, no clip, origin (0, 0).
// Null when surface is null.
HDC create_surface_dc(Surface* surface);
// The same, its surface made by `source` when the DC first needs it (a DC that is only asked
// about the device makes none).
HDC create_surface_dc(std::function<Surface*()> source);

// The surface a DC draws into: the window surface, or the bitmap selected into a
// memory DC. Null for an invalid handle.
Surface* dc_surface(HDC hdc);

// Device clip in surface pixels (the visible part of a child window); null = whole
// surface. Kept apart from the application clip of IntersectClipRect, and not
// changed by SaveDC/RestoreDC.
void set_device_clip(HDC hdc, const RECT* rect);

// A device clip of several rectangles (surface pixels, not overlapping; their bounding box
// is the device clip). Fills and plain copies keep to the rectangles themselves; before any
// other drawing `before_other_drawing` runs, once (the caller keeps aside what lies between
// the rectangles, to put it back after), and that drawing keeps to the bounding box.
void set_device_clip_rects(HDC hdc, std::vector<RECT> rects, std::function<void()> before_other_drawing);

// The pixels of the rectangle `r` (logical coordinates), row by row, each as GetPixel gives
// it (CLR_INVALID outside the clip). For readers of many pixels: the DC is looked up once.
std::vector<COLORREF> get_pixels(HDC hdc, const RECT& r);

// True when the handle is a live DC of this layer.
bool is_dc(HDC hdc);

// The pixels a DC's drawing changed: once tracking is on, every drawing call adds the
// surface rectangle it may have changed (clipped) to the DC's drawn area.
// take_drawn_area returns that area (empty when nothing was drawn) and starts a new one.
void track_drawn_area(HDC hdc);
RECT take_drawn_area(HDC hdc);

// The surface of a bitmap object (null when not a bitmap).
Surface* bitmap_surface(HBITMAP bitmap);

// A bitmap object that takes over a surface made elsewhere (a decoded picture);
// null when the surface is null or not valid.
HBITMAP bitmap_from_surface(std::unique_ptr<Surface> surface);

// A bitmap that its holder deletes when it lets go of it.
struct BitmapDeleter {
    void operator()(GdiObject* bitmap) const { DeleteObject(bitmap); }
};
using OwnedBitmap = std::unique_ptr<GdiObject, BitmapDeleter>;

}  // namespace gdi
