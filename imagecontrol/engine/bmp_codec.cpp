// BMP/DIB files: a 14-byte file header ("BM", file size, two reserved words, offset
// of the bits), an info header (12-byte OS/2 core header with 3-byte colour entries,
// or a 40-byte or longer Windows header with 4-byte entries), bit masks for
// BI_BITFIELDS, the colour table and the bits (bottom-up unless the height is
// negative). Compressions: none, RLE8, RLE4, bit fields. A file without the file
// header (a bare packed DIB) is read as well.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>

#include "imagecontrol/engine/byte_io.h"
#include "imagecontrol/engine/image_file.h"
#include "imagecontrol/engine/picture_file.h"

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
    if (!picture_size_allowed(width, height)) fail(EngineCode::OutOfMemory);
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

// What a BMP file's headers say: the image to make and where and how its bits are stored.
struct BmpLayout {
    int32_t width = 0, height = 0;
    int bits = 0, out_bits = 0;
    uint32_t compression = BI_RGB_;
    bool top_down = false;
    Mask red, green, blue;
    bool standard_masks = false;  // 16-bit 5-5-5 or 32-bit 8-8-8
    int colors = 0;
    size_t entry_size = 4;
    const uint8_t* table = nullptr;  // in the bytes the headers were read from
    size_t off_bits = 0;
    size_t src_stride = 0;

    bool rle() const { return compression == BI_RLE8_ || compression == BI_RLE4_; }
    // Stored as the image keeps them: the rows are copied as they are.
    bool plain() const { return !rle() && (bits == 16 || bits == 32 ? standard_masks : true); }
};

// Reads the headers and the colour table from `head`, the first bytes of a file of
// `file_size` bytes (or the whole file). BadFile for a damaged file, and when `head` ends
// before the colour table does.
BmpLayout read_layout(std::span<const uint8_t> head, size_t file_size) {
    ByteReader in(head);
    BmpLayout l;
    size_t base = 0;  // where the info header starts
    if (head.size() >= 2 && head[0] == 'B' && head[1] == 'M') {
        in.skip(10);
        l.off_bits = in.u32();
        base = 14;
    }
    in.seek(base);
    const uint32_t hsize = in.u32();
    int64_t width, height;
    uint32_t clr_used = 0;
    if (hsize == 12) {
        width = in.u16();
        height = static_cast<int16_t>(in.u16());
        in.u16();
        l.bits = in.u16();
        l.entry_size = 3;
    } else if (hsize >= 40 && hsize <= 256) {
        width = in.i32();
        height = in.i32();
        in.u16();
        l.bits = in.u16();
        l.compression = in.u32();
        in.skip(12);
        clr_used = in.u32();
    } else {
        fail(EngineCode::BadFile);
    }
    const int bits = l.bits;
    const uint32_t compression = l.compression;
    l.top_down = height < 0;
    if (l.top_down) height = -height;
    check_size(width, height);
    l.width = static_cast<int32_t>(width);
    l.height = static_cast<int32_t>(height);
    if (!valid_depth(bits)) fail(EngineCode::BadFile);
    if (l.top_down && l.rle()) fail(EngineCode::BadFile);
    if ((compression == BI_RLE8_ && bits != 8) || (compression == BI_RLE4_ && bits != 4) ||
        (compression == BI_BITFIELDS_ && bits != 16 && bits != 32) || compression > BI_BITFIELDS_)
        fail(EngineCode::BadFile);

    // Bit masks: inside a long header, else right after the 40-byte one.
    l.red = Mask(0x7C00), l.green = Mask(0x03E0), l.blue = Mask(0x001F);
    if (bits == 32) l.red = Mask(0xFF0000), l.green = Mask(0xFF00), l.blue = Mask(0xFF);
    if (compression == BI_BITFIELDS_) {
        in.seek(base + 40);
        l.red = Mask(in.u32());
        l.green = Mask(in.u32());
        l.blue = Mask(in.u32());
    }
    size_t table_at = base + hsize + (compression == BI_BITFIELDS_ && hsize == 40 ? 12 : 0);

    // Colour table: needed for 8 bits or fewer, and it must be there. A table longer than
    // the depth holds gives its first entries; one that the offset of the bits cuts short
    // gives the entries before the bits (the others stay black).
    size_t stored = 0;
    if (bits <= 8) {
        stored = clr_used ? std::min<uint32_t>(clr_used, 1u << 16) : 1u << bits;
        l.colors = static_cast<int>(std::min<size_t>(stored, 1u << bits));
        if (l.off_bits != 0 && l.off_bits >= table_at) {
            const size_t room = (l.off_bits - table_at) / l.entry_size;
            if (room == 0) fail(EngineCode::BadFile);
            stored = std::min(stored, room);
            l.colors = std::min(l.colors, static_cast<int>(room));
        }
    }
    in.seek(table_at);
    l.table = in.bytes(l.entry_size * l.colors);
    if (stored > static_cast<size_t>(l.colors)) in.skip(l.entry_size * (stored - l.colors));
    if (l.off_bits == 0) l.off_bits = in.pos();
    if (l.off_bits < in.pos()) fail(EngineCode::BadFile);  // the bits would overlap the headers
    if (l.off_bits > file_size) fail(EngineCode::BadFile);

    // 16-bit 5-5-5 and 32-bit 8-8-8 keep their depth; other masks become 24 or 32 bits.
    l.standard_masks =
        (bits == 16 && l.red.mask == 0x7C00 && l.green.mask == 0x03E0 && l.blue.mask == 0x001F) ||
        (bits == 32 && l.red.mask == 0xFF0000 && l.green.mask == 0xFF00 && l.blue.mask == 0xFF);
    l.out_bits = (bits == 16 && !l.standard_masks) ? 24 : bits;

    l.src_stride = dib_stride(l.width, bits);
    if (!l.rle() && (file_size - l.off_bits) / l.src_stride < static_cast<size_t>(l.height))
        fail(EngineCode::BadFile);
    return l;
}

// The image of a layout with its colour table. Its bits are zero for run-length bits (which
// may skip pixels) and not yet set otherwise.
ZImage make_image(const BmpLayout& l) {
    ZImage img;
    img.create(l.width, l.height, l.out_bits, l.rle() ? ZDib::Bits::Zero : ZDib::Bits::Unset);
    const uint8_t* t = l.table;
    const size_t e = l.entry_size;
    for (int i = 0; i < l.colors; ++i)
        img.color_table()[i] = DibColor{t[i * e], t[i * e + 1], t[i * e + 2], 0};
    return img;
}

}  // namespace

ZImage decode_bmp(std::span<const uint8_t> data) {
    const BmpLayout l = read_layout(data, data.size());
    ZImage img = make_image(l);
    ByteReader in(data);
    in.seek(l.off_bits);
    if (l.rle()) {
        decode_rle(in, img, l.compression == BI_RLE4_);
        return img;
    }
    const size_t src_stride = l.src_stride;
    const uint8_t* src = in.bytes(src_stride * static_cast<size_t>(l.height));
    const int32_t h = img.height(), w = img.width();
    if (l.plain()) {
        if (!l.top_down) {
            std::memcpy(img.dib_bits(), src, src_stride * h);
        } else {
            for (int32_t r = 0; r < h; ++r) std::memcpy(img.row(r), src + src_stride * r, src_stride);
        }
        return img;
    }
    // Masked pixels, converted one by one; the padding of each row is cleared.
    const int out_bytes = l.out_bits / 8;
    const size_t used = static_cast<size_t>(w) * out_bytes;
    for (int32_t r = 0; r < h; ++r) {
        const uint8_t* s = src + src_stride * r;
        uint8_t* d = l.top_down ? img.row(r) : img.dib_row(r);
        for (int32_t x = 0; x < w; ++x) {
            uint32_t v;
            if (l.bits == 16)
                v = s[2 * x] | (s[2 * x + 1] << 8);
            else
                v = s[4 * x] | (s[4 * x + 1] << 8) | (s[4 * x + 2] << 16) |
                    (static_cast<uint32_t>(s[4 * x + 3]) << 24);
            const size_t px = static_cast<size_t>(x) * out_bytes;
            d[px] = l.blue.get(v);
            d[px + 1] = l.green.get(v);
            d[px + 2] = l.red.get(v);
            if (l.out_bits == 32) d[px + 3] = 0;
        }
        std::memset(d + used, 0, img.stride() - used);
    }
    return img;
}

ZImage read_bmp(const PictureFile& file) {
    // The headers and the colour table nearly always lie in the first kilobytes.
    std::array<uint8_t, 4096> first;
    const size_t head_size = std::min(file.size(), first.size());
    file.read_at(0, first.data(), head_size);
    const std::span<const uint8_t> head(first.data(), head_size);
    if (head_size == file.size()) return decode_bmp(head);
    std::optional<BmpLayout> layout;
    try {
        layout = read_layout(head, file.size());
    } catch (const ZEngineError&) {
        // Damaged, or headers that reach past the first bytes: the whole file decides.
    }
    if (!layout || !layout->plain() || layout->top_down) {
        const std::unique_ptr<uint8_t[]> whole = file.read_all();
        return decode_bmp({whole.get(), file.size()});
    }
    // Plain bottom-up rows go from the file straight into the image.
    ZImage img = make_image(*layout);
    uint8_t* out = img.dib_bits();
    size_t at = layout->off_bits, left = img.bits_size();
    if (at < head_size) {
        const size_t n = std::min(left, head_size - at);
        std::memcpy(out, head.data() + at, n);
        out += n, at += n, left -= n;
    }
    file.read_at(at, out, left);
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
