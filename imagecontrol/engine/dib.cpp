#include "imagecontrol/engine/dib.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/gdi/dib_format.h"
#include "platform/runtime/pages.h"

namespace qz {

EngineLimits& engine_limits() {
    static EngineLimits limits;
    return limits;
}

bool valid_depth(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

int ZPalette::nearest(COLORREF c) const {
    int best = 0;
    long best_d = -1;
    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    for (int i = 0; i < size(); ++i) {
        const long dr = GetRValue(colors_[i]) - r, dg = GetGValue(colors_[i]) - g,
                   db = GetBValue(colors_[i]) - b;
        const long d = dr * dr + dg * dg + db * db;
        if (best_d < 0 || d < best_d) {
            best_d = d;
            best = i;
            if (d == 0) break;
        }
    }
    return best;
}

void ZDib::create(int32_t width, int32_t height, int bits, Bits init) {
    if (locks_ > 0) fail(EngineCode::BadArgument);
    if (!valid_depth(bits) || width < 1 || height < 1) fail(EngineCode::BadArgument);
    const EngineLimits& lim = engine_limits();
    if (width > lim.max_side || height > lim.max_side) fail(EngineCode::OutOfMemory);
    const size_t stride = dib_stride(width, bits);
    if (stride > lim.max_bytes / static_cast<size_t>(height)) fail(EngineCode::OutOfMemory);
    const int colors = bits <= 8 ? 1 << bits : 0;
    const size_t offset = sizeof(DibHeader) + sizeof(DibColor) * colors;
    const size_t total = offset + stride * height;
    std::unique_ptr<uint8_t[], Release> data;
    bool cleared = false;
    if (total >= rt::kLargeBytes) {
        // The pixels are written whole next (cleared, decoded or copied into): backed at once,
        // and cleared there only when they are to start cleared.
        size_t mapped = 0;
        cleared = init == Bits::Zero;
        data = {static_cast<uint8_t*>(rt::map_large(total, total, mapped, cleared)), Release{mapped}};
    }
    if (!data) {
        cleared = false;
        data = {new (std::nothrow) uint8_t[total], Release{0}};
        if (!data) fail(EngineCode::OutOfMemory);
        rt::back_pages(data.get(), total);
    }
    std::memset(data.get(), 0, offset);
    if (init == Bits::Zero && !cleared) std::memset(data.get() + offset, 0, stride * height);
    data_ = std::move(data);
    size_ = total;
    bits_offset_ = offset;
    stride_ = stride;
    color_count_ = colors;
    error_ = EngineCode::Ok;
    DibHeader& h = mutable_header();
    h.biSize = sizeof(DibHeader);
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<uint16_t>(bits);
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<uint32_t>(stride * height);
    h.biXPelsPerMeter = h.biYPelsPerMeter = 3780;  // 96 dpi
    h.biClrUsed = static_cast<uint32_t>(colors);
    h.biClrImportant = 0;
    rebuild_rows();
}

void ZDib::assign_packed(std::span<const uint8_t> packed) {
    if (packed.size() < sizeof(DibHeader)) fail(EngineCode::BadFile);
    DibHeader h;
    std::memcpy(&h, packed.data(), sizeof h);
    if (h.biSize < sizeof(DibHeader) || h.biSize > packed.size() || h.biCompression != BI_RGB ||
        !valid_depth(h.biBitCount) || h.biWidth < 1 || h.biHeight == 0 || h.biHeight == INT32_MIN)
        fail(EngineCode::BadFile);
    const bool top_down = h.biHeight < 0;
    const int32_t height = top_down ? -h.biHeight : h.biHeight;
    int colors = h.biBitCount <= 8 ? 1 << h.biBitCount : 0;
    if (h.biBitCount <= 8 && h.biClrUsed != 0 && h.biClrUsed < static_cast<uint32_t>(colors))
        colors = static_cast<int>(h.biClrUsed);
    const size_t table = h.biSize + sizeof(DibColor) * colors;
    if (table > packed.size()) fail(EngineCode::BadFile);
    const size_t stride = dib_stride(h.biWidth, h.biBitCount);
    if (h.biWidth > engine_limits().max_side || height > engine_limits().max_side) fail(EngineCode::BadFile);
    if ((packed.size() - table) / stride < static_cast<size_t>(height)) fail(EngineCode::BadFile);
    create(h.biWidth, height, h.biBitCount, Bits::Unset);  // every row is copied whole
    std::memcpy(color_table(), packed.data() + h.biSize, sizeof(DibColor) * colors);
    for (int32_t r = 0; r < height; ++r)
        std::memcpy(dib_row(top_down ? height - 1 - r : r), packed.data() + table + stride * r, stride);
}

void ZDib::Release::operator()(uint8_t* data) const {
    if (mapped)
        rt::unmap_large(data, mapped);
    else
        delete[] data;
}

void ZDib::clear() {
    if (locks_ > 0) fail(EngineCode::BadArgument);
    data_.reset();
    size_ = bits_offset_ = stride_ = 0;
    color_count_ = 0;
    rebuild_rows();
}

const DibHeader& ZDib::header() const {
    static const DibHeader empty{};
    return data_ ? *reinterpret_cast<const DibHeader*>(data_.get()) : empty;
}

DibHeader& ZDib::mutable_header() {
    return *reinterpret_cast<DibHeader*>(data_.get());
}

ZPalette ZDib::palette() const {
    std::vector<COLORREF> colors(static_cast<size_t>(color_count_));
    for (int i = 0; i < color_count_; ++i) colors[i] = to_colorref(color_table()[i]);
    return ZPalette(std::move(colors));
}

void ZDib::set_palette(const ZPalette& pal) {
    const int n = std::min(pal.size(), color_count_);
    for (int i = 0; i < n; ++i) color_table()[i] = to_dibcolor(pal[i]);
}

ZImage ZImage::clone() const {
    ZImage copy;
    if (is_empty()) return copy;
    copy.create(width(), height(), bits(), Bits::Unset);
    std::memcpy(copy.color_table(), color_table(), sizeof(DibColor) * color_count());
    std::memcpy(copy.dib_bits(), dib_bits(), bits_size());
    return copy;
}

void ZImage::rebuild_rows() {
    rows_.clear();
    if (is_empty()) return;
    rows_.resize(static_cast<size_t>(height()));
    for (int32_t y = 0; y < height(); ++y) rows_[y] = dib_row(height() - 1 - y);
}

uint32_t ZImage::pixel_index(int32_t x, int32_t y) const {
    const uint8_t* p = row(y);
    switch (bits()) {
        case 1:
            return (p[x >> 3] >> (7 - (x & 7))) & 1;
        case 4:
            return (p[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF;
        case 8:
            return p[x];
        case 16: {
            // 5-5-5, each channel widened as the drawing layer widens it on the screen.
            static const gdi::ColorMasks masks = gdi::ColorMasks::standard(16);
            const uint32_t v = p[2 * x] | (p[2 * x + 1] << 8);
            return RGB(masks.red.get(v), masks.green.get(v), masks.blue.get(v));
        }
        case 24:
            return RGB(p[3 * x + 2], p[3 * x + 1], p[3 * x]);
        default:
            return RGB(p[4 * x + 2], p[4 * x + 1], p[4 * x]);
    }
}

void ZImage::set_pixel_index(int32_t x, int32_t y, uint32_t v) {
    uint8_t* p = row(y);
    switch (bits()) {
        case 1: {
            const uint8_t m = static_cast<uint8_t>(0x80 >> (x & 7));
            p[x >> 3] = static_cast<uint8_t>((v & 1) ? (p[x >> 3] | m) : (p[x >> 3] & ~m));
            break;
        }
        case 4:
            if (x & 1)
                p[x >> 1] = static_cast<uint8_t>((p[x >> 1] & 0xF0) | (v & 0xF));
            else
                p[x >> 1] = static_cast<uint8_t>((p[x >> 1] & 0x0F) | ((v & 0xF) << 4));
            break;
        case 8:
            p[x] = static_cast<uint8_t>(v);
            break;
        case 16: {
            const uint16_t w = static_cast<uint16_t>(((GetRValue(v) >> 3) << 10) |
                                                     ((GetGValue(v) >> 3) << 5) | (GetBValue(v) >> 3));
            p[2 * x] = static_cast<uint8_t>(w);
            p[2 * x + 1] = static_cast<uint8_t>(w >> 8);
            break;
        }
        case 24:
            p[3 * x] = static_cast<uint8_t>(GetBValue(v));
            p[3 * x + 1] = static_cast<uint8_t>(GetGValue(v));
            p[3 * x + 2] = static_cast<uint8_t>(GetRValue(v));
            break;
        default:
            p[4 * x] = static_cast<uint8_t>(GetBValue(v));
            p[4 * x + 1] = static_cast<uint8_t>(GetGValue(v));
            p[4 * x + 2] = static_cast<uint8_t>(GetRValue(v));
            p[4 * x + 3] = 0;
    }
}

COLORREF ZImage::pixel_color(int32_t x, int32_t y) const {
    const uint32_t v = pixel_index(x, y);
    if (bits() > 8) return v;
    return static_cast<int>(v) < color_count() ? to_colorref(color_table()[v]) : 0;
}

ZImageRect ZImageRect::intersect(const ZImageRect& o) const {
    ZImageRect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
                 std::min(bottom, o.bottom)};
    if (r.empty()) return {};
    return r;
}

}  // namespace qz
