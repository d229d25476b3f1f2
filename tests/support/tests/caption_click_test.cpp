// A captioned form: clicks land on its controls whether aimed by name or by screen pixels.
#include <gtest/gtest.h>

#include "platform/display/display.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "tests/support/harness.h"

using namespace forms;
using namespace forms::harness;

namespace {

class CaptionedForm : public Form {
  public:
    CaptionedForm() : Form("Captioned") {}
    CommandButton Go{this, "Go"};
    int clicks = 0;
    int form_clicks = 0;
    void Form_Click() override { ++form_clicks; }

  protected:
    void design() override {
        BorderStyle = vbFixedSingle;  // the caption stays the default: the form's name
        Move(1500, 1200, 4500, 3000);
        Go.Move(300, 300, 1500, 450);
        Go.Caption = "Go";
        Go.Click = [this] { ++clicks; };
    }
};

TEST(CaptionedForm, TheDefaultCaptionGivesACaptionBar) {
    Program p;
    auto& f = form<CaptionedForm>();
    f.Show();
    EXPECT_EQ(f.get_Caption(), "Captioned");
    EXPECT_GT(f.caption_pixels(), 0);
    RECT wr, cr;
    GetWindowRect(f.window(), &wr);
    GetClientRect(f.window(), &cr);
    EXPECT_EQ(wr.bottom - wr.top - cr.bottom, 2 * f.border_pixels() + f.caption_pixels());
    EXPECT_EQ(wr.right - wr.left - cr.right, 2 * f.border_pixels());
    EXPECT_EQ(f.ScaleHeight.get(), float(cr.bottom * 15));
}

TEST(CaptionedForm, ClickByNameReachesTheButton) {
    Program p;
    auto& f = form<CaptionedForm>();
    f.Show();
    p.click("Captioned.Go");
    EXPECT_EQ(f.clicks, 1);
    EXPECT_EQ(f.form_clicks, 0);
}

struct FrameCase {
    const char* what;
    int16_t border;
    const char* caption;  // nullptr: keep the default
    bool control_box;
    bool after_show;  // changed once the window exists
};

// The client area the window layer gives the form is the one the form scales and paints,
// and a click at screen pixels worked out from the form's own frame hits the button.
TEST(CaptionedForm, ClickAtScreenPixelsReachesTheButton) {
    const FrameCase cases[] = {
        {"default caption", vbFixedSingle, nullptr, true, false},
        {"no caption, control box", vbFixedSingle, "", true, false},
        {"no caption bar", vbFixedSingle, "", false, false},
        {"caption removed at run time", vbFixedSingle, "", false, true},
        {"caption given at run time", vbFixedSingle, "Title", true, true},
        {"sizable at run time", vbSizable, nullptr, true, true},
        {"dialog without caption", vbFixedDialog, "", false, false},
        {"no border", vbBSNone, nullptr, true, true},
    };
    for (const FrameCase& fc : cases) {
        SCOPED_TRACE(fc.what);
        Program p;
        auto& f = form<CaptionedForm>();
        auto apply = [&] {
            f.BorderStyle = fc.border;
            if (fc.caption) f.Caption = fc.caption;
            f.ControlBox = fc.control_box;
        };
        if (!fc.after_show) apply();
        f.Show();
        p.pump();
        if (fc.after_show) {
            // Start from the other state, then change to the case's.
            f.Caption = fc.caption && !*fc.caption ? "Start" : "";
            f.ControlBox = !fc.control_box;
            p.pump();
            apply();
            p.pump();
        }
        RECT wr, cr;
        GetWindowRect(f.window(), &wr);
        GetClientRect(f.window(), &cr);
        EXPECT_EQ(wr.right - wr.left - cr.right, 2 * f.border_pixels());
        EXPECT_EQ(wr.bottom - wr.top - cr.bottom, 2 * f.border_pixels() + f.caption_pixels());
        EXPECT_EQ(f.ScaleWidth.get(), float(cr.right * 15));
        EXPECT_EQ(f.ScaleHeight.get(), float(cr.bottom * 15));
        // Form at (100, 80) px; the button spans (20, 20)-(120, 50) of the client area.
        int cx = 100 + f.border_pixels(), cy = 80 + f.border_pixels() + f.caption_pixels();
        for (POINT at : {POINT{21, 21}, POINT{70, 35}, POINT{119, 49}}) {
            display::headless().click(cx + at.x, cy + at.y);
            p.pump();
        }
        EXPECT_EQ(f.clicks, 3);
        EXPECT_EQ(f.form_clicks, 0);
        // Just below the button is the form.
        display::headless().click(cx + 70, cy + 52);
        p.pump();
        EXPECT_EQ(f.clicks, 3);
        EXPECT_EQ(f.form_clicks, 1);
    }
}

TEST(CaptionedForm, TheButtonIsPaintedWhereItIsClicked) {
    Program p;
    auto& f = form<CaptionedForm>();
    f.BackColor = RGB(255, 255, 0);
    f.Show();
    int cx = 100 + f.border_pixels(), cy = 80 + f.border_pixels() + f.caption_pixels();
    // Inside the button: its face, not the form's yellow; above it: the form.
    EXPECT_NE(p.screen_pixel(cx + 70, cy + 25), 0xFFFF00u);
    EXPECT_EQ(p.screen_pixel(cx + 70, cy + 10), 0xFFFF00u);
    EXPECT_EQ(p.screen_pixel(cx + 70, cy + 55), 0xFFFF00u);
}

}  // namespace
