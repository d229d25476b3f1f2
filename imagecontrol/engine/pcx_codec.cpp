// PCX files: a 128-byte header (0x0A, version, encoding 1 = run-length, bits per
// pixel per plane, window xmin, ymin, xmax, ymax, resolutions, a 16-colour palette at
// 16, planes at 65, bytes per plane line at 66), then the run-length coded lines,
// each holding its planes one after the other. 256-colour files end with 0x0C and a
// 768-byte palette. Read: 1 bit x 1 plane, 1 bit x 4 planes and 4 bits x 1 plane (16
// colours), 8 bits x 1 plane (256 colours), 8 bits x 3 planes (24-bit colour).
#include <algorithm>
#include <cstring>

#include "imagecontrol/engine/image_file.h"
#include "platform/gdi/byte_io.h"

namespace qz {

namespace {

// Run-length decoder of the scan lines; a run may continue into the next line.
class PcxRuns {
  public:
    PcxRuns(gdi::ByteReader& in, bool encoded) : in_(in), encoded_(encoded) {}
    void line(uint8_t* out, size_t n) {
        size_t i = 0;
        while (i < n) {
            if (pending_ == 0) {
                const uint8_t c = in_.u8();
                if (encoded_ && (c & 0xC0) == 0xC0) {
                    pending_ = c & 0x3F;
                    value_ = in_.u8();
                } else {
                    pending_ = 1;
                    value_ = c;
                }
                continue;
            }
            const size_t k = std::min(n - i, pending_);
            std::memset(out + i, value_, k);
            i += k;
            pending_ -= k;
        }
    }

  private:
    gdi::ByteReader& in_;
    bool encoded_;
    size_t pending_ = 0;
    uint8_t value_ = 0;
};

}  // namespace

ZImage decode_pcx(std::span<const uint8_t> data) {
    gdi::ByteReader in(data);
    if (in.u8() != 0x0A) fail(EngineCode::BadFile);
    in.u8();  // version
    const uint8_t encoding = in.u8();
    const int bpp = in.u8();
    const int xmin = in.u16(), ymin = in.u16(), xmax = in.u16(), ymax = in.u16();
    in.skip(4);
    const uint8_t* ega = in.bytes(48);
    in.u8();
    const int planes = in.u8();
    const size_t bpl = in.u16();
    in.seek(128);
    if (!in.ok()) fail(EngineCode::BadFile);
    if (encoding > 1 || xmax < xmin || ymax < ymin) fail(EngineCode::BadFile);
    const int32_t w = xmax - xmin + 1, h = ymax - ymin + 1;
    if (w > engine_limits().max_side || h > engine_limits().max_side) fail(EngineCode::BadFile);
    if (!picture_size_allowed(w, h)) fail(EngineCode::OutOfMemory);

    int out_bits;
    if (bpp == 1 && planes == 1)
        out_bits = 1;
    else if ((bpp == 1 && planes == 4) || (bpp == 4 && planes == 1))
        out_bits = 4;
    else if (bpp == 8 && planes == 1)
        out_bits = 8;
    else if (bpp == 8 && planes == 3)
        out_bits = 24;
    else
        fail(EngineCode::BadFile);
    if (bpl < (static_cast<size_t>(w) * bpp + 7) / 8 || bpl == 0) fail(EngineCode::BadFile);
    // A run codes at most 63 bytes in at least one byte: a file too short for its
    // claimed size is refused before the image is made.
    const size_t line_bytes = bpl * planes;
    if (static_cast<uint64_t>(in.left()) * 63 < static_cast<uint64_t>(line_bytes) * h)
        fail(EngineCode::BadFile);

    // The 256-colour palette sits at the end of the file.
    const uint8_t* pal256 = nullptr;
    if (out_bits == 8) {
        if (data.size() < 128 + 769 || data[data.size() - 769] != 0x0C) fail(EngineCode::BadFile);
        pal256 = data.data() + data.size() - 768;
    }

    ZImage img;
    img.create(w, h, out_bits, ZDib::Bits::Unset);  // each row is written whole below
    if (out_bits == 1) {
        img.color_table()[0] = DibColor{0, 0, 0, 0};
        img.color_table()[1] = DibColor{255, 255, 255, 0};
    } else if (out_bits == 4) {
        for (int i = 0; i < 16; ++i)
            img.color_table()[i] = DibColor{ega[3 * i + 2], ega[3 * i + 1], ega[3 * i], 0};
    } else if (out_bits == 8) {
        for (int i = 0; i < 256; ++i)
            img.color_table()[i] = DibColor{pal256[3 * i + 2], pal256[3 * i + 1], pal256[3 * i], 0};
    }

    std::vector<uint8_t> line(line_bytes);
    PcxRuns runs(in, encoding == 1);
    for (int32_t y = 0; y < h; ++y) {
        runs.line(line.data(), line.size());
        if (!in.ok()) fail(EngineCode::BadFile);
        uint8_t* d = img.row(y);
        size_t written = img.stride();
        if (out_bits == 1 || (out_bits == 4 && planes == 1) || out_bits == 8) {
            written = std::min(img.stride(), bpl);
            std::memcpy(d, line.data(), written);
        } else if (out_bits == 4) {  // four bit planes into nibbles
            std::memset(d, 0, img.stride());
            for (int32_t x = 0; x < w; ++x) {
                int v = 0;
                for (int p = 0; p < 4; ++p) v |= ((line[p * bpl + (x >> 3)] >> (7 - (x & 7))) & 1) << p;
                img.set_pixel_index(x, y, static_cast<uint32_t>(v));
            }
        } else {  // red, green and blue planes
            for (int32_t x = 0; x < w; ++x) {
                d[3 * x] = line[2 * bpl + x];
                d[3 * x + 1] = line[bpl + x];
                d[3 * x + 2] = line[x];
            }
            written = static_cast<size_t>(w) * 3;
        }
        std::memset(d + written, 0, img.stride() - written);
    }
    return img;
}

}  // namespace qz
