// A 32-bit drawing surface: premultiplied ARGB pixels in a cairo image surface.
// Windows keep one as their backing store; the display backends compose them.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>

namespace gdi {

class Surface {
  public:
    // Largest side and largest pixel count a surface may have; larger requests fail.
    static constexpr int kMaxSide = 16384;
    static constexpr int64_t kMaxPixels = int64_t{64} * 1024 * 1024;

    // Sizes below 1 become 1. A size beyond the limits gives a 1 x 1 surface whose
    // valid() is false; create() reports the same as a null result.
    Surface(int width, int height);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    static std::unique_ptr<Surface> create(int width, int height);
    static bool size_ok(int64_t width, int64_t height);
    // Surfaces alive in the process (memory accounting: which objects hold pixels).
    static long live_count();

    bool valid() const { return valid_; }
    // A surface of the screen (a window's backing store): on a palette display every
    // colour drawn on it snaps to the system palette. Pictures and memory bitmaps keep
    // their colours, as device-independent bitmaps do.
    bool palette_device() const { return palette_device_; }
    void set_palette_device(bool on) { palette_device_ = on; }
    int width() const { return width_; }
    int height() const { return height_; }
    int stride() const { return stride_; }  // bytes per row
    // Pixel row y (0xAARRGGBB, premultiplied).
    uint32_t* row(int y) { return reinterpret_cast<uint32_t*>(data_ + static_cast<long>(y) * stride_); }
    const uint32_t* row(int y) const {
        return reinterpret_cast<const uint32_t*>(data_ + static_cast<long>(y) * stride_);
    }
    cairo_surface_t* cairo() const { return surface_; }
    void flush();       // before direct pixel access
    void mark_dirty();  // after direct pixel access
    // Contents are kept where they overlap. A size beyond the limits is refused
    // (returns false, the surface is unchanged).
    bool resize(int width, int height);

  private:
    void take_pixels();  // data_ and stride_ of surface_ (rows are read very often)

    int width_;
    int height_;
    bool valid_ = true;
    bool palette_device_ = false;
    cairo_surface_t* surface_;
    unsigned char* data_ = nullptr;
    int stride_ = 0;
};

}  // namespace gdi
