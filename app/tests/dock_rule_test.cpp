// The main window dragged by its title strip on a screen wider than the window: the article
// window docks again at the main window's lower right, and an open caption window is docked
// afresh, when the page is laid out beside its picture or shows its film.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tests/viewer_fixture.h"
#include "chrome/chapter_form.h"
#include "media/picture_bar.h"
#include "platform/services/common_dialog.h"
#include "projects/projects_state.h"
#include "projects/slide_show.h"
#include "shell/shell_state.h"
#include "viewer/viewer_state.h"
#include "windows/ccaption.h"
#include "windows/textarea.h"
#include "windows/windows_state.h"

using namespace viewer_test;

namespace {

class DockRule : public ViewerTest {
  protected:
    void SetUp() override {
        ViewerTest::SetUp();
        start_book_on({1024, 768, 32, 15});
    }
    float tpp() const { return static_cast<float>(TwipsPerPixel); }
    static RECT window_rect(const forms::Form& f) {
        RECT r;
        GetWindowRect(f.window(), &r);
        return r;
    }
    // The main window dragged by its title strip, `dx`, `dy` pixels.
    void drag_main_window(int dx, int dy) {
        const RECT r = window_rect(chapter());
        const POINT from{r.left + 200, r.top + 8};
        p().drag_screen(from, {from.x + dx, from.y + dy}, 6);
        p().advance(20);
        const RECT moved = window_rect(chapter());
        ASSERT_EQ(moved.left - r.left, dx);
        ASSERT_EQ(moved.top - r.top, dy);
    }
    // The article window stands at its layout size, its lower right corner 5 pixels inside
    // the main window's.
    void expect_text_window_docked() {
        const chapter_form& m = chapter();
        const textarea_form& t = textarea();
        EXPECT_FLOAT_EQ(t.Width, float(TextAreaWidth));
        EXPECT_FLOAT_EQ(t.Height, float(TextAreaHeight));
        EXPECT_FLOAT_EQ(t.Left + t.Width, m.Left + m.ScaleWidth - 5 * tpp());
        EXPECT_FLOAT_EQ(t.Top + t.Height, m.Top + m.Height - 5 * tpp());
    }
};

}  // namespace

// A page laid out beside its picture: the article window and the open caption window go with
// the main window; the caption window shows at its new place.
TEST_F(DockRule, BesideThePictureTheTextAndCaptionWindowsGoWithTheMainWindow) {
    open_page("Minerals");
    ASSERT_EQ(LayoutCode, "c");
    p().click("chapter.picbar", 3 * media::picbar_button_width() + 12, 5);  // Caption
    p().advance(5);
    ASSERT_EQ(CaptionWindowOpen, -1);
    const RECT caption = window_rect(ccaption()), main = window_rect(chapter());
    const std::vector<uint32_t> strip_before =
        p().screen_pixels({caption.left, caption.top, caption.right, caption.top + 20});
    // Docked caption windows keep their place relative to the main window's right edge.
    EXPECT_EQ(main.right - caption.right, 5);

    drag_main_window(-80, 50);
    expect_text_window_docked();
    ASSERT_EQ(CaptionWindowOpen, -1);
    ccaption_form& c = ccaption();
    EXPECT_TRUE(c.Visible);
    const RECT moved = window_rect(c);
    EXPECT_EQ(moved.left - caption.left, -80);
    EXPECT_EQ(moved.top - caption.top, 50);
    // On the screen its title strip stands at the new place as it stood at the old.
    const std::vector<uint32_t> strip_after =
        p().screen_pixels({moved.left, moved.top, moved.right, moved.top + 20});
    EXPECT_EQ(strip_after, strip_before);
}

// A presented page that shows its film without text (layout "e"): the film selects the same
// docking, so the article window is at its place when the next page shows it.
TEST_F(DockRule, BesideAFilmTheTextWindowGoesWithTheMainWindow) {
    // The sample project with Earth's film as its second entry.
    const std::string file = (root_ / "program" / "projects" / "The Planets.kvq").string();
    std::string text = read_file(file);
    text.replace(text.find("Earth01="), 8, "Earth00=");
    write_file(file, text);
    open_page("Saturn");
    p().click("chapter.sound", 245, 10);  // Project
    p().advance(20);
    p().on_modal("FileDialog", [](forms::Form& f) {
        auto& d = static_cast<services::FileDialogForm&>(f);
        d.FileNameBox.Text = std::string("The Planets.kvq");
        d.OK.Value = true;
    });
    p().click("slide_show.mload");  // Open...
    p().advance(20);
    p().on_modal("slideshows", [this](forms::Form& f) {
        p().advance(5);
        auto& d = static_cast<slideshows_form&>(f);
        d.Text1.Text = std::string("5");
        d.Check3D1.Value = false;
        d.Check3D3.Value = true;  // stepped by the reader
        p().click("slideshows.Command1");
    });
    p().click("slide_show.Command3D1");  // Run...
    p().advance(20);
    ASSERT_EQ(ProjectMode, -1);
    for (int entry = 0; entry < 2; ++entry) {
        STEP_PROJECT_PLAYBACK();
        p().advance(50);
    }
    ASSERT_EQ(PageTitle, "Earth");
    ASSERT_EQ(LayoutCode, "e");
    ASSERT_TRUE(chapter().picture7.Visible);
    ASSERT_FALSE(textarea().Visible);

    drag_main_window(60, -40);
    expect_text_window_docked();
}
