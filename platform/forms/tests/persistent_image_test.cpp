// A picture box that keeps its drawing erases and repaints only what its drawing changed:
// after every step of a drawing sequence its image and its window show exactly what a twin box
// shows that erases and repaints whole (its image's DC handed out as hDC: the box cannot know
// what is drawn through it).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/tests/headless_forms.h"
#include "platform/forms/window_binding.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

using namespace forms;

namespace {

class TwinForm : public Form {
  public:
    TwinForm() : Form("twins") {}
    PictureBox Pic1{this, "Pic1"};  // erases and repaints what changed
    PictureBox Pic2{this, "Pic2"};  // erases and repaints whole

  protected:
    void design() override {
        Move(0, 0, 6000, 4500);
        Pic1.Move(300, 300, 1800, 1350);
        Pic2.Move(3000, 300, 1800, 1350);
    }
};

// A window put over part of both boxes.
class CoverForm : public Form {
  public:
    CoverForm() : Form("cover") {}

  protected:
    void design() override { Move(1200, 900, 3000, 600); }
};

class PersistentImage : public test::HeadlessForms {
  protected:
    TwinForm& f() { return form<TwinForm>(); }
};

HBITMAP checked_picture(int w, int h) {
    return test::drawn_bitmap(w, h, [w, h](HDC mem) {
        for (int y = 0; y < h; y += 4)
            for (int x = 0; x < w; x += 4) {
                HBRUSH br = CreateSolidBrush((x + y) % 8 ? RGB(200, 30, 30) : RGB(20, 40, 190));
                RECT r{x, y, x + 4, y + 4};
                FillRect(mem, &r, br);
                DeleteObject(br);
            }
    });
}

// Pixels of the box's window (border and client) that differ from the twin's.
int differing_window_pixels(PictureBox& a, PictureBox& b) {
    const RECT r = a.pixel_rect();
    HDC da = GetDC(detail::host_window(a)), db = GetDC(detail::host_window(b));
    const RECT at_origin{0, 0, r.right - r.left, r.bottom - r.top};
    const std::vector<COLORREF> in_a = gdi::get_pixels(da, at_origin), in_b = gdi::get_pixels(db, at_origin);
    int differing = 0;
    for (size_t i = 0; i < in_a.size(); ++i) differing += in_a[i] != in_b[i];
    ReleaseDC(detail::host_window(a), da);
    ReleaseDC(detail::host_window(b), db);
    return differing;
}

// Pixels of the persistent images that differ, when both boxes have one (the twin makes its
// image as it hands out its DC, the box as it first draws).
int differing_image_pixels(PictureBox& a, PictureBox& b) {
    gdi::Surface *sa = a.persistent_surface(), *sb = b.persistent_surface();
    if (!sa || !sb) return 0;
    if (sa->width() != sb->width() || sa->height() != sb->height()) return sa->width() * sa->height();
    sa->flush();
    sb->flush();
    int differing = 0;
    for (int y = 0; y < sa->height(); ++y)
        for (int x = 0; x < sa->width(); ++x) differing += sa->row(y)[x] != sb->row(y)[x];
    return differing;
}

// Pixels of the client on the window that differ from the persistent image.
int differing_from_image(PictureBox& p) {
    gdi::Surface* s = p.persistent_surface();
    if (!s) return 0;
    s->flush();
    const SIZE c = p.client_pixels();
    const int b = p.border_pixels();
    HDC shown = GetDC(detail::host_window(p));
    int differing = 0;
    for (int y = 0; y < std::min<int>(c.cy, s->height()); ++y)
        for (int x = 0; x < std::min<int>(c.cx, s->width()); ++x) {
            const uint32_t v = s->row(y)[x];
            differing += GetPixel(shown, x + b, y + b) != RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
        }
    ReleaseDC(detail::host_window(p), shown);
    return differing;
}

// Pixels of the image that are not the back colour.
int drawn_pixels(PictureBox& p) {
    gdi::Surface* s = p.persistent_surface();
    if (!s) return -1;
    s->flush();
    const COLORREF bg = p.BackColor.get();
    const uint32_t plain = 0xFF000000u | (GetRValue(bg) << 16) | (GetGValue(bg) << 8) | GetBValue(bg);
    int drawn = 0;
    for (int y = 0; y < s->height(); ++y)
        for (int x = 0; x < s->width(); ++x) drawn += (s->row(y)[x] | 0xFF000000u) != plain;
    return drawn;
}

// Pixels of the image of the colour `c`.
int pixels_of_colour(PictureBox& p, COLORREF c) {
    gdi::Surface* s = p.persistent_surface();
    if (!s) return -1;
    s->flush();
    const uint32_t want = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    int found = 0;
    for (int y = 0; y < s->height(); ++y)
        for (int x = 0; x < s->width(); ++x) found += (s->row(y)[x] & 0xFFFFFFu) == want;
    return found;
}

void print_at(PictureBox& p, float x, float y, const char* text) {
    p.CurrentX = x;
    p.CurrentY = y;
    p.Print(text);
}

TEST_F(PersistentImage, ErasesAndRepaintsWhatChangedAsTheWholeImageWould) {
    using Act = std::function<void(PictureBox&)>;
    struct Step {
        Step(const char* w, Act e, bool p = false, bool l = false)
            : what(w), each(std::move(e)), plain(p), lags(l) {}
        Step(const char* w, std::function<void()> o) : what(w), once(std::move(o)) {}
        const char* what;
        Act each;                    // done to both boxes
        std::function<void()> once;  // done once (another window)
        bool plain = false;          // the image is all back colour after it
        bool lags = false;           // the window shows the image only once it is repainted
    };
    struct Sequence {
        const char* name;
        std::vector<Step> steps;
    };
    HBITMAP picture = checked_picture(50, 30);
    CoverForm* cover = nullptr;
    const auto rows = [](const std::vector<const char*>& words) {
        return [words](PictureBox& p) {
            for (size_t i = 0; i < words.size(); ++i) print_at(p, 2, float(i * 15), words[i]);
        };
    };
    const Act cls = [](PictureBox& p) { p.Cls(); };
    const auto invert_row = [](int row) {
        return [row](PictureBox& p) {
            p.DrawMode = vbInvert;
            p.Line(0, float(row * 15), p.ScaleWidth, float(row * 15 + 12), -1, Canvas::Box::BF);
            p.DrawMode = vbCopyPen;
        };
    };
    const Sequence sequences[] = {
        {"rows of words written again",
         {{"rows", rows({"apple", "be", "candlestick"})},
          {"cls", cls, true},
          {"other rows", rows({"wide words here", "x", "", "more"})},
          {"cls again", cls, true},
          {"one word", rows({"w"})},
          {"refresh", [](PictureBox& p) { p.Refresh(); }}}},
        {"a row inverted and put back",
         {{"rows", rows({"alpha", "beta", "gamma"})},
          {"invert", invert_row(1)},
          {"refresh", [](PictureBox& p) { p.Refresh(); }},
          {"invert back", invert_row(1)},
          {"invert another", invert_row(2)},
          {"cls", cls, true},
          {"rows", rows({"delta"})},
          {"invert twice",
           [&](PictureBox& p) {
               invert_row(0)(p);
               invert_row(0)(p);
           }}}},
        {"boxes, filled boxes and points",
         {{"filled box",
           [](PictureBox& p) {
               p.FillStyle = vbFSSolid;
               p.FillColor = RGB(0, 128, 0);
               p.Line(10, 10, 40, 30, RGB(200, 0, 0), Canvas::Box::B);
           }},
          {"points",
           [](PictureBox& p) {
               p.PSet(60, 50, RGB(0, 0, 255));
               p.PSet(0, 0);
           }},
          {"wide pen line",
           [](PictureBox& p) {
               p.DrawWidth = 5;
               p.Line(70, 5, 100, 60, RGB(90, 90, 0));
               p.DrawWidth = 1;
           }},
          {"cls", cls, true},
          {"box as the pen moves", [](PictureBox& p) { p.LineTo(20, 20, -1, Canvas::Box::BF); }},
          {"cls", cls, true}}},
        {"text leaning out of its cell and out of the image",
         {{"italic font",
           [](PictureBox& p) {
               p.Font.Name = "Times New Roman";
               p.Font.Size = 20;
               p.Font.Italic = true;
           }},
          {"text across the edges",
           [](PictureBox& p) {
               print_at(p, -6, -8, "fjWfj");
               print_at(p, p.ScaleWidth - 12, 30, "fjW");
               print_at(p, 20, p.ScaleHeight - 10, "Qgjy");
           }},
          {"cls", cls, true},
          {"opaque text",
           [](PictureBox& p) {
               p.FontTransparent = false;
               p.ForeColor = RGB(255, 255, 0);
               print_at(p, 5, 5, "fj ");
           }},
          {"cls", cls, true},
          {"a line from outside to outside", [](PictureBox& p) { p.Line(-20, -20, 300, 200); }},
          {"cls", cls, true}}},
        {"the back colour changed",
         {{"rows", rows({"one", "two"})},
          {"new back colour", [](PictureBox& p) { p.BackColor = RGB(240, 230, 200); }, true},
          {"rows", rows({"three"})},
          {"cls", cls, true},
          {"rows", rows({"four"})},
          {"the same back colour: nothing erased", [](PictureBox& p) { p.BackColor = RGB(240, 230, 200); }},
          {"rows", rows({"five", "six"})},
          {"cls", cls, true}}},
        {"a background picture",
         {{"rows", rows({"under"})},
          {"picture", [&](PictureBox& p) { p.Picture = picture; }},
          {"rows", rows({"over the picture"})},
          {"cls", cls},
          {"invert", invert_row(0)},
          {"cls", cls},
          {"no picture", [](PictureBox& p) { p.Picture = nullptr; }, true},
          {"rows", rows({"plain again"})},
          {"cls", cls, true}}},
        {"the box resized",
         {{"rows", rows({"small box"})},
          {"larger", [](PictureBox& p) { p.Move(p.Left.get(), p.Top.get(), 2400, 1800); }},
          {"rows", rows({"", "", "", "", "", "", "larger box words"})},
          {"cls", cls, true},
          {"rows", rows({"x", "yy"})},
          {"smaller", [](PictureBox& p) { p.Move(p.Left.get(), p.Top.get(), 1200, 900); }},
          {"cls", cls, true},
          {"rows", rows({"again"})}}},
        {"drawing through hDC",
         {{"rows", rows({"words"})},
          {"hDC rectangle", [](PictureBox& p) { Rectangle(p.hDC.get(), 30, 40, 80, 70); }, false, true},
          {"refresh", [](PictureBox& p) { p.Refresh(); }},
          {"cls", cls, true},
          {"hDC rectangle", [](PictureBox& p) { Rectangle(p.hDC.get(), 5, 5, 25, 25); }, false, true},
          {"rows", rows({"after"})},
          {"cls", cls, true}}},
        {"covered by another window and uncovered",
         {{"rows", rows({"first", "second", "third", "fourth"})},
          {"covered",
           [&] {
               cover = &form<CoverForm>();
               cover->Show();
           }},
          {"cls", cls, true},
          {"rows", rows({"under the cover", "more", "and more", "words below it"})},
          {"invert", invert_row(3)},
          {"uncovered", [&] { cover->Hide(); }},
          {"cls", cls, true},
          {"rows", rows({"seen"})}}},
        {"text as its colours, its font and the DC change between rows",
         {{"opaque red row",
           [](PictureBox& p) {
               p.FontTransparent = false;
               p.ForeColor = RGB(200, 0, 0);
               print_at(p, 2, 0, "red on white");
           }},
          {"another fore colour",
           [](PictureBox& p) {
               p.ForeColor = RGB(0, 0, 200);
               print_at(p, 2, 15, "blue");
           }},
          {"another back colour",
           [](PictureBox& p) {
               p.BackColor = RGB(250, 240, 0);
               print_at(p, 2, 30, "on yellow");
           }},
          {"another font",
           [](PictureBox& p) {
               p.Font.Size = 14;
               print_at(p, 2, 45, "larger");
           }},
          {"transparent again",
           [](PictureBox& p) {
               p.FontTransparent = true;
               print_at(p, 40, 0, "over");
           }},
          {"a line between rows",
           [&](PictureBox& p) {
               invert_row(2)(p);
               print_at(p, 2, 60, "after a line");
           }},
          {"the DC set through hDC",
           [](PictureBox& p) {
               HDC dc = p.hDC.get();
               SetTextColor(dc, RGB(0, 160, 0));
               SetBkColor(dc, RGB(0, 0, 0));
               SetBkMode(dc, OPAQUE);
               SetTextAlign(dc, TA_BOTTOM);
               SelectObject(dc, GetStockObject(SYSTEM_FONT));
               print_at(p, 2, 75, "in its own colours");
               // Print sets the DC again: the text takes the box's colours.
               EXPECT_EQ(pixels_of_colour(p, RGB(0, 160, 0)), 0);
               EXPECT_EQ(pixels_of_colour(p, RGB(0, 0, 0)), 0);
           }},
          {"a new image", [](PictureBox& p) { p.Move(p.Left.get(), p.Top.get(), 2400, 1800); }},
          {"rows on it", rows({"", "", "", "", "", "", "", "new image"})},
          {"cls", cls, true}}},
        {"AutoRedraw turned off and on",
         {{"rows", rows({"kept"})},
          {"off", [](PictureBox& p) { p.AutoRedraw = false; }},
          {"drawn on the window", rows({"", "on the window"})},
          {"on", [](PictureBox& p) { p.AutoRedraw = true; }},
          {"rows", rows({"", "", "image again"})},
          {"refresh", [](PictureBox& p) { p.Refresh(); }},
          {"cls", cls, true},
          {"rows", rows({"last"})}}},
    };
    for (const Sequence& seq : sequences) {
        SCOPED_TRACE(seq.name);
        for (PictureBox* p : {&f().Pic1, &f().Pic2}) {
            p->AutoRedraw = true;
            p->ScaleMode = vbPixels;
            p->BackColor = RGB(255, 255, 255);
            p->ForeColor = RGB(0, 0, 0);
        }
        f().Show();
        hl->advance(10);
        // The twin's image DC is handed out again whenever it has a new image.
        const auto hand_out = [this] {
            if (f().Pic2.AutoRedraw) (void)f().Pic2.hDC.get();
        };
        for (const Step& step : seq.steps) {
            SCOPED_TRACE(step.what);
            hand_out();
            if (step.once) step.once();
            if (step.each) {
                step.each(f().Pic1);
                step.each(f().Pic2);
            }
            hand_out();
            hl->advance(10);
            EXPECT_EQ(differing_image_pixels(f().Pic1, f().Pic2), 0);
            EXPECT_EQ(differing_window_pixels(f().Pic1, f().Pic2), 0);
            if (step.plain) EXPECT_EQ(drawn_pixels(f().Pic1), 0);
            // Uncovered, the window shows the image whole.
            if (f().Pic1.AutoRedraw && !step.lags && !(cover && cover->Visible))
                EXPECT_EQ(differing_from_image(f().Pic1), 0);
        }
        reset_all_forms();
        cover = nullptr;
    }
    DeleteObject(picture);
}

}  // namespace
