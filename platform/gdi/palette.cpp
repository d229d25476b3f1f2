// Logical palettes, the emulated system palette, and colour resolution. On a palette
// display every colour drawn snaps to the nearest entry of the system palette, found
// through a 15-bit look-up table filled on demand.
#include "platform/gdi/palette.h"

#include <algorithm>
#include <array>
#include <climits>

#include "platform/gdi/dc_internal.h"
#include "platform/gdi/screen.h"

namespace gdi {

namespace {

// The 20 reserved colours: 10 at the start and 10 at the end of the system palette.
constexpr BYTE kStatic[20][3] = {{0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},
                                 {0, 0, 128},     {128, 0, 128},   {0, 128, 128},   {192, 192, 192},
                                 {192, 220, 192}, {166, 202, 240}, {255, 251, 240}, {160, 160, 164},
                                 {128, 128, 128}, {255, 0, 0},     {0, 255, 0},     {255, 255, 0},
                                 {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};

// Counts the system palette's changes: 1 for the palette as it starts, made or not (reading
// it does not make the palette, whose colour table a true-colour display never needs).
unsigned palette_generation = 1;

// The 15-bit cell of a colour 0x..RRGGBB: the top five bits of red, green and blue.
int cell_of(uint32_t rgb) {
    return static_cast<int>(((rgb >> 9) & 0x7C00) | ((rgb >> 6) & 0x3E0) | ((rgb >> 3) & 0x1F));
}

uint32_t rgb_of(const PALETTEENTRY& e) {
    return (uint32_t{e.peRed} << 16) | (uint32_t{e.peGreen} << 8) | e.peBlue;
}

struct SystemPalette {
    std::array<PALETTEENTRY, 256> entries{};
    int used = 20;                              // entries in force: statics + realised
    std::array<uint32_t, 32768> cell_colour{};  // 15-bit cell -> 0xFFRRGGBB of its entry, 0 = not yet known
    // The colours the palette holds exactly (0xRRGGBB, sorted), and the cells that hold
    // any of them: a colour of another cell needs no search.
    std::vector<uint32_t> exact;
    std::array<bool, 32768> exact_cells{};

    SystemPalette() { fill(); }
    void reset() {
        ++palette_generation;
        fill();
    }
    void fill() {
        entries = {};
        for (int i = 0; i < 10; ++i) entries[i] = detail::static_palette_entry(i);
        for (int i = 10; i < 20; ++i) entries[236 + i] = detail::static_palette_entry(i);
        used = 20;
        clear_lut();
    }
    void clear_lut() {
        cell_colour.fill(0);
        exact.clear();
        exact_cells.fill(false);
        for (int i = 0; i < 256; ++i)
            if (in_use(i)) add_exact(rgb_of(entries[i]));
    }
    bool holds(uint32_t rgb) const {
        return exact_cells[static_cast<size_t>(cell_of(rgb))] &&
               std::binary_search(exact.begin(), exact.end(), rgb);
    }
    void add_exact(uint32_t rgb) {
        const auto at = std::lower_bound(exact.begin(), exact.end(), rgb);
        if (at != exact.end() && *at == rgb) return;
        exact.insert(at, rgb);
        exact_cells[static_cast<size_t>(cell_of(rgb))] = true;
    }
    bool in_use(int i) const { return i < 10 || i >= 246 || i < 10 + (used - 20); }
};

SystemPalette& sys() {
    static SystemPalette p;
    return p;
}

int nearest(const PALETTEENTRY* entries, int count, int r, int g, int b, bool (*skip)(int) = nullptr) {
    int best = 0;
    long best_d = LONG_MAX;
    for (int i = 0; i < count; ++i) {
        if (skip && skip(i)) continue;
        long dr = entries[i].peRed - r, dg = entries[i].peGreen - g, db = entries[i].peBlue - b;
        long d = dr * dr + dg * dg + db * db;
        if (d < best_d) {
            best_d = d;
            best = i;
            if (d == 0) break;
        }
    }
    return best;
}

bool unused_entry(int i) {
    return !sys().in_use(i);
}

}  // namespace

std::vector<PALETTEENTRY> system_palette() {
    return std::vector<PALETTEENTRY>(sys().entries.begin(), sys().entries.end());
}

void reset_system_palette() {
    sys().reset();
}

unsigned system_palette_generation() {
    return palette_generation;
}

void map_to_system_palette(Surface& screen, const RECT& area) {
    RECT r = detail::intersect(area, RECT{0, 0, screen.width(), screen.height()});
    if (detail::empty(r)) return;
    screen.flush();
    for (int y = r.top; y < r.bottom; ++y) {
        detail::snap_run_to_system_palette(screen.row(y) + r.left, static_cast<size_t>(r.right - r.left));
    }
    screen.mark_dirty();
}

namespace detail {

PALETTEENTRY static_palette_entry(int i) {
    PALETTEENTRY e;
    if (i < 0 || i >= 20) return e;
    e.peRed = kStatic[i][0];
    e.peGreen = kStatic[i][1];
    e.peBlue = kStatic[i][2];
    return e;
}

uint32_t snap_to_system_palette(uint32_t argb) {
    SystemPalette& p = sys();
    const uint32_t rgb = argb & 0xFFFFFF;
    if (p.holds(rgb)) return 0xFF000000u | rgb;
    uint32_t& known = p.cell_colour[static_cast<size_t>(cell_of(rgb))];
    if (!known) {
        // The cell's centre decides, so one look-up serves every colour of the cell.
        const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
        const int idx =
            nearest(p.entries.data(), 256, (r & ~7) | 4, (g & ~7) | 4, (b & ~7) | 4, unused_entry);
        known = 0xFF000000u | rgb_of(p.entries[static_cast<size_t>(idx)]);
    }
    return known;
}

void snap_run_to_system_palette(uint32_t* pixels, size_t n) {
    SystemPaletteSnap snap;
    for (size_t i = 0; i < n; ++i) pixels[i] = snap(pixels[i]);
}

uint32_t resolve_color(COLORREF color, const PaletteObj* palette, bool snap) {
    uint32_t argb;
    if ((color >> 24) == 0x01) {
        // PALETTEINDEX: an entry of the DC's palette (index 0 when out of range).
        unsigned i = color & 0xFFFF;
        PALETTEENTRY e;
        if (palette && !palette->entries.empty()) e = palette->entries[i < palette->entries.size() ? i : 0];
        argb = 0xFF000000u | (uint32_t{e.peRed} << 16) | (uint32_t{e.peGreen} << 8) | e.peBlue;
    } else {
        argb = colorref_to_argb(color & 0xFFFFFF);
    }
    return snap && palette_display() ? snap_to_system_palette(argb) : argb;
}

}  // namespace detail

}  // namespace gdi

using namespace gdi;
using namespace gdi::detail;

HPALETTE CreatePalette(const LOGPALETTE* palette) {
    if (!palette || palette->palVersion != 0x300 || palette->palNumEntries == 0 ||
        palette->palNumEntries > 1024)
        return nullptr;
    auto* p = new PaletteObj;
    p->entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
    register_object(p);
    return p;
}

HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL force_background) {
    DeviceContext* dc = dc_of(hdc);
    if (!dc || !as<PaletteObj>(palette, Kind::Palette)) return nullptr;
    HPALETTE old = dc->st.palette;
    dc->st.palette_background = force_background != 0;
    if (old == palette) return old;
    ++palette->selected;
    dc->st.palette = palette;
    if (old) --old->selected;
    if (old && old->selected <= 0 && old->delete_pending) {
        unregister_and_free(old);
        return nullptr;
    }
    return old;
}

// Realising a palette in the foreground puts its colours into the entries of the system
// palette that the statics do not hold, in order, up to 236 of them; in the background
// (selected with force_background) the colours the system palette lacks go into the
// entries still free, and the others keep what is there.
UINT RealizePalette(HDC hdc) {
    DeviceContext* dc = dc_of(hdc);
    if (!dc) return GDI_ERROR;
    const PaletteObj* pal = dc_palette(dc);
    if (!pal || pal->stock) return 0;
    if (!palette_display()) return 0;
    SystemPalette& p = sys();
    const bool background = dc->st.palette_background;
    if (background)
        ++palette_generation;
    else
        p.reset();
    int next = 10 + (p.used - 20);
    UINT mapped = 0;
    for (const PALETTEENTRY& e : pal->entries) {
        if (next >= 246) break;
        bool present = false;
        for (int i = 0; i < 20 && !present; ++i) {
            PALETTEENTRY s = static_palette_entry(i);
            present = s.peRed == e.peRed && s.peGreen == e.peGreen && s.peBlue == e.peBlue;
        }
        if (background && !present) present = p.holds(rgb_of(e));
        if (present) continue;
        PALETTEENTRY copy = e;
        copy.peFlags = 0;
        p.entries[next++] = copy;
        if (background) p.add_exact(rgb_of(e));
        ++mapped;
    }
    p.used = 20 + (next - 10);
    p.clear_lut();
    return mapped;
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* out) {
    auto* p = as<PaletteObj>(palette, Kind::Palette);
    if (!p) return 0;
    UINT size = static_cast<UINT>(p->entries.size());
    if (!out) return size;
    if (start >= size) return 0;
    UINT n = std::min(count, size - start);
    for (UINT i = 0; i < n; ++i) out[i] = p->entries[start + i];
    return n;
}

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color) {
    auto* p = as<PaletteObj>(palette, Kind::Palette);
    if (!p || p->entries.empty()) return CLR_INVALID;
    return static_cast<UINT>(nearest(p->entries.data(), static_cast<int>(p->entries.size()), GetRValue(color),
                                     GetGValue(color), GetBValue(color)));
}
