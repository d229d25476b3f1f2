#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/fills.h"
#include "platform/gdi/palette.h"
#include "platform/gdi/screen.h"
#include "platform/gdi/tests/canvas.h"

using gdi::test::Canvas;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

TEST(Shapes, RectangleOutlineCoversLeftTopInclusiveRightBottomExclusive) {
    Canvas c(8, 6);
    SelectObject(c.dc, GetStockObject(NULL_BRUSH));
    Rectangle(c.dc, 1, 1, 6, 5);
    EXPECT_EQ(c.row(0), "........");
    EXPECT_EQ(c.row(1), ".#####..");
    EXPECT_EQ(c.row(2), ".#...#..");
    EXPECT_EQ(c.row(3), ".#...#..");
    EXPECT_EQ(c.row(4), ".#####..");
    EXPECT_EQ(c.row(5), "........");
}

TEST(Shapes, RectangleWithNullPenFillsOnePixelLess) {
    Canvas c(6, 5);
    SelectObject(c.dc, GetStockObject(NULL_PEN));
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    Rectangle(c.dc, 1, 1, 5, 4);
    EXPECT_EQ(c.row(1), ".###..");
    EXPECT_EQ(c.row(2), ".###..");
    EXPECT_EQ(c.row(3), "......");
}

TEST(Shapes, FillRectAndFrameRectIgnoreTheRasterOperation) {
    Canvas c(6, 4);
    SetROP2(c.dc, R2_XORPEN);
    RECT r{1, 1, 4, 3};
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    FillRect(c.dc, &r, black);
    FillRect(c.dc, &r, black);
    EXPECT_EQ(c.row(1), ".###..");
    EXPECT_EQ(c.row(2), ".###..");
    Canvas f(5, 5);
    RECT fr{0, 0, 5, 5};
    FrameRect(f.dc, &fr, black);
    EXPECT_EQ(f.row(0), "#####");
    EXPECT_EQ(f.row(2), "#...#");
    EXPECT_EQ(f.row(4), "#####");
}

// A device clip of two rectangles with a gap between them: fills and plain copies keep to
// the rectangles and leave the gap alone; another drawing first has the owner keep the gap
// aside, once, and then keeps to the bounding box. Asking for the clip box keeps nothing
// aside.
TEST(Clipping, FillsAndCopiesKeepToTheRectanglesOfASeveralRectangleClip) {
    Canvas c(12, 4);
    int asked = 0;
    gdi::set_device_clip_rects(c.dc, {RECT{0, 0, 4, 4}, RECT{8, 0, 12, 4}}, [&] { ++asked; });
    RECT box{};
    GetClipBox(c.dc, &box);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 12);
    EXPECT_EQ(c.at(5, 1), RGB(255, 255, 255));
    RECT all{0, 0, 12, 4};
    FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(c.row(1), "####....####");
    Canvas picture(12, 4, true);
    HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    FillRect(picture.dc, &all, grey);
    DeleteObject(grey);
    BitBlt(c.dc, 0, 0, 12, 4, picture.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(c.row(2, RGB(128, 128, 128)), "####....####");
    EXPECT_EQ(asked, 0);
    // A line goes through the bounding box, once the gap was asked for.
    MoveToEx(c.dc, 0, 3, nullptr);
    LineTo(c.dc, 12, 3);
    LineTo(c.dc, 0, 3);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(c.row(3), "############");
}

// The pixels of a rectangle read at once are GetPixel's, one by one: under a device clip, an
// application clip and a moved origin, for rectangles inside, across the clip's edges and
// the surface's, outside both, and empty.
TEST(Clipping, PixelsReadAtOnceAreGetPixelsOwn) {
    Canvas c(10, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) SetPixel(c.dc, x, y, RGB(x * 25, y * 30, (x + y) % 2 ? 200 : 10));
    const RECT device{1, 0, 9, 7};
    gdi::set_device_clip(c.dc, &device);
    SetViewportOrgEx(c.dc, 2, 1, nullptr);
    IntersectClipRect(c.dc, -1, 0, 5, 5);
    const RECT rects[] = {{0, 0, 3, 3},     {-4, -3, 12, 10}, {3, 2, 9, 4},
                          {20, 20, 23, 22}, {2, 2, 2, 5},     {4, 4, 1, 1}};
    for (const RECT& r : rects) {
        SCOPED_TRACE(testing::Message() << r.left << "," << r.top << " " << r.right << "," << r.bottom);
        std::vector<COLORREF> one_by_one;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) one_by_one.push_back(GetPixel(c.dc, x, y));
        EXPECT_EQ(gdi::get_pixels(c.dc, r), one_by_one);
    }
}

TEST(Lines, LineToLeavesOutTheEndPoint) {
    struct Case {
        int x0, y0, x1, y1;
        int pixels;
    } cases[] = {{0, 0, 5, 0, 5}, {0, 0, 0, 4, 4}, {0, 0, 3, 3, 3}, {6, 2, 1, 2, 5}, {2, 2, 2, 2, 0}};
    for (const Case& k : cases) {
        Canvas c(8, 8);
        MoveToEx(c.dc, k.x0, k.y0, nullptr);
        LineTo(c.dc, k.x1, k.y1);
        EXPECT_EQ(c.count(0), k.pixels) << k.x0 << "," << k.y0 << " -> " << k.x1 << "," << k.y1;
        EXPECT_NE(c.at(k.x1, k.y1), COLORREF{0});
        POINT pos;
        GetCurrentPositionEx(c.dc, &pos);
        EXPECT_EQ(pos.x, k.x1);
        EXPECT_EQ(pos.y, k.y1);
    }
}

TEST(Lines, MenuFrameLinesStopOnePixelShort) {
    // A highlighted menu item's white left and top edges: (1,1)-(1,34) and (1,1)-(34,1).
    Canvas c(40, 40);
    RECT all{0, 0, 40, 40};
    FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SelectObject(c.dc, GetStockObject(WHITE_PEN));
    MoveToEx(c.dc, 1, 1, nullptr);
    LineTo(c.dc, 1, 34);
    MoveToEx(c.dc, 1, 1, nullptr);
    LineTo(c.dc, 34, 1);
    EXPECT_EQ(c.at(1, 33), kWhite);
    EXPECT_EQ(c.at(1, 34), COLORREF{0});
    EXPECT_EQ(c.at(33, 1), kWhite);
    EXPECT_EQ(c.at(34, 1), COLORREF{0});
    EXPECT_EQ(c.count(kWhite), 33 + 32);
}

TEST(Lines, WideDashedPenDrawsSolidRoundStrokes) {
    Canvas c(30, 20);
    HPEN pen = CreatePen(PS_DASH, 5, kRed);
    SelectObject(c.dc, pen);
    MoveToEx(c.dc, 5, 10, nullptr);
    LineTo(c.dc, 25, 10);
    for (int x = 5; x <= 25; ++x) EXPECT_EQ(c.at(x, 10), kRed) << x;  // no dash gaps
    EXPECT_EQ(c.at(15, 8), kRed);
    EXPECT_EQ(c.at(15, 12), kRed);
    EXPECT_EQ(c.at(15, 14), kWhite);
    // A click without movement leaves a dot.
    Canvas d(12, 12);
    SelectObject(d.dc, pen);
    MoveToEx(d.dc, 6, 6, nullptr);
    LineTo(d.dc, 6, 6);
    EXPECT_EQ(d.at(6, 6), kRed);
    DeleteDC(c.dc);
    c.dc = gdi::create_surface_dc(&c.surface);
    DeleteObject(pen);
}

TEST(Lines, ThinDashedPenLeavesGapsFilledWithOpaqueBackground) {
    Canvas c(40, 3);
    HPEN pen = CreatePen(PS_DASH, 1, 0);
    SelectObject(c.dc, pen);
    SetBkColor(c.dc, kRed);
    SetBkMode(c.dc, TRANSPARENT);
    MoveToEx(c.dc, 0, 0, nullptr);
    LineTo(c.dc, 40, 0);
    EXPECT_EQ(c.row(0), std::string(18, '#') + std::string(6, '.') + std::string(16, '#'));
    SetBkMode(c.dc, OPAQUE);
    MoveToEx(c.dc, 0, 1, nullptr);
    LineTo(c.dc, 40, 1);
    EXPECT_EQ(c.at(20, 1), kRed);
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

TEST(RasterOps, XorWithWhiteInvertsAndRestores) {
    Canvas c(10, 10);
    RECT band{0, 0, 10, 5};
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(c.dc, &band, blue);
    // The article's word highlight: XOR pen, white rectangle, then back to copy pen.
    HPEN white_pen = static_cast<HPEN>(GetStockObject(WHITE_PEN));
    SelectObject(c.dc, white_pen);
    SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
    SetROP2(c.dc, R2_XORPEN);
    Rectangle(c.dc, 2, 2, 8, 8);
    EXPECT_EQ(c.at(3, 3), RGB(255, 255, 0));  // blue inverted
    EXPECT_EQ(c.at(3, 6), RGB(0, 0, 0));      // white inverted
    EXPECT_EQ(c.at(2, 2), RGB(255, 255, 0));  // the outline inverted once, not twice
    EXPECT_EQ(c.at(8, 8), kWhite);            // outside
    Rectangle(c.dc, 2, 2, 8, 8);
    EXPECT_EQ(c.at(3, 3), RGB(0, 0, 255));
    EXPECT_EQ(c.at(3, 6), kWhite);
    EXPECT_EQ(c.at(2, 2), RGB(0, 0, 255));
    EXPECT_EQ(SetROP2(c.dc, R2_COPYPEN), R2_XORPEN);
    DeleteObject(blue);
}

TEST(RasterOps, NotInvertsWhateverThePenColour) {
    Canvas c(4, 4);
    SetROP2(c.dc, R2_NOT);
    SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
    Rectangle(c.dc, 0, 0, 4, 4);
    EXPECT_EQ(c.count(0), 16);
    RECT r{0, 0, 2, 2};
    InvertRect(c.dc, &r);
    EXPECT_EQ(c.count(kWhite), 4);
}

TEST(Shapes, EllipseStaysInsideItsBoxAndIsSymmetric) {
    Canvas c(20, 14);
    HBRUSH red = CreateSolidBrush(kRed);
    SelectObject(c.dc, red);
    Ellipse(c.dc, 2, 2, 18, 12);
    for (int y = 0; y < 14; ++y) {
        for (int x = 0; x < 20; ++x) {
            bool inside = x >= 2 && x < 18 && y >= 2 && y < 12;
            if (!inside) {
                EXPECT_EQ(c.at(x, y), kWhite) << x << "," << y;
            }
            EXPECT_EQ(c.at(x, y), c.at(19 - x, y)) << x << "," << y;
        }
    }
    EXPECT_EQ(c.at(10, 7), kRed);         // centre: brush
    EXPECT_EQ(c.at(2, 7), COLORREF{0});   // left edge: pen
    EXPECT_EQ(c.at(10, 2), COLORREF{0});  // top edge: pen
    EXPECT_EQ(c.at(2, 2), kWhite);        // corner: outside
    SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(red);
}

TEST(Shapes, RoundRectWithWidePenHasRoundCornersAndFilledMiddle) {
    // The map marker: red pen of width 2 with a red fill, 12 x 12 with 12 x 12 corners.
    Canvas c(16, 16);
    HPEN pen = CreatePen(PS_SOLID, 2, kRed);
    HBRUSH brush = CreateSolidBrush(kRed);
    SelectObject(c.dc, pen);
    SelectObject(c.dc, brush);
    RoundRect(c.dc, 2, 2, 14, 14, 12, 12);
    EXPECT_EQ(c.at(8, 8), kRed);
    EXPECT_EQ(c.at(2, 8), kRed);
    EXPECT_EQ(c.at(2, 2), kWhite);
    EXPECT_EQ(c.at(14, 8), kWhite);
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(pen);
    DeleteObject(brush);
}

TEST(Shapes, PolygonFillsInteriorAndOutlinesEveryEdge) {
    Canvas c(12, 12);
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    HPEN red = CreatePen(PS_SOLID, 1, kRed);
    SelectObject(c.dc, red);
    POINT tri[3] = {{1, 1}, {10, 1}, {1, 10}};
    Polygon(c.dc, tri, 3);
    EXPECT_EQ(c.at(1, 1), kRed);
    EXPECT_EQ(c.at(10, 1), kRed);
    EXPECT_EQ(c.at(1, 10), kRed);
    EXPECT_EQ(c.at(3, 3), COLORREF{0});
    EXPECT_EQ(c.at(9, 9), kWhite);
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    DeleteObject(red);
}

TEST(Shapes, HatchBrushDrawsUpwardDiagonals) {
    Canvas c(16, 8);
    HBRUSH hatch = CreateHatchBrush(HS_BDIAGONAL, kRed);
    SetBkMode(c.dc, TRANSPARENT);
    RECT r{0, 0, 16, 8};
    FillRect(c.dc, &r, hatch);
    EXPECT_EQ(c.at(7, 0), kRed);
    EXPECT_EQ(c.at(0, 7), kRed);
    EXPECT_EQ(c.at(15, 0), kRed);
    EXPECT_EQ(c.at(0, 0), kWhite);
    EXPECT_EQ(c.count(kRed), 16);
    DeleteObject(hatch);
}

TEST(DeviceContext, ClipAndViewportOriginApplyToEveryCall) {
    Canvas c(10, 10);
    SetViewportOrgEx(c.dc, 2, 3, nullptr);
    SetPixel(c.dc, 0, 0, kRed);
    EXPECT_EQ(c.at(0, 0), kRed);  // GetPixel takes logical coordinates too
    POINT org;
    SetViewportOrgEx(c.dc, 0, 0, &org);
    EXPECT_EQ(c.at(2, 3), kRed);
    IntersectClipRect(c.dc, 0, 0, 5, 5);
    RECT all{0, 0, 10, 10};
    FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(c.count(0), 25);  // the 5 x 5 clip, red pixel included
    RECT box;
    GetClipBox(c.dc, &box);
    EXPECT_EQ(box.right, 5);
    gdi::set_device_clip(c.dc, nullptr);
}

TEST(DeviceContext, SaveAndRestoreBringBackObjectsAndColours) {
    Canvas c(4, 4);
    HPEN red = CreatePen(PS_SOLID, 1, kRed);
    int level = SaveDC(c.dc);
    SelectObject(c.dc, red);
    SetTextColor(c.dc, kRed);
    SetROP2(c.dc, R2_XORPEN);
    EXPECT_TRUE(RestoreDC(c.dc, level));
    EXPECT_EQ(GetCurrentObject(c.dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetTextColor(c.dc), COLORREF{0});
    EXPECT_EQ(GetROP2(c.dc), R2_COPYPEN);
    EXPECT_FALSE(RestoreDC(c.dc, 5));
    EXPECT_TRUE(DeleteObject(red));
}

TEST(DeviceContext, ObjectDeletedWhileSelectedLivesUntilReleased) {
    Canvas c(6, 2);
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    SelectObject(c.dc, pen);
    EXPECT_TRUE(DeleteObject(pen));
    MoveToEx(c.dc, 0, 0, nullptr);
    EXPECT_TRUE(LineTo(c.dc, 3, 0));
    EXPECT_EQ(c.at(1, 0), kRed);
    SelectObject(c.dc, GetStockObject(BLACK_PEN));  // frees it
    EXPECT_EQ(SelectObject(c.dc, pen), nullptr);
    EXPECT_FALSE(DeleteObject(GetStockObject(BLACK_PEN)));
}

TEST(DeviceContext, ForeignAndStaleHandlesAreRefused) {
    Canvas c(2, 2);
    int not_a_dc = 0;
    HDC bogus = reinterpret_cast<HDC>(&not_a_dc);
    EXPECT_FALSE(Rectangle(bogus, 0, 0, 1, 1));
    EXPECT_EQ(GetPixel(bogus, 0, 0), CLR_INVALID);
    EXPECT_EQ(SelectObject(c.dc, reinterpret_cast<HGDIOBJ>(&not_a_dc)), nullptr);
    HDC mem = CreateCompatibleDC(c.dc);
    EXPECT_TRUE(DeleteDC(mem));
    EXPECT_FALSE(DeleteDC(mem));
    EXPECT_EQ(gdi::create_surface_dc(nullptr), nullptr);
    EXPECT_EQ(CreatePen(PS_SOLID, 100000, 0), nullptr);
    EXPECT_EQ(GetPixel(c.dc, 5, 5), CLR_INVALID);
}

// A DC or an object just used, among others in use, is refused as soon as it is deleted, and
// one made after it (perhaps in the same place) is taken as itself.
TEST(DeviceContext, HandlesInUseAreRefusedOnceDeleted) {
    Canvas c(4, 4);
    HDC dcs[3];
    HPEN pens[3];
    for (int i = 0; i < 3; ++i) {
        dcs[i] = CreateCompatibleDC(c.dc);
        pens[i] = CreatePen(PS_SOLID, 1, RGB(i, 0, 0));
    }
    auto use_all = [&] {
        for (int i = 0; i < 3; ++i) {
            EXPECT_NE(SetTextColor(dcs[i], kRed), CLR_INVALID);
            EXPECT_EQ(GetObjectType(pens[i]), DWORD(OBJ_PEN));
        }
    };
    for (int victim = 0; victim < 3; ++victim) {
        use_all();
        EXPECT_TRUE(DeleteDC(dcs[victim]));
        EXPECT_TRUE(DeleteObject(pens[victim]));
        EXPECT_EQ(GetTextColor(dcs[victim]), CLR_INVALID);
        EXPECT_EQ(SetTextColor(dcs[victim], kRed), CLR_INVALID);
        EXPECT_EQ(GetObjectType(pens[victim]), 0u);
        EXPECT_EQ(SelectObject(c.dc, pens[victim]), nullptr);
        EXPECT_FALSE(DeleteObject(pens[victim]));
        // Made again: a new DC and pen, which work as themselves.
        dcs[victim] = CreateCompatibleDC(c.dc);
        pens[victim] = CreatePen(PS_SOLID, 1, kRed);
        EXPECT_EQ(SetTextColor(dcs[victim], RGB(1, 2, 3)), COLORREF(0));
        EXPECT_EQ(GetTextColor(dcs[victim]), RGB(1, 2, 3));
        SelectObject(c.dc, pens[victim]);
        MoveToEx(c.dc, 0, 1, nullptr);
        LineTo(c.dc, 4, 1);
        EXPECT_EQ(c.at(2, 1), kRed);
        SelectObject(c.dc, GetStockObject(BLACK_PEN));
    }
    for (int i = 0; i < 3; ++i) {
        DeleteDC(dcs[i]);
        DeleteObject(pens[i]);
    }
}

TEST(DeviceCaps, ReportTheScreenSettings) {
    gdi::ScreenInfo saved = gdi::screen_info();
    struct Case {
        int bits, tpp, dpi;
        bool palette;
    } cases[] = {{32, 15, 96, false}, {8, 15, 96, true}, {16, 12, 120, false}};
    Canvas c(2, 2);
    for (const Case& k : cases) {
        gdi::ScreenInfo s;
        s.width = 640;
        s.height = 480;
        s.bits_per_pixel = k.bits;
        s.twips_per_pixel = k.tpp;
        gdi::set_screen_info(s);
        EXPECT_EQ(GetDeviceCaps(c.dc, BITSPIXEL), k.bits);
        EXPECT_EQ(GetDeviceCaps(c.dc, PLANES), 1);
        EXPECT_EQ(GetDeviceCaps(c.dc, HORZRES), 640);
        EXPECT_EQ(GetDeviceCaps(c.dc, VERTRES), 480);
        EXPECT_EQ(GetDeviceCaps(c.dc, LOGPIXELSX), k.dpi);
        EXPECT_EQ((GetDeviceCaps(c.dc, RASTERCAPS) & RC_PALETTE) != 0, k.palette);
    }
    gdi::set_screen_info(saved);
}

// An emulated 256-colour screen while it lives, with only the static colours realised.
struct PaletteScreen {
    gdi::ScreenInfo saved = gdi::screen_info();
    PaletteScreen() {
        gdi::ScreenInfo s = saved;
        s.bits_per_pixel = 8;
        gdi::set_screen_info(s);
        gdi::reset_system_palette();
    }
    ~PaletteScreen() {
        gdi::reset_system_palette();
        gdi::set_screen_info(saved);
    }
};

HPALETTE make_palette(const std::vector<PALETTEENTRY>& colours) {
    std::vector<uint8_t> buf(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * colours.size());
    auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = static_cast<WORD>(colours.size());
    for (size_t i = 0; i < colours.size(); ++i) lp->palPalEntry[i] = colours[i];
    return CreatePalette(lp);
}

TEST(Palettes, PaletteDisplaySnapsColoursToTheRealisedPalette) {
    auto screen = std::make_unique<PaletteScreen>();
    Canvas c(4, 1);
    // Not in the static colours: snaps to the nearest of them.
    SetPixel(c.dc, 0, 0, RGB(250, 10, 10));
    EXPECT_EQ(c.at(0, 0), kRed);
    HPALETTE pal = make_palette({{163, 200, 240, 0}, {30, 50, 151, 0}});
    ASSERT_NE(pal, nullptr);
    HPALETTE old = SelectPalette(c.dc, pal, 0);
    EXPECT_EQ(RealizePalette(c.dc), 2u);
    SetPixel(c.dc, 1, 0, RGB(31, 50, 150));
    EXPECT_EQ(c.at(1, 0), RGB(30, 50, 151));
    SetPixel(c.dc, 2, 0, PALETTEINDEX(0));
    EXPECT_EQ(c.at(2, 0), RGB(163, 200, 240));
    EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(32, 48, 150)), 1u);
    SelectPalette(c.dc, old, 0);
    DeleteObject(pal);
    screen.reset();
    // At true colour nothing snaps; palette-relative colours are plain RGB.
    Canvas t(1, 1);
    SetPixel(t.dc, 0, 0, PALETTERGB(1, 2, 3));
    EXPECT_EQ(t.at(0, 0), RGB(1, 2, 3));
}

// A palette display: a picture (not the screen) keeps the colours drawn into it; the
// screen shows every pixel as its nearest system palette entry; a palette realised in the
// background adds only the colours the system palette lacks, into its free entries.
TEST(Palettes, PicturesKeepTheirColoursAndBackgroundPalettesFillFreeEntries) {
    PaletteScreen palette_screen;
    const COLORREF beige = RGB(245, 222, 190), purple = RGB(120, 60, 170);
    Canvas picture(3, 1, true);
    SetPixel(picture.dc, 0, 0, beige);
    BYTE px[4] = {170, 60, 120, 0};  // one 24-bit pixel, blue green red
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = 1;
    bi.bmiHeader.biHeight = 1;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    StretchDIBits(picture.dc, 1, 0, 1, 1, 0, 0, 1, 1, px, &bi, DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(picture.at(0, 0), beige);
    EXPECT_EQ(picture.at(1, 0), purple);

    Canvas screen(3, 1);
    HPALETTE fore = make_palette({{245, 222, 190, 0}, {30, 50, 151, 0}});
    HGDIOBJ old = SelectPalette(screen.dc, fore, 0);
    RealizePalette(screen.dc);
    const unsigned generation = gdi::system_palette_generation();
    HPALETTE back = make_palette({{30, 50, 151, 0}, {120, 60, 170, 0}});
    SelectPalette(screen.dc, back, 1);
    EXPECT_EQ(RealizePalette(screen.dc), 1u);  // only the purple is new
    EXPECT_NE(gdi::system_palette_generation(), generation);
    std::vector<PALETTEENTRY> sys = gdi::system_palette();
    auto has = [&](COLORREF c) {
        return std::any_of(sys.begin(), sys.end(),
                           [&](const PALETTEENTRY& e) { return RGB(e.peRed, e.peGreen, e.peBlue) == c; });
    };
    EXPECT_TRUE(has(beige));  // the foreground colours stay
    EXPECT_TRUE(has(purple));
    EXPECT_EQ(std::count_if(sys.begin(), sys.end(),
                            [](const PALETTEENTRY& e) {
                                return RGB(e.peRed, e.peGreen, e.peBlue) == RGB(30, 50, 151);
                            }),
              1);
    // The screen picture maps to the nearest entries.
    SetPixel(screen.dc, 0, 0, RGB(246, 221, 191));
    EXPECT_EQ(screen.at(0, 0), beige);
    screen.surface.row(0)[1] = 0xFF7A3CAB;  // drawn around the palette (smoothed text)
    gdi::map_to_system_palette(screen.surface, RECT{0, 0, 3, 1});
    EXPECT_EQ(screen.at(1, 0), purple);
    SelectPalette(screen.dc, static_cast<HPALETTE>(old), 0);
    DeleteObject(fore);
    DeleteObject(back);
}

TEST(Palettes, BadPalettesAreRefused) {
    EXPECT_EQ(CreatePalette(nullptr), nullptr);
    LOGPALETTE lp;
    lp.palNumEntries = 0;
    EXPECT_EQ(CreatePalette(&lp), nullptr);
    lp.palVersion = 0x200;
    lp.palNumEntries = 1;
    EXPECT_EQ(CreatePalette(&lp), nullptr);
}

TEST(Surfaces, OversizedRequestsFailWithoutAllocating) {
    EXPECT_EQ(gdi::Surface::create(100000, 100000), nullptr);
    gdi::Surface s(100000, 100000);
    EXPECT_FALSE(s.valid());
    EXPECT_EQ(s.width(), 1);
    gdi::Surface ok(10, 10);
    EXPECT_FALSE(ok.resize(100000, 10));
    EXPECT_EQ(ok.width(), 10);
    Canvas c(2, 2);
    EXPECT_EQ(CreateCompatibleBitmap(c.dc, 100000, 100000), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(c.dc, -1, 5), nullptr);
}

// The solid fills and the checker that window faces use, against the drawing they stand in
// for: a solid fill against a cross-hatched brush of one colour over an opaque background of
// the same colour (drawn pixel by pixel), and against FillRect with a solid brush; the
// checker against StretchDIBits of the checker as a 32-bit DIB. Each case starts from a
// surface of distinct pixels, so any pixel changed where it should not be shows.
TEST(FacePaths, SolidFillsAndCheckersMatchTheDrawingsTheyStandFor) {
    struct Setup {
        const char* name;
        POINT origin;
        bool app_clip;
        bool two_rect_clip;
        bool palette_display;
    };
    const Setup setups[] = {
        {"plain", {0, 0}, false, false, false},          // no clip
        {"origin", {3, -2}, false, false, false},        // a moved origin
        {"clipped", {1, 1}, true, false, false},         // a clip rectangle of the program's
        {"two rectangles", {0, 0}, false, true, false},  // a window partly covered
        {"palette display", {2, 1}, true, false, true},  // colours snapped
    };
    const RECT rects[] = {
        {2, 2, 3, 17},     // a one-pixel column
        {0, 5, 20, 6},     // a row
        {3, 4, 17, 14},    // a box
        {-4, -3, 30, 25},  // over the edges
        {0, 3, 40, 9},     // long rows
        {9, 9, 9, 12},     // empty
        {8, 8, 4, 12},     // inverted
    };
    const COLORREF color = RGB(130, 40, 200);
    const auto fresh = [](Canvas& c) {
        for (int y = 0; y < c.surface.height(); ++y)
            for (int x = 0; x < c.surface.width(); ++x)
                c.surface.row(y)[x] = 0xFF000000u | uint32_t(x * 9 + y * 700 + 5);
        c.surface.mark_dirty();
    };
    const auto prepare = [](Canvas& c, const Setup& s) {
        if (s.two_rect_clip)
            gdi::set_device_clip_rects(c.dc, {RECT{0, 0, 7, 20}, RECT{12, 0, 40, 20}}, [] {});
        if (s.app_clip) IntersectClipRect(c.dc, 1, 2, 15, 13);
        SetViewportOrgEx(c.dc, s.origin.x, s.origin.y, nullptr);
    };
    const auto same = [](const Canvas& a, const Canvas& b) {
        for (int y = 0; y < a.surface.height(); ++y)
            for (int x = 0; x < a.surface.width(); ++x)
                if (a.surface.row(y)[x] != b.surface.row(y)[x]) return false;
        return true;
    };
    for (const Setup& s : setups) {
        std::unique_ptr<PaletteScreen> screen;
        if (s.palette_display) screen = std::make_unique<PaletteScreen>();
        for (const RECT& r : rects) {
            SCOPED_TRACE(std::string(s.name) + " rect " + std::to_string(r.left) + "," +
                         std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
                         std::to_string(r.bottom));
            Canvas hatched(40, 20), brushed(40, 20), solid(40, 20);
            for (Canvas* c : {&hatched, &brushed, &solid}) {
                fresh(*c);
                prepare(*c, s);
            }
            HBRUSH cross = CreateHatchBrush(HS_CROSS, color);
            SetBkMode(hatched.dc, OPAQUE);
            SetBkColor(hatched.dc, color);
            FillRect(hatched.dc, &r, cross);
            DeleteObject(cross);
            HBRUSH brush = CreateSolidBrush(color);
            FillRect(brushed.dc, &r, brush);
            DeleteObject(brush);
            gdi::fill_solid(solid.dc, r, color);
            EXPECT_TRUE(same(solid, hatched));
            EXPECT_TRUE(same(brushed, hatched));

            const int w = r.right - r.left, h = r.bottom - r.top;
            if (w <= 0 || h <= 0) continue;
            for (int phase : {0, 1, 6}) {
                Canvas dib(40, 20), checker(40, 20);
                for (Canvas* c : {&dib, &checker}) {
                    fresh(*c);
                    prepare(*c, s);
                }
                std::vector<uint32_t> pixels(size_t(w) * size_t(h));
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        pixels[size_t(y * w + x)] = (x + y + phase) % 2 ? 0xFFFFFFu : 0x3C64C8u;
                BITMAPINFO info{};
                info.bmiHeader.biWidth = w;
                info.bmiHeader.biHeight = -h;
                info.bmiHeader.biBitCount = 32;
                StretchDIBits(dib.dc, r.left, r.top, w, h, 0, 0, w, h, pixels.data(), &info, DIB_RGB_COLORS,
                              SRCCOPY);
                if (s.two_rect_clip) {
                    // The owner of a clip of several rectangles puts back what lies between them.
                    Canvas gap(40, 20);
                    fresh(gap);
                    for (int y = 0; y < 20; ++y)
                        for (int x = 7; x < 12; ++x) dib.surface.row(y)[x] = gap.surface.row(y)[x];
                }
                gdi::fill_checker(checker.dc, r, RGB(0x3C, 0x64, 0xC8), RGB(255, 255, 255), phase);
                EXPECT_TRUE(same(checker, dib)) << "phase " << phase;
            }
        }
        // All the rectangles at once, in colours that change and come back (one after a
        // rectangle that fills nothing), against FillRect with each in turn.
        SCOPED_TRACE(std::string(s.name) + " all at once");
        const COLORREF colors[] = {color, color,       RGB(10, 200, 90), color, RGB(250, 250, 5),
                                   color, RGB(0, 0, 0)};
        ASSERT_EQ(std::size(colors), std::size(rects));
        std::vector<gdi::SolidFill> fills;
        Canvas brushed(40, 20), batched(40, 20);
        for (Canvas* c : {&brushed, &batched}) {
            fresh(*c);
            prepare(*c, s);
        }
        for (size_t i = 0; i < std::size(rects); ++i) {
            fills.push_back(gdi::SolidFill{rects[i], colors[i]});
            HBRUSH brush = CreateSolidBrush(colors[i]);
            FillRect(brushed.dc, &rects[i], brush);
            DeleteObject(brush);
        }
        // Two fills after one that fills nothing, the second in the colour of that one.
        const RECT corner{30, 12, 38, 19}, inverted{20, 10, 18, 14}, bar{21, 0, 23, 20};
        for (auto [r, c] :
             {std::pair{corner, color}, {inverted, RGB(250, 250, 5)}, {bar, RGB(250, 250, 5)}}) {
            fills.push_back(gdi::SolidFill{r, c});
            HBRUSH brush = CreateSolidBrush(c);
            FillRect(brushed.dc, &r, brush);
            DeleteObject(brush);
        }
        gdi::fill_solids(batched.dc, fills.data(), fills.size());
        EXPECT_TRUE(same(batched, brushed));
    }
}

}  // namespace
