// BMP/DIB files: a 14-byte file header ("BM", file size, two reserved words, offset
// of the bits), an info header (12-byte OS/2 core header with 3-byte colour entries,
// or a 40-byte or longer Windows header with 4-byte entries), bit masks for
// BI_BITFIELDS, the colour table and the bits (bottom-up unless the height is
// negative). Compressions: none, RLE8, RLE4, bit fields. A file without the file
// header (a bare packed DIB) is read as well.
#include <algorithm>
#include <bit>
#include <cstring>

#include "imagecontrol/engine/byte_io.h"
#include "imagecontrol/engine/image_file.h"

namespace qz {

namespace {

struct Mask {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    explicit Mask(uint32_t m = 0) : mask(m) {
        if (!m) return;
        shift = std::countr_zero(m);
        bits = std::bit_width(m >> shift);
    }
    // The channel of pixel value v, scaled to 0..255; fewer than 8 bits are widened by
    // repeating them (5 bits: v << 3 | v >> 2), as the 5-5-5 pixels of a DIB are.
    uint8_t get(uint32_t v) const {
        if (!mask) return 0;
        const uint64_t x = (v & mask) >> shift;
        if (bits >= 8) return static_cast<uint8_t>(x >> (bits - 8));
        uint64_t out = 0;
        for (int filled = 0; filled < 8; filled += bits) {
            const int s = 8 - filled - bits;
            out |= s >= 0 ? x << s : x >> -s;
        }
        return static_cast<uint8_t>(out);
    }
};

// Checks a size from a header before anything is allocated.
void check_size(int64_t width, int64_t height) {
    if (width < 1 || height < 1 || width > engine_limits().max_side || height > engine_limits().max_side)
        fail(EngineCode::BadFile);
}

// RLE8 / RLE4 bits into an 8- or 4-bit image (rows in DIB order). Pixels beyond the
// image are dropped; a stream that ends without its end mark is corrupted.
void decode_rle(ByteReader& in, ZImage& img, bool rle4) {
    const int32_t w = img.width(), h = img.height();
    int32_t x = 0, r = 0;  // r: DIB row counted from the first row stored
    auto put = [&](uint32_t v) {
        if (x < w && r < h) img.set_pixel_index(x, h - 1 - r, v);
        ++x;
    };
    for (;;) {
        const uint8_t n = in.u8();
        const uint8_t v = in.u8();
        if (n) {
            for (int i = 0; i < n; ++i) put(rle4 ? ((i & 1) ? (v & 0xF) : (v >> 4)) : v);
            continue;
        }
        if (v == 0) {  // end of line
            x = 0;
            ++r;
        } else if (v == 1) {  // end of bitmap
            return;
        } else if (v == 2) {  // delta
            x += in.u8();
            r += in.u8();
        } else {  // absolute run of v pixels, padded to a word
            const size_t bytes = rle4 ? (v + 1u) / 2 : v;
            const uint8_t* p = in.bytes(bytes);
            for (int i = 0; i < v; ++i) put(rle4 ? ((i & 1) ? (p[i / 2] & 0xF) : (p[i / 2] >> 4)) : p[i]);
            if (bytes & 1) in.skip(1);
        }
        if (r > h) return;  // everything further lies outside the image
    }
}

}  // namespace

ZImage decode_bmp(std::span<const uint8_t> data) {
    ByteReader in(data);
    size_t base = 0;      // where the info header starts
    size_t off_bits = 0;  // 0: right after the colour table
    if (data.size() >= 2 && data[0] == 'B' && data[1] == 'M') {
        in.skip(10);
        off_bits = in.u32();
        base = 14;
    }
    in.seek(base);
    const uint32_t hsize = in.u32();
    int64_t width, height;
    int bits;
    uint32_t compression = BI_RGB_, clr_used = 0;
    size_t entry_size = 4;
    if (hsize == 12) {
        width = in.u16();
        height = static_cast<int16_t>(in.u16());
        in.u16();
        bits = in.u16();
        entry_size = 3;
    } else if (hsize >= 40 && hsize <= 256) {
        width = in.i32();
        height = in.i32();
        in.u16();
        bits = in.u16();
        compression = in.u32();
        in.skip(12);
        clr_used = in.u32();
    } else {
        fail(EngineCode::BadFile);
    }
    const bool top_down = height < 0;
    if (top_down) height = -height;
    check_size(width, height);
    if (!valid_depth(bits)) fail(EngineCode::BadFile);
    if (top_down && (compression == BI_RLE8_ || compression == BI_RLE4_)) fail(EngineCode::BadFile);
    if ((compression == BI_RLE8_ && bits != 8) || (compression == BI_RLE4_ && bits != 4) ||
        (compression == BI_BITFIELDS_ && bits != 16 && bits != 32) || compression > BI_BITFIELDS_)
        fail(EngineCode::BadFile);

    // Bit masks: inside a long header, else right after the 40-byte one.
    Mask red(0x7C00), green(0x03E0), blue(0x001F);
    if (bits == 32) red = Mask(0xFF0000), green = Mask(0xFF00), blue = Mask(0xFF);
    if (compression == BI_BITFIELDS_) {
        in.seek(base + 40);
        red = Mask(in.u32());
        green = Mask(in.u32());
        blue = Mask(in.u32());
    }
    size_t table_at = base + hsize + (compression == BI_BITFIELDS_ && hsize == 40 ? 12 : 0);

    // Colour table: needed for 8 bits or fewer, and it must be there. A table longer than
    // the depth holds gives its first entries; one that the offset of the bits cuts short
    // gives the entries before the bits (the others stay black).
    int colors = 0;
    size_t stored = 0;
    if (bits <= 8) {
        stored = clr_used ? std::min<uint32_t>(clr_used, 1u << 16) : 1u << bits;
        colors = static_cast<int>(std::min<size_t>(stored, 1u << bits));
        if (off_bits != 0 && off_bits >= table_at) {
            const size_t room = (off_bits - table_at) / entry_size;
            if (room == 0) fail(EngineCode::BadFile);
            stored = std::min(stored, room);
            colors = std::min(colors, static_cast<int>(room));
        }
    }
    in.seek(table_at);
    const uint8_t* table = in.bytes(entry_size * colors);
    if (stored > static_cast<size_t>(colors)) in.skip(entry_size * (stored - colors));
    if (off_bits == 0) off_bits = in.pos();
    if (off_bits < in.pos()) fail(EngineCode::BadFile);  // the bits would overlap the headers
    in.seek(off_bits);

    // 16-bit 5-5-5 and 32-bit 8-8-8 keep their depth; other masks become 24 or 32 bits.
    const bool standard16 = bits == 16 && red.mask == 0x7C00 && green.mask == 0x03E0 && blue.mask == 0x001F;
    const bool standard32 = bits == 32 && red.mask == 0xFF0000 && green.mask == 0xFF00 && blue.mask == 0xFF;
    const int out_bits = (bits == 16 && !standard16) ? 24 : bits;

    const size_t src_stride = dib_stride(static_cast<int32_t>(width), bits);
    if (compression == BI_RGB_ || compression == BI_BITFIELDS_) {
        if (in.left() / src_stride < static_cast<size_t>(height)) fail(EngineCode::BadFile);
    }

    // Run-length bits may skip pixels, which stay 0; every other kind writes each byte.
    const bool rle = compression == BI_RLE8_ || compression == BI_RLE4_;
    ZImage img;
    img.create(static_cast<int32_t>(width), static_cast<int32_t>(height), out_bits,
               rle ? ZDib::Bits::Zero : ZDib::Bits::Unset);
    for (int i = 0; i < colors; ++i)
        img.color_table()[i] =
            DibColor{table[i * entry_size], table[i * entry_size + 1], table[i * entry_size + 2], 0};

    if (rle) {
        decode_rle(in, img, compression == BI_RLE4_);
        return img;
    }
    const uint8_t* src = in.bytes(src_stride * static_cast<size_t>(height));
    const int32_t h = img.height(), w = img.width();
    if (out_bits == bits && (bits != 32 || standard32) && (bits != 16 || standard16)) {
        if (!top_down) {
            std::memcpy(img.dib_bits(), src, src_stride * h);
        } else {
            for (int32_t r = 0; r < h; ++r) std::memcpy(img.row(r), src + src_stride * r, src_stride);
        }
        return img;
    }
    // Masked pixels, converted one by one; the padding of each row is cleared.
    const size_t used = static_cast<size_t>(w) * (out_bits / 8);
    for (int32_t r = 0; r < h; ++r) {
        const uint8_t* s = src + src_stride * r;
        uint8_t* d = top_down ? img.row(r) : img.dib_row(r);
        for (int32_t x = 0; x < w; ++x) {
            uint32_t v;
            if (bits == 16)
                v = s[2 * x] | (s[2 * x + 1] << 8);
            else
                v = s[4 * x] | (s[4 * x + 1] << 8) | (s[4 * x + 2] << 16) |
                    (static_cast<uint32_t>(s[4 * x + 3]) << 24);
            const size_t px = static_cast<size_t>(x) * (out_bits / 8);
            d[px] = blue.get(v);
            d[px + 1] = green.get(v);
            d[px + 2] = red.get(v);
            if (out_bits == 32) d[px + 3] = 0;
        }
        std::memset(d + used, 0, img.stride() - used);
    }
    return img;
}

std::vector<uint8_t> encode_bmp(const ZImage& image) {
    if (image.is_empty()) fail(EngineCode::NoImage);
    const std::span<const uint8_t> packed = image.packed();
    ByteWriter out;
    const size_t off = 14 + sizeof(DibHeader) + sizeof(DibColor) * image.color_count();
    out.u8('B');
    out.u8('M');
    out.u32(static_cast<uint32_t>(14 + packed.size()));
    out.u32(0);
    out.u32(static_cast<uint32_t>(off));
    out.bytes(packed.data(), packed.size());
    return std::move(out.buffer());
}

}  // namespace qz
