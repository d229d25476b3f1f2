// BMP/DIB files into the control's images. The format (file header, OS/2 and Windows info
// headers, bit fields, colour table, RLE8 and RLE4 bits; a bare packed DIB as well) is read
// by the drawing layer's reader (platform/gdi/dib_format.h); here the image keeps the file's
// depth and colour table: 16-bit 5-5-5 and 32-bit 8-8-8 pixels as they are, other bit
// fields widened to 24 or 32 bits.
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "imagecontrol/engine/image_file.h"
#include "imagecontrol/engine/picture_file.h"
#include "platform/gdi/byte_io.h"
#include "platform/gdi/dib_format.h"

namespace qz {

namespace {

// What a BMP file's headers say (read by the drawing layer's one reader of the format), and
// the image the control makes of it.
struct BmpLayout {
    gdi::DibLayout dib;
    bool standard_masks = false;  // 16-bit 5-5-5 or 32-bit 8-8-8
    int out_bits = 0;

    // Stored as the image keeps them: the rows are copied as they are.
    bool plain() const { return !dib.rle() && (dib.bits == 16 || dib.bits == 32 ? standard_masks : true); }
};

// Reads the headers and the colour table from `head`, the first bytes of a file of
// `file_size` bytes (or the whole file). BadFile for a damaged file, and when `head` ends
// before the colour table does; OutOfMemory for a picture beyond the limits of one read
// from a file.
BmpLayout read_layout(std::span<const uint8_t> head, size_t file_size) {
    BmpLayout l;
    const gdi::DibLimits limits{engine_limits().max_side, engine_limits().max_file_pixels};
    switch (gdi::read_dib_layout(head, file_size, limits, l.dib)) {
        case gdi::DibRead::Ok:
            break;
        case gdi::DibRead::TooLarge:
            fail(EngineCode::OutOfMemory);
        case gdi::DibRead::Damaged:
            fail(EngineCode::BadFile);
    }
    // 16-bit 5-5-5 and 32-bit 8-8-8 keep their depth; other masks become 24 or 32 bits.
    const int bits = l.dib.bits;
    l.standard_masks = (bits == 16 || bits == 32) && l.dib.masks == gdi::ColorMasks::standard(bits);
    l.out_bits = (bits == 16 && !l.standard_masks) ? 24 : bits;
    return l;
}

// The image of a layout with its colour table. Its bits are zero for run-length bits (which
// may skip pixels) and not yet set otherwise.
ZImage make_image(const BmpLayout& l) {
    ZImage img;
    img.create(l.dib.width, l.dib.height, l.out_bits, l.dib.rle() ? ZDib::Bits::Zero : ZDib::Bits::Unset);
    for (int i = 0; i < l.dib.colors; ++i) {
        const RGBQUAD q = l.dib.color(i);
        img.color_table()[i] = DibColor{q.rgbBlue, q.rgbGreen, q.rgbRed, 0};
    }
    return img;
}

}  // namespace

ZImage decode_bmp(std::span<const uint8_t> data) {
    const BmpLayout l = read_layout(data, data.size());
    ZImage img = make_image(l);
    if (l.dib.rle()) {
        if (!gdi::expand_rle(data.subspan(l.dib.bits_at), l.dib, img.dib_bits(), img.stride()))
            fail(EngineCode::BadFile);
        return img;
    }
    const size_t src_stride = l.dib.stride;
    const uint8_t* src = data.data() + l.dib.bits_at;
    const int32_t h = img.height(), w = img.width();
    if (l.plain()) {
        if (!l.dib.top_down) {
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
        uint8_t* d = l.dib.top_down ? img.row(r) : img.dib_row(r);
        for (int32_t x = 0; x < w; ++x) {
            uint32_t v;
            if (l.dib.bits == 16)
                v = s[2 * x] | (s[2 * x + 1] << 8);
            else
                v = s[4 * x] | (s[4 * x + 1] << 8) | (s[4 * x + 2] << 16) |
                    (static_cast<uint32_t>(s[4 * x + 3]) << 24);
            const size_t px = static_cast<size_t>(x) * out_bytes;
            d[px] = l.dib.masks.blue.get(v);
            d[px + 1] = l.dib.masks.green.get(v);
            d[px + 2] = l.dib.masks.red.get(v);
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
    if (!layout || !layout->plain() || layout->dib.top_down) {
        const std::unique_ptr<uint8_t[]> whole = file.read_all();
        return decode_bmp({whole.get(), file.size()});
    }
    // Plain bottom-up rows go from the file straight into the image.
    ZImage img = make_image(*layout);
    uint8_t* out = img.dib_bits();
    size_t at = layout->dib.bits_at, left = img.bits_size();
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
    gdi::ByteWriter out;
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
