// The run time's message box on the headless screen: the picture of its style beside the
// text, a title that fits its caption bar, and the dialog it shows over staying on screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/screen.h"
#include "tests/support/harness.h"

using namespace forms;
using namespace forms::harness;

namespace {

uint8_t red(uint32_t c) {
    return static_cast<uint8_t>(c >> 16);
}
uint8_t green(uint32_t c) {
    return static_cast<uint8_t>(c >> 8);
}
uint8_t blue(uint32_t c) {
    return static_cast<uint8_t>(c);
}

// Counts the screen pixels of a rectangle that pass a test.
int count_pixels(Program& p, RECT r, const std::function<bool(uint32_t)>& test) {
    int n = 0;
    for (uint32_t c : p.screen_pixels(r)) n += test(c) ? 1 : 0;
    return n;
}

// Where a box's icon stands on the screen (with a margin round it).
RECT icon_area(const Form& box) {
    POINT o{0, 0};
    ClientToScreen(box.window(), &o);
    return RECT{o.x + 8, o.y + 8, o.x + 48, o.y + 48};
}

bool is_red(uint32_t c) {
    return red(c) > 180 && green(c) < 80 && blue(c) < 80;
}
bool is_yellow(uint32_t c) {
    return red(c) > 220 && green(c) > 180 && blue(c) < 60;
}
bool is_blue(uint32_t c) {
    return blue(c) > 150 && red(c) < 60 && green(c) < 60;
}
bool is_white(uint32_t c) {
    return (c & 0xFFFFFF) == 0xFFFFFF;
}

TEST(MessageBox, EachStyleShowsItsPictureBesideTheText) {
    struct Case {
        const char* what;
        int32_t style;
        std::function<bool(uint32_t)> colour;  // a colour the picture is made of
        int at_least;                          // pixels of that colour in the icon area
    } cases[] = {
        {"stop", vbCritical, is_red, 300},
        {"question", vbQuestion, is_white, 200},
        {"exclamation", vbExclamation, is_yellow, 200},
        {"information", vbInformation, is_white, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Program p;
        int matching = 0, blue_marks = 0, text_left = 0;
        p.on_modal("MsgBox", [&](Form& f) {
            auto& box = static_cast<MsgBoxForm&>(f);
            matching = count_pixels(p, icon_area(box), c.colour);
            blue_marks = count_pixels(p, icon_area(box), is_blue);
            text_left = box.prompt.pixel_rect().left;
            // TOLVAR_KEEP_SCREENS names a folder to look at the boxes in.
            if (const char* keep = std::getenv("TOLVAR_KEEP_SCREENS"))
                p.save_screen(std::string(keep) + "/msgbox_" + c.what + ".png");
            box.answer(vbOK);
        });
        EXPECT_EQ(MsgBox("Something happened.", vbOKOnly + c.style, "Title"), vbOK);
        EXPECT_GE(matching, c.at_least);
        // The question mark and the "i" are blue; the stop and warning pictures are not.
        bool bubble = c.style == vbQuestion || c.style == vbInformation;
        EXPECT_EQ(blue_marks > 20, bubble);
        EXPECT_GE(text_left, 50);  // the text stands right of the picture
    }
    // Without an icon style the text starts at the margin and nothing is drawn there.
    Program p;
    int drawn = -1, text_left = 0;
    p.on_modal("MsgBox", [&](Form& f) {
        auto& box = static_cast<MsgBoxForm&>(f);
        RECT area = icon_area(box);
        uint32_t face = p.screen_pixel(area.left - 6, area.top - 6);
        // The margin left of the text, where an icon would stand.
        RECT margin{area.left - 8, area.top, area.left + 2, area.bottom};
        drawn = count_pixels(p, margin, [face](uint32_t c) { return c != face; });
        text_left = box.prompt.pixel_rect().left;
        box.answer(vbOK);
    });
    MsgBox("Something happened.");
    EXPECT_EQ(drawn, 0);
    EXPECT_EQ(text_left, 12);
}

TEST(MessageBox, ALongTitleFitsItsCaptionBar) {
    Program p;
    const std::string title = "The Encyclopedia of Everything Under the Sun, Second Edition";
    int title_end = 0, close_left = 0;
    p.on_modal("MsgBox", [&](Form& f) {
        RECT wr;
        GetWindowRect(f.window(), &wr);
        int frame = f.border_pixels();
        // The title starts 4 pixels into the bar; the close box is the last thing in it.
        title_end = wr.left + frame + 4 + user::caption_text_width(title);
        close_left = wr.right - frame - 2 - (f.caption_pixels() - 4);
        static_cast<MsgBoxForm&>(f).answer(vbOK);
    });
    MsgBox("Page has been moved.", vbOKOnly + vbCritical, title);
    EXPECT_LT(title_end, close_left);
}

// A large main window and a dialog shown modally over it, as the program's own are.
class BackForm : public Form {
  public:
    BackForm() : Form("Back") {}

  protected:
    void design() override {
        BorderStyle = vbFixedSingle;
        BackColor = RGB(0, 128, 0);
        Move(0, 0, 12000, 9000);
    }
};
class DialogForm : public Form {
  public:
    DialogForm() : Form("Dialog") {}

  protected:
    void design() override {
        BorderStyle = vbFixedDialog;
        Caption = "";
        ControlBox = false;
        BackColor = RGB(255, 0, 255);
        Move(3000, 1500, 4500, 4500);
    }
};

TEST(MessageBox, TheDialogItShowsOverStaysOnScreenBeneathIt) {
    Program p;
    auto& back = form<BackForm>();
    back.Show();
    p.pump();
    // Inside the dialog, clear of where the message box stands.
    const POINT in_dialog{210, 110};
    bool dialog_seen = false, box_on_top = false;
    uint32_t after = 0;
    p.on_modal("Dialog", [&](Form& d) {
        // The dialog's handler gives the main window the focus, then asks its question.
        p.on_modal("MsgBox", [&](Form& box) {
            dialog_seen = p.screen_pixel(in_dialog.x, in_dialog.y) == 0xFF00FF && IsWindowVisible(d.window());
            POINT mid{0, 0};
            ClientToScreen(box.window(), &mid);
            box_on_top = WindowFromPoint(mid) == box.window();
            static_cast<MsgBoxForm&>(box).answer(vbOK);
        });
        back.SetFocus();
        MsgBox("Illegal time interval entered.", vbOKOnly, "Title");
        p.pump();
        after = p.screen_pixel(in_dialog.x, in_dialog.y);
        // The dialog has the activation back: Escape and Enter reach it again.
        EXPECT_EQ(active_form(), &d);
        d.Hide();
    });
    form<DialogForm>().Show(vbModal);
    EXPECT_TRUE(dialog_seen);
    EXPECT_TRUE(box_on_top);
    EXPECT_EQ(after, 0xFF00FFu);
    EXPECT_TRUE(p.unanswered().empty());
}

}  // namespace
