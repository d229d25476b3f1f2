#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/tests/canvas.h"

using gdi::test::Canvas;
using gdi::test::SmallDib;

namespace {

struct DrawingCall {
    std::string name;
    std::function<void(HDC)> draw;
};

std::vector<DrawingCall> drawing_calls() {
    static const SmallDib dib;
    return {
        {"FillRect",
         [](HDC dc) {
             RECT r{5, 6, 17, 9};
             FillRect(dc, &r, GetStockObject(BLACK_BRUSH));
         }},
        {"hatched FillRect",
         [](HDC dc) {
             RECT r{30, 4, 41, 20};
             HBRUSH b = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 255));
             FillRect(dc, &r, b);
             DeleteObject(b);
         }},
        {"Rectangle", [](HDC dc) { Rectangle(dc, 3, 20, 25, 33); }},
        {"Ellipse",
         [](HDC dc) {
             SelectObject(dc, GetStockObject(GRAY_BRUSH));
             Ellipse(dc, 40, 10, 58, 37);
         }},
        {"RoundRect", [](HDC dc) { RoundRect(dc, 12, 2, 50, 30, 8, 8); }},
        {"LineTo",
         [](HDC dc) {
             MoveToEx(dc, 2, 38, nullptr);
             LineTo(dc, 55, 25);
         }},
        {"Polygon",
         [](HDC dc) {
             const POINT pts[] = {{20, 5}, {35, 30}, {8, 28}};
             SelectObject(dc, GetStockObject(BLACK_BRUSH));
             Polygon(dc, pts, 3);
         }},
        {"SetPixel", [](HDC dc) { SetPixel(dc, 44, 3, RGB(10, 20, 30)); }},
        {"InvertRect",
         [](HDC dc) {
             RECT r{1, 1, 9, 4};
             InvertRect(dc, &r);
         }},
        {"PatBlt", [](HDC dc) { PatBlt(dc, 22, 14, 9, 11, BLACKNESS); }},
        {"TextOutA", [](HDC dc) { TextOutA(dc, 6, 12, "Wg", 2); }},
        {"transparent italic TextOutA",
         [](HDC dc) {
             HFONT f = CreateFontA(-20, 0, 0, 0, FW_BOLD, 1, 0, 0, 0, 0, 0, 0, 0, "Times New Roman");
             HGDIOBJ old = SelectObject(dc, f);
             SetBkMode(dc, TRANSPARENT);
             TextOutA(dc, 30, 15, "fjW", 3);
             SelectObject(dc, old);
             DeleteObject(f);
         }},
        {"StretchDIBits, stretched",
         [](HDC dc) {
             StretchDIBits(dc, 10, 11, 23, 17, 0, 0, 2, 2, dib.px, dib.info(), DIB_RGB_COLORS, SRCCOPY);
         }},
        {"StretchDIBits, 1:1",
         [](HDC dc) {
             StretchDIBits(dc, 50, 30, 2, 2, 0, 0, 2, 2, dib.px, dib.info(), DIB_RGB_COLORS, SRCCOPY);
         }},
        {"StretchDIBits, mirrored",
         [](HDC dc) {
             StretchDIBits(dc, 30, 35, -12, -9, 0, 0, 2, 2, dib.px, dib.info(), DIB_RGB_COLORS, SRCCOPY);
         }},
        {"BitBlt",
         [](HDC dc) {
             Canvas source(8, 8, true);
             RECT r{0, 0, 8, 8};
             FillRect(source.dc, &r, GetStockObject(BLACK_BRUSH));
             BitBlt(dc, 44, 21, 8, 8, source.dc, 0, 0, SRCCOPY);
         }},
        {"StretchBlt with SRCINVERT",
         [](HDC dc) {
             Canvas source(4, 4, true);
             StretchBlt(dc, 2, 2, 15, 7, source.dc, 0, 0, 4, 4, SRCINVERT);
         }},
        {"drawing near the edge, moved by the viewport origin",
         [](HDC dc) {
             SetViewportOrgEx(dc, 50, 30, nullptr);
             Rectangle(dc, 0, 0, 40, 40);
             SetViewportOrgEx(dc, 0, 0, nullptr);
         }},
    };
}

std::vector<uint32_t> pixels(const gdi::Surface& s) {
    std::vector<uint32_t> all;
    for (int y = 0; y < s.height(); ++y) all.insert(all.end(), s.row(y), s.row(y) + s.width());
    return all;
}

// Whatever a drawing call changes lies inside the drawn area it reports; a caller that
// searches only that area for what was drawn finds all of it.
TEST(DrawnArea, HoldsEveryPixelEachDrawingCallChanges) {
    for (const DrawingCall& call : drawing_calls()) {
        SCOPED_TRACE(call.name);
        Canvas c(60, 40, true);
        gdi::track_drawn_area(c.dc);
        const std::vector<uint32_t> before = pixels(c.surface);
        call.draw(c.dc);
        c.surface.flush();
        const std::vector<uint32_t> after = pixels(c.surface);
        const RECT area = gdi::take_drawn_area(c.dc);
        int changed = 0, outside = 0;
        std::string first_outside;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x) {
                if (before[y * 60 + x] == after[y * 60 + x]) continue;
                ++changed;
                if (x >= area.left && x < area.right && y >= area.top && y < area.bottom) continue;
                if (outside++ == 0) first_outside = std::to_string(x) + "," + std::to_string(y);
            }
        EXPECT_GT(changed, 0);
        EXPECT_EQ(outside, 0) << "changed outside " << area.left << "," << area.top << " - " << area.right
                              << "," << area.bottom << ", the first at " << first_outside;
        EXPECT_GE(area.left, 0);
        EXPECT_GE(area.top, 0);
        EXPECT_LE(area.right, 60);
        EXPECT_LE(area.bottom, 40);
    }
}

// What DrawTextA says it can reach holds every pixel it changes, in each layout of its
// lines, and lies inside its rectangle unless it draws unclipped.
TEST(DrawnArea, DrawTextReachHoldsEveryPixelDrawTextChanges) {
    struct Case {
        const char* name;
        const char* face;
        int height, weight;
        bool italic, underline, strike, opaque;
        const char* text;
        RECT rect;
        UINT format;
    };
    const Case cases[] = {
        {"a heading, left", "Arial", -17, FW_BOLD, false, false, false, false, "Tolvar 99 - On This Day",
         RECT{5, 2, 150, 24}, DT_SINGLELINE},
        {"centred down and across", "Arial", -13, FW_BOLD, false, false, false, false, "Related Topics",
         RECT{20, 10, 140, 50}, DT_SINGLELINE | DT_CENTER | DT_VCENTER},
        {"right and at the bottom", "Arial", -12, FW_NORMAL, false, false, false, false, "7/31",
         RECT{0, 0, 100, 40}, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM},
        {"italic overhangs at the edges", "Times New Roman", -24, FW_BOLD, true, false, false, false, "fjW",
         RECT{0, 0, 160, 60}, DT_SINGLELINE},
        {"wrapped lines, centred", "Arial", -12, FW_NORMAL, false, false, false, false,
         "one two three four five six", RECT{10, 5, 70, 60}, DT_WORDBREAK | DT_CENTER},
        {"line breaks, underlined, struck and opaque", "Arial", -12, FW_NORMAL, false, true, true, true,
         "&File\r\nE&&dit", RECT{30, 4, 130, 50}, 0},
        {"unclipped past a small box", "Arial", -16, FW_NORMAL, false, false, false, false, "Wide text",
         RECT{40, 20, 50, 30}, DT_SINGLELINE | DT_NOCLIP},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Canvas c(160, 60, true);
        HFONT f =
            CreateFontA(k.height, 0, 0, 0, k.weight, k.italic, k.underline, k.strike, 0, 0, 0, 0, 0, k.face);
        HGDIOBJ old = SelectObject(c.dc, f);
        SetBkMode(c.dc, k.opaque ? OPAQUE : TRANSPARENT);
        SetBkColor(c.dc, RGB(0, 255, 0));
        const RECT reach = gdi::draw_text_reach(c.dc, k.text, -1, k.rect, k.format);
        const std::vector<uint32_t> before = pixels(c.surface);
        RECT box = k.rect;
        DrawTextA(c.dc, k.text, -1, &box, k.format);
        c.surface.flush();
        const std::vector<uint32_t> after = pixels(c.surface);
        int changed = 0, outside = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 160; ++x)
                if (before[y * 160 + x] != after[y * 160 + x]) {
                    ++changed;
                    outside += x < reach.left || x >= reach.right || y < reach.top || y >= reach.bottom;
                }
        EXPECT_GT(changed, 0);
        EXPECT_EQ(outside, 0) << "of " << changed << " changed pixels, outside " << reach.left << ","
                              << reach.top << " - " << reach.right << "," << reach.bottom;
        if (!(k.format & DT_NOCLIP)) {
            EXPECT_GE(reach.left, k.rect.left);
            EXPECT_GE(reach.top, k.rect.top);
            EXPECT_LE(reach.right, k.rect.right);
            EXPECT_LE(reach.bottom, k.rect.bottom);
        }
        SelectObject(c.dc, old);
        DeleteObject(f);
    }
}

TEST(DrawnArea, GrowsOverSeveralCallsStartsAfreshWhenTakenAndKeepsToTheClip) {
    Canvas c(60, 40, true);
    RECT none = gdi::take_drawn_area(c.dc);
    EXPECT_EQ(none.right - none.left, 0) << "untracked DCs report nothing";
    gdi::track_drawn_area(c.dc);
    gdi::take_drawn_area(c.dc);
    SetPixel(c.dc, 5, 7, 0);
    SetPixel(c.dc, 20, 3, 0);
    RECT both = gdi::take_drawn_area(c.dc);
    EXPECT_EQ(both.left, 5);
    EXPECT_EQ(both.top, 3);
    EXPECT_EQ(both.right, 21);
    EXPECT_EQ(both.bottom, 8);
    RECT after = gdi::take_drawn_area(c.dc);
    EXPECT_EQ(after.right - after.left, 0);

    IntersectClipRect(c.dc, 10, 10, 20, 20);
    RECT r{0, 0, 60, 40};
    FillRect(c.dc, &r, GetStockObject(BLACK_BRUSH));
    RECT clipped = gdi::take_drawn_area(c.dc);
    EXPECT_EQ(clipped.left, 10);
    EXPECT_EQ(clipped.top, 10);
    EXPECT_EQ(clipped.right, 20);
    EXPECT_EQ(clipped.bottom, 20);
    // Drawn wholly outside the clip: nothing.
    SetPixel(c.dc, 50, 30, 0);
    RECT outside = gdi::take_drawn_area(c.dc);
    EXPECT_EQ(outside.right - outside.left, 0);
}

}  // namespace
