#include "platform/gdi/dib_format.h"

#include <algorithm>
#include <bit>

#include "platform/gdi/byte_io.h"

namespace gdi {

ColorMask::ColorMask(uint32_t mask) : mask_(mask) {
    if (!mask) return;
    shift_ = std::countr_zero(mask);
    const int bits = std::bit_width(mask >> shift_);
    // The channel repeated as often as it takes to fill 8 bits, as one multiplication.
    const int copies = (8 + bits - 1) / bits;
    widen_ = ((uint64_t{1} << (copies * bits)) - 1) / ((uint64_t{1} << bits) - 1);
    drop_ = copies * bits - 8;
}

ColorMasks ColorMasks::standard(int bits) {
    if (bits == 16) return {ColorMask(0x7C00), ColorMask(0x03E0), ColorMask(0x001F)};
    return {ColorMask(0xFF0000), ColorMask(0x00FF00), ColorMask(0x0000FF)};
}

DibRead read_dib_layout(std::span<const uint8_t> head, size_t total, DibLimits limits, DibLayout& l) {
    l = DibLayout{};
    ByteReader in(head);
    size_t base = 0;  // where the info header starts
    size_t off_bits = 0;
    if (head.size() >= 2 && head[0] == 'B' && head[1] == 'M') {
        in.skip(10);
        off_bits = in.u32();
        base = 14;
    }
    in.seek(base);
    const uint32_t header_size = in.u32();
    int64_t width = 0, height = 0;
    uint32_t clr_used = 0;
    if (header_size == 12) {
        width = in.u16();
        height = static_cast<int16_t>(in.u16());
        in.u16();
        l.bits = in.u16();
        l.entry_size = 3;
    } else if (header_size >= 40 && header_size <= 256) {
        width = static_cast<int32_t>(in.u32());
        height = static_cast<int32_t>(in.u32());
        in.u16();
        l.bits = in.u16();
        l.compression = in.u32();
        in.skip(12);
        clr_used = in.u32();
    } else {
        return DibRead::Damaged;
    }
    if (!in.ok()) return DibRead::Damaged;
    l.top_down = height < 0;
    if (l.top_down) height = -height;
    if (width < 1 || height < 1 || width > limits.max_side || height > limits.max_side)
        return DibRead::Damaged;
    if (width * height > limits.max_pixels) return DibRead::TooLarge;
    l.width = static_cast<int32_t>(width);
    l.height = static_cast<int32_t>(height);

    const int bits = l.bits;
    const DWORD compression = l.compression;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return DibRead::Damaged;
    if (l.top_down && l.rle()) return DibRead::Damaged;
    if ((compression == BI_RLE8 && bits != 8) || (compression == BI_RLE4 && bits != 4) ||
        (compression == BI_BITFIELDS && bits != 16 && bits != 32) || compression > BI_BITFIELDS)
        return DibRead::Damaged;

    if (compression == BI_BITFIELDS) {
        in.seek(base + 40);
        l.masks.red = ColorMask(in.u32());
        l.masks.green = ColorMask(in.u32());
        l.masks.blue = ColorMask(in.u32());
    } else {
        l.masks = ColorMasks::standard(bits);
    }
    const size_t table_at = base + header_size + (compression == BI_BITFIELDS && header_size == 40 ? 12 : 0);

    // The colour table: needed for 8 bits or fewer; deeper pixels may have one of the count
    // of colours used, which is passed over.
    size_t stored = bits <= 8 && !clr_used ? size_t{1} << bits : std::min<size_t>(clr_used, size_t{1} << 16);
    if (off_bits != 0 && off_bits >= table_at) {
        const size_t room = (off_bits - table_at) / l.entry_size;
        if (bits <= 8 && room == 0) return DibRead::Damaged;
        stored = std::min(stored, room);
    }
    l.colors = bits <= 8 ? static_cast<int>(std::min(stored, size_t{1} << bits)) : 0;
    in.seek(table_at);
    l.table = in.bytes(l.entry_size * static_cast<size_t>(l.colors));
    in.skip(l.entry_size * (stored - static_cast<size_t>(l.colors)));
    if (!in.ok()) return DibRead::Damaged;
    if (off_bits == 0) off_bits = in.pos();
    if (off_bits < in.pos() || off_bits > total)
        return DibRead::Damaged;  // overlapping the headers, or past the end
    l.bits_at = off_bits;

    l.stride = ((static_cast<size_t>(l.width) * bits + 31) / 32) * 4;
    if (!l.rle() && (total - off_bits) / l.stride < static_cast<size_t>(l.height)) return DibRead::Damaged;
    return DibRead::Ok;
}

bool expand_rle(std::span<const uint8_t> stream, const DibLayout& layout, uint8_t* rows, size_t stride) {
    const bool rle4 = layout.compression == BI_RLE4;
    const int64_t w = layout.width, h = layout.height;
    ByteReader in(stream);
    int64_t x = 0, r = 0;  // r: row counted from the first row stored
    auto put = [&](uint8_t v) {
        if (x < w && r < h) {
            uint8_t* row = rows + stride * static_cast<size_t>(r);
            if (!rle4)
                row[x] = v;
            else if (x & 1)
                row[x >> 1] = static_cast<uint8_t>((row[x >> 1] & 0xF0) | v);
            else
                row[x >> 1] = static_cast<uint8_t>((row[x >> 1] & 0x0F) | (v << 4));
        }
        ++x;
    };
    for (;;) {
        const uint8_t n = in.u8();
        const uint8_t v = in.u8();
        if (!in.ok()) return false;  // no end mark
        if (n) {
            for (int i = 0; i < n; ++i) put(rle4 ? ((i & 1) ? (v & 0xF) : (v >> 4)) : v);
            continue;
        }
        if (v == 0) {  // end of line
            x = 0;
            ++r;
        } else if (v == 1) {  // end of bitmap
            return true;
        } else if (v == 2) {  // delta
            x += in.u8();
            r += in.u8();
            if (!in.ok()) return false;
        } else {  // absolute run of v pixels, padded to a word
            const size_t count = rle4 ? (v + 1u) / 2 : v;
            const uint8_t* p = in.bytes(count);
            if (!p) return false;
            for (int i = 0; i < v; ++i) put(rle4 ? ((i & 1) ? (p[i / 2] & 0xF) : (p[i / 2] >> 4)) : p[i]);
            if (count & 1) in.skip(1);
            if (!in.ok()) return false;
        }
        if (r > h) return true;  // everything further lies outside the picture
    }
}

}  // namespace gdi
