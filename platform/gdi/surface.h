// A 32-bit drawing surface: premultiplied ARGB pixels in a cairo image surface.
// Windows keep one as their backing store; the display backends compose them.
#pragma once

#include <cairo.h>

#include <cstdint>

namespace gdi {

class Surface {
public:
    Surface(int width, int height);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int stride() const;                  // bytes per row
    uint32_t* row(int y);                // pixel row y (0xAARRGGBB, premultiplied)
    cairo_surface_t* cairo() const { return surface_; }
    void flush();                        // before direct pixel access
    void mark_dirty();                   // after direct pixel access
    void resize(int width, int height);  // contents are kept where they overlap

private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
};

}  // namespace gdi
