#include "imagecontrol/engine/zcolor.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "imagecontrol/engine/processing.h"

namespace qz {

// ---- ColorMapper ---------------------------------------------------------------

namespace {
constexpr size_t CacheSize = 1 << 16;
inline uint32_t key_of(int r, int g, int b) {
    return 0x1000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}
inline size_t slot_of(uint32_t key) {
    return ((key * 2654435761u) >> 16) & (CacheSize - 1);
}
}  // namespace

ColorMapper::ColorMapper(const ZPalette& pal) {
    for (int i = 0; i < pal.size(); ++i)
        by_green_.push_back({GetRValue(pal[i]), GetGValue(pal[i]), GetBValue(pal[i]), i});
    std::stable_sort(by_green_.begin(), by_green_.end(),
                     [](const Entry& a, const Entry& b) { return a.g < b.g; });
    cache_key_.assign(CacheSize, 0);
    cache_val_.assign(CacheSize, 0);
    exact_key_.assign(1024, 0);
    exact_val_.assign(1024, 0);
    for (int i = pal.size() - 1; i >= 0; --i) {  // the first of equal entries wins
        const uint32_t key = key_of(GetRValue(pal[i]), GetGValue(pal[i]), GetBValue(pal[i]));
        size_t k = (key * 2654435761u) & 1023;
        while (exact_key_[k] && exact_key_[k] != key) k = (k + 1) & 1023;
        exact_key_[k] = key;
        exact_val_[k] = static_cast<int16_t>(i);
    }
}

int ColorMapper::search(int r, int g, int b) const {
    if (by_green_.empty()) return 0;
    // Start at the first entry with this green and widen both ways while the green
    // difference alone can still beat the best distance.
    const size_t start = static_cast<size_t>(std::lower_bound(by_green_.begin(), by_green_.end(), g,
                                                              [](const Entry& e, int v) { return e.g < v; }) -
                                             by_green_.begin());
    long best = -1;
    int best_index = 0;
    auto consider = [&](const Entry& e) {
        const long dr = e.r - r, dg = e.g - g, db = e.b - b;
        const long d = dr * dr + dg * dg + db * db;
        if (best < 0 || d < best || (d == best && e.index < best_index)) {
            best = d;
            best_index = e.index;
        }
    };
    size_t up = start;
    size_t down = start;
    bool go_up = true, go_down = true;
    while (go_up || go_down) {
        if (go_up) {
            if (up >= by_green_.size())
                go_up = false;
            else {
                const long dg = by_green_[up].g - g;
                if (best >= 0 && dg * dg > best)
                    go_up = false;
                else
                    consider(by_green_[up++]);
            }
        }
        if (go_down) {
            if (down == 0)
                go_down = false;
            else {
                const long dg = g - by_green_[down - 1].g;
                if (best >= 0 && dg * dg > best)
                    go_down = false;
                else
                    consider(by_green_[--down]);
            }
        }
    }
    return best_index;
}

int ColorMapper::map(int r, int g, int b) {
    const uint32_t key = key_of(r, g, b);
    const size_t slot = slot_of(key);
    if (cache_key_[slot] == key) return cache_val_[slot];
    const int idx = search(r, g, b);
    cache_key_[slot] = key;
    cache_val_[slot] = static_cast<int16_t>(idx);
    return idx;
}

int ColorMapper::map_coarse(int r, int g, int b) {
    if (coarse_.empty()) coarse_.assign(size_t(1) << 18, -1);
    const size_t cell = (size_t(r >> 2) << 12) | (size_t(g >> 2) << 6) | size_t(b >> 2);
    int16_t& v = coarse_[cell];
    if (v < 0) v = static_cast<int16_t>(search((r & ~3) | 2, (g & ~3) | 2, (b & ~3) | 2));
    return v;
}

int ColorMapper::exact(int r, int g, int b) const {
    const uint32_t key = key_of(r, g, b);
    for (size_t k = (key * 2654435761u) & 1023; exact_key_[k]; k = (k + 1) & 1023)
        if (exact_key_[k] == key) return exact_val_[k];
    return -1;
}

// ---- Requests and palettes --------------------------------------------------------

int reduce_request(const ZImage& img, int colors, bool optimize) {
    if (img.is_empty()) fail(EngineCode::NoImage);
    if (colors < 2 || colors > 256) fail(EngineCode::BadColorCount);
    if (!optimize) {
        if (colors > 240) colors = 240;
        if (colors >= 3 && colors <= 15) fail(EngineCode::TooFewColors);
    }
    if (img.bits() <= 8 && (1 << img.bits()) < colors) fail(EngineCode::FormatMismatch);
    return colors;
}

ZPalette ZColor::fixed_palette(int n) {
    if (n <= 2) return ZPalette({RGB(0, 0, 0), RGB(255, 255, 255)});
    // The grid of red, green and blue levels with the most entries within n; among
    // equals the most even one, green finest, blue coarsest.
    int best_r = 2, best_g = 2, best_b = 2, best_n = 0, best_spread = 1 << 30;
    for (int r = 2; r <= 16; ++r)
        for (int g = r; g <= 16; ++g)
            for (int b = 2; b <= r; ++b) {
                const int k = r * g * b;
                if (k > n) continue;
                const int spread = g - b;
                if (k > best_n || (k == best_n && spread < best_spread)) {
                    best_n = k;
                    best_spread = spread;
                    best_r = r, best_g = g, best_b = b;
                }
            }
    std::vector<COLORREF> colors;
    for (int r = 0; r < best_r; ++r)
        for (int g = 0; g < best_g; ++g)
            for (int b = 0; b < best_b; ++b)
                colors.push_back(RGB(r * 255 / (best_r - 1), g * 255 / (best_g - 1), b * 255 / (best_b - 1)));
    return ZPalette(std::move(colors));
}

namespace {

// One occupied cell of the 5-5-5 histogram, with the sums of the true colours in it.
struct Cell {
    uint64_t count = 0, r = 0, g = 0, b = 0;
    double mean(int axis) const { return double(axis == 0 ? r : axis == 1 ? g : b) / double(count); }
};

struct Box {
    size_t begin, end;  // cells [begin, end)
    double error = 0;   // weighted squared error around the box's mean
    int axis = 0;       // axis of the largest spread
};

void measure(Box& box, const std::vector<Cell>& cells) {
    double n = 0, s[3] = {0, 0, 0}, q[3] = {0, 0, 0};
    for (size_t i = box.begin; i < box.end; ++i) {
        const Cell& c = cells[i];
        const double k = double(c.count);
        n += k;
        for (int a = 0; a < 3; ++a) {
            const double m = c.mean(a);
            s[a] += k * m;
            q[a] += k * m * m;
        }
    }
    double var[3];
    for (int a = 0; a < 3; ++a) var[a] = q[a] - s[a] * s[a] / n;
    box.axis = int(std::max_element(var, var + 3) - var);
    box.error = box.end - box.begin > 1 ? var[0] + var[1] + var[2] : -1;
}

// Distinct colours of the image with their counts, or nothing when there are more than n.
bool distinct_colors(const ZImage& img, int n, std::vector<COLORREF>& out) {
    std::vector<uint32_t> table(1024, 0);  // open addressing, 0 = empty, else colour | 1 << 24
    int found = 0;
    std::vector<uint8_t> line(static_cast<size_t>(img.width()) * 3);
    for (int32_t y = 0; y < img.height(); ++y) {
        read_row_bgr(img, y, line.data());
        for (int32_t x = 0; x < img.width(); ++x) {
            const uint32_t key = key_of(line[3 * x + 2], line[3 * x + 1], line[3 * x]);
            size_t i = (key * 2654435761u) & 1023;
            while (table[i] && table[i] != key) i = (i + 1) & 1023;
            if (table[i]) continue;
            if (++found > n) return false;
            table[i] = key;
            out.push_back(RGB((key >> 16) & 0xFF, (key >> 8) & 0xFF, key & 0xFF));
        }
    }
    return true;
}

}  // namespace

ZPalette ZColor::median_cut(const ZImage& src, int n) {
    if (src.is_empty()) fail(EngineCode::NoImage);
    n = std::clamp(n, 1, 256);
    std::vector<COLORREF> exact;
    if (distinct_colors(src, n, exact)) {
        std::sort(exact.begin(), exact.end());
        return ZPalette(std::move(exact));
    }
    // Histogram of 5-5-5 cells holding the sums of the full colours.
    std::vector<Cell> hist(32768);
    std::vector<uint8_t> line(static_cast<size_t>(src.width()) * 3);
    for (int32_t y = 0; y < src.height(); ++y) {
        read_row_bgr(src, y, line.data());
        for (int32_t x = 0; x < src.width(); ++x) {
            const uint8_t b = line[3 * x], g = line[3 * x + 1], r = line[3 * x + 2];
            Cell& c = hist[((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3)];
            ++c.count;
            c.r += r;
            c.g += g;
            c.b += b;
        }
    }
    std::vector<Cell> cells;
    for (const Cell& c : hist)
        if (c.count) cells.push_back(c);
    std::vector<Box> boxes{{0, cells.size()}};
    measure(boxes[0], cells);
    while (static_cast<int>(boxes.size()) < n) {
        auto it = std::max_element(boxes.begin(), boxes.end(),
                                   [](const Box& a, const Box& b) { return a.error < b.error; });
        if (it->error <= 0) break;
        Box box = *it;
        const int axis = box.axis;
        std::sort(cells.begin() + static_cast<long>(box.begin), cells.begin() + static_cast<long>(box.end),
                  [axis](const Cell& a, const Cell& b) { return a.mean(axis) < b.mean(axis); });
        uint64_t total = 0;
        for (size_t i = box.begin; i < box.end; ++i) total += cells[i].count;
        uint64_t acc = 0;
        size_t cut = box.begin;
        while (cut < box.end - 1 && acc + cells[cut].count <= total / 2) acc += cells[cut++].count;
        if (cut == box.begin) cut = box.begin + 1;
        Box lo{box.begin, cut}, hi{cut, box.end};
        measure(lo, cells);
        measure(hi, cells);
        *it = lo;
        boxes.push_back(hi);
    }
    std::vector<COLORREF> colors;
    for (const Box& box : boxes) {
        uint64_t k = 0, r = 0, g = 0, b = 0;
        for (size_t i = box.begin; i < box.end; ++i) {
            k += cells[i].count;
            r += cells[i].r;
            g += cells[i].g;
            b += cells[i].b;
        }
        colors.push_back(RGB(int((r + k / 2) / k), int((g + k / 2) / k), int((b + k / 2) / k)));
    }
    return ZPalette(std::move(colors));
}

namespace {

int depth_for(int colors) {
    return colors <= 2 ? 1 : colors <= 16 ? 4 : 8;
}

// Maps src onto pal into a new image of `bits` per pixel; `coarse` looks colours up
// by their 6-bit cells (quantising), else each colour finds its exact nearest entry.
ZImage map_into(const ZImage& src, const ZPalette& pal, bool dither, bool no_bleed, int bits, bool coarse) {
    if (src.is_empty()) fail(EngineCode::NoImage);
    if (pal.empty()) fail(EngineCode::BadArgument);
    ZImage out;
    out.create(src.width(), src.height(), bits);
    out.set_palette(pal);
    ColorMapper mapper(pal);
    const int32_t w = src.width();
    std::vector<uint8_t> line(static_cast<size_t>(w) * 3);
    // Errors (x16) of this row and the next, one pixel of margin on each side.
    std::vector<int> cur(static_cast<size_t>(w + 2) * 3, 0), next(cur.size(), 0);
    for (int32_t y = 0; y < src.height(); ++y) {
        read_row_bgr(src, y, line.data());
        uint8_t* d = out.row(y);
        for (int32_t x = 0; x < w; ++x) {
            const int b0 = line[3 * x], g0 = line[3 * x + 1], r0 = line[3 * x + 2];
            int idx;
            if (!dither) {
                idx = coarse ? mapper.map_coarse(r0, g0, b0) : mapper.map(r0, g0, b0);
            } else if (no_bleed && (idx = mapper.exact(r0, g0, b0)) >= 0) {
                // kept as it is; passes no error on
            } else {
                int* e = &cur[static_cast<size_t>(x + 1) * 3];
                const int r = std::clamp(r0 + (e[0] + 8) / 16, 0, 255);
                const int g = std::clamp(g0 + (e[1] + 8) / 16, 0, 255);
                const int b = std::clamp(b0 + (e[2] + 8) / 16, 0, 255);
                idx = coarse ? mapper.map_coarse(r, g, b) : mapper.map(r, g, b);
                const COLORREF c = pal[idx];
                const int er = r - GetRValue(c), eg = g - GetGValue(c), eb = b - GetBValue(c);
                const int err[3] = {er, eg, eb};
                for (int a = 0; a < 3; ++a) {
                    cur[static_cast<size_t>(x + 2) * 3 + a] += err[a] * 7;
                    next[static_cast<size_t>(x) * 3 + a] += err[a] * 3;
                    next[static_cast<size_t>(x + 1) * 3 + a] += err[a] * 5;
                    next[static_cast<size_t>(x + 2) * 3 + a] += err[a];
                }
            }
            if (bits == 8)
                d[x] = static_cast<uint8_t>(idx);
            else
                out.set_pixel_index(x, y, static_cast<uint32_t>(idx));
        }
        std::swap(cur, next);
        std::fill(next.begin(), next.end(), 0);
    }
    return out;
}

}  // namespace

ZImage ZColor::map_to_palette(const ZImage& src, const ZPalette& pal, bool dither, bool no_bleed) {
    if (pal.size() > 256) fail(EngineCode::BadArgument);
    return map_into(src, pal, dither, no_bleed, 8, false);
}

ZImage ZColor::reduce_colors(const ZImage& src, int colors, ReduceOptions opt) {
    colors = reduce_request(src, colors, opt.optimize);
    // An image with no more colours than asked keeps them exactly; otherwise the
    // colours are looked up by their cells, as fine as the quantiser itself.
    std::vector<COLORREF> exact;
    if (opt.optimize && distinct_colors(src, colors, exact)) {
        std::sort(exact.begin(), exact.end());
        return map_into(src, ZPalette(std::move(exact)), false, false, depth_for(colors), false);
    }
    const ZPalette pal = opt.optimize ? median_cut(src, colors) : fixed_palette(colors);
    return map_into(src, pal, opt.dither, opt.no_bleed, depth_for(colors), true);
}

ZPalette create_palette(int count, std::span<const int32_t> colors, bool keep_static) {
    if (count < 2 || count > 256 || colors.size() < static_cast<size_t>(count))
        fail(EngineCode::BadPaletteCount);
    if (keep_static && count > 236) fail(EngineCode::TooManyWithStatic);
    std::vector<COLORREF> entries(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) entries[i] = static_cast<COLORREF>(colors[i]) & 0xFFFFFF;
    return ZPalette(std::move(entries));
}

std::vector<int32_t> get_palette(const ZImage& img) {
    if (img.is_empty()) fail(EngineCode::NoImage);
    if (img.bits() > 8) fail(EngineCode::NotPaletted);
    const ZPalette pal = img.palette();
    std::vector<int32_t> out;
    for (COLORREF c : pal.colors()) out.push_back(static_cast<int32_t>(c));
    return out;
}

COLORREF get_pal_color(const ZPalette& pal, int index) {
    if (index < 0 || index >= pal.size()) fail(EngineCode::BadArgument);
    return pal[index];
}

namespace {
// The system's twenty static colours: ten at the start of the screen palette, ten at the end.
constexpr std::array<COLORREF, 20> StaticColors = {
    RGB(0, 0, 0),       RGB(128, 0, 0),     RGB(0, 128, 0),     RGB(128, 128, 0),   RGB(0, 0, 128),
    RGB(128, 0, 128),   RGB(0, 128, 128),   RGB(192, 192, 192), RGB(192, 220, 192), RGB(166, 202, 240),
    RGB(255, 251, 240), RGB(160, 160, 164), RGB(128, 128, 128), RGB(255, 0, 0),     RGB(0, 255, 0),
    RGB(255, 255, 0),   RGB(0, 0, 255),     RGB(255, 0, 255),   RGB(0, 255, 255),   RGB(255, 255, 255)};
}  // namespace

ZPalette screen_palette(const ZPalette& pal, bool keep_static) {
    std::vector<COLORREF> out(256, 0);
    if (!keep_static) {
        for (int i = 0; i < std::min(256, pal.size()); ++i) out[i] = pal[i];
        return ZPalette(std::move(out));
    }
    for (int i = 0; i < 10; ++i) {
        out[i] = StaticColors[i];
        out[246 + i] = StaticColors[10 + i];
    }
    for (int i = 0; i < std::min(236, pal.size()); ++i) out[10 + i] = pal[i];
    return ZPalette(std::move(out));
}

ZPalette screen_palette_for(const ZImage& img) {
    if (img.is_empty()) fail(EngineCode::NoImage);
    if (img.bits() <= 8) return screen_palette(img.palette());
    std::vector<COLORREF> colors = ZColor::fixed_palette(240).colors();
    for (int i = 0; i < 16; ++i) colors.push_back(RGB(i * 17, i * 17, i * 17));
    return ZPalette(std::move(colors));
}

}  // namespace qz
