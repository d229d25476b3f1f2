#include "platform/gdi/surface.h"

#include <algorithm>

namespace gdi {

Surface::Surface(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_)) {}

Surface::~Surface() { cairo_surface_destroy(surface_); }

int Surface::stride() const { return cairo_image_surface_get_stride(surface_); }

uint32_t* Surface::row(int y) {
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface_) + static_cast<long>(y) * stride());
}

void Surface::flush() { cairo_surface_flush(surface_); }
void Surface::mark_dirty() { cairo_surface_mark_dirty(surface_); }

void Surface::resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == width_ && height == height_) return;
    cairo_surface_t* next = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(next);
    cairo_set_source_surface(cr, surface_, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(surface_);
    surface_ = next;
    width_ = width;
    height_ = height;
}

}  // namespace gdi
