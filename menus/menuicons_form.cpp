#include "menus/menuicons_form.h"

#include <array>
#include <cstdint>
#include <vector>

namespace {

// The sixteen colours of the icons (0x00RRGGBB).
constexpr uint32_t kColours[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                   0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                   0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

enum class Glyph { Book, Disc, Star, Globe, Scroll, Flag, Letter, Blank };

// What each pixel of a glyph's icon shows.
enum class Part : uint8_t { Clear, Tile, Light, Shade, Ink };

constexpr int N = 32;
using Layout = std::array<Part, N * N>;

// The pixels of an icon with this glyph: a bevelled tile with transparent corners and
// the glyph on it.
Layout layout_of(Glyph glyph) {
    Layout l{};
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            Part& p = l[static_cast<size_t>(y * N + x)];
            bool corner =
                (x + y < 3) || (N - 1 - x + y < 3) || (x + N - 1 - y < 3) || (2 * N - 2 - x - y < 3);
            if (glyph == Glyph::Blank || corner) {
                p = Part::Clear;
                continue;
            }
            p = Part::Tile;
            if (x < 2 || y < 2) p = Part::Light;
            if (x > N - 3 || y > N - 3) p = Part::Shade;
            const int dx = x - 16, dy = y - 16;
            bool on = false;
            switch (glyph) {
                case Glyph::Book:
                    on = (x >= 7 && x <= 24 && y >= 7 && y <= 25) &&
                         (x == 15 || x == 16 || y == 7 || y == 25 || (y % 4 == 0 && x != 15 && x != 16));
                    break;
                case Glyph::Disc:
                    on = dx * dx + dy * dy <= 81 && dx * dx + dy * dy >= 9;
                    break;
                case Glyph::Star:
                    on = (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy) <= 9 || (dx == 0 || dy == 0);
                    on = on && dx * dx + dy * dy <= 100;
                    break;
                case Glyph::Globe:
                    on = dx * dx + dy * dy <= 100 &&
                         (dx * dx + dy * dy >= 81 || dy == 0 || dx == 0 || dy == 5 || dy == -5);
                    break;
                case Glyph::Scroll:
                    on = x >= 8 && x <= 23 && y >= 6 && y <= 25 &&
                         (y < 9 || y > 22 || (y % 3 == 0 && x > 10 && x < 21));
                    break;
                case Glyph::Flag:
                    on = (x == 8 && y >= 5 && y <= 26) ||
                         (x > 8 && x <= 24 && y >= 6 && y <= 15 && ((x + y) % 4 < 2));
                    break;
                case Glyph::Letter:
                    on = (x >= 9 && x <= 22 && y >= 8 && y <= 23) &&
                         (x == 9 || y == 8 || y == 23 || x == 22 || x == y + 1);
                    break;
                case Glyph::Blank:
                    break;
            }
            if (on) p = Part::Ink;
        }
    }
    return l;
}

// One icon: its glyph's layout in the family's colours. `seed` varies the colours inside
// a family.
HICON make_icon(Glyph glyph, int seed) {
    static const std::array<Layout, 8> layouts = [] {
        std::array<Layout, 8> all{};
        for (size_t g = 0; g < all.size(); ++g) all[g] = layout_of(static_cast<Glyph>(g));
        return all;
    }();
    const Layout& layout = layouts[static_cast<size_t>(glyph)];
    std::vector<uint32_t> colour(N * N, 0);
    std::vector<uint8_t> mask((N / 8) * N, 0);
    const uint32_t tile = kColours[1 + (seed * 5 + 2) % 14];
    const uint32_t ink =
        kColours[(seed * 3 + 9) % 16 == (1 + (seed * 5 + 2) % 14) ? 15 : (seed * 3 + 9) % 16];
    const uint32_t shown[5] = {0, tile, 0xFFFFFF, 0x404040 & 0x808080, ink};
    for (int i = 0; i < N * N; ++i) {
        const Part p = layout[static_cast<size_t>(i)];
        if (p == Part::Clear)
            mask[static_cast<size_t>(i / 8)] |= uint8_t(0x80 >> (i % 8));
        else
            colour[static_cast<size_t>(i)] = shown[static_cast<size_t>(p)];
    }
    ICONINFO info;
    info.fIcon = 1;
    info.hbmMask = CreateBitmap(N, N, 1, 1, mask.data());
    info.hbmColor = CreateBitmap(N, N, 1, 32, colour.data());
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    return icon;
}

}  // namespace

menuicons_form::~menuicons_form() {
    free_icons();
}

void menuicons_form::Form_Load() {
    for (size_t i = 0; i < menuicon.size(); ++i)
        menuicon[i] = make_icon(i == 0 ? Glyph::Disc : Glyph::Book, int(i));
    for (size_t i = 0; i < extras.size(); ++i)
        extras[i] = make_icon(i == 0 ? Glyph::Letter : Glyph::Star, int(i) + 40);
    for (size_t i = 0; i < activity.size(); ++i) activity[i] = make_icon(Glyph::Disc, int(i) + 80);
    anecdotes = make_icon(Glyph::Scroll, 3);
    usa = make_icon(Glyph::Flag, 4);
    historyingeneral = make_icon(Glyph::Scroll, 7);
    ourworld = make_icon(Glyph::Globe, 6);
    maindict = make_icon(Glyph::Letter, 9);
    naturalhistory = make_icon(Glyph::Letter, 12);
    blank = make_icon(Glyph::Blank, 0);
}

void menuicons_form::Form_Unload(int16_t&) {
    free_icons();
}

void menuicons_form::free_icons() {
    auto drop = [](HICON& h) {
        if (h) DestroyIcon(h);
        h = nullptr;
    };
    for (HICON& h : menuicon) drop(h);
    for (HICON& h : extras) drop(h);
    for (HICON& h : activity) drop(h);
    for (HICON* h : {&anecdotes, &usa, &historyingeneral, &ourworld, &maindict, &naturalhistory, &blank})
        drop(*h);
}

menuicons_form& menuicons() {
    return forms::form<menuicons_form>();
}
