// Icons and cursors: AND mask then XOR image, as the screen combines them; 32-bit
// images with an alpha channel are blended instead.
#include "platform/gdi/icon.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "platform/gdi/byte_io.h"
#include "platform/gdi/dc_internal.h"
#include "platform/gdi/dib.h"
#include "platform/runtime/path_internal.h"

namespace gdi {

namespace {

// One entry of an icon or cursor file's directory, 16 bytes after the file's 6-byte header
// (reserved, type 1 icon or 2 cursor, count): width, height, colours, reserved, planes or the
// hotspot's x, bits or its y, the image's size and offset.
struct IconEntry {
    int width = 0;
    uint16_t planes_or_x = 0;
    uint16_t bits_or_y = 0;
    uint32_t bytes = 0, offset = 0;
};

IconEntry icon_entry(ByteReader& in, int i) {
    in.seek(6 + 16 * static_cast<size_t>(i));
    IconEntry e;
    const uint8_t w = in.u8();
    e.width = w ? w : 256;
    in.skip(3);
    e.planes_or_x = in.u16();
    e.bits_or_y = in.u16();
    e.bytes = in.u32();
    e.offset = in.u32();
    return e;
}

struct PngReader {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
};

cairo_status_t read_png(void* closure, unsigned char* out, unsigned int length) {
    auto* r = static_cast<PngReader*>(closure);
    if (r->size - r->pos < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, r->data + r->pos, length);
    r->pos += length;
    return CAIRO_STATUS_SUCCESS;
}

// Icon images are at most 1024 pixels a side; a PNG that says it is larger (in its
// header, which comes first) is refused before anything is decoded.
bool png_size_ok(const uint8_t* data, size_t size) {
    if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
    auto be32 = [&](size_t at) {
        return (uint32_t{data[at]} << 24) | (uint32_t{data[at + 1]} << 16) | (uint32_t{data[at + 2]} << 8) |
               data[at + 3];
    };
    uint32_t w = be32(16), h = be32(20);
    return w >= 1 && h >= 1 && w <= 1024 && h <= 1024;
}

// An icon of straight-alpha colours from a cairo image of premultiplied ones.
detail::IconObj* icon_from_cairo_image(cairo_surface_t* s) {
    auto* icon = new detail::IconObj;
    icon->width = cairo_image_surface_get_width(s);
    icon->height = cairo_image_surface_get_height(s);
    icon->has_alpha = true;
    icon->and_mask.assign(static_cast<size_t>(icon->width) * icon->height, 0);
    cairo_surface_flush(s);
    for (int y = 0; y < icon->height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                                            y * cairo_image_surface_get_stride(s));
        for (int x = 0; x < icon->width; ++x) {
            // Un-premultiply so blending can use straight colours.
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            uint32_t r = a ? ((p >> 16) & 0xFF) * 255 / a : 0, g = a ? ((p >> 8) & 0xFF) * 255 / a : 0,
                     b = a ? (p & 0xFF) * 255 / a : 0;
            icon->color.push_back((a << 24) | (r << 16) | (g << 8) | b);
        }
    }
    return icon;
}

detail::IconObj* icon_from_png(const uint8_t* data, size_t size) {
    if (!png_size_ok(data, size)) return nullptr;
    PngReader reader{data, size};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(read_png, &reader);
    detail::IconObj* icon = nullptr;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS &&
        cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32 &&
        Surface::size_ok(cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)) &&
        cairo_image_surface_get_width(s) <= 1024 && cairo_image_surface_get_height(s) <= 1024)
        icon = icon_from_cairo_image(s);
    cairo_surface_destroy(s);
    return icon;
}

// One image of an icon file: a DIB whose height counts the XOR image and the AND mask.
detail::IconObj* icon_from_dib(const uint8_t* data, size_t size) {
    if (size < 40) return nullptr;
    std::vector<uint8_t> head(data, data + std::min<size_t>(size, 40 + 256 * 4));
    head.resize(40 + 256 * 4, 0);
    auto* info = reinterpret_cast<BITMAPINFO*>(head.data());
    BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize != 40 || h.biHeight <= 0 || h.biHeight % 2 != 0 || h.biWidth > 1024 || h.biHeight > 2048)
        return nullptr;
    h.biHeight /= 2;
    h.biSizeImage = 0;
    if (!dib_header_ok(info)) return nullptr;
    size_t offset = dib_header_bytes(info);
    size_t xor_size = dib_image_size(h);
    size_t mask_stride = ((static_cast<size_t>(h.biWidth) + 31) / 32) * 4;
    size_t mask_size = mask_stride * static_cast<size_t>(h.biHeight);
    if (offset > size || size - offset < xor_size + mask_size) return nullptr;
    auto image = dib_to_surface(info, data + offset, xor_size);
    if (!image) return nullptr;
    auto* icon = new detail::IconObj;
    icon->width = h.biWidth;
    icon->height = h.biHeight;
    const uint8_t* xor_bits = data + offset;
    const uint8_t* mask_bits = xor_bits + xor_size;
    size_t xor_stride = dib_stride(h);
    for (int y = 0; y < icon->height; ++y) {
        int src_row = icon->height - 1 - y;  // bottom-up
        for (int x = 0; x < icon->width; ++x) {
            uint32_t c = image->row(y)[x] & 0xFFFFFF;
            if (h.biBitCount == 32) {
                uint32_t a = xor_bits[xor_stride * src_row + 4 * x + 3];
                if (a) icon->has_alpha = true;
                c |= a << 24;
            }
            icon->color.push_back(c);
            icon->and_mask.push_back((mask_bits[mask_stride * src_row + x / 8] >> (7 - x % 8)) & 1);
        }
    }
    return icon;
}

}  // namespace

HICON icon_from_file_data(const void* data, size_t size, int want_size) {
    const auto* d = static_cast<const uint8_t*>(data);
    if (!d) return nullptr;
    ByteReader in({d, size});
    const uint16_t reserved = in.u16(), type = in.u16(), count = in.u16();
    if (!in.ok() || reserved != 0) return nullptr;
    if ((type != 1 && type != 2) || count == 0 || size < 6 + 16u * count) return nullptr;
    int best = -1;
    long best_score = 0;
    for (int i = 0; i < count; ++i) {
        const IconEntry e = icon_entry(in, i);
        const uint32_t bytes = e.bytes, offset = e.offset;
        if (offset > size || bytes > size - offset || bytes == 0) continue;
        int bits = type == 1 ? e.bits_or_y : 0;
        long score = -1000L * std::abs(e.width - want_size) + bits;
        if (best < 0 || score > best_score) {
            best = i;
            best_score = score;
        }
    }
    if (best < 0) return nullptr;
    const IconEntry e = icon_entry(in, best);
    const uint8_t* img = d + e.offset;
    size_t len = e.bytes;
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    detail::IconObj* icon =
        len >= 8 && std::memcmp(img, kPng, 8) == 0 ? icon_from_png(img, len) : icon_from_dib(img, len);
    if (!icon) return nullptr;
    icon->is_icon = type == 1;
    if (type == 2) icon->hotspot = POINT{e.planes_or_x, e.bits_or_y};
    detail::register_object(icon);
    return icon;
}

HICON icon_from_drawing(cairo_surface_t* image) {
    if (!image || cairo_surface_status(image) != CAIRO_STATUS_SUCCESS ||
        cairo_image_surface_get_format(image) != CAIRO_FORMAT_ARGB32)
        return nullptr;
    detail::IconObj* icon = icon_from_cairo_image(image);
    detail::register_object(icon);
    return icon;
}

HICON load_icon_file(const std::string& path) {
    // Read with the system's own calls: a process's first C++ file stream sets up the
    // library's locales, which costs more than a small icon.
    constexpr size_t kLargest = 16 * 1024 * 1024;
    std::string bytes;
    int64_t length = 0;
    if (!rt::detail::read_linux_file(path, bytes, kLargest, &length) || bytes.empty() ||
        length > static_cast<int64_t>(kLargest))
        return nullptr;
    return icon_from_file_data(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::vector<uint32_t> icon_pixels(HICON icon) {
    auto* i = detail::as<detail::IconObj>(icon, detail::Kind::Icon);
    if (!i || !i->is_icon) return {};
    std::vector<uint32_t> out(i->color.size());
    for (size_t k = 0; k < out.size(); ++k) {
        const bool kept = k < i->and_mask.size() && i->and_mask[k];
        out[k] = i->has_alpha ? i->color[k] : kept ? 0 : (i->color[k] | 0xFF000000u);
    }
    return out;
}

SIZE icon_size(HICON icon) {
    auto* i = detail::as<detail::IconObj>(icon, detail::Kind::Icon);
    return i ? SIZE{i->width, i->height} : SIZE{};
}

POINT icon_hotspot(HICON icon) {
    auto* i = detail::as<detail::IconObj>(icon, detail::Kind::Icon);
    return i ? i->hotspot : POINT{};
}

bool is_cursor(HICON icon) {
    auto* i = detail::as<detail::IconObj>(icon, detail::Kind::Icon);
    return i && !i->is_icon;
}

}  // namespace gdi

using namespace gdi;
using namespace gdi::detail;

HICON CreateIconIndirect(const ICONINFO* info) {
    if (!info) return nullptr;
    Surface* mask = bitmap_surface(info->hbmMask);
    Surface* color = bitmap_surface(info->hbmColor);
    if (!mask) return nullptr;
    int w = mask->width();
    int h = color ? color->height() : mask->height() / 2;
    if (h <= 0 || (color && (color->width() != w || mask->height() < h))) return nullptr;
    mask->flush();
    if (color) color->flush();
    auto* icon = new IconObj;
    icon->width = w;
    icon->height = h;
    icon->is_icon = info->fIcon != 0;
    if (!icon->is_icon)
        icon->hotspot = POINT{static_cast<LONG>(info->xHotspot), static_cast<LONG>(info->yHotspot)};
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    icon->and_mask.resize(n);
    icon->color.resize(n);
    for (int y = 0; y < h; ++y) {
        const uint32_t* m = mask->row(y);
        const uint32_t* c = color ? color->row(y) : mask->row(y + h);
        uint8_t* and_row = icon->and_mask.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
        uint32_t* colour_row = icon->color.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
        for (int x = 0; x < w; ++x) {
            and_row[x] = (m[x] & 0xFFFFFF) != 0 ? 1 : 0;
            colour_row[x] = c[x] & 0xFFFFFF;
        }
    }
    register_object(icon);
    return icon;
}

BOOL DestroyIcon(HICON icon) {
    if (!as<IconObj>(icon, Kind::Icon)) return 0;
    unregister_and_free(icon);
    return 1;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
    DeviceContext* dc = dc_of(hdc);
    auto* ic = as<IconObj>(icon, Kind::Icon);
    if (!dc || !ic) return 0;
    Surface* s = target(dc);
    if (!s) return 0;
    RECT clip = clip_box(dc);
    int ox = x + dc->st.origin.x, oy = y + dc->st.origin.y;
    add_drawn(dc, intersect(RECT{ox, oy, ox + ic->width, oy + ic->height}, clip));
    // The rows and columns of the icon inside the clip box.
    const int x0 = std::max(ox, static_cast<int>(clip.left)),
              x1 = std::min(ox + ic->width, static_cast<int>(clip.right));
    const int y0 = std::max(oy, static_cast<int>(clip.top)),
              y1 = std::min(oy + ic->height, static_cast<int>(clip.bottom));
    for (int dy = y0; dy < y1; ++dy) {
        uint32_t* row = s->row(dy);
        const size_t first = static_cast<size_t>(dy - oy) * static_cast<size_t>(ic->width);
        const uint32_t* colour = ic->color.data() + first;
        const uint8_t* kept = ic->and_mask.data() + first;
        for (int ix = x0 - ox; ix < x1 - ox; ++ix) {
            const uint32_t c = colour[ix];
            if (ic->has_alpha) {
                uint32_t a = c >> 24, d = row[ox + ix], out = 0xFF000000u;
                for (int sh = 0; sh < 24; sh += 8) {
                    uint32_t cv = (c >> sh) & 0xFF, dv = (d >> sh) & 0xFF;
                    out |= ((cv * a + dv * (255 - a) + 127) / 255) << sh;
                }
                row[ox + ix] = out;
            } else {
                uint32_t d = kept[ix] ? row[ox + ix] : 0xFF000000u;
                row[ox + ix] = (d ^ (c & 0xFFFFFF)) | 0xFF000000u;
            }
        }
    }
    s->mark_dirty();
    return 1;
}
