// Logical palettes, the emulated system palette, and colour resolution. On a palette
// display every colour drawn snaps to the nearest entry of the system palette, found
// through a 15-bit look-up table filled on demand.
#include "platform/gdi/palette.h"

#include <array>
#include <climits>
#include <unordered_map>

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

struct SystemPalette {
    std::array<PALETTEENTRY, 256> entries{};
    int used = 20;                            // entries in force: statics + realised
    std::array<int16_t, 32768> lut{};         // 15-bit colour -> entry, -1 = not yet known
    std::unordered_map<uint32_t, int> exact;  // colours the palette holds exactly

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
        lut.fill(-1);
        exact.clear();
        for (int i = 0; i < 256; ++i) {
            if (!in_use(i)) continue;
            uint32_t key =
                (uint32_t{entries[i].peRed} << 16) | (uint32_t{entries[i].peGreen} << 8) | entries[i].peBlue;
            exact.emplace(key, i);
        }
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
        uint32_t* row = screen.row(y);
        for (int x = r.left; x < r.right; ++x) row[x] = detail::snap_to_system_palette(row[x] | 0xFF000000u);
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
    int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    auto hit = p.exact.find(argb & 0xFFFFFF);
    if (hit != p.exact.end()) return 0xFF000000u | (argb & 0xFFFFFF);
    int key = ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    int16_t idx = p.lut[key];
    if (idx < 0) {
        // The cell's centre decides, so one look-up serves every colour of the cell.
        idx = static_cast<int16_t>(
            nearest(p.entries.data(), 256, (r & ~7) | 4, (g & ~7) | 4, (b & ~7) | 4, unused_entry));
        p.lut[key] = idx;
    }
    const PALETTEENTRY& e = p.entries[idx];
    return 0xFF000000u | (uint32_t{e.peRed} << 16) | (uint32_t{e.peGreen} << 8) | e.peBlue;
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
        if (background && !present) {
            uint32_t key = (uint32_t{e.peRed} << 16) | (uint32_t{e.peGreen} << 8) | e.peBlue;
            present = p.exact.count(key) > 0;
        }
        if (present) continue;
        PALETTEENTRY copy = e;
        copy.peFlags = 0;
        p.entries[next++] = copy;
        if (background) {
            p.exact.emplace((uint32_t{e.peRed} << 16) | (uint32_t{e.peGreen} << 8) | e.peBlue, next - 1);
        }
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
