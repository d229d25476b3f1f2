// Scroll bars and text boxes painted on the headless display: a bar's window shows, after
// every change of its value, the face a whole paint of the bar would give; a text box
// draws its caret and selection where a click of the mouse finds those characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/forms/controls.h"
#include "platform/forms/controls/scroll_bar.h"
#include "platform/forms/form.h"
#include "platform/forms/tests/headless_forms.h"
#include "platform/forms/text_metrics.h"
#include "platform/forms/window_binding.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

using namespace forms;

namespace {

class FacesForm : public Form {
  public:
    FacesForm() : Form("faces") {}
    VScrollBar V1{this, "V1"};
    HScrollBar H1{this, "H1"};
    TextBox Text1{this, "Text1"};

  protected:
    void design() override {
        Move(0, 0, 9000, 7000);
        V1.Move(150, 150, 255, 3450);
        H1.Move(600, 150, 3450, 255);
        Text1.Move(600, 900, 3000, 1200);
    }
};

class ControlFaces : public test::HeadlessForms {
  protected:
    FacesForm& f() { return form<FacesForm>(); }
    // The pixels of a control's window that differ from a whole paint of `draw` into a
    // picture of the control's size.
    template <class Draw>
    int differing_from(const Control& c, Draw draw) {
        const RECT pr = c.pixel_rect();
        const int w = pr.right - pr.left, h = pr.bottom - pr.top;
        HDC screen = GetDC(nullptr);
        HBITMAP expected = CreateCompatibleBitmap(screen, w, h);
        ReleaseDC(nullptr, screen);
        HDC mem = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(mem, expected);
        draw(mem, w, h);
        const HWND host = detail::host_window(c);
        const POINT o = detail::offset_in_host(c);
        HDC on_screen = GetDC(host);
        int differing = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                differing += GetPixel(on_screen, o.x + x, o.y + y) != GetPixel(mem, x, y);
        ReleaseDC(host, on_screen);
        SelectObject(mem, old);
        DeleteDC(mem);
        DeleteObject(expected);
        return differing;
    }
    // The face of a whole bar at its present value, as its paint draws it.
    int bar_differing(const ScrollBar& bar) {
        return differing_from(bar, [&bar](HDC mem, int w, int h) {
            const int len = bar.vertical() ? h : w, thick = bar.vertical() ? w : h;
            const auto [start, length] = bar.thumb();
            paint_scroll_bar_face(mem, RECT{0, 0, w, h}, bar.vertical(), std::min(thick, len / 2), start,
                                  length, bar.get_Enabled());
        });
    }
};

// The value moves to either end, by a step, far across and back, several times before one
// paint, on bars of every length down to the smallest; each paint leaves the whole face.
TEST_F(ControlFaces, AScrollBarShowsItsWholeFaceAfterEveryMoveOfItsThumb) {
    struct Case {
        const char* name;
        int length, thick;  // pixels
        int16_t min, max, large;
    };
    const Case cases[] = {
        {"long", 230, 17, 0, 1999, 20},
        {"reversed range", 230, 17, 100, 0, 10},
        {"short track", 40, 17, 0, 100, 10},
        {"no track", 30, 17, 0, 10, 1},
        {"thin", 60, 9, 0, 5, 1},
        {"smallest", 2, 1, 0, 3, 1},
        {"wide thumb", 120, 17, 0, 3, 50},
    };
    struct Step {
        int value_per_mille;  // of the range
        bool paint;
    };
    const Step steps[] = {{0, true},     {1000, true}, {500, true},  {501, true},   {0, true},
                          {1000, false}, {250, true},  {750, false}, {1000, false}, {0, true},
                          {333, true},   {334, true},  {999, true},  {1000, true}};
    f().Show();
    hl->advance(10);
    for (ScrollBar* bar : {static_cast<ScrollBar*>(&f().V1), static_cast<ScrollBar*>(&f().H1)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(bar->vertical() ? "vertical " : "horizontal ") + c.name);
            const float tpp = 15;
            if (bar->vertical())
                bar->Move(150, 150, c.thick * tpp, c.length * tpp);
            else
                bar->Move(600, 150, c.length * tpp, c.thick * tpp);
            bar->Enabled = true;
            bar->Min = c.min;
            bar->Max = c.max;
            bar->Value = c.min;
            bar->LargeChange = c.large;
            hl->advance(10);
            EXPECT_EQ(bar_differing(*bar), 0) << "first paint";
            for (const Step& s : steps) {
                bar->Value = static_cast<int16_t>(c.min + (c.max - c.min) * s.value_per_mille / 1000);
                if (!s.paint) continue;
                UpdateWindow(detail::host_window(*bar));
                ASSERT_EQ(bar_differing(*bar), 0) << "value " << bar->get_Value();
            }
            // Disabled, the bar shows no thumb; enabled again, it shows it where it was.
            bar->Enabled = false;
            bar->Value = static_cast<int16_t>(c.min + (c.max - c.min) / 3);
            hl->advance(10);
            EXPECT_EQ(bar_differing(*bar), 0) << "disabled";
            bar->Enabled = true;
            bar->Value = c.max;
            hl->advance(10);
            EXPECT_EQ(bar_differing(*bar), 0) << "enabled again";
        }
    }
}

// The caret and the selection are drawn at the character boundaries a click finds: in boxes
// aligned each way, one line or many, scrolled across, showing a password's marks. A line
// not scrolled across begins 2 pixels inside the box (left), ends 2 pixels before its end
// (right) or sits in the middle between (centred): the boundaries lie where the text
// before them, measured, ends.
TEST_F(ControlFaces, ATextBoxDrawsItsCaretAndSelectionWhereAClickFindsThem) {
    struct Case {
        const char* name;
        bool multi_line;
        int16_t alignment;
        const char* password;
        std::string text;
        int32_t sel_start, sel_length;
        bool scrolled = false;
    };
    const std::string long_line = "a long line that scrolls across the box to keep its caret in view";
    const Case cases[] = {
        {"caret at the end", false, vbLeftJustify, "", "seaside", 7, 0},
        {"caret inside", false, vbLeftJustify, "", "seaside", 3, 0},
        {"caret at the start", false, vbLeftJustify, "", "seaside", 0, 0},
        {"centred", true, vbCenter, "", "seaside", 5, 0},
        {"right-aligned", true, vbRightJustify, "", "seaside", 2, 0},
        {"right-aligned, caret at the end", true, vbRightJustify, "", "seaside", 7, 0},
        {"scrolled across", false, vbLeftJustify, "", long_line, int32_t(long_line.size()) - 3, 0, true},
        {"password", false, vbLeftJustify, "*", "secret", 4, 0},
        {"selection inside", false, vbLeftJustify, "", "seaside", 2, 3},
        {"selection to the end", true, vbRightJustify, "", "seaside", 3, 4},
        {"selection from the start", true, vbCenter, "", "seaside", 0, 5},
        {"selection on the second line", true, vbLeftJustify, "", "first\r\nsecond line", 9, 4},
        {"scrolled selection", false, vbLeftJustify, "", long_line, int32_t(long_line.size()) - 9, 6, true},
        {"password selection", false, vbLeftJustify, "#", "secret", 1, 4},
    };
    f().Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_all_forms();
        TextBox& b = f().Text1;
        b.MultiLine = c.multi_line;
        b.Alignment = c.alignment;
        b.PasswordChar = c.password;
        b.ForeColor = RGB(0, 0, 160);
        b.Text = c.text;
        f().Show();
        b.SetFocus();
        b.SelStart = c.sel_start;
        b.SelLength = c.sel_length;
        hl->advance(10);

        const HWND host = detail::host_window(b);
        const POINT o = detail::offset_in_host(b);
        const int border = b.border_pixels(), lh = detail::font_line_height(b.font());
        const int row = c.text.substr(0, c.sel_start).find('\n') == std::string::npos ? 0 : 1;
        const int top = border + 1 + row * lh;  // the line's first row in the control
        const SIZE inside = b.client_pixels();
        HDC on_screen = GetDC(host);
        // Columns (control pixels) of the line's first row in `color`, and columns black down
        // the whole line.
        std::vector<int> marked, caret;
        for (int x = border; x < border + inside.cx; ++x) {
            if (GetPixel(on_screen, o.x + x, o.y + top) == GetSysColor(COLOR_HIGHLIGHT)) marked.push_back(x);
            bool black = true;
            for (int y = top; y < top + lh && black; ++y)
                black = GetPixel(on_screen, o.x + x, o.y + y) == RGB(0, 0, 0);
            if (black) caret.push_back(x);
        }
        ReleaseDC(host, on_screen);

        // Where the boundary before character k of the line shows, unless scrolled across.
        const std::string shown = *c.password ? std::string(c.text.size(), c.password[0]) : c.text;
        const size_t line_start = row ? c.text.find('\n') + 1 : 0;
        const size_t line_end = std::min(c.text.find('\r', line_start), c.text.size());
        auto boundary_x = [&](int32_t k) {
            const int w = detail::measure_text(b.font(), shown.substr(line_start, line_end - line_start)).cx;
            const int before = detail::measure_text(b.font(), shown.substr(line_start, k - line_start)).cx;
            const int box = inside.cx - 4;
            const int left = w >= box                        ? 2
                             : c.alignment == vbCenter       ? 2 + (box - w) / 2
                             : c.alignment == vbRightJustify ? 2 + box - w
                                                             : 2;
            return border + left + before;
        };
        // Where a click lands: the boundary it finds, the caret going there.
        auto clicked = [&](int x) {
            hl->advance(1000);  // no double click
            POINT p{o.x + x, o.y + top + lh / 2};
            ClientToScreen(host, &p);
            hl->click(p.x, p.y);
            hl->advance(10);
            return b.get_SelStart();
        };
        if (c.sel_length == 0) {
            ASSERT_EQ(caret.size(), 1u);
            EXPECT_TRUE(marked.empty());
            if (!c.scrolled) EXPECT_EQ(caret[0], boundary_x(c.sel_start));
            EXPECT_EQ(clicked(caret[0]), c.sel_start);
        } else {
            EXPECT_TRUE(caret.empty());
            ASSERT_FALSE(marked.empty());
            EXPECT_EQ(int(marked.size()), marked.back() - marked.front() + 1) << "one span";
            const int left = marked.front(), right = marked.back() + 1;
            if (!c.scrolled) {
                EXPECT_EQ(left, boundary_x(c.sel_start));
                EXPECT_EQ(right, boundary_x(c.sel_start + c.sel_length));
            }
            EXPECT_EQ(clicked(left), c.sel_start);
            EXPECT_EQ(clicked(right), c.sel_start + c.sel_length);
        }
    }
}

}  // namespace
