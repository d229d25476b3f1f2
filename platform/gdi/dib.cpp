// DIB decoding (header records and bits, BMP files) and the blits: StretchDIBits,
// SetDIBitsToDevice, BitBlt, StretchBlt.
// Stretching picks the nearest source pixel; the ternary operations SRCCOPY,
// SRCPAINT, SRCAND, SRCINVERT (and NOTSRCCOPY, DSTINVERT, BLACKNESS, WHITENESS) work
// on the pixel bytes.
#include "platform/gdi/dib.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/gdi/dc_internal.h"
#include "platform/gdi/dib_format.h"
#include "platform/gdi/screen.h"
#include "platform/runtime/files.h"

namespace gdi {

namespace {

const uint8_t* after_header(const BITMAPINFO* info) {
    return reinterpret_cast<const uint8_t*>(info) + info->bmiHeader.biSize;
}

int table_entries(const BITMAPINFOHEADER& h) {
    if (h.biBitCount <= 8) return h.biClrUsed ? static_cast<int>(h.biClrUsed) : 1 << h.biBitCount;
    return static_cast<int>(h.biClrUsed);
}

// 24-bit pixels (blue, green, red bytes) as opaque 32-bit pixels, one at a time.
void bgr24_pixels_to_argb(const uint8_t* in, uint32_t* out, int n) {
    for (int x = 0; x < n; ++x, in += 3)
        out[x] = 0xFF000000u | (uint32_t{in[2]} << 16) | (uint32_t{in[1]} << 8) | in[0];
}

#if defined(__x86_64__)
// Four pixels from the first twelve bytes of `bytes`, spread into four words by one shuffle.
__attribute__((target("ssse3"), always_inline)) inline void bgr24_put4(uint32_t* to, __m128i bytes) {
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    _mm_storeu_si128(
        reinterpret_cast<__m128i*>(to),
        _mm_or_si128(_mm_shuffle_epi8(bytes, spread), _mm_set1_epi32(static_cast<int>(0xFF000000u))));
}

// Sixteen pixels at a time, their 48 bytes in three loads; the rest one at a time.
__attribute__((target("ssse3"))) void bgr24_row_to_argb_wide(const uint8_t* in, uint32_t* out, int width) {
    int x = 0;
    for (; x + 16 <= width; x += 16, in += 48) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 32));
        bgr24_put4(out + x, a);                              // bytes 0-11
        bgr24_put4(out + x + 4, _mm_alignr_epi8(b, a, 12));  // bytes 12-27
        bgr24_put4(out + x + 8, _mm_alignr_epi8(c, b, 8));   // bytes 24-39
        bgr24_put4(out + x + 12, _mm_srli_si128(c, 4));      // bytes 36-47
    }
    bgr24_pixels_to_argb(in, out + x, width - x);
}
#endif

// One row of 24-bit pixels as opaque 32-bit pixels.
void bgr24_row_to_argb(const uint8_t* in, uint32_t* out, int width) {
#if defined(__x86_64__)
    static const bool wide = __builtin_cpu_supports("ssse3");
    if (wide) return bgr24_row_to_argb_wide(in, out, width);
#endif
    bgr24_pixels_to_argb(in, out, width);
}

// Copies a block of `rows` rows of n pixels each, every pixel made opaque (alpha 0xFF); rows
// lie `to_step` and `from_step` pixels apart, and the two blocks do not overlap. Eight
// pixels at a time where the processor can: a row's last pixels are then its last eight,
// some of them written twice alike.
#if defined(__x86_64__)
__attribute__((target("avx2"), always_inline)) inline void opaque_copy8(uint32_t* to, const uint32_t* from) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to),
                        _mm256_or_si256(v, _mm256_set1_epi32(static_cast<int>(0xFF000000u))));
}

__attribute__((target("avx2"))) void opaque_copy_rows_wide(uint32_t* to, std::ptrdiff_t to_step,
                                                           const uint32_t* from, std::ptrdiff_t from_step,
                                                           int n, int rows) {
    for (; rows > 0; --rows, to += to_step, from += from_step) {
        if (n < 8) {
            for (int i = 0; i < n; ++i) to[i] = from[i] | 0xFF000000u;
            continue;
        }
        int i = 0;
        for (; i + 8 <= n; i += 8) opaque_copy8(to + i, from + i);
        if (i < n) opaque_copy8(to + n - 8, from + n - 8);
    }
}
#endif

void opaque_copy_rows(uint32_t* to, std::ptrdiff_t to_step, const uint32_t* from, std::ptrdiff_t from_step,
                      int n, int rows) {
#if defined(__x86_64__)
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide) return opaque_copy_rows_wide(to, to_step, from, from_step, n, rows);
#endif
    for (; rows > 0; --rows, to += to_step, from += from_step)
        for (int i = 0; i < n; ++i) to[i] = from[i] | 0xFF000000u;
}

// Reads pixels of a DIB in top-down coordinates as 0xFFRRGGBB.
struct DibSource {
    int width = 0, height = 0;
    bool top_down = false;
    int bpp = 0;
    size_t stride = 0;
    const uint8_t* bits = nullptr;
    // The colour table for every index a pixel of up to 8 bits may hold: those past the
    // DIB's own table read as black.
    uint32_t table[256] = {};
    ColorMasks masks;
    bool plain32 = false;  // 32 bits with the standard masks

    DibSource() = default;
    // The uncompressed bits of a layout (up to 256 colours of its table are used).
    DibSource(const DibLayout& l, const uint8_t* rows)
        : width(l.width),
          height(l.height),
          top_down(l.top_down),
          bpp(l.bits),
          stride(l.stride),
          bits(rows),
          masks(l.masks),
          plain32(l.bits == 32 && l.masks == ColorMasks::standard(32)) {
        const int count = std::min(l.colors, 256);
        for (int i = 0; i < 256; ++i) {
            if (i >= count) {
                table[i] = 0xFF000000u;
                continue;
            }
            const RGBQUAD q = l.color(i);
            table[i] = 0xFF000000u | (uint32_t{q.rgbRed} << 16) | (uint32_t{q.rgbGreen} << 8) | q.rgbBlue;
        }
    }

    uint32_t at(int x, int y) const {
        const uint8_t* row = bits + stride * static_cast<size_t>(top_down ? y : height - 1 - y);
        switch (bpp) {
            case 1:
                return lookup((row[x >> 3] >> (7 - (x & 7))) & 1);
            case 4:
                return lookup((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF);
            case 8:
                return lookup(row[x]);
            case 16:
                return masks.argb(uint32_t{row[2 * x]} | (uint32_t{row[2 * x + 1]} << 8));
            case 24:
                return 0xFF000000u | (uint32_t{row[3 * x + 2]} << 16) | (uint32_t{row[3 * x + 1]} << 8) |
                       row[3 * x];
            default: {
                const uint8_t* p = row + 4 * x;
                return masks.argb(uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) |
                                  (uint32_t{p[3]} << 24));
            }
        }
    }
    // Pixels x0 .. x0 + n - 1 of row y, each as at() reads it.
    void read_run(int x0, int y, int n, uint32_t* out) const {
        const uint8_t* row = bits + stride * static_cast<size_t>(top_down ? y : height - 1 - y);
        switch (bpp) {
            case 8: {
                const uint8_t* p = row + x0;
                for (int i = 0; i < n; ++i) out[i] = table[p[i]];
                return;
            }
            case 24:
                bgr24_row_to_argb(row + 3 * static_cast<size_t>(x0), out, n);
                return;
            case 32:
                if (plain32) {
                    // Blue, green, red and an unused byte: as at() reads them, without the masks,
                    // the four bytes read as one little-endian word.
                    static_assert(std::endian::native == std::endian::little);
                    const uint8_t* p = row + 4 * static_cast<size_t>(x0);
                    for (int i = 0; i < n; ++i, p += 4) {
                        uint32_t v;
                        std::memcpy(&v, p, sizeof v);
                        out[i] = v | 0xFF000000u;
                    }
                    return;
                }
                [[fallthrough]];
            default:
                for (int i = 0; i < n; ++i) out[i] = at(x0 + i, y);
        }
    }
    uint32_t lookup(unsigned i) const { return table[i & 0xFF]; }
};

bool fail(std::string* why, const char* text) {
    if (why) *why = text;
    return false;
}

// The masks of a BI_BITFIELDS header: at byte 40, inside a longer header or right after
// the 40-byte one.
ColorMasks bit_fields(const BITMAPINFO* info) {
    uint32_t m[3];
    std::memcpy(m, reinterpret_cast<const uint8_t*>(info) + 40, sizeof m);
    return {ColorMask(m[0]), ColorMask(m[1]), ColorMask(m[2])};
}

// The layout of a DIB handed over as a header record (checked by dib_header_ok), its bits
// apart.
DibLayout layout_of(const BITMAPINFO* info) {
    const BITMAPINFOHEADER& h = info->bmiHeader;
    DibLayout l;
    l.width = h.biWidth;
    l.height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    l.top_down = h.biHeight < 0;
    l.bits = h.biBitCount;
    l.compression = h.biCompression;
    l.masks = h.biCompression == BI_BITFIELDS ? bit_fields(info) : ColorMasks::standard(h.biBitCount);
    l.table = after_header(info);
    l.colors = h.biBitCount <= 8 ? table_entries(h) : 0;
    l.stride = dib_stride(h);
    return l;
}

// The source of a DIB handed over as a header record and bits; with DIB_PAL_COLORS its
// colour table holds indexes into the DC's palette instead of colours.
bool make_source(const BITMAPINFO* info, const void* bits, UINT usage, const detail::PaletteObj* palette,
                 DibSource& src, std::string* why = nullptr) {
    if (!dib_header_ok(info, why)) return false;
    if (!bits) return fail(why, "no pixel data");
    const DibLayout layout = layout_of(info);
    if (usage == DIB_PAL_COLORS) {
        DibLayout colourless = layout;
        colourless.colors = 0;
        src = DibSource(colourless, static_cast<const uint8_t*>(bits));
        const uint8_t* t = layout.table;
        for (int i = 0; i < layout.colors; ++i) {
            WORD idx = static_cast<WORD>(t[2 * i] | (t[2 * i + 1] << 8));
            PALETTEENTRY e;
            if (palette && !palette->entries.empty())
                e = palette->entries[idx < palette->entries.size() ? idx : 0];
            src.table[i] = 0xFF000000u | (uint32_t{e.peRed} << 16) | (uint32_t{e.peGreen} << 8) | e.peBlue;
        }
    } else {
        src = DibSource(layout, static_cast<const uint8_t*>(bits));
    }
    return true;
}

// The source's pixels as a new top-down surface.
std::unique_ptr<Surface> surface_of(const DibSource& src) {
    auto out = Surface::create(src.width, src.height);
    if (!out) return nullptr;
    out->flush();
    for (int y = 0; y < src.height; ++y) src.read_run(0, y, src.width, out->row(y));
    out->mark_dirty();
    return out;
}

// The largest pictures a surface holds, as limits of a picture file.
constexpr DibLimits kSurfaceLimits{Surface::kMaxSide, Surface::kMaxPixels};

// Enough of a file for the largest headers and colour table a DIB may have.
constexpr size_t kMostHeadBytes = 14 + 256 + 12 + 65536 * 4;
// Enough for the usual headers with a table of 256 colours.
constexpr size_t kCommonHeadBytes = 14 + 124 + 256 * 4;

// `count` bytes at `offset` of an open file; false when the file holds fewer.
bool read_exactly(int fd, size_t offset, uint8_t* to, size_t count) {
    return rt::read_at(fd, static_cast<int64_t>(offset), to, count) == static_cast<int64_t>(count);
}

// Rows of a plain bottom-up 24-bit file go from the file into the picture a block at a
// time, without a copy of the whole file.
std::unique_ptr<Surface> read_rows_24(int fd, const DibLayout& l) {
    auto out = Surface::create(l.width, l.height);
    if (!out) return nullptr;
    out->flush();
    const int block = std::max(1, static_cast<int>((64 * 1024) / l.stride));
    std::vector<uint8_t> rows;
    for (int first = 0; first < l.height; first += block) {
        const int count = std::min(block, l.height - first);
        rows.resize(l.stride * static_cast<size_t>(count));
        if (!read_exactly(fd, l.bits_at + l.stride * static_cast<size_t>(first), rows.data(), rows.size()))
            return nullptr;
        for (int i = 0; i < count; ++i)
            bgr24_row_to_argb(rows.data() + l.stride * static_cast<size_t>(i),
                              out->row(l.height - 1 - (first + i)), l.width);
    }
    out->mark_dirty();
    return out;
}

// The picture of an open BMP file of `length` bytes: its headers first, then its rows;
// null when the file is damaged, cut short or too large, or is not a BMP file (no "BM").
std::unique_ptr<Surface> read_bmp(int fd, size_t length) {
    // The headers of most files (and the colour table of many) lie in their first bytes; the
    // room for the largest is read only when those do not hold them.
    std::vector<uint8_t> data(std::min(length, kCommonHeadBytes));
    if (!read_exactly(fd, 0, data.data(), data.size())) return nullptr;
    if (data.size() < 2 || data[0] != 'B' || data[1] != 'M') return nullptr;
    DibLayout l;
    DibRead layout = read_dib_layout(data, length, kSurfaceLimits, l);
    if (layout != DibRead::Ok && data.size() < std::min(length, kMostHeadBytes)) {
        const size_t have = data.size();
        data.resize(std::min(length, kMostHeadBytes));
        if (!read_exactly(fd, have, data.data() + have, data.size() - have)) return nullptr;
        layout = read_dib_layout(data, length, kSurfaceLimits, l);
    }
    if (layout != DibRead::Ok) return nullptr;
    if (l.bits == 24 && l.compression == BI_RGB && !l.top_down) return read_rows_24(fd, l);
    // Any other kind: the whole file, its rows where they lie.
    const size_t have = data.size();
    data.resize(length);
    if (!read_exactly(fd, have, data.data() + have, length - have)) return nullptr;
    return bmp_to_surface(data);
}

// Copies a source rectangle to a destination rectangle of a DC, stretching with the
// nearest pixel and mirroring when the two sizes differ in sign. `sample(x, y, out)`
// reads source pixel (x, y) and returns false outside the source.
template <class Sample>
bool stretch(DeviceContext* dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh, DWORD rop,
             Sample&& sample) {
    if (!detail::rop3_supported(rop)) return false;
    if (w == 0 || h == 0 || sw == 0 || sh == 0) return true;
    Surface* s = detail::target(dc);
    if (!s) return false;
    bool flip_x = (w < 0) != (sw < 0), flip_y = (h < 0) != (sh < 0);
    POINT o = dc->st.origin;
    int dl = std::min(x, x + w) + o.x, dt = std::min(y, y + h) + o.y;
    int aw = std::abs(w), ah = std::abs(h);
    int sl = std::min(sx, sx + sw), st = std::min(sy, sy + sh);
    int asw = std::abs(sw), ash = std::abs(sh);
    RECT area = detail::intersect(RECT{dl, dt, dl + aw, dt + ah}, detail::clip_box(dc));
    detail::add_drawn(dc, area);
    bool snap = detail::snaps(dc);
    detail::SystemPaletteSnap snapped;
    std::vector<int> col(static_cast<size_t>(std::max<LONG>(0, area.right - area.left)));
    for (int dx = area.left; dx < area.right; ++dx) {
        int i = dx - dl;
        int u = static_cast<int>((2LL * i + 1) * asw / (2LL * aw));
        col[static_cast<size_t>(dx - area.left)] = sl + (flip_x ? asw - 1 - u : u);
    }
    bool copy = rop == SRCCOPY;
    // With SRCCOPY a row does not depend on the target, so a destination row taken from the
    // same source row as the one above, fully drawn, is a copy of it.
    int last_row = -1;
    bool last_full = false;
    const size_t n = col.size();
    for (int dy = area.top; dy < area.bottom; ++dy) {
        int j = dy - dt;
        int v = static_cast<int>((2LL * j + 1) * ash / (2LL * ah));
        int srow = st + (flip_y ? ash - 1 - v : v);
        uint32_t* row = s->row(dy);
        if (copy && last_full && srow == last_row) {
            std::memcpy(row + area.left, s->row(dy - 1) + area.left, n * sizeof(uint32_t));
            continue;
        }
        bool full = true;
        for (size_t i = 0; i < n; ++i) {
            uint32_t c;
            if (!sample(col[i], srow, c)) {
                full = false;
                continue;
            }
            uint32_t out = copy ? c | 0xFF000000u : detail::rop3_pixel(rop, row[area.left + i], c);
            row[area.left + i] = snap ? snapped(out) : out;
        }
        last_row = srow;
        last_full = full;
    }
    s->mark_dirty();
    return true;
}

// The 1:1 copy of a DIB's rectangle (no stretching, no mirroring, SRCCOPY): each row is
// decoded straight into the target, as the nearest-pixel stretch would place it.
bool copy_rows(DeviceContext* dc, int x, int y, int w, int h, int sx, int sy, const DibSource& src) {
    Surface* s = detail::target(dc);
    if (!s) return false;
    POINT o = dc->st.origin;
    int dl = x + o.x, dt = y + o.y;
    RECT area = detail::intersect(RECT{dl, dt, dl + w, dt + h}, detail::clip_box(dc));
    // Destination columns whose source column lies inside the picture.
    int lo = std::max<int>(area.left, dl - sx), hi = std::min<int>(area.right, dl - sx + src.width);
    detail::add_drawn(
        dc, RECT{lo, std::max<int>(area.top, dt - sy), hi, std::min<int>(area.bottom, dt - sy + src.height)});
    bool snap = detail::snaps(dc);
    for (int dy = area.top; dy < area.bottom && lo < hi; ++dy) {
        int py = sy + (dy - dt);
        if (py < 0 || py >= src.height) continue;
        uint32_t* row = s->row(dy) + lo;
        src.read_run(sx + lo - dl, py, hi - lo, row);
        if (snap) detail::snap_run_to_system_palette(row, static_cast<size_t>(hi - lo));
    }
    s->mark_dirty();
    return true;
}

// Hands a plain stretched copy to the DC's picture taker, when it has one: true when taken.
bool offer_picture(DeviceContext* dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh, DWORD rop,
                   const DibSource& src) {
    if (!dc->take_picture || rop != SRCCOPY || w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return false;
    if (sx < 0 || sy < 0 || sx + sw > src.width || sy + sh > src.height) return false;
    if (!dc->device_rects.empty() || detail::snaps(dc)) return false;
    const POINT o = dc->st.origin;
    const RECT dest{x + o.x, y + o.y, x + o.x + w, y + o.y + h};
    const RECT clip = detail::clip_box(dc);
    if (dest.left < clip.left || dest.top < clip.top || dest.right > clip.right || dest.bottom > clip.bottom)
        return false;
    std::vector<uint32_t> pixels(static_cast<size_t>(sw) * static_cast<size_t>(sh));
    for (int j = 0; j < sh; ++j) {
        uint32_t* row = pixels.data() + static_cast<size_t>(j) * static_cast<size_t>(sw);
        src.read_run(sx, sy + j, sw, row);
        for (int i = 0; i < sw; ++i) row[i] |= 0xFF000000u;
    }
    return dc->take_picture(PlacedPicture{pixels.data(), sw, sh, sw, dest});
}

}  // namespace

size_t dib_stride(const BITMAPINFOHEADER& h) {
    if (h.biWidth <= 0 || h.biBitCount == 0) return 0;
    return ((static_cast<size_t>(h.biWidth) * h.biBitCount + 31) / 32) * 4;
}

size_t dib_image_size(const BITMAPINFOHEADER& h) {
    if (!Surface::size_ok(h.biWidth, h.biHeight < 0 ? -int64_t{h.biHeight} : h.biHeight)) return 0;
    return dib_stride(h) * static_cast<size_t>(h.biHeight < 0 ? -int64_t{h.biHeight} : h.biHeight);
}

bool dib_header_ok(const BITMAPINFO* info, std::string* why) {
    if (!info) return fail(why, "no header");
    const BITMAPINFOHEADER& h = info->bmiHeader;
    switch (h.biSize) {
        case 40:
        case 52:
        case 56:
        case 108:
        case 124:
            break;
        default:
            return fail(why, "unknown header size");
    }
    int64_t height = h.biHeight < 0 ? -int64_t{h.biHeight} : h.biHeight;
    if (h.biWidth <= 0 || height == 0) return fail(why, "empty or negative size");
    if (!Surface::size_ok(h.biWidth, height)) return fail(why, "size too large");
    if (h.biPlanes != 1) return fail(why, "planes must be 1");
    switch (h.biBitCount) {
        case 1:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32:
            break;
        default:
            return fail(why, "unsupported bit count");
    }
    if (h.biCompression == BI_BITFIELDS) {
        if (h.biBitCount != 16 && h.biBitCount != 32) return fail(why, "bit fields need 16 or 32 bits");
        const ColorMasks masks = bit_fields(info);
        if (!masks.red.mask() || !masks.green.mask() || !masks.blue.mask())
            return fail(why, "empty colour mask");
    } else if (h.biCompression != BI_RGB) {
        return fail(why, "unsupported compression");
    }
    if (h.biBitCount <= 8 && h.biClrUsed > (1u << h.biBitCount)) return fail(why, "colour table too large");
    if (h.biBitCount > 8 && h.biClrUsed > 256) return fail(why, "colour table too large");
    if (h.biSizeImage != 0 && h.biSizeImage < dib_image_size(h)) return fail(why, "image size too small");
    return true;
}

size_t dib_header_bytes(const BITMAPINFO* info, UINT usage) {
    if (!info) return 0;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    size_t n = h.biSize;
    if (h.biCompression == BI_BITFIELDS && h.biSize == 40) n += 12;
    size_t entries = static_cast<size_t>(table_entries(h));
    n += entries * (usage == DIB_PAL_COLORS ? 2 : 4);
    return n;
}

std::unique_ptr<Surface> dib_to_surface(const BITMAPINFO* info, const void* bits, size_t bits_size) {
    DibSource src;
    if (!make_source(info, bits, DIB_RGB_COLORS, nullptr, src)) return nullptr;
    if (bits_size < dib_image_size(info->bmiHeader)) return nullptr;
    return surface_of(src);
}

std::unique_ptr<Surface> bmp_to_surface(std::span<const uint8_t> data) {
    DibLayout l;
    if (read_dib_layout(data, data.size(), kSurfaceLimits, l) != DibRead::Ok) return nullptr;
    const uint8_t* rows = data.data() + l.bits_at;
    std::vector<uint8_t> expanded;
    if (l.rle()) {
        expanded.assign(l.stride * static_cast<size_t>(l.height), 0);
        if (!expand_rle(data.subspan(l.bits_at), l, expanded.data(), l.stride)) return nullptr;
        rows = expanded.data();
    }
    return surface_of(DibSource(l, rows));
}

std::unique_ptr<Surface> read_bmp_file(const std::string& linux_path) {
    const int fd = ::open(linux_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    std::unique_ptr<Surface> surface;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) surface = read_bmp(fd, static_cast<size_t>(st.st_size));
    ::close(fd);
    return surface;
}

}  // namespace gdi

using namespace gdi;
using namespace gdi::detail;

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    if (!is_dc(hdc) || width < 0 || height < 0) return nullptr;
    if (width == 0 || height == 0) width = height = 1;
    auto s = Surface::create(width, height);
    if (!s) return nullptr;
    // New bitmaps start black, as on the screen.
    s->flush();
    for (int y = 0; y < s->height(); ++y) std::fill(s->row(y), s->row(y) + s->width(), 0xFF000000u);
    s->mark_dirty();
    return bitmap_from_surface(std::move(s));
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits) {
    if (width <= 0 || height <= 0 || planes != 1 || (bits_per_pixel != 1 && bits_per_pixel != 32))
        return nullptr;
    auto s = Surface::create(width, height);
    if (!s) return nullptr;
    s->flush();
    const auto* b = static_cast<const uint8_t*>(bits);
    // Device-dependent rows are padded to 2 bytes; 1-bit pixels: 1 = white, 0 = black.
    size_t stride =
        bits_per_pixel == 1 ? ((static_cast<size_t>(width) + 15) / 16) * 2 : static_cast<size_t>(width) * 4;
    if (b && bits_per_pixel == 32 && reinterpret_cast<uintptr_t>(b) % alignof(uint32_t) == 0) {
        opaque_copy_rows(s->row(0), s->stride() / 4, reinterpret_cast<const uint32_t*>(b), width, width,
                         height);
    } else {
        for (int y = 0; y < height; ++y) {
            uint32_t* row = s->row(y);
            const uint8_t* in = b ? b + stride * static_cast<size_t>(y) : nullptr;
            if (!in) {
                std::fill(row, row + width, 0xFF000000u);
            } else if (bits_per_pixel == 1) {
                for (int x = 0; x < width; ++x)
                    row[x] = (in[x / 8] >> (7 - x % 8)) & 1 ? 0xFFFFFFFFu : 0xFF000000u;
            } else {
                for (int x = 0; x < width; ++x) {
                    uint32_t v;
                    std::memcpy(&v, in + 4 * x, 4);
                    row[x] = v | 0xFF000000u;
                }
            }
        }
    }
    s->mark_dirty();
    HBITMAP h = bitmap_from_surface(std::move(s));
    if (h) static_cast<BitmapObj*>(h)->bits_per_pixel = static_cast<int>(bits_per_pixel);
    return h;
}

int StretchDIBits(HDC hdc, int x, int y, int w, int h, int sx, int sy, int sw, int sh, const void* bits,
                  const BITMAPINFO* info, UINT usage, DWORD rop) {
    DeviceContext* dc = dc_of(hdc);
    if (!dc || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS)) return 0;
    DibSource src;
    if (!make_source(info, bits, usage, dc_palette(dc), src)) return 0;
    // A bottom-up DIB measures the source rectangle from its bottom row.
    int lo = std::min(sy, sy + sh), hi = std::max(sy, sy + sh);
    int start = src.top_down ? lo : src.height - hi;
    int s_top = sh < 0 ? start + std::abs(sh) : start;
    // Source rows are decoded whole, once each, unless the picture is shrunk so far that
    // most of a row would go unused.
    bool whole_rows = std::abs(int64_t{sw}) <= 2 * std::abs(int64_t{w});
    std::vector<uint32_t> line(whole_rows ? static_cast<size_t>(src.width) : 0);
    int decoded = -1;
    auto sample = [&](int px, int py, uint32_t& out) {
        if (px < 0 || py < 0 || px >= src.width || py >= src.height) return false;
        if (!whole_rows) {
            out = src.at(px, py);
            return true;
        }
        if (py != decoded) {
            src.read_run(0, py, src.width, line.data());
            decoded = py;
        }
        out = line[static_cast<size_t>(px)];
        return true;
    };
    if (offer_picture(dc, x, y, w, h, sx, s_top, sw, sh, rop, src)) return sh;
    if (rop == SRCCOPY && w > 0 && h > 0 && w == sw && h == sh) {
        if (!copy_rows(dc, x, y, w, h, sx, s_top, src)) return 0;
    } else if (!stretch(dc, x, y, w, h, sx, s_top, sw, sh, rop, sample)) {
        return 0;
    }
    return std::abs(sh);
}

int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD w, DWORD h, int sx, int sy, UINT start_scan,
                      UINT scan_lines, const void* bits, const BITMAPINFO* info, UINT usage) {
    DeviceContext* dc = dc_of(hdc);
    if (!dc || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS)) return 0;
    if (w > static_cast<DWORD>(Surface::kMaxSide) || h > static_cast<DWORD>(Surface::kMaxSide)) return 0;
    DibSource src;
    if (!make_source(info, bits, usage, dc_palette(dc), src)) return 0;
    if (start_scan >= static_cast<UINT>(src.height)) return 0;
    UINT lines = std::min<UINT>(scan_lines, static_cast<UINT>(src.height) - start_scan);
    // The buffer holds `lines` rows beginning at scan `start_scan` (scans count from
    // the bottom for a bottom-up DIB, from the top for a top-down one).
    DibSource band = src;
    band.height = static_cast<int>(lines);
    int full_h = src.height;
    auto sample = [&](int px, int py, uint32_t& out) {
        if (px < 0 || px >= src.width || py < 0 || py >= full_h) return false;
        int scan = src.top_down ? py : full_h - 1 - py;  // scan number of top-down row py
        int k = scan - static_cast<int>(start_scan);
        if (k < 0 || k >= static_cast<int>(lines)) return false;
        out = band.at(px, src.top_down ? k : static_cast<int>(lines) - 1 - k);
        return true;
    };
    int iw = static_cast<int>(w), ih = static_cast<int>(h);
    int s_top = src.top_down ? sy : full_h - sy - ih;
    if (!stretch(dc, x, y, iw, ih, sx, s_top, iw, ih, SRCCOPY, sample)) return 0;
    return static_cast<int>(lines);
}

BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop) {
    DeviceContext* d = dc_of(dst);
    if (!d) return 0;
    if (rop == BLACKNESS || rop == WHITENESS || rop == DSTINVERT || rop == PATCOPY)
        return PatBlt(dst, x, y, w, h, rop);
    DeviceContext* s = dc_of(src);
    if (!s) return 0;
    Surface* ss = dc_surface(s);
    if (!ss || !target(d)) return 0;
    ss->flush();
    POINT so = s->st.origin;
    int sl = std::min(sx, sx + sw) + so.x, st = std::min(sy, sy + sh) + so.y;
    int asw = std::abs(sw), ash = std::abs(sh);
    // Copy the source rectangle first when both DCs share a surface (scrolling).
    std::vector<uint32_t> copy;
    RECT sr = intersect(RECT{sl, st, sl + asw, st + ash}, RECT{0, 0, ss->width(), ss->height()});
    bool same = ss == dc_surface(d);
    if (same && !empty(sr)) {
        copy.resize(static_cast<size_t>(sr.right - sr.left) * (sr.bottom - sr.top));
        for (int yy = sr.top; yy < sr.bottom; ++yy)
            std::memcpy(&copy[static_cast<size_t>(yy - sr.top) * (sr.right - sr.left)], ss->row(yy) + sr.left,
                        sizeof(uint32_t) * (sr.right - sr.left));
    }
    const bool snap = detail::snaps(d);
    if (rop == SRCCOPY && w == sw && h == sh && w > 0 && h > 0 && (!snap || d->device_rects.empty())) {
        // A plain copy without stretching: whole rows at once, then snapped to the system
        // palette on a palette display.
        Surface* ds = target(d);
        POINT o = d->st.origin;
        int dl = x + o.x, dt = y + o.y;
        int offx = sl - dl, offy = st - dt;  // source = destination + offset
        each_clip_rect(d, [&](const RECT& clip) {
            RECT area = intersect(RECT{dl, dt, dl + w, dt + h}, clip);
            area = intersect(area, RECT{sr.left - offx, sr.top - offy, sr.right - offx, sr.bottom - offy});
            add_drawn(d, area);
            const int n = area.right - area.left, rows = area.bottom - area.top;
            if (n <= 0 || rows <= 0) return;
            // The source rows: the copy taken above, or the source surface's.
            const int sy0 = area.top + offy, sx0 = area.left + offx;
            const std::ptrdiff_t copy_width = sr.right - sr.left;
            const uint32_t* from =
                same ? &copy[static_cast<size_t>((sy0 - sr.top) * copy_width + (sx0 - sr.left))]
                     : ss->row(sy0) + sx0;
            opaque_copy_rows(ds->row(area.top) + area.left, ds->stride() / 4, from,
                             same ? copy_width : ss->stride() / 4, n, rows);
            if (snap)
                for (int dy = area.top; dy < area.bottom; ++dy)
                    snap_run_to_system_palette(ds->row(dy) + area.left, static_cast<size_t>(n));
        });
        ds->mark_dirty();
        return 1;
    }
    auto sample = [&](int px, int py, uint32_t& out) {
        if (px < sr.left || py < sr.top || px >= sr.right || py >= sr.bottom) return false;
        out = same ? copy[static_cast<size_t>(py - sr.top) * (sr.right - sr.left) + (px - sr.left)]
                   : ss->row(py)[px];
        out |= 0xFF000000u;
        return true;
    };
    return stretch(d, x, y, w, h, sx + so.x, sy + so.y, sw, sh, rop, sample) ? 1 : 0;
}

BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
    return StretchBlt(dst, x, y, w, h, src, sx, sy, w, h, rop);
}
