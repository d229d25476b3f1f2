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

    // How a large surface's memory is backed: at once, for pixels about to be filled (a
    // window's), or page by page as it is first drawn on, for a large layer mostly left
    // untouched (a printer's sheet, where only the parts drawn on cost memory and time).
    enum class Backing { AtOnce, AsDrawn };

    // Sizes below 1 become 1. A size beyond the limits gives a 1 x 1 surface whose
    // valid() is false; create() reports the same as a null result.
    Surface(int width, int height, Backing backing = Backing::AtOnce);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    static std::unique_ptr<Surface> create(int width, int height, Backing backing = Backing::AtOnce);
    static bool size_ok(int64_t width, int64_t height);
    // Surfaces alive in the process (memory accounting: which objects hold pixels).
    static long live_count();
    // Prepares pixel memory for large surfaces on a thread of its own: `count` blocks of
    // `bytes` each, mapped with every page backed by the system (cleared, unwritten). The first
    // touch of fresh memory is slow on some machines; a program that knows what its first
    // screen needs (its windows' backing stores) calls this while the display opens. A
    // surface of at least kReservedMinBytes made on the thread that asked then takes the
    // smallest ready block it fits in and gives it back, cleared, when it is freed or grown
    // (shrunk, it keeps the block and its pixels where they are); other surfaces (those of
    // other threads too: pictures read ahead are not the windows the blocks are for), and
    // every surface when no block is ready, get fresh memory as before.
    // Blocks asked for earlier that are large enough count towards `count`.
    static void reserve_memory(size_t bytes, int count);
    // The reserved blocks go back to the system: the free ones now, the others when their
    // surfaces give them back; the threads still making blocks are waited for.
    static void release_reserved_memory();
    static constexpr size_t kReservedMinBytes = 512 * 1024;
    struct ReservedBlocks {
        int ready = 0, in_use = 0, pending = 0;
    };
    static ReservedBlocks reserved_blocks();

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
