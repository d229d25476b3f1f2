// The image model: a packed device-independent bitmap (ZDib), the image object with
// its row tables (ZImage), palettes (ZPalette), scoped access to the DIB (ZDibLock)
// and rectangles in image pixels (ZImageRect).
//
// A ZDib is one block of memory laid out exactly as a packed DIB in a file or on
// the clipboard: a 40-byte BITMAPINFOHEADER, the colour table (4-byte blue, green,
// red, 0 entries) and the pixel rows, bottom row first, each padded to 4 bytes.
// Depths: 1, 4, 8 (with colour table), 16 (5-5-5), 24 (blue, green, red) and 32
// (blue, green, red, unused).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "imagecontrol/engine/engine_code.h"
#include "platform/gdi/types.h"

namespace qz {

#pragma pack(push, 1)
// The 40-byte header of a DIB, little-endian as in the file format.
struct DibHeader {
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;  // positive: bottom-up rows
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
};
// One colour-table entry.
struct DibColor {
    uint8_t blue, green, red, reserved;
};
#pragma pack(pop)
static_assert(sizeof(DibHeader) == 40 && sizeof(DibColor) == 4);

inline COLORREF to_colorref(DibColor c) {
    return RGB(c.red, c.green, c.blue);
}
inline DibColor to_dibcolor(COLORREF c) {
    return DibColor{static_cast<uint8_t>(GetBValue(c)), static_cast<uint8_t>(GetGValue(c)),
                    static_cast<uint8_t>(GetRValue(c)), 0};
}

// Limits checked before any image memory is allocated.
struct EngineLimits {
    int32_t max_side = 32767;              // widths and heights are 16-bit in the control
    size_t max_bytes = size_t(512) << 20;  // pixel memory of one image
    // Pixels of a picture read from a file: a larger one is refused as too large ("Out of
    // memory") before any of its data is decoded, so that a small file declaring a huge
    // picture cannot keep the reader busy.
    int64_t max_file_pixels = int64_t(1) << 25;  // 32 megapixels
};
EngineLimits& engine_limits();
// True when a picture file of that size may be decoded (the readers fail with OutOfMemory
// otherwise).
inline bool picture_size_allowed(int64_t width, int64_t height) {
    return width * height <= engine_limits().max_file_pixels;
}

// Bytes in one padded row of a DIB.
inline size_t dib_stride(int32_t width, int bits) {
    return ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
}
bool valid_depth(int bits);

// A palette: up to 256 colours as COLORREF (red + 256 * green + 65536 * blue).
class ZPalette {
  public:
    ZPalette() = default;
    explicit ZPalette(std::vector<COLORREF> colors) : colors_(std::move(colors)) {}
    int size() const { return static_cast<int>(colors_.size()); }
    bool empty() const { return colors_.empty(); }
    COLORREF operator[](int i) const { return colors_[i]; }
    COLORREF& operator[](int i) { return colors_[i]; }
    const std::vector<COLORREF>& colors() const { return colors_; }
    // Index of the entry nearest to c (squared RGB distance; first of equals).
    int nearest(COLORREF c) const;
    bool operator==(const ZPalette&) const = default;

  private:
    std::vector<COLORREF> colors_;
};

class ZDibLock;

// A packed DIB. Empty (no memory) until created.
class ZDib {
  public:
    ZDib() = default;
    ZDib(ZDib&&) noexcept = default;
    ZDib& operator=(ZDib&&) noexcept = default;
    virtual ~ZDib() = default;

    // What create() leaves in the pixel bits: zeros, or whatever the memory held (for a
    // caller that then writes every byte of every row, padding included).
    enum class Bits { Zero, Unset };
    // Makes a new DIB; the pixels are zero (unless `init` is Unset) and the colour table
    // (depth <= 8) black. Throws ZEngineError(OutOfMemory) beyond the limits or when memory
    // runs out, BadArgument for an unknown depth or a size below 1.
    void create(int32_t width, int32_t height, int bits, Bits init = Bits::Zero);
    // Takes a packed DIB (BITMAPINFOHEADER, colour table, BI_RGB bits) as for CF_DIB.
    void assign_packed(std::span<const uint8_t> packed);
    void clear();

    bool is_empty() const { return !data_; }
    int32_t width() const { return header().biWidth; }
    int32_t height() const { return header().biHeight; }
    int bits() const { return header().biBitCount; }
    int color_count() const { return color_count_; }  // entries of the colour table
    size_t stride() const { return stride_; }
    // The error of the last failed operation on this DIB (Ok when none).
    EngineCode error() const { return error_; }
    void set_error(EngineCode code) { error_ = code; }

    // The packed bytes (header, colour table, bits), e.g. for CF_DIB.
    std::span<const uint8_t> packed() const { return {data_.get(), size_}; }
    size_t bits_size() const { return stride_ * static_cast<size_t>(height()); }

    const DibHeader& header() const;
    DibColor* color_table() { return reinterpret_cast<DibColor*>(data_.get() + sizeof(DibHeader)); }
    const DibColor* color_table() const {
        return reinterpret_cast<const DibColor*>(data_.get() + sizeof(DibHeader));
    }
    uint8_t* dib_bits() { return data_.get() + bits_offset_; }
    const uint8_t* dib_bits() const { return data_.get() + bits_offset_; }
    // DIB row r (0 = bottom row in a bottom-up DIB).
    uint8_t* dib_row(int32_t r) { return dib_bits() + stride_ * static_cast<size_t>(r); }
    const uint8_t* dib_row(int32_t r) const { return dib_bits() + stride_ * static_cast<size_t>(r); }

    ZPalette palette() const;
    // Sets the colour table from a palette (extra entries stay black, missing ones are ignored).
    void set_palette(const ZPalette& pal);

    bool locked() const { return locks_ > 0; }

  protected:
    virtual void rebuild_rows() {}
    DibHeader& mutable_header();

  private:
    friend class ZDibLock;
    // Gives back the memory: a large block mapped on its own (`mapped` bytes) or an array.
    struct Release {
        size_t mapped;  // 0: an array
        void operator()(uint8_t* data) const;
    };
    std::unique_ptr<uint8_t[], Release> data_;
    size_t size_ = 0;
    size_t bits_offset_ = 0;
    size_t stride_ = 0;
    int color_count_ = 0;
    EngineCode error_ = EngineCode::Ok;
    int locks_ = 0;
};

// The image object: a DIB with a table of rows in top-down order, so that row(0) is
// the top row of the picture whatever the DIB's row order.
class ZImage : public ZDib {
  public:
    ZImage() = default;
    ZImage(ZImage&& o) noexcept : ZDib(std::move(o)), rows_(std::move(o.rows_)) {}
    ZImage& operator=(ZImage&& o) noexcept {
        ZDib::operator=(std::move(o));
        rows_ = std::move(o.rows_);
        return *this;
    }
    // A deep copy (the pixels are copied once).
    ZImage clone() const;

    uint8_t* row(int32_t y) { return rows_[static_cast<size_t>(y)]; }
    const uint8_t* row(int32_t y) const { return rows_[static_cast<size_t>(y)]; }
    bool contains(int32_t x, int32_t y) const {
        return !is_empty() && x >= 0 && y >= 0 && x < width() && y < height();
    }
    // Colour of one pixel (RGB); the index is looked up in the colour table.
    COLORREF pixel_color(int32_t x, int32_t y) const;
    // Raw pixel value: the index for depths <= 8, 0x00RRGGBB-ordered value otherwise.
    uint32_t pixel_index(int32_t x, int32_t y) const;
    void set_pixel_index(int32_t x, int32_t y, uint32_t v);

  protected:
    void rebuild_rows() override;

  private:
    std::vector<uint8_t*> rows_;
};

// Scoped access to a DIB's header, colour table and bits; the DIB may not be
// re-created while a lock is held.
class ZDibLock {
  public:
    explicit ZDibLock(ZDib& dib) : dib_(dib) { ++dib_.locks_; }
    ~ZDibLock() { --dib_.locks_; }
    ZDibLock(const ZDibLock&) = delete;
    ZDibLock& operator=(const ZDibLock&) = delete;

    const DibHeader& header() const { return dib_.header(); }
    uint8_t* bits() const { return dib_.dib_bits(); }
    DibColor* colors() const { return dib_.color_table(); }

  private:
    ZDib& dib_;
};

// A rectangle in image pixels (top-down y). flipped() gives the same rectangle in the
// rows of a bottom-up DIB.
struct ZImageRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;

    static ZImageRect from_size(int32_t l, int32_t t, int32_t w, int32_t h) { return {l, t, l + w, t + h}; }
    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    ZImageRect flipped(int32_t image_height) const {
        return {left, image_height - bottom, right, image_height - top};
    }
    ZImageRect intersect(const ZImageRect& o) const;
    RECT to_rect() const { return RECT{left, top, right, bottom}; }
    bool operator==(const ZImageRect&) const = default;
};

}  // namespace qz
