// The main window's headings, its layout by screen and by layout letter, the text pane, the
// page navigation (back, first, last, keys, Escape, pokes) and the info strip, in the
// running program on the sample book.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iterator>

#include "app/tests/viewer_fixture.h"
#include "charts/charts_state.h"
#include "chrome/chapter_form.h"
#include "chrome/chrome_state.h"
#include "platform/forms/screen.h"
#include "printing/printing_state.h"
#include "projects/projects_state.h"
#include "projects/slide_show.h"
#include "shell/command_channel.h"
#include "shell/message_box.h"
#include "shell/named_words.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "shell/topic_opener.h"
#include "viewer/headings.h"
#include "viewer/media_display.h"
#include "viewer/navigation.h"
#include "viewer/viewer_state.h"
#include "windows/textarea.h"
#include "windows/windows_state.h"

using namespace viewer_test;

namespace {

class MainWindow : public ViewerTest {
  protected:
    // The book started on a screen of that size and twips per pixel.
    void start_on(int width, int height = 600, int twips = 15) {
        prepare();
        program_.reset();
        program_ =
            std::make_unique<forms::harness::Program>(forms::harness::ScreenSetup{width, height, 32, twips});
        p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
        ASSERT_TRUE(start_and_show("noprint"));
    }
    float px() const { return float(TwipsPerPixel); }
    // Answers the next message box with OK and returns its text.
    void expect_message(const std::string& text) {
        p().on_modal("amsgbox", [this, text](forms::Form& f) {
            EXPECT_EQ(static_cast<shell::amsgbox_form&>(f).Label1.Caption.get(), text);
            p().advance(5);
            p().click("amsgbox.Command3D1");
        });
    }
    void save(const std::string& name) {
        if (const char* dir = std::getenv("TOLVAR_SHOW_SCREEN_DIR"))
            p().save_screen(std::string(dir) + "/" + name);
    }
};

constexpr const char* kFirstStep =
    "You are already at the first step in this section!\n\rUse the 'Next Page' button to move forwards...";

}  // namespace

// ---- Headings ----------------------------------------------------------------------------------

TEST_F(MainWindow, HeadingsNameTheChapterSectionAndPage) {
    start_on(800);
    struct Case {
        const char* title;
        const char* caption;  // the title strip's caption
        const char* strip;    // the info strip's title
    };
    const Case cases[] = {
        {"Saturn", "Tolvar Encyclopedia 99 - The Solar System", "Saturn"},  // chapter 1: the section
        {"Earthquakes", "Tolvar Encyclopedia 99 - Earth Science (The Restless Earth)", "Earthquakes"},
        {"Yearbook: Rivers & Lakes", "Tolvar Encyclopedia 99 - Rivers & Lakes", "Yearbook: Rivers and Lakes"},
    };
    for (const Case& c : cases) {
        open_page(c.title);
        EXPECT_EQ(InfoStripItems(3, 0), c.caption) << c.title;
        EXPECT_EQ(InfoStripItems(1, 0), c.strip) << c.title;
        EXPECT_EQ(PageTitle, c.title);  // the page state is left as found
        EXPECT_TRUE(rt::IsNumeric(chapter().panel3d5.Tag.get()));
    }
    save("heading_rivers.png");
    // Chapter 2's entries name their source work in the title strip in place of the chapter:
    // the default work, or the one their source-work line names. The chapter's first page,
    // whose text is the viewer's own introduction of the publisher's encyclopedia, names the
    // publisher. A page of another chapter names its chapter again, and going back draws the
    // entry's work once more.
    const std::vector<uint32_t> rivers = pixels(chapter().aheading);
    const Case entries[] = {
        {"About the Encyclopedia", "Tolvar Encyclopedia 99 - Corvane Publishing", "About the Encyclopedia"},
        {"Harp", "Tolvar Encyclopedia 99 - The Thornwick Encyclopedia", "Harp"},
        {"Curie, Marie", "Tolvar Encyclopedia 99 - The Thornwick Dictionary of Scientists", "Curie, Marie"},
    };
    for (const Case& c : entries) {
        open_page(c.title);
        ASSERT_EQ(CurrentChapter, 2) << c.title;
        EXPECT_EQ(SourceLine, c.caption);
        EXPECT_EQ(InfoStripItems(3, 0), c.caption);
        EXPECT_EQ(InfoStripItems(1, 0), c.strip);
    }
    const std::vector<uint32_t> attribution = pixels(chapter().aheading);
    EXPECT_NE(attribution, rivers);
    save("heading_source.png");
    open_page("Earthquakes");
    EXPECT_EQ(InfoStripItems(3, 0), "Tolvar Encyclopedia 99 - Earth Science (The Restless Earth)");
    ASSERT_NE(GoBackButtonLeft, -1);
    p().click("chapter.panel3d5", int(GoBackButtonLeft) + 2, int(GoBackButtonTop) + 2);  // Go Back
    p().advance(20);
    const Case& last = entries[std::size(entries) - 1];
    ASSERT_EQ(PageTitle, last.title);
    EXPECT_EQ(InfoStripItems(3, 0), last.caption);
    EXPECT_EQ(pixels(chapter().aheading), attribution);
    open_page("Planetary Data");  // a table page
    EXPECT_EQ(InfoStripItems(1, 0), "Planetary Data");
    EXPECT_FALSE(chapter().playpausebut.Visible);  // the page before's sound bar is gone
    save("heading_table.png");
}

TEST_F(MainWindow, TheCaptionFollowsTheNamesAsTheRuleGivesIt) {
    struct Case {
        const char *chapter, *section, *page;
        int chapter_number;
        const char* caption;
    };
    const Case cases[] = {
        {"Earth", "Rocks", "Quartz", 3, "P - Earth (Rocks)"},
        {"Earth", "Earth", "Quartz", 3, "P - Earth"},
        {"Earth", "Earth", "P - Earth", 3, "P"},
        {"Earth", "Rocks", "Quartz", 1, "P - Rocks"},
        {"Earth", "earth", "Quartz", 3, "P - Earth (earth)"},  // compared exactly
    };
    for (const Case& c : cases)
        EXPECT_EQ(viewer::window_caption(c.chapter, c.section, c.page, "P", c.chapter_number), c.caption);
    EXPECT_EQ(viewer::info_strip_title("Salt & Pepper"), "Salt and Pepper");
    EXPECT_EQ(viewer::info_strip_title("A&B"), "A and B");
}

TEST_F(MainWindow, AStripIsDrawnOnlyWhenItCanBeAndOnlyThenRemembered) {
    start_on(800);
    open_page("Saturn");
    auto& c = chapter();
    // A Tag that is not a number (the contents screen's) draws nothing and keeps nothing.
    viewer::forget_strip_headings();
    c.panel3d5.Tag = shell::word(shell::RevealMark::invisible);
    c.SET_HEADINGS();
    EXPECT_EQ(InfoStripItems(1, 0), "");
    c.panel3d5.Tag = "700";
    c.SET_HEADINGS();
    EXPECT_EQ(InfoStripItems(1, 0), "Saturn");
    EXPECT_LT(rt::Val(c.panel3d5.Tag.get()), 700);  // the right edge of the title drawn
    // While printing the info strip is wiped and both cells emptied.
    PrintRunning = 1;
    c.SET_HEADINGS();
    PrintRunning = 0;
    EXPECT_EQ(InfoStripItems(1, 0), "");
    EXPECT_EQ(InfoStripItems(3, 0), "");
    // With the chapter bar hidden, or on a project's title page, nothing changes.
    for (bool bar : {false, true}) {
        c.sound.Visible = bar;
        PageTitle = bar ? "!!Project" : "Saturn";
        c.SET_HEADINGS();
        EXPECT_EQ(InfoStripItems(1, 0), "");
    }
}

// ---- Window layout -------------------------------------------------------------------------------

TEST_F(MainWindow, TheStripsFollowTheScreen) {
    struct Case {
        int width, twips;
        int strip_height, vidbut_top, max_end, min_gap, min_top, helpbar_height;
        bool framed;  // the info strip exactly as wide as the window at 0
    };
    const Case cases[] = {
        {640, 15, 22, -60, 3, 2, 3, 18, false},
        {800, 15, 24, -60, 3, 2, 3, 18, false},
        {801, 15, 24, -60, 3, 2, 3, 18, true},
        {800, 12, 24, -30, 1, 1, 2, 24, false},
    };
    for (const Case& k : cases) {
        start_on(k.width, 600, k.twips);
        auto& c = chapter();
        ScreenWidthPixels = 0;  // the resolution "changed"
        shell::send_command(shell::Command::resize);
        const float tpp = float(k.twips);
        EXPECT_EQ(ScreenWidthPixels, k.width) << k.width;
        EXPECT_FLOAT_EQ(c.panel3d5.Height, k.strip_height * tpp) << k.width;
        EXPECT_FLOAT_EQ(c.vidbut2.Top, float(k.vidbut_top)) << k.width;
        EXPECT_FLOAT_EQ(c.aheading.Width - c.max.Left - c.max.Width, k.max_end * tpp) << k.width;
        EXPECT_FLOAT_EQ(c.max.Left - c.min.Left - c.min.Width, k.min_gap * tpp) << k.width;
        EXPECT_NEAR(c.min.Left - c.helpbutton.Left - c.helpbutton.Width, 2 * tpp, 0.5) << k.width;
        EXPECT_FLOAT_EQ(c.min.Top, k.min_top * tpp) << k.width;
        EXPECT_FLOAT_EQ(c.helpbar.Height, k.helpbar_height * tpp) << k.width;
        EXPECT_FLOAT_EQ(c.panel3d5.Left, k.framed ? 0 : -tpp) << k.width;
        EXPECT_FLOAT_EQ(c.panel3d5.Width, k.framed ? c.Width : c.Width + 2 * tpp) << k.width;
        EXPECT_FLOAT_EQ(c.panel3d5.Top, c.sound.Height + c.aheading.Height - 2 * tpp) << k.width;
        EXPECT_EQ(BusyFlag, 0);
    }
}

TEST_F(MainWindow, AWindowWiderThan800PixelsIsCentredAt800By600) {
    start_on(1024, 768);
    auto& c = chapter();
    for (int width : {800, 801}) {
        c.Move(0, 0, float(width) * px(), 500 * px());
        shell::send_command(shell::Command::resize);
        if (width == 800) {
            EXPECT_FLOAT_EQ(c.Left, 0);
            EXPECT_FLOAT_EQ(c.Height, 500 * px());
        } else {
            EXPECT_FLOAT_EQ(c.Left, 112 * px());
            EXPECT_FLOAT_EQ(c.Top, 84 * px());
            EXPECT_FLOAT_EQ(c.Width, 800 * px());
            EXPECT_FLOAT_EQ(c.Height, 600 * px());
        }
    }
    // A minimised window is not laid out.
    c.WindowState = forms::vbMinimized;
    c.Move(0, 0, 900 * px(), 700 * px());
    shell::send_command(shell::Command::resize);
    EXPECT_FLOAT_EQ(c.Width, 900 * px());
    c.WindowState = forms::vbNormal;
}

TEST_F(MainWindow, TheTextWindowIsPlacedByTheLayoutLetter) {
    start_on(800);
    open_page("Saturn");
    auto& c = chapter();
    auto& ta = textarea();
    const float docked_right = c.Left + c.ScaleWidth - 5 * px(), docked_bottom = c.Top + c.Height - 5 * px();
    // A misplaced text window on a "c" page is docked again at its standard size.
    ta.Move(ta.Left - 40 * px(), ta.Top - 30 * px());
    c.LAYOUT_PANES();
    EXPECT_FLOAT_EQ(ta.Left + ta.Width, docked_right);
    EXPECT_FLOAT_EQ(ta.Top + ta.Height, docked_bottom);
    EXPECT_FLOAT_EQ(ta.Width, float(TextAreaWidth.value()));
    // Rolled up, it stays where it is.
    ta.min.Tag = "3000";
    ta.Move(ta.Left - 40 * px(), ta.Top);
    const float left = ta.Left;
    c.LAYOUT_PANES();
    EXPECT_FLOAT_EQ(ta.Left, left);
    // Upper case letters are not letters: the window is left alone.
    c.picbuf1.Visible = false;
    ta.min.Tag = "";
    LayoutCode = "G";
    ta.Move(0, 0, 300 * px(), 300 * px());
    c.LAYOUT_PANES();
    EXPECT_FLOAT_EQ(ta.Left, 0);
    // On a "g" page it covers the page area, rolled up or not.
    ta.min.Tag = "3000";
    LayoutCode = "g";
    c.LAYOUT_PANES();
    EXPECT_FLOAT_EQ(ta.Left, c.Left + 50 * px());
    EXPECT_FLOAT_EQ(ta.Width, c.ScaleWidth - 100 * px());
    ta.min.Tag = "";
}

TEST_F(MainWindow, LetterNWithThePictureShownIsLaidOutAsC) {
    start_on(800);
    open_page("Saturn");
    auto& c = chapter();
    ASSERT_TRUE(c.picbuf1.Visible);
    LayoutCode = "n";
    PaneDrawing = -1;  // the picture already fits beside the text
    textarea().Move(0, 0);
    c.LAYOUT_PANES();
    EXPECT_EQ(LayoutCode, "n");
    EXPECT_FLOAT_EQ(textarea().Left + textarea().Width, c.Left + c.ScaleWidth - 5 * px());
    // With the text hidden the picture is shown again at full size and the letter stays "c".
    c.maximize.Tag = shell::word(TextButtonTip::show_text);
    TextVisible = 0;
    c.LAYOUT_PANES();
    EXPECT_EQ(LayoutCode, "c");
    EXPECT_FALSE(textarea().Visible);
    EXPECT_EQ(c.maximize.Tag.get(), "Show Text");
    EXPECT_EQ(SmallPictures, -1);
    save("picture_maximised.png");
}

TEST_F(MainWindow, TheVideoWindowsLeftEdgeLiesOnAFourPixelGrid) {
    const int cases[][2] = {{129, 127}, {130, 127}, {131, 127}, {132, 131}, {2, -1}};
    for (const auto& k : cases)
        for (int tpp : {15, 12})
            EXPECT_FLOAT_EQ(viewer::on_four_pixel_grid(float(k[0] * tpp), tpp), float(k[1] * tpp)) << k[0];
}

TEST_F(MainWindow, HidingTheTextPaneCentresTheVideo) {
    start_on(800);
    open_page("Saturn");
    auto& c = chapter();
    c.picbuf1.Visible = false;
    c.picture7.Visible = true;
    c.picture7.Move(0, 0, 322 * px(), 263 * px());
    BusyFlag = -1;
    HIDE_TEXT_PANE();
    EXPECT_FLOAT_EQ(c.picture7.Left, 0);  // nothing happens while a command runs
    EXPECT_TRUE(textarea().Visible);
    BusyFlag = 0;
    HIDE_TEXT_PANE();
    EXPECT_FALSE(textarea().Visible);
    EXPECT_FLOAT_EQ(c.picture7.Left, std::nearbyint((c.ScaleWidth - c.picture7.Width) / 2));
    EXPECT_FLOAT_EQ(c.picbar.Top, c.picture7.Top + c.picture7.Height - px());
    EXPECT_FLOAT_EQ(c.shape1.Left, c.picture7.Left + 4 * px());
    // A video taller than the page area stands just under the top band.
    c.picture7.Move(0, 0, 900 * px(), 700 * px());
    HIDE_TEXT_PANE();
    EXPECT_FLOAT_EQ(c.picture7.Left, 0);
    EXPECT_FLOAT_EQ(c.picture7.Top,
                    std::nearbyint(c.panel3d5.Height + c.sound.Height + c.aheading.Height - px()) - px());
    c.picture7.Visible = false;
}

// ---- Navigation ------------------------------------------------------------------------------------

TEST_F(MainWindow, BackFirstAndLastStepThroughTheSection) {
    start_on(800);
    auto& c = chapter();
    open_page("Mercury");  // page 2 of 10
    c.back_mousedown(1, 0, 0, 0);
    EXPECT_EQ(PageTitle, "The Sun");
    expect_message(kFirstStep);
    c.back_mousedown(1, 0, 0, 0);
    expect_message(kFirstStep);
    c.begin_mousedown(1, 0, 0, 0);
    EXPECT_EQ(CurrentPage, 1);
    c.endd_mousedown(1, 0, 0, 0);
    EXPECT_EQ(CurrentPage, PageCount);
    EXPECT_EQ(PageTitle, "Comets");
    expect_message("You are already at the last step in this section!");
    c.endd_mousedown(1, 0, 0, 0);
    c.begin_mousedown(1, 0, 0, 0);
    EXPECT_EQ(PageTitle, "The Sun");
    EXPECT_EQ(BusyFlag, 0);
    EXPECT_TRUE(p().unanswered().empty());
    // A command that comes while another runs does nothing.
    BusyFlag = -1;
    c.endd_mousedown(1, 0, 0, 0);
    EXPECT_EQ(PageTitle, "The Sun");
    BusyFlag = 0;
}

TEST_F(MainWindow, AnUnreadablePageListOpensNothing) {
    start_on(800);
    open_page("Mercury");
    fs::resize_file(root_ / "program" / "c1s1n.idx", 10);  // one and a half records
    chapter().endd_mousedown(1, 0, 0, 0);
    EXPECT_EQ(PageTitle, "Mercury");
    EXPECT_EQ(BusyFlag, 0);
}

TEST_F(MainWindow, KeysStepWithAModifierAndScrollWithout) {
    start_on(800);
    open_page("Venus");
    auto& c = chapter();
    struct Case {
        int16_t key, shift;
        const char* title;
    };
    const Case cases[] = {{34, 2, "Earth"}, {33, 1, "Venus"}, {36, 4, "The Sun"}, {35, 2, "Comets"}};
    for (const Case& k : cases) {
        int16_t code = k.key;
        c.Form_KeyDown(code, k.shift);
        p().advance(20);
        EXPECT_EQ(PageTitle, k.title) << k.key;
        EXPECT_EQ(code, 0);
    }
    auto& bar = textarea().VScroll1;
    for (int16_t key : {35, 36}) {
        int16_t code = key;
        c.Form_KeyDown(code, 0);
        EXPECT_EQ(bar.Value, key == 35 ? bar.Max.get() : 0);
    }
    int16_t other = 65;
    c.Form_KeyDown(other, 0);
    EXPECT_EQ(other, 65);  // other keys go on
}

TEST_F(MainWindow, EscapeEndsATourAndShowsThePageAgain) {
    start_on(800);
    open_page("Venus");
    TourRunning = 1;
    chapter().Timer3.Enabled = true;
    chapter().Form_Click();  // a click on the background during a tour is Escape
    EXPECT_EQ(TourRunning, 0);
    EXPECT_FALSE(chapter().Timer3.Enabled);
    EXPECT_EQ(PageTitle, "Venus");
    EXPECT_EQ(BusyFlag, 0);
    EXPECT_EQ(forms::Screen.MousePointer, forms::vbDefault);
}

TEST_F(MainWindow, APokedTitleOpensEvenInAMinimisedWindow) {
    start_on(800);
    auto& c = chapter();
    c.WindowState = forms::vbMinimized;
    shell::open_poked_title("Saturn");
    EXPECT_EQ(PageTitle, "Saturn");
    EXPECT_EQ(c.WindowState, forms::vbNormal);
    EXPECT_EQ(DdeTopicReceived, -1);
    EXPECT_EQ(c.ddemsg.Caption.get(), "");
    // A binary text names no topic.
    shell::open_poked_title(std::string("Jup\0iter\x01", 9));
    EXPECT_EQ(PageTitle, "Saturn");
    EXPECT_EQ(c.ddemsg.Caption.get(), "");
}

TEST_F(MainWindow, ResetToTheFirstPageOpensTheBooksFirstPage) {
    start_on(800);
    open_page("Earthquakes");
    chapter().RESET_TO_FIRST_PAGE();
    EXPECT_EQ(CurrentChapter, 1);
    EXPECT_EQ(CurrentSection, 1);
    EXPECT_EQ(CurrentPage, 1);
    EXPECT_EQ(PageTitle, "The Sun");
}

// ---- Info strip ---------------------------------------------------------------------------------------

TEST_F(MainWindow, ASeekPositionIsItsShareOfTheStripClampedToTheSound) {
    struct Case {
        double x, width;
        int tpp, length, position;
    };
    const Case cases[] = {
        {1200, 2490, 15, 12345, 6172},
        {0, 2490, 15, 12345, 0},
        {2480, 2490, 15, 12345, 12345},  // past the range: no further than the sound's end
        {600, 1272, 12, 1000, 500},
    };
    for (const Case& k : cases)
        EXPECT_EQ(viewer::seek_position(k.x, k.width, k.tpp, k.length), k.position) << k.x;
}

TEST_F(MainWindow, TheInfoStripsButtonsAnswerTheMouse) {
    start_on(800);
    open_page("Earthquakes");
    auto& c = chapter();
    // Related Topics is drawn on every page outside chapter 1.
    ASSERT_NE(RelatedButtonLeft, -1);
    const float x = float(RelatedButtonLeft + 2) * px(), y = float(RelatedButtonTop + 2) * px();
    c.panel3d5_mousemove(0, 0, x, y);
    EXPECT_EQ(c.panel3d5.MousePointer, forms::vbCustom);
    c.panel3d5_mousemove(0, 0, px(), y);
    EXPECT_EQ(c.panel3d5.MousePointer, forms::vbDefault);
    // Atlas with no atlas topic among the related ones opens nothing and drops the hourglass.
    AtlasButtonLeft = 10, AtlasButtonTop = 2, AtlasButtonWidth = 20, AtlasButtonHeight = 10;
    c.Panel3D5_MouseDown(1, 0, 15 * px(), 5 * px());
    EXPECT_EQ(PageTitle, "Earthquakes");
    EXPECT_EQ(forms::Screen.MousePointer, forms::vbDefault);
    AtlasButtonLeft = AtlasButtonTop = AtlasButtonWidth = AtlasButtonHeight = -1;
    // Go Back with nothing to go back to opens nothing.
    GoBackButtonLeft = 10, GoBackButtonTop = 2, GoBackButtonWidth = 20, GoBackButtonHeight = 10;
    BackIndex = 1;
    c.Panel3D5_MouseDown(1, 0, 15 * px(), 5 * px());
    EXPECT_EQ(PageTitle, "Earthquakes");
    GoBackButtonLeft = GoBackButtonTop = GoBackButtonWidth = GoBackButtonHeight = -1;
}

TEST_F(MainWindow, APressOnTheSoundBarMovesTheSound) {
    start_on(800);
    open_page("Earthquakes");  // its page sound is a "wav"
    auto& c = chapter();
    c.picture7a.MciFileName = SoundDir + MediaFile;
    const int32_t length = c.picture7a.MciLength;
    ASSERT_GT(length, 0);
    const float x = c.panel3d5.Width / 2;
    c.Panel3D5_MouseDown(1, 0, x, 2 * px());
    EXPECT_EQ(c.vidbut2.Tag.get(), "md");
    EXPECT_EQ(c.picture7a.MciPosition,
              viewer::seek_position(x, c.panel3d5.Width, int(TwipsPerPixel.value()), length));
    c.Panel3D5_MouseUp(1, 0, x, 2 * px());
    EXPECT_EQ(c.vidbut2.Tag.get(), "");
    EXPECT_NE(c.picture7a.MciMode(), "playing");  // it was stopped and stays so
}

// ---- Pictures of the three sizes ------------------------------------------------------------------

TEST_F(MainWindow, PicturesOfEachSizeAreShownByTheirRegime) {
    start_on(800);
    auto& c = chapter();
    open_page("Zoom Gallery: Wide and Tall Pictures");
    ASSERT_EQ(MediaCount, 5);
    auto show = [&](int index) {
        MediaIndex = rt::Integer(index);
        PictureFile = MediaItems(index, 0);
        shell::send_command(shell::Command::load_picture);
    };
    // Beside the text: the wide picture's viewport fits left of the text window and scrolls.
    show(0);
    EXPECT_TRUE(c.picbuf1.Visible);
    EXPECT_LE(c.picbuf1.Left + c.picbuf1.Width, textarea().Left - c.Left);
    EXPECT_EQ(c.picbuf1.ScrollBars, 3);
    save("size_beside_text.png");
    // Full size with the text hidden: the wide picture keeps its pixels and scrolls.
    c.maximize_mousedown(1, 0, 0, 0);
    EXPECT_EQ(c.maximize.Tag.get(), "Show Text");
    EXPECT_FALSE(textarea().Visible);
    SmallPictures = 0;
    show(0);
    EXPECT_EQ(c.picbuf1.ScrollBars, 3);
    EXPECT_LE(c.picbuf1.Width, c.ScaleWidth);
    save("size_full_scrolled.png");
    // A small picture at full size stands in the middle of the page area.
    show(3);
    EXPECT_EQ(c.picbuf1.ScrollBars, 0);
    EXPECT_NEAR(c.picbuf1.Left + c.picbuf1.Width / 2, c.ScaleWidth / 2, 2 * px());
    save("size_full_centred.png");
    SmallPictures = -1;
    // The caption with an ampersand and the one too long for the strip.
    show(1);
    EXPECT_EQ(MediaItems(1, 2), "Fire & ice: a volcano under snow");
    show(3);
    save("size_long_caption.png");
    EXPECT_EQ(BusyFlag, 0);
}

TEST_F(MainWindow, APictureWithoutTextHasThePageToItself) {
    start_on(800);
    open_page("Zoom Gallery: A Lake in the Mountains");
    auto& c = chapter();
    EXPECT_EQ(LayoutCode, "e");  // a page whose text is empty shows its picture alone
    EXPECT_FALSE(textarea().Visible);
    ASSERT_TRUE(c.picbuf1.Visible);
    EXPECT_FALSE(c.picbar.Visible);  // a lone picture without a caption has no picture bar
    EXPECT_EQ(c.picbuf1.ScrollBars, 0);
    // Centred in the page area under the top strips, with no room kept for the picture bar;
    // the shadow closes under the picture itself. A new layout of the panes keeps it so.
    for (int run = 0; run < 2; ++run) {
        const float band = c.aheading.Height + c.sound.Height + c.panel3d5.Height - px();
        const float area = c.ScaleHeight - band;
        EXPECT_NEAR(c.picbuf1.Left, (c.ScaleWidth - c.picbuf1.Width) / 2 - px(), px()) << run;
        EXPECT_NEAR(c.picbuf1.Top, band + (area - c.picbuf1.Height) / 2, px()) << run;
        EXPECT_TRUE(c.shape1.Visible) << run;
        EXPECT_NEAR(c.shape1.Top, c.picbuf1.Top + c.picbuf1.Height - 2 * px(), px()) << run;
        EXPECT_FALSE(textarea().Visible) << run;
        c.LAYOUT_PANES();
    }
    EXPECT_EQ(BusyFlag, 0);
    save("layout_e.png");
}

// ---- Presentations -------------------------------------------------------------------------------

TEST_F(MainWindow, EscapeEndsAPresentationWhereItStarted) {
    start_on(800);
    auto& show = slide_show();
    for (const char* title : {"Mercury", "Venus", "Earth", "Mars"}) show.found_list.AddItem(title);
    show.Command3D1.Tag = "2";  // started from its third page
    show.found_list.ListIndex = 3;
    ProjectMode = -1;
    chapter().Timer2.Enabled = true;  // a slide show of the page's pictures too
    int16_t escape = 27;
    chapter().Form_KeyPress(escape);
    EXPECT_EQ(ProjectMode, 0);
    EXPECT_FALSE(chapter().Timer2.Enabled);
    EXPECT_EQ(PageTitle, "Earth");
    EXPECT_TRUE(show.loaded());
    EXPECT_TRUE(show.Visible);
    EXPECT_EQ(BusyFlag, 0);
    // Any other key only gives the arrow back.
    int16_t other = 'a';
    forms::Screen.MousePointer = forms::vbHourglass;
    chapter().Form_KeyPress(other);
    EXPECT_EQ(forms::Screen.MousePointer, forms::vbDefault);
    EXPECT_EQ(PageTitle, "Earth");
}

TEST_F(MainWindow, ABackgroundClickStepsThroughAPresentation) {
    start_on(800);
    auto& show = slide_show();
    for (const char* title : {"Mercury", "Venus", "Earth"}) show.found_list.AddItem(title);
    show.Command3D1.Tag = "0";
    struct Case {
        int16_t from;
        int16_t loop;
        int16_t index;    // the entry selected afterwards
        int16_t project;  // ProjectMode afterwards
    };
    const Case cases[] = {{0, 0, 1, -1}, {1, 0, 2, -1}, {2, -1, 0, -1}, {2, 0, 0, 0}};
    for (const Case& k : cases) {
        show.found_list.ListIndex = k.from;
        ProjectMode = -1;
        LoopDocumentary = k.loop;
        chapter().Form_MouseDown(1, 0, 0, 0);
        EXPECT_EQ(show.found_list.ListIndex, k.index) << k.from;
        EXPECT_EQ(ProjectMode, k.project) << k.from;
    }
    // The last click ended it: the page it started from is shown again.
    EXPECT_EQ(PageTitle, "Mercury");
    ProjectMode = 0;
    LoopDocumentary = 0;
}

TEST_F(MainWindow, APlaceOnTheWorldMapIsMarkedAtItsLatitudeAndLongitude) {
    start_on(800);
    open_page("Zoom Gallery: World Map of Paris");
    auto& c = chapter();
    ASSERT_NE(c.picbuf1.Contents, 0);
    EXPECT_EQ(PageHasCoordinates, -1);
    std::string latitude = CoordinateText1, longitude = CoordinateText2;
    const viewer::MapPoint at = viewer::latlong_point(latitude, longitude);
    EXPECT_EQ(c.picbuf1.image().pixel_color(at.x, at.y), COLORREF(255));
}
