// The picture pane and the table pane in the running program: plain clicks, the zoom
// clicks with their scroll and their limits, the picture and table menus, the project step
// from every place that takes it, the table's scroll bar, and the world map's position
// editor in authoring mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/tests/viewer_fixture.h"
#include "charts/charts_state.h"
#include "chrome/chapter_form.h"
#include "chrome/chrome_state.h"
#include "media/media_state.h"
#include "media/picture_pane.h"
#include "media/project_step.h"
#include "platform/forms/screen.h"
#include "platform/runtime/profile.h"
#include "projects/projects_state.h"
#include "projects/slide_show.h"
#include "search/search_state.h"
#include "shell/message_box.h"
#include "shell/shell_state.h"
#include "viewer/viewer_state.h"
#include "windows/textarea.h"

using namespace viewer_test;

namespace {

class PicturePane : public ViewerTest {
  protected:
    void SetUp() override {
        ViewerTest::SetUp();
        start_book();
    }
    float tpp() const { return static_cast<float>(TwipsPerPixel); }
    // The world map (640 x 320) at natural size in a 320 x 240 pixel pane, unscrolled.
    void natural_map() {
        show_picture_in_pane("maplwmap.jpg");
        auto& pane = chapter().picbuf1;
        pane.Move(0, 765, 320 * tpp(), 240 * tpp());
        pane.AutoScale = false;
        pane.AutoSize = false;
        pane.ScrollBars = 0;
        pane.ScaleImage = 10;
        pane.ScaleScreen = 10;
    }
    void next_message() {
        message_ = std::make_shared<std::string>();
        auto m = message_;
        p().on_modal("amsgbox", [m](forms::Form& f) {
            *m = static_cast<shell::amsgbox_form&>(f).Label1.Caption;
            f.unload();
        });
    }
    // A presented project of three pages; `selected` is the list's selection.
    void present_project(int selected, int loop) {
        auto& list = slide_show().found_list;
        list.Clear();
        for (const char* title : {"Mercury", "Venus", "Zoom Gallery: Three Pictures"}) list.AddItem(title);
        list.ItemData(2) = 1;
        ProjectMode = 0;
        list.ListIndex = selected;
        ProjectMode = -1;
        LoopDocumentary = loop;
    }
    std::string map_entry(const std::string& title) {
        std::string value(128, '\0');
        const uint32_t n = GetPrivateProfileStringA("MAPDATA", "\"" + title + "\"", "", value, 128,
                                                    AppPath + "\\mapdata.dat");
        return value.substr(0, n);
    }
    std::shared_ptr<std::string> message_;
};

}  // namespace

TEST_F(PicturePane, PlainClicksOnlyCollapseThePictureBarsSelection) {
    open_page("Zoom Gallery: Three Pictures");
    natural_map();
    chapter_form& m = chapter();
    struct Case {
        int16_t button, shift;
    };
    for (const Case c : {Case{1, 0}, Case{1, 3}, Case{1, 4}, Case{1, 7}}) {
        m.picbar.SelectLeft = 30;
        m.picbar.SelectWidth = 31;
        bool opened = false;
        p().while_menu_open([&opened] { opened = true; });
        m.PicBuf1_MouseDown(c.button, c.shift, 100 * tpp(), 50 * tpp());
        EXPECT_FALSE(opened) << c.shift;
        EXPECT_EQ(m.picbuf1.ScaleScreen, 10) << c.shift;
        EXPECT_EQ(m.picbar.SelectLeft, m.picbar.Xresolution) << c.shift;
        EXPECT_EQ(m.picbar.SelectTop, m.picbar.Yresolution) << c.shift;
        EXPECT_EQ(m.picbar.SelectWidth, 1) << c.shift;
        EXPECT_EQ(m.picbar.SelectHeight, 1) << c.shift;
        p().while_menu_open(nullptr);
    }
    // A double-click does nothing of its own; a move hides the tip strip.
    m.picbuf1_DblClick();
    m.helpbar.Visible = true;
    m.PicBuf1_MouseMove(0, 0, 10, 10);
    EXPECT_FALSE(m.helpbar.Visible);
}

TEST_F(PicturePane, ShiftClicksZoomInTowardsThePointerAndCtrlClicksBackToTheLimit) {
    open_page("World Map");
    natural_map();
    auto& pane = chapter().picbuf1;
    const float x = 160 * tpp(), y = 120 * tpp();
    // 11:10: the scroll spans come from the pane (320 x 240 px): 28 x 20 pixels, the point at
    // (160, 120) of the pane is a quarter and a third of the way into the map.
    chapter().PicBuf1_MouseDown(1, 1, x, y);
    EXPECT_EQ(pane.ScaleScreen, 11);
    EXPECT_EQ(pane.ScrollBars, 3);
    EXPECT_EQ(pane.scroll_position().x, 6);
    EXPECT_EQ(pane.scroll_position().y, 7);
    chapter().PicBuf1_MouseDown(1, 1, x, y);
    EXPECT_EQ(pane.ScaleScreen, 12);
    // Back to 10:10 scrolls home; below natural size the point would be negative and the
    // view stays.
    chapter().PicBuf1_MouseDown(1, 2, x, y);
    chapter().PicBuf1_MouseDown(1, 2, x, y);
    EXPECT_EQ(pane.ScaleScreen, 10);
    EXPECT_EQ(pane.scroll_position().x, 0);
    EXPECT_EQ(pane.scroll_position().y, 0);
    for (int i = 0; i < 12; ++i) chapter().PicBuf1_MouseDown(1, 2, x, y);
    EXPECT_EQ(pane.ScaleScreen, 1);  // the image control's lowest ratio, kept
    EXPECT_EQ(pane.ScaleImage, 10);
    // At the top of the 16-bit range the step is refused and the overflowing sizes count 0.
    pane.ScaleImage = 1;
    pane.ScaleScreen = 32767;
    chapter().PicBuf1_MouseDown(1, 1, x, y);
    EXPECT_EQ(pane.ScaleScreen, 32767);
    pane.ScaleScreen = 1;
}

TEST_F(PicturePane, AShiftClickOnAReducedPictureShowsItAgainAndKeepsThePictureSize) {
    open_page("Zoom Gallery: Three Pictures");
    auto& pane = chapter().picbuf1;
    for (int16_t saved : {int16_t(-1), int16_t(0)}) {
        SmallPictures = saved;
        pane.AutoScale = false;
        pane.ScaleImage = 10;
        pane.ScaleScreen = 5;
        chapter().PicBuf1_MouseDown(1, 1, 10, 10);
        EXPECT_NE(pane.ScaleScreen, 6) << saved;  // shown again by the page display
        EXPECT_EQ(SmallPictures, saved);
        EXPECT_EQ(PageShowMode, 0);
        EXPECT_EQ(forms::Screen.MousePointer, forms::vbDefault);
    }
}

TEST_F(PicturePane, TheRightButtonOpensThePictureMenuThatOffersTheOtherSize) {
    open_page("Zoom Gallery: Three Pictures");
    struct Case {
        int16_t small, button, shift, after;
    };
    // The menu's second command is the size toggle, so choosing it shows which menu opened.
    for (const Case c : {Case{-1, 2, 0, 0}, Case{0, 2, 1, -1}, Case{-1, 4, 2, 0}}) {
        SmallPictures = c.small;
        ChapterMenuForSearch = -1;
        p().choose_menu_item({2});
        chapter().PicBuf1_MouseDown(c.button, c.shift, 50 * tpp(), 40 * tpp());
        p().pump();
        EXPECT_EQ(SmallPictures, c.after) << c.small << " " << c.button;
        EXPECT_EQ(ChapterMenuForSearch, 0);
    }
}

TEST_F(PicturePane, EveryPlaceOfAPresentedProjectStepsIt) {
    using media::ProjectClick;
    chapter_form& m = chapter();
    struct Source {
        const char* name;
        std::function<void()> click;
    };
    const std::vector<Source> sources = {
        {"pane, left", [&] { m.PicBuf1_MouseDown(1, 0, 20, 20); }},
        {"pane, right", [&] { m.PicBuf1_MouseDown(2, 0, 20, 20); }},
        {"table", [&] { m.Picture1_MouseDown(2, 0, 20, 20); }},
        {"documentary", [] { media::step_project(ProjectClick::Documentary); }},
        {"movie window", [] { media::step_project(ProjectClick::MovieWindow); }},
    };
    for (const Source& s : sources) {
        // The title page opens the first entry when none is selected.
        present_project(-1, 0);
        PageTitle = "!!Project";
        bool menu = false;
        p().while_menu_open([&menu] { menu = true; });
        s.click();
        EXPECT_EQ(PageTitle, "Mercury") << s.name;
        EXPECT_EQ(slide_show().found_list.ListIndex, 0) << s.name;
        EXPECT_EQ(ProjectMode, -1) << s.name;
        // The next pages in turn, the element the entry names shown first.
        s.click();
        EXPECT_EQ(PageTitle, "Venus") << s.name;
        s.click();
        EXPECT_EQ(PageTitle, "Zoom Gallery: Three Pictures") << s.name;
        EXPECT_EQ(MediaIndex, 1) << s.name;
        EXPECT_FALSE(menu) << s.name;
        p().while_menu_open(nullptr);
    }
}

TEST_F(PicturePane, TheLastPageLoopsOrEndsAndThePaneGoesOnWithTheClick) {
    present_project(2, -1);
    open_page("Zoom Gallery: Three Pictures");
    chapter().PicBuf1_MouseDown(1, 0, 20, 20);
    EXPECT_EQ(PageTitle, "Mercury");
    EXPECT_EQ(ProjectMode, -1);
    // Without the loop Escape ends the presentation and the right button's menu follows.
    present_project(2, 0);
    open_page("Zoom Gallery: Three Pictures");
    bool menu = false;
    p().while_menu_open([&menu] { menu = true; });
    chapter().PicBuf1_MouseDown(2, 0, 20, 20);
    EXPECT_EQ(ProjectMode, 0);
    EXPECT_TRUE(menu);
    EXPECT_EQ(PageTitle, "Zoom Gallery: Three Pictures");
}

TEST_F(PicturePane, TheArticleTextStepsAProjectOutsideItsLinks) {
    present_project(0, 0);
    open_page("Mercury");
    textarea_form& t = textarea();
    t.Picture1_MouseDown(1, 0, t.Picture1.Width - 60, t.Picture1.Height - 30);
    EXPECT_EQ(PageTitle, "Venus");
}

TEST_F(PicturePane, AnEntryTitleThatReadsAsANumberOpensThatTitle) {
    chapter_form& m = chapter();
    auto& list = slide_show().found_list;
    for (auto click : {std::function<void()>([&] { m.Picture1_MouseDown(1, 0, 20, 20); }),
                       std::function<void()>([&] { m.PicBuf1_MouseDown(1, 0, 20, 20); })}) {
        list.Clear();
        list.AddItem("1812");
        ProjectMode = -1;
        PageTitle = "!!Project";
        click();
        EXPECT_EQ(PageTitle, "1812");
        // An empty project window opens nothing from the title page.
        list.Clear();
        PageTitle = "!!Project";
        click();
        EXPECT_EQ(PageTitle, "!!Project");
    }
}

TEST_F(PicturePane, TheTableMenuOpensAtThePointerAndTheScrollBarRedrawsWhenIdle) {
    open_page("Zoom on Rivers");
    chapter_form& m = chapter();
    ASSERT_TRUE(m.Picture1.Visible);
    shot("fast_facts_rivers");
    bool menu = false;
    p().while_menu_open([&menu] { menu = true; });
    ChapterMenuForSearch = -1;
    m.Picture1_MouseDown(1, 0, 40 * tpp(), 30 * tpp());
    EXPECT_TRUE(menu);
    EXPECT_EQ(ChapterMenuForSearch, 0);
    m.helpbar.Visible = true;
    m.Picture1_MouseMove(0, 0, 10, 10);
    EXPECT_FALSE(m.helpbar.Visible);

    open_page("Yearly Tide Table");
    std::string element = "zoom on tides of the year.tbl";
    PageText.clear();
    m.SHOW_MEDIA_ITEM(element);
    ASSERT_GT(m.VScroll1.Max, 3);
    BusyFlag = 0;
    m.VScroll1.Value = 2;
    EXPECT_EQ(TableFirstRow, 2);
    BusyFlag = -1;  // a scroll while a command runs moves the bar and draws nothing
    m.VScroll1.Value = 3;
    m.VScroll1_Scroll();
    EXPECT_EQ(TableFirstRow, 2);
    BusyFlag = 0;
    m.VScroll1_Scroll();
    EXPECT_EQ(TableFirstRow, 3);
}

TEST_F(PicturePane, InAuthoringModeTheMapEditorStoresThePressPointAndTheMapIsMarkedThere) {
    open_page("World Map");
    chapter_form& m = chapter();
    m.Panel3D1.Visible = true;
    m.PicBuf1_MouseDown(1, 0, 100 * tpp(), 60 * tpp());
    EXPECT_TRUE(m.Shape5.Visible);
    EXPECT_FLOAT_EQ(m.Shape5.Left, 100 * tpp());
    EXPECT_FLOAT_EQ(m.Shape5.Width, tpp());
    EXPECT_FLOAT_EQ(MouseDownX, 100 * tpp());
    m.PicBuf1_MouseMove(1, 0, 130 * tpp(), 80 * tpp());
    EXPECT_FLOAT_EQ(m.Shape5.Width, 30 * tpp());
    EXPECT_FLOAT_EQ(m.Shape5.Height, 20 * tpp());
    m.PicBuf1_MouseMove(1, 0, 90 * tpp(), 50 * tpp());  // above and left: the size stays
    EXPECT_FLOAT_EQ(m.Shape5.Width, 30 * tpp());
    shot("map_editor");
    m.picbuf1_MouseUp(1, 0, 90 * tpp(), 50 * tpp());
    EXPECT_EQ(map_entry("World Map"), "1500-900");
    EXPECT_NE(map_entry("Maps and Projections"), "1500-900");
    // Shown again, the map carries the marker at the stored point and the rectangle is gone.
    open_page("World Map");
    EXPECT_EQ(m.picbuf1.image().pixel_color(100, 60), COLORREF(255));
    EXPECT_FALSE(m.Shape5.Visible);
    // A Shift press zooms; the release without Shift stores the last stored press again.
    m.PicBuf1_MouseDown(1, 1, 10 * tpp(), 10 * tpp());
    EXPECT_FLOAT_EQ(MouseDownX, 100 * tpp());
    m.PicBuf1_MouseDown(2, 0, 40 * tpp(), 20 * tpp());  // any button starts
    m.picbuf1_MouseUp(2, 0, 40 * tpp(), 20 * tpp());
    EXPECT_EQ(map_entry("World Map"), "600-300");
    // Outside authoring mode the map is an ordinary picture.
    m.Panel3D1.Visible = false;
    m.PicBuf1_MouseDown(1, 0, 70 * tpp(), 70 * tpp());
    m.picbuf1_MouseUp(1, 0, 70 * tpp(), 70 * tpp());
    EXPECT_EQ(map_entry("World Map"), "600-300");
}

TEST_F(PicturePane, AMapPositionThatCannotBeStoredIsSaid) {
    open_page("World Map");
    chapter().Panel3D1.Visible = true;
    AppPath = (root_ / "no such folder").string();
    chapter().PicBuf1_MouseDown(1, 0, 100 * tpp(), 60 * tpp());
    next_message();
    chapter().picbuf1_MouseUp(1, 0, 100 * tpp(), 60 * tpp());
    EXPECT_NE(message_->find("could not be saved"), std::string::npos) << *message_;
}

TEST_F(PicturePane, AStoredValueWithoutADashMarksNothing) {
    const std::string file = AppPath + "\\mapdata.dat";
    WritePrivateProfileStringA("MAPDATA", "\"World Map\"", "1500", file.c_str());
    open_page("World Map");
    ASSERT_NE(chapter().picbuf1.Contents, 0);
    EXPECT_NE(chapter().picbuf1.image().pixel_color(100, 0), COLORREF(255));
    EXPECT_NE(chapter().picbuf1.image().pixel_color(320, 160), COLORREF(255));
}

TEST_F(PicturePane, CaptionOnTheTablePagesOfFastFactsPointsBelowTheTable) {
    struct Case {
        const char* title;
        bool hint;
    };
    // The last case leaves no message box: its answer stays unused.
    for (const Case c : {Case{"Zoom on Rivers", true}, Case{"Zoom on Highest Peaks", true},
                         Case{"Zoom on the World", false}}) {
        open_page(c.title);
        ASSERT_EQ(ContentsNames(CurrentChapter - 1, 0), "Fast Facts");
        next_message();
        PressedButton = "caption";
        chapter().picbar_mouseup(1, 0, 1, 1);
        EXPECT_EQ(*message_ == "When viewing tables, see the panel below the table for the caption.", c.hint)
            << c.title << ": " << *message_;
        EXPECT_EQ(PressedButton, "");
    }
}

// Zoomed in, the picture's scroll bars show where the view is: the solid thumb against the
// start arrows while the view shows the picture's top left, moving with the view; the
// track around it is a checker, so a thumb that fills most of the track still reads as one.
TEST_F(PicturePane, ZoomedScrollBarsShowWhereTheViewIs) {
    open_page("Comets");
    p().choose_menu_item({3});                    // Zoom In...
    p().click("chapter.picbar", 6 * 31 + 12, 8);  // More
    p().advance(20);
    auto& pane = chapter().picbuf1;
    ASSERT_EQ(pane.ScaleScreen, 11);
    ASSERT_EQ(pane.ScrollBars, 3);
    const int w = int(pane.Width / tpp()), h = int(pane.Height / tpp()), bar = 16;
    // The solid run of the button face along a bar's middle line, between its arrows:
    // {first, last} pixel from the bar's start.
    auto thumb = [&](bool horizontal) {
        const int length = horizontal ? w - bar : h - bar;
        std::pair<int, int> best{-1, -1}, run{-1, -1};
        const auto screen = p().screen();
        for (int i = bar; i < length - bar; ++i) {
            const POINT at =
                horizontal ? p().screen_point(pane, i, h - bar / 2) : p().screen_point(pane, w - bar / 2, i);
            if (screen.at(at.x, at.y) == 0xC0C0C0) {
                if (run.first < 0) run.first = i;
                run.second = i;
                if (run.second - run.first > best.second - best.first) best = run;
            } else {
                run = {-1, -1};
            }
        }
        return best;
    };
    const auto across = thumb(true), down = thumb(false);
    shot("zoomed");
    // Beyond the thumb the track is no block of its own: neighbouring pixels differ.
    for (int i = across.second + 3; i < across.second + 9; ++i) {
        const POINT a = p().screen_point(pane, i, h - bar / 2),
                    b = p().screen_point(pane, i + 1, h - bar / 2);
        EXPECT_NE(p().screen_pixel(a.x, a.y), p().screen_pixel(b.x, b.y)) << i;
    }
    EXPECT_LE(across.first, bar + 2);
    EXPECT_LT(across.second, w - 3 * bar);  // track beyond it
    EXPECT_LE(down.first, bar + 2);
    EXPECT_LT(down.second, h - 3 * bar);
    // A press on the track beyond the thumbs moves the view, and the thumbs with it, to the
    // end.
    p().click("chapter.picbuf1", w - 2 * bar, h - bar / 2);
    p().click("chapter.picbuf1", w - bar / 2, h - 2 * bar);
    p().advance(20);
    shot("zoomed_scrolled");
    EXPECT_GT(thumb(true).first, across.first + 10);
    EXPECT_GT(thumb(false).first, down.first + 10);
}
