// The picture bar in the running program: its hit test and tips, the pressed look, the
// element steps with their wrap, the one-image message, Go To Image, the options menu,
// the caption window opened and closed, Enlarge, and the article's laid-out-later marker.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/tests/viewer_fixture.h"
#include "authoring/authoring_state.h"
#include "chrome/chapter_form.h"
#include "chrome/chrome_state.h"
#include "media/picture_bar.h"
#include "media/players.h"
#include "media/vidstart.h"
#include "menus/menus_state.h"
#include "platform/forms/screen.h"
#include "shell/message_box.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "viewer/viewer_state.h"
#include "windows/ccaption.h"
#include "windows/textarea.h"
#include "windows/windows_state.h"

using namespace viewer_test;

namespace {

class PictureBar : public ViewerTest {
  protected:
    void start_on(forms::harness::ScreenSetup screen = {}) { start_book_on(screen); }
    // Opens a page by title; its bar is shown under the picture pane.
    void open(const std::string& title) {
        open_page(title);
        chapter().picbar.Visible = true;
    }
    float tpp() const { return static_cast<float>(TwipsPerPixel); }
    // The middle of button i in twips of the bar.
    float centre(int i) const { return (i * media::picbar_button_width() + 12) * tpp(); }
    // A full press and release of button i.
    void click(int i) {
        chapter_form& m = chapter();
        m.picbar_MouseMove(0, 0, centre(i), 5 * tpp());
        m.picbar_MouseDown(1, 0, centre(i), 5 * tpp());
        m.picbar_mouseup(1, 0, centre(i), 5 * tpp());
        m.picbar_Click();
    }
};

}  // namespace

TEST_F(PictureBar, TheBarsStripsAreLoadedWithTheButtonAreaHeight) {
    start_on();
    chapter_form& m = chapter();
    EXPECT_EQ(media::picbar_button_width(), 31);
    // The wide strip holds a caption row under the 22-pixel button row; the pressed strip
    // is the button row alone.
    EXPECT_EQ(m.picbar.Yresolution, 44);
    EXPECT_EQ(m.edit_text.Yresolution, 22);
    EXPECT_EQ(pixels(m.picbar), pixels(m.clipboard_options));
    EXPECT_NE(pixels(m.picbar), pixels(m.edit_text));
    EXPECT_FLOAT_EQ(m.picbar.Height, 46 * tpp());
    EXPECT_FALSE(m.clipboard_options.Visible);
}

TEST_F(PictureBar, TheHitTestHalvesToEvenAndGivesSevenInTheLastHalfPixel) {
    start_on();
    struct Case {
        float x_px, y_px;
        int index;
    };
    const Case cases[] = {
        {0, 0, 0},       {30.4f, 5, 0},  {30.5f, 5, 0},                  // 30.5 rounds to 30
        {31.5f, 5, 1},                                                   // 31.5 rounds to 32
        {216.4f, 5, 6},  {216.5f, 5, 6}, {216.6f, 5, 7},   {217, 5, 7},  // 216.5 rounds to the even 216
        {217.1f, 5, -1}, {100, 22, 3},   {100, 22.1f, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(media::picbar_hit(c.x_px * tpp(), c.y_px * tpp()), c.index) << c.x_px << "," << c.y_px;
}

TEST_F(PictureBar, ANarrowScreenHasTwentyFivePixelButtons) {
    start_on({640, 480, 32, 15});
    EXPECT_EQ(media::picbar_button_width(), 25);
    EXPECT_EQ(chapter().edit_text.Yresolution, 22);
    EXPECT_EQ(media::picbar_hit(174.6f * 15, 5 * 15), 7);
}

TEST_F(PictureBar, HoverShowsTheTipAndHandAndMovesTheThreeRectangles) {
    start_on();
    open("Zoom Gallery: Three Pictures");
    chapter_form& m = chapter();
    m.picbar_MouseMove(0, 0, centre(1), 5 * tpp());
    EXPECT_TRUE(m.helpbar.Visible);
    EXPECT_EQ(m.helpbar.Caption.get(), "  Next Image  ");
    EXPECT_EQ(m.picbar.MousePointer, forms::vbCustom);
    for (auto* c : {&m.picbar, &m.clipboard_options, &m.edit_text}) {
        EXPECT_EQ(c->SelectLeft, 30);
        EXPECT_EQ(c->SelectWidth, 31);
        EXPECT_EQ(c->SelectHeight, 22);
    }
    EXPECT_EQ(BarButtonDown, 0);
    m.picbar_MouseMove(0, 0, centre(0), 5 * tpp());
    EXPECT_EQ(m.picbar.SelectLeft, 0);
    EXPECT_EQ(m.helpbar.Caption.get(), "  Previous Image  ");
    m.Timer2.Enabled = true;
    m.picbar_MouseMove(0, 0, centre(2), 5 * tpp());
    EXPECT_EQ(m.helpbar.Caption.get(), "  Stop Slide Show  ");
    m.Timer2.Enabled = false;
    m.picbar_MouseMove(0, 0, 300 * tpp(), 5 * tpp());  // over the caption strip
    EXPECT_FALSE(m.helpbar.Visible);
    EXPECT_EQ(m.picbar.MousePointer, forms::vbArrow);
}

TEST_F(PictureBar, APressShowsThePressedLookAndTheReleaseStepsToTheNextElement) {
    start_on();
    open("Zoom Gallery: Three Pictures");
    chapter_form& m = chapter();
    ASSERT_EQ(MediaCount, 3);
    const int16_t first = MediaIndex;
    const auto clean = pixels(m.picbar);
    m.picbar_MouseMove(0, 0, centre(1), 5 * tpp());
    m.picbar_MouseDown(1, 0, centre(1), 5 * tpp());
    EXPECT_EQ(PressedButton, "nextpic");
    EXPECT_EQ(BarButtonDown, -1);
    EXPECT_NE(pixels(m.picbar), clean);
    shot("pressed_next");
    // A second press before the click is ignored.
    m.picbar_MouseDown(1, 0, centre(4), 5 * tpp());
    EXPECT_EQ(PressedButton, "nextpic");
    m.picbar_mouseup(1, 0, centre(1), 5 * tpp());
    EXPECT_EQ(PressedButton, "");
    EXPECT_EQ(BarButtonDown, 0);
    EXPECT_EQ(MediaIndex, (first + 1) % 3);
    EXPECT_EQ(PictureFile, MediaItems(MediaIndex, 0));
    EXPECT_EQ(MediaFile, MediaItems(MediaIndex, 1));
    EXPECT_EQ(forms::Screen.MousePointer, forms::vbDefault);
}

TEST_F(PictureBar, NextAndPreviousWrapAround) {
    start_on();
    open("Zoom Gallery: Three Pictures");
    MediaIndex = 2;
    click(1);
    EXPECT_EQ(MediaIndex, 0);
    EXPECT_EQ(PictureFile, "telescope.jpg");
    click(0);
    EXPECT_EQ(MediaIndex, 2);
    EXPECT_EQ(PictureFile, "comet.jpg");
    click(0);
    EXPECT_EQ(MediaIndex, 1);
}

TEST_F(PictureBar, APageWithOneImageSaysSoAndChangesNothing) {
    start_on();
    open("Zoom Gallery: Three Pictures");
    MediaCount = 1;
    MediaIndex = 0;
    std::string text;
    p().on_modal("amsgbox", [&text](forms::Form& f) {
        text = static_cast<shell::amsgbox_form&>(f).Label1.Caption;
        f.unload();
    });
    click(1);
    EXPECT_EQ(text, "There is only one image on this page.");
    EXPECT_EQ(MediaIndex, 0);
    EXPECT_EQ(PressedButton, "");
}

TEST_F(PictureBar, APageWithoutElementsStepsNowhere) {
    start_on();
    open("Zoom Gallery: Three Pictures");
    MediaCount = 0;
    MediaIndex = 0;
    click(1);
    EXPECT_EQ(MediaIndex, 0);
    EXPECT_EQ(forms::Screen.MousePointer, forms::vbDefault);
}

TEST_F(PictureBar, GoToImageShowsTheChosenElementAndCancelShowsNothing) {
    start_on();
    open("Zoom Gallery: Three Pictures");
    MediaIndex = 0;
    p().on_modal("imagego", [](forms::Form& f) {
        DialogChoice = "2";
        f.unload();
    });
    click(5);
    EXPECT_EQ(MediaIndex, 2);
    EXPECT_EQ(PictureFile, MediaItems(2, 0));
    EXPECT_EQ(DialogChoice, "");
    EXPECT_EQ(HistoryMode, -1);
    p().on_modal("imagego", [](forms::Form& f) { f.unload(); });
    click(5);
    EXPECT_EQ(MediaIndex, 2);
    EXPECT_EQ(forms::Screen.MousePointer, forms::vbDefault);
    // A choice outside the list changes nothing.
    for (const char* bad : {"9", "-1", "x"}) {
        p().on_modal("imagego", [bad](forms::Form& f) {
            DialogChoice = bad;
            f.unload();
        });
        click(5);
        EXPECT_EQ(MediaIndex, 2) << bad;
        EXPECT_EQ(DialogChoice, "") << bad;
    }
}

TEST_F(PictureBar, GoToAFilmHandsItToTheMovieLoader) {
    start_on();
    open("Yellow, Blue and Red Stars");
    MediaIndex = 0;
    p().on_modal("imagego", [](forms::Form& f) {
        DialogChoice = "1";  // earth.jpg with orbit.avi
        f.unload();
    });
    click(5);
    EXPECT_EQ(MediaIndex, 1);
    EXPECT_EQ(MediaFile, "orbit.avi");
    EXPECT_EQ(PictureFile, "");
    // The movie loader opened the film and put the bar under it; the picture pane is hidden.
    EXPECT_EQ(chapter().picture7.MciFileName.get(), MovieDir + "orbit.avi");
    EXPECT_TRUE(chapter().picture7.Visible);
    EXPECT_TRUE(chapter().picbar.Visible);
    EXPECT_FLOAT_EQ(chapter().picbar.Top, chapter().picture7.Top + chapter().picture7.Height - tpp());
    EXPECT_FALSE(chapter().picbuf1.Visible);
    EXPECT_EQ(chapter().Label4.Caption.get(), "");
    EXPECT_EQ(BusyFlag, 0);
}

TEST_F(PictureBar, MoreOptionsOpensThePictureMenuAtTheMouse) {
    start_on();
    open("Zoom Gallery: Three Pictures");
    bool opened = false;
    p().while_menu_open([&opened] { opened = true; });
    click(6);
    EXPECT_TRUE(opened);
    EXPECT_EQ(PressedButton, "");
    EXPECT_EQ(BarButtonDown, 0);
    // A busy program opens nothing.
    opened = false;
    BusyFlag = -1;
    p().while_menu_open([&opened] { opened = true; });
    click(6);
    EXPECT_FALSE(opened);
    EXPECT_EQ(PressedButton, "");
    BusyFlag = 0;
    p().pump();
}

TEST_F(PictureBar, EnlargeOpensTheFullScreenViewAndStopsTheSlideShow) {
    start_on();
    open("Zoom Gallery: Three Pictures");
    chapter().Timer2.Enabled = true;
    MediaFile = "0";
    chapter_form& m = chapter();
    m.picbar_MouseMove(0, 0, centre(4), 5 * tpp());
    m.picbar_MouseDown(1, 0, centre(4), 5 * tpp());
    EXPECT_FALSE(m.Timer2.Enabled);  // stopped at the press
    bool shown = false;
    p().on_modal("fullscreen", [&shown](forms::Form& f) {
        shown = true;
        f.unload();
    });
    m.picbar_mouseup(1, 0, centre(4), 5 * tpp());
    EXPECT_TRUE(shown);
    MediaFile = "orbit.avi";
    m.picture7.MciFileName = MovieDir + "orbit.avi";
    click(4);
    EXPECT_EQ(m.picture7.MciCommand.get(), "play fullscreen");
    EXPECT_EQ(m.picture7.MciMode.get(), "playing");
}

TEST_F(PictureBar, CaptionOpensTheCaptionWindowAndASecondPressClosesIt) {
    start_on();
    open("Zoom Gallery: Three Pictures");
    chapter_form& m = chapter();
    MediaIndex = 0;
    click(3);
    ASSERT_NE(CaptionWindowOpen, 0);
    ccaption_form& c = ccaption();
    EXPECT_TRUE(c.Visible);
    EXPECT_EQ(MediaCaption, MediaItems(0, 2));
    EXPECT_EQ(NavigationMode, "caption");
    const float B = m.aheading.Height + m.sound.Height + m.panel3d5.Height;
    EXPECT_FLOAT_EQ(c.Top, m.Top + B + 3 * tpp());
    EXPECT_GT(c.Left, m.Left + m.Width / 2);  // at the main window's right side
    textarea_form& t = textarea();
    if (t.Visible) {
        EXPECT_GE(t.Top, c.Top + c.Height);
    }
    shot("caption_open");
    click(3);
    EXPECT_EQ(CaptionWindowOpen, 0);
    if (t.Visible) {
        EXPECT_EQ(TextAreaHeight, std::lround(m.scale_height() - B - 10 * tpp()));
        EXPECT_FLOAT_EQ(t.Height, static_cast<float>(TextAreaHeight));
    }
    EXPECT_NE(t.Text3.Text.get(), "resizelater");
}

TEST_F(PictureBar, TheLaidOutLaterMarkerNeverReplacesAnAuthorsText) {
    start_on();
    open("Zoom Gallery: Three Pictures");
    textarea_form& t = textarea();
    TextEditing = 1;
    t.Text3.Text = "resizelater";  // the author's text
    PressedButton = "unknown";
    chapter().picbar_mouseup(1, 0, 1, 1);
    EXPECT_EQ(t.Text3.Text.get(), "resizelater");
    TextEditing = 0;
    PressedButton = "unknown";
    chapter().picbar_mouseup(1, 0, 1, 1);
    EXPECT_NE(t.Text3.Text.get(), "resizelater");
}

TEST_F(PictureBar, AnEmptyWordChangesNothing) {
    start_on();
    open("Zoom Gallery: Three Pictures");
    forms::Screen.MousePointer = forms::vbHourglass;
    PressedButton.clear();
    const int16_t index = MediaIndex;
    chapter().picbar_mouseup(1, 0, 1, 1);
    EXPECT_EQ(forms::Screen.MousePointer, forms::vbHourglass);
    EXPECT_EQ(MediaIndex, index);
    forms::Screen.MousePointer = forms::vbDefault;
}

TEST_F(PictureBar, MissingStripsLeaveTheBarInert) {
    start_on();
    open("Zoom Gallery: Three Pictures");
    chapter_form& m = chapter();
    m.edit_text.Clear();
    EXPECT_EQ(media::picbar_hit(centre(1), 0), 1);  // h 0: only the top row is inside
    EXPECT_EQ(media::picbar_hit(centre(1), 5 * tpp()), -1);
    m.picbar_MouseMove(0, 0, centre(1), 5 * tpp());
    m.picbar_MouseDown(1, 0, centre(1), 5 * tpp());
    EXPECT_EQ(PressedButton, "");
    EXPECT_EQ(BarButtonDown, 0);
}

TEST_F(PictureBar, TwelveStepsOnTheTwelvePicturePageComeBackToTheStart) {
    start_on();
    open("Zoom Gallery: Twelve Pictures");
    ASSERT_EQ(MediaCount, 12);
    MediaIndex = 0;
    for (int i = 1; i <= 12; ++i) {
        click(1);
        EXPECT_EQ(MediaIndex, i % 12);
    }
    EXPECT_EQ(PictureFile, "sun.jpg");
}
