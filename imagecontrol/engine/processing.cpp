#include "imagecontrol/engine/processing.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

#include "imagecontrol/engine/zcolor.h"

namespace qz {

namespace {

// The raw value that shows `color` in `img`: the nearest palette index, or the colour.
uint32_t value_for(const ZImage& img, COLORREF color) {
    if (img.bits() > 8) return color;
    return static_cast<uint32_t>(img.palette().nearest(color));
}

void fill(ZImage& img, uint32_t v) {
    if (v == 0) return;  // new images are zero already
    for (int32_t x = 0; x < img.width(); ++x) img.set_pixel_index(x, 0, v);
    for (int32_t y = 1; y < img.height(); ++y) std::memcpy(img.row(y), img.row(0), img.stride());
}

void copy_table(ZImage& dst, const ZImage& src) {
    std::memcpy(dst.color_table(), src.color_table(),
                sizeof(DibColor) * std::min(dst.color_count(), src.color_count()));
}

int floor_div2(int32_t v) {
    return v >= 0 ? v / 2 : -((-v + 1) / 2);
}

}  // namespace

void read_row_bgr(const ZImage& img, int32_t y, uint8_t* out) {
    read_row_bgr(img, y, out, 0, img.width());
}

void read_row_bgr(const ZImage& img, int32_t y, uint8_t* out, int32_t x0, int32_t x1) {
    const uint8_t* p = img.row(y);
    x0 = std::max(x0, 0);
    x1 = std::min(x1, img.width());
    if (x0 >= x1) return;
    switch (img.bits()) {
        case 24:
            std::memcpy(out + 3 * x0, p + 3 * x0, static_cast<size_t>(x1 - x0) * 3);
            return;
        case 32:
            for (int32_t x = x0; x < x1; ++x) {
                out[3 * x] = p[4 * x];
                out[3 * x + 1] = p[4 * x + 1];
                out[3 * x + 2] = p[4 * x + 2];
            }
            return;
        case 8: {
            const DibColor* t = img.color_table();
            for (int32_t x = x0; x < x1; ++x) {
                const DibColor c = t[p[x]];
                out[3 * x] = c.blue;
                out[3 * x + 1] = c.green;
                out[3 * x + 2] = c.red;
            }
            return;
        }
        default:
            for (int32_t x = x0; x < x1; ++x) {
                const COLORREF c = img.pixel_color(x, y);
                out[3 * x] = static_cast<uint8_t>(GetBValue(c));
                out[3 * x + 1] = static_cast<uint8_t>(GetGValue(c));
                out[3 * x + 2] = static_cast<uint8_t>(GetRValue(c));
            }
    }
}

ZImage init_image(int bits, int32_t width, int32_t height, COLORREF color) {
    ZImage img;
    img.create(width, height, bits);
    color &= 0xFFFFFF;
    if (bits <= 8) {
        if (color != 0) {
            const int last = img.color_count() - 1;
            img.color_table()[last] = to_dibcolor(color);
            fill(img, static_cast<uint32_t>(last));
        }
    } else {
        fill(img, color);
    }
    return img;
}

ZImage extract(const ZImage& src, const ZImageRect& sel, COLORREF back_color) {
    if (src.is_empty()) fail(EngineCode::NoImage);
    if (sel.empty()) fail(EngineCode::EmptySelection);
    ZImage out;
    out.create(sel.width(), sel.height(), src.bits());
    copy_table(out, src);
    const ZImageRect inside = sel.intersect({0, 0, src.width(), src.height()});
    if (inside != sel) fill(out, value_for(src, back_color & 0xFFFFFF));
    if (inside.empty()) return out;
    for (int32_t y = inside.top; y < inside.bottom; ++y) {
        const int32_t oy = y - sel.top;
        if (src.bits() >= 8) {
            const size_t bpp = static_cast<size_t>(src.bits()) / 8;
            std::memcpy(out.row(oy) + (inside.left - sel.left) * bpp, src.row(y) + inside.left * bpp,
                        static_cast<size_t>(inside.width()) * bpp);
        } else {
            for (int32_t x = inside.left; x < inside.right; ++x)
                out.set_pixel_index(x - sel.left, oy, src.pixel_index(x, y));
        }
    }
    return out;
}

void paste(ZImage& dst, const ZImage& piece, const ZImageRect& sel, AssignMode mode) {
    if (dst.is_empty() || piece.is_empty()) fail(EngineCode::NoImage);
    if (dst.bits() != piece.bits()) fail(EngineCode::FormatMismatch);
    if (static_cast<int>(mode) < 0 || static_cast<int>(mode) > 3) fail(EngineCode::BadArgument);
    const int32_t left = sel.left + floor_div2(sel.width() - piece.width());
    const int32_t top = sel.top + floor_div2(sel.height() - piece.height());
    const ZImageRect area = ZImageRect::from_size(left, top, piece.width(), piece.height())
                                .intersect({0, 0, dst.width(), dst.height()});
    if (area.empty()) return;
    for (int32_t y = area.top; y < area.bottom; ++y) {
        const int32_t py = y - top;
        const bool as_it_is = mode == AssignMode::Copy || mode == AssignMode::Place;
        if (as_it_is && dst.bits() >= 8) {
            const size_t bpp = static_cast<size_t>(dst.bits()) / 8;
            std::memcpy(dst.row(y) + area.left * bpp, piece.row(py) + (area.left - left) * bpp,
                        static_cast<size_t>(area.width()) * bpp);
            continue;
        }
        for (int32_t x = area.left; x < area.right; ++x) {
            const uint32_t s = piece.pixel_index(x - left, py);
            const uint32_t d = dst.pixel_index(x, y);
            uint32_t v = s;
            switch (mode) {
                case AssignMode::Copy:
                case AssignMode::Place:
                    break;
                case AssignMode::And:
                    v = s & d;
                    break;
                case AssignMode::Xor:
                    v = s ^ d;
                    break;
            }
            dst.set_pixel_index(x, y, v);
        }
    }
}

ZImage rotate(const ZImage& src, double degrees, COLORREF fill_color) {
    if (src.is_empty()) fail(EngineCode::NoImage);
    if (!std::isfinite(degrees)) fail(EngineCode::BadArgument);
    double a = std::fmod(degrees, 360.0);
    if (a < 0) a += 360.0;
    const int32_t w = src.width(), h = src.height();
    ZImage out;
    const bool quarter = std::fmod(a, 90.0) == 0.0;
    if (quarter) {
        const int turns = static_cast<int>(a / 90.0);
        if (turns % 2)
            out.create(h, w, src.bits());
        else
            out.create(w, h, src.bits());
        copy_table(out, src);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const uint32_t v = src.pixel_index(x, y);
                switch (turns) {
                    case 0:
                        out.set_pixel_index(x, y, v);
                        break;
                    case 1:
                        out.set_pixel_index(h - 1 - y, x, v);
                        break;  // clockwise
                    case 2:
                        out.set_pixel_index(w - 1 - x, h - 1 - y, v);
                        break;
                    default:
                        out.set_pixel_index(y, w - 1 - x, v);
                        break;  // counter-clockwise
                }
            }
        return out;
    }
    // Any other angle: each target pixel takes the source pixel it comes from.
    const double rad = a * M_PI / 180.0, c = std::cos(rad), s = std::sin(rad);
    const double nw = std::abs(w * c) + std::abs(h * s), nh = std::abs(w * s) + std::abs(h * c);
    const int64_t ow = static_cast<int64_t>(std::ceil(nw - 1e-9)),
                  oh = static_cast<int64_t>(std::ceil(nh - 1e-9));
    out.create(static_cast<int32_t>(std::max<int64_t>(1, ow)), static_cast<int32_t>(std::max<int64_t>(1, oh)),
               src.bits());
    copy_table(out, src);
    fill(out, value_for(src, fill_color & 0xFFFFFF));
    const double cx = w / 2.0, cy = h / 2.0, ocx = out.width() / 2.0, ocy = out.height() / 2.0;
    for (int32_t y = 0; y < out.height(); ++y)
        for (int32_t x = 0; x < out.width(); ++x) {
            const double dx = x + 0.5 - ocx, dy = y + 0.5 - ocy;
            // Inverse of a clockwise turn (y grows downwards).
            const double sx = dx * c + dy * s + cx, sy = -dx * s + dy * c + cy;
            const int32_t ix = static_cast<int32_t>(std::floor(sx)),
                          iy = static_cast<int32_t>(std::floor(sy));
            if (ix >= 0 && iy >= 0 && ix < w && iy < h) out.set_pixel_index(x, y, src.pixel_index(ix, iy));
        }
    return out;
}

ZImage increase_colors(const ZImage& src, int bits) {
    if (src.is_empty()) fail(EngineCode::NoImage);
    if (!valid_depth(bits) || bits < src.bits()) fail(EngineCode::BadArgument);
    ZImage out;
    out.create(src.width(), src.height(), bits);
    if (bits <= 8) {
        copy_table(out, src);
        for (int32_t y = 0; y < src.height(); ++y)
            for (int32_t x = 0; x < src.width(); ++x) out.set_pixel_index(x, y, src.pixel_index(x, y));
        return out;
    }
    std::vector<uint8_t> line(static_cast<size_t>(src.width()) * 3);
    for (int32_t y = 0; y < src.height(); ++y) {
        read_row_bgr(src, y, line.data());
        uint8_t* d = out.row(y);
        if (bits == 24) {
            std::memcpy(d, line.data(), line.size());
            continue;
        }
        for (int32_t x = 0; x < src.width(); ++x)
            out.set_pixel_index(x, y, RGB(line[3 * x + 2], line[3 * x + 1], line[3 * x]));
    }
    return out;
}

COLORREF get_color(const ZImage& img, int32_t x, int32_t y) {
    if (img.is_empty()) fail(EngineCode::NoImage);
    if (!img.contains(x, y)) fail(EngineCode::OutsideImage);
    return img.pixel_color(x, y);
}

namespace {
// Clips the area x0 .. x1, y0 .. y1 to the image; false when nothing is left.
bool clip_to_image(const ZImage& img, int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, img.width());
    y1 = std::min(y1, img.height());
    return x0 < x1 && y0 < y1;
}
}  // namespace

void to_argb32(const ZImage& img, uint32_t* dst, size_t stride) {
    to_argb32(img, dst, stride, 0, 0, img.width(), img.height());
}

void from_argb32(ZImage& img, const uint32_t* src, size_t stride) {
    from_argb32(img, src, stride, 0, 0, img.width(), img.height());
}

void to_argb32(const ZImage& img, uint32_t* dst, size_t stride, int32_t x0, int32_t y0, int32_t x1,
               int32_t y1) {
    if (!clip_to_image(img, x0, y0, x1, y1)) return;
    auto out_row = [&](int32_t y) {
        return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(dst) + stride * y);
    };
    auto argb = [](uint32_t b, uint32_t g, uint32_t r) { return 0xFF000000u | (r << 16) | (g << 8) | b; };
    // The common depths straight from the rows; the others through a row of colours.
    switch (img.bits()) {
        case 24:
            for (int32_t y = y0; y < y1; ++y) {
                const uint8_t* p = img.row(y);
                uint32_t* d = out_row(y);
                int32_t x = x0;
                if constexpr (std::endian::native == std::endian::little) {
                    // Four pixels from three words: B0 G0 R0 B1 | G1 R1 B2 G2 | R2 B3 G3 R3 (the
                    // alpha byte covers the byte of the next pixel each word brings along).
                    for (; x + 4 <= x1; x += 4) {
                        uint32_t w[3];
                        std::memcpy(w, p + 3 * x, sizeof w);
                        d[x] = 0xFF000000u | w[0];
                        d[x + 1] = 0xFF000000u | (w[0] >> 24) | (w[1] << 8);
                        d[x + 2] = 0xFF000000u | (w[1] >> 16) | (w[2] << 16);
                        d[x + 3] = 0xFF000000u | (w[2] >> 8);
                    }
                }
                for (; x < x1; ++x) d[x] = argb(p[3 * x], p[3 * x + 1], p[3 * x + 2]);
            }
            return;
        case 32:
            for (int32_t y = y0; y < y1; ++y) {
                const uint8_t* p = img.row(y);
                uint32_t* d = out_row(y);
                for (int32_t x = x0; x < x1; ++x) d[x] = argb(p[4 * x], p[4 * x + 1], p[4 * x + 2]);
            }
            return;
        case 8: {
            uint32_t table[256];
            const DibColor* t = img.color_table();
            for (int i = 0; i < 256; ++i) table[i] = argb(t[i].blue, t[i].green, t[i].red);
            for (int32_t y = y0; y < y1; ++y) {
                const uint8_t* p = img.row(y);
                uint32_t* d = out_row(y);
                for (int32_t x = x0; x < x1; ++x) d[x] = table[p[x]];
            }
            return;
        }
        default:
            break;
    }
    std::vector<uint8_t> line(static_cast<size_t>(img.width()) * 3);
    for (int32_t y = y0; y < y1; ++y) {
        read_row_bgr(img, y, line.data(), x0, x1);
        uint32_t* d = out_row(y);
        for (int32_t x = x0; x < x1; ++x) d[x] = argb(line[3 * x], line[3 * x + 1], line[3 * x + 2]);
    }
}

namespace {
// The palette search of the last palette drawn on by this thread, kept for the next drawing
// on an image of the same palette (a caption strip written page after page): its colours
// are looked up once, and its tables are not made anew for each drawing.
ColorMapper& mapper_for(const ZPalette& pal) {
    thread_local std::optional<std::pair<ZPalette, ColorMapper>> last;
    if (!last || !(last->first == pal)) {
        last.reset();
        last.emplace(pal, ColorMapper(pal));
    }
    return last->second;
}

// Maps drawn colours to the raw values that store them: the nearest palette entry at 8 bits
// or fewer, else the colour itself (no palette search is set up for those). The search is
// taken when the first colour needs it.
class DrawnValues {
  public:
    explicit DrawnValues(const ZImage& img) : img_(img), indexed_(img.bits() <= 8) {}
    uint32_t operator()(int r, int g, int b) {
        if (!indexed_) return RGB(r, g, b);
        if (!mapper_) mapper_ = &mapper_for(img_.palette());
        return static_cast<uint32_t>(mapper_->map(r, g, b));
    }

  private:
    const ZImage& img_;
    const bool indexed_;
    ColorMapper* mapper_ = nullptr;
};
}  // namespace

void from_argb32(ZImage& img, const uint32_t* src, size_t stride, int32_t x0, int32_t y0, int32_t x1,
                 int32_t y1) {
    if (!clip_to_image(img, x0, y0, x1, y1)) return;
    auto in_row = [&](int32_t y) {
        return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(src) + stride * y);
    };
    if (img.bits() == 24) {
        // The colours go straight into the rows: a pixel left as it was gets its own bytes again.
        for (int32_t y = y0; y < y1; ++y) {
            uint8_t* p = img.row(y);
            const uint32_t* s = in_row(y);
            int32_t x = x0;
            if constexpr (std::endian::native == std::endian::little) {
                // Four pixels into three words: B0 G0 R0 B1 | G1 R1 B2 G2 | R2 B3 G3 R3.
                for (; x + 4 <= x1; x += 4) {
                    const uint32_t w[3] = {(s[x] & 0xFFFFFFu) | (s[x + 1] << 24),
                                           ((s[x + 1] >> 8) & 0xFFFFu) | (s[x + 2] << 16),
                                           ((s[x + 2] >> 16) & 0xFFu) | (s[x + 3] << 8)};
                    std::memcpy(p + 3 * x, w, sizeof w);
                }
            }
            for (; x < x1; ++x) {
                p[3 * x] = static_cast<uint8_t>(s[x]);
                p[3 * x + 1] = static_cast<uint8_t>(s[x] >> 8);
                p[3 * x + 2] = static_cast<uint8_t>(s[x] >> 16);
            }
        }
        return;
    }
    std::vector<uint8_t> line(static_cast<size_t>(img.width()) * 3);
    DrawnValues value_of(img);
    for (int32_t y = y0; y < y1; ++y) {
        read_row_bgr(img, y, line.data(), x0, x1);
        const uint32_t* s = in_row(y);
        for (int32_t x = x0; x < x1; ++x) {
            const int r = (s[x] >> 16) & 0xFF, g = (s[x] >> 8) & 0xFF, b = s[x] & 0xFF;
            if (line[3 * x] == b && line[3 * x + 1] == g && line[3 * x + 2] == r) continue;
            img.set_pixel_index(x, y, value_of(r, g, b));
        }
    }
}

void outline_rect(ZImage& img, const ZImageRect& box, COLORREF color) {
    if (img.is_empty() || box.empty()) return;
    color &= 0xFFFFFF;
    const uint32_t value = DrawnValues(img)(GetRValue(color), GetGValue(color), GetBValue(color));
    // As the write-back of a drawing: a pixel that shows the colour already keeps its value.
    auto put = [&](int32_t x, int32_t y) {
        if (img.pixel_color(x, y) != color) img.set_pixel_index(x, y, value);
    };
    // The top and bottom rows whole, then the left and right columns between them.
    const int32_t x0 = std::max(box.left, 0), x1 = std::min(box.right, img.width());
    const int32_t y0 = std::max(box.top + 1, 0), y1 = std::min(box.bottom - 1, img.height());
    auto row = [&](int32_t y) {
        if (y >= 0 && y < img.height())
            for (int32_t x = x0; x < x1; ++x) put(x, y);
    };
    auto column = [&](int32_t x) {
        if (x >= 0 && x < img.width())
            for (int32_t y = y0; y < y1; ++y) put(x, y);
    };
    row(box.top);
    if (box.bottom - 1 > box.top) row(box.bottom - 1);
    column(box.left);
    if (box.right - 1 > box.left) column(box.right - 1);
}

}  // namespace qz
