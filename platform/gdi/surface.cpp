#include "platform/gdi/surface.h"

#include <algorithm>
#include <atomic>

namespace gdi {

namespace {
std::atomic<long> live_surfaces{0};
}

long Surface::live_count() {
    return live_surfaces.load(std::memory_order_relaxed);
}

bool Surface::size_ok(int64_t width, int64_t height) {
    return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide &&
           width * height <= kMaxPixels;
}

Surface::Surface(int width, int height) : width_(std::max(width, 1)), height_(std::max(height, 1)) {
    if (!size_ok(width_, height_)) {
        width_ = height_ = 1;
        valid_ = false;
    }
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) valid_ = false;
    take_pixels();
    live_surfaces.fetch_add(1, std::memory_order_relaxed);
}

Surface::~Surface() {
    cairo_surface_destroy(surface_);
    live_surfaces.fetch_sub(1, std::memory_order_relaxed);
}

std::unique_ptr<Surface> Surface::create(int width, int height) {
    if (!size_ok(width, height)) return nullptr;
    auto s = std::make_unique<Surface>(width, height);
    if (!s->valid()) return nullptr;
    return s;
}

void Surface::take_pixels() {
    data_ = cairo_image_surface_get_data(surface_);
    stride_ = cairo_image_surface_get_stride(surface_);
}

void Surface::flush() {
    cairo_surface_flush(surface_);
}
void Surface::mark_dirty() {
    cairo_surface_mark_dirty(surface_);
}

bool Surface::resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == width_ && height == height_) return true;
    if (!size_ok(width, height)) return false;
    cairo_surface_t* next = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(next) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(next);
        return false;
    }
    cairo_t* cr = cairo_create(next);
    cairo_set_source_surface(cr, surface_, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(surface_);
    surface_ = next;
    take_pixels();
    width_ = width;
    height_ = height;
    valid_ = true;
    return true;
}

}  // namespace gdi
