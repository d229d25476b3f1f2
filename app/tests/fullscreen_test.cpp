// The full-screen picture view in the running program: the compounding enlargement, the
// zoom steps and their limits, a red stroke, and closing by Esc and the right button.
#include <gtest/gtest.h>

#include <string>

#include "app/tests/viewer_fixture.h"
#include "chrome/chapter_form.h"
#include "media/fullscreen.h"
#include "platform/forms/screen.h"
#include "shell/shell_state.h"
#include "viewer/headings.h"
#include "viewer/viewer_state.h"

using namespace viewer_test;

namespace {

class FullScreen : public ViewerTest {
  protected:
    void SetUp() override {
        ViewerTest::SetUp();
        prepare();
        p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
        ASSERT_TRUE(start_and_show("noprint"));
    }
    // The picture pane shows a picture file of the book.
    float px() const { return static_cast<float>(TwipsPerPixel); }
    // Opens the view; `look` runs on it while it is shown and should close it.
    void open_view(std::function<void(fullscreen_form&)> look) {
        bool shown = false;
        p().on_modal("fullscreen", [&](forms::Form& f) {
            shown = true;
            look(static_cast<fullscreen_form&>(f));
        });
        SHOW_PICTURE_FULL_SCREEN();
        EXPECT_TRUE(shown);
        auto* left = forms::form_instance<fullscreen_form>();
        EXPECT_TRUE(left == nullptr || !left->loaded());
    }
    static void expect_centred(fullscreen_form& f) {
        EXPECT_NEAR(f.picture1.Left + f.picture1.Width / 2, f.Width / 2, 30);
        EXPECT_NEAR(f.picture1.Top + f.picture1.Height / 2, f.Height / 2, 30);
    }
};

}  // namespace

TEST_F(FullScreen, APictureGrowsToFillTheScreenAndZoomsInStepsOfTenPixels) {
    show_picture_in_pane("saturn.jpg");
    open_view([this](fullscreen_form& f) {
        EXPECT_FLOAT_EQ(f.Width, forms::Screen.Width);
        EXPECT_FLOAT_EQ(f.Height, forms::Screen.Height);
        EXPECT_TRUE(f.picture1.Stretch);
        EXPECT_TRUE(f.picture1.Visible);
        // 400 x 260 grows by 101 %, 102 %, ... 111 %: the 112 % step would pass 840 pixels.
        EXPECT_GT(f.picture1.Width, 700 * px());
        EXPECT_LE(f.picture1.Width, 800 * px());
        EXPECT_LE(f.picture1.Height, forms::Screen.Height);
        expect_centred(f);
        const float w = f.picture1.Width, h = f.picture1.Height;
        f.Form_MouseDown(1, 1, 10, 10);  // Shift: in
        EXPECT_FLOAT_EQ(f.picture1.Width, w + 10 * px());
        EXPECT_FLOAT_EQ(f.picture1.Height, h + 10 * px());
        expect_centred(f);
        f.Form_MouseDown(1, 2, 10, 10);  // Ctrl: out
        f.Form_MouseDown(1, 3, 10, 10);  // Shift with Ctrl: out too
        EXPECT_FLOAT_EQ(f.picture1.Width, w - 10 * px());
        // Zooming in stops at twice the screen's width, out at a twentieth.
        for (int i = 0; i < 200; ++i) f.Form_MouseDown(1, 1, 10, 10);
        EXPECT_LE(f.picture1.Width, 2 * f.Width + 10 * px());
        EXPECT_GE(f.picture1.Width, 2 * f.Width);
        for (int i = 0; i < 400; ++i) f.Form_MouseDown(1, 4, 10, 10);
        // It stops at a twentieth of the screen's width, or before its height would vanish.
        EXPECT_TRUE(f.picture1.Width <= f.Width / 20 || f.picture1.Height <= 10 * px());
        EXPECT_GT(f.picture1.Height, 0);
        int16_t esc = 27;
        f.Form_KeyPress(esc);
    });
}

TEST_F(FullScreen, DraggingDrawsARedStrokeAndTheRightButtonCloses) {
    show_picture_in_pane("saturn.jpg");
    open_view([this](fullscreen_form& f) {
        p().pump();
        int16_t other = 'a';
        f.Form_KeyPress(other);  // ignored
        ASSERT_TRUE(f.loaded());
        f.Form_MouseDown(1, 0, 20 * px(), 20 * px());
        f.Form_MouseMove(1, 0, 120 * px(), 20 * px());
        f.Form_MouseMove(1, 0, 120 * px(), 100 * px());
        f.Form_MouseMove(0, 0, 300 * px(), 300 * px());  // no button: no line
        p().pump();
        int red = 0;
        const auto screen = p().screen();
        for (int x = 20; x < 120; ++x)
            if (screen.at(x, 20) == 0x00FF0000) ++red;
        EXPECT_GT(red, 30);  // a dashed stroke
        EXPECT_NE(p().screen_pixel(200, 200), 0x00FF0000u);
        f.Form_MouseDown(2, 0, 10, 10);
    });
}

TEST_F(FullScreen, ATinyPictureEndsItsLoopAndNothingShownOpensBlack) {
    show_picture_in_pane("dot.jpg");  // 3 x 3
    open_view([](fullscreen_form& f) {
        EXPECT_LE(f.picture1.Height, forms::Screen.Height);
        EXPECT_GT(f.picture1.Height, forms::Screen.Height / 2);
        f.Form_MouseDown(4, 0, 10, 10);  // the middle button closes
    });
    chapter().picbuf1.Visible = false;
    open_view([](fullscreen_form& f) {
        EXPECT_EQ(f.BackColor, 0u);
        EXPECT_EQ(f.picture1.Picture.get(), nullptr);
        f.Form_MouseDown(2, 0, 10, 10);
    });
}

TEST_F(FullScreen, APictureTallerThan480PixelsTakesTheScreensHeight) {
    show_picture_in_pane("tower.jpg");  // 360 x 600
    ASSERT_EQ(chapter().picbuf1.Yresolution, 600);
    open_view([](fullscreen_form& f) {
        EXPECT_FLOAT_EQ(f.picture1.Height, forms::Screen.Height);
        EXPECT_NEAR(f.picture1.Width, 360 * forms::Screen.Height / 600, 15);
        EXPECT_TRUE(f.picture1.Stretch);
        f.Form_MouseDown(2, 0, 10, 10);
    });
}

// The table view's kept drawing, cut to its visible size, is what the view shows: the heading
// row and the cells fill the screen, not a black form.
TEST_F(FullScreen, ATableViewShowsItsTableAtItsVisibleSize) {
    open_page("Planetary Data");
    auto& m = chapter();
    ASSERT_TRUE(m.Picture1.Visible);
    const int w = int(m.Picture1.Width / px()), h = int(m.Picture1.Height / px());
    open_view([&](fullscreen_form& f) {
        p().pump();
        BITMAP info{};
        ASSERT_TRUE(f.picture1.Picture.get() != nullptr &&
                    GetObjectA(f.picture1.Picture, sizeof info, &info));
        EXPECT_EQ(info.bmWidth, w);
        EXPECT_EQ(info.bmHeight, h);
        EXPECT_GT(f.picture1.Width, forms::Screen.Width * 0.8f);
        expect_centred(f);
        const auto screen = p().screen();
        const int sw = int(screen.bounds.right), sh = int(screen.bounds.bottom);
        int cells = 0, heading = 0;
        for (int y = 0; y < sh; y += 2)
            for (int x = 0; x < sw; x += 2) {
                const uint32_t c = screen.at(x, y);
                cells += c == 0xFFFFE1u;
                heading += c == 0x0000FFu;
            }
        const int looked = (sw / 2) * (sh / 2);
        EXPECT_GT(cells, looked * 4 / 10);
        EXPECT_GT(heading, looked / 20);
        int16_t esc = 27;
        f.Form_KeyPress(esc);
    });
}
