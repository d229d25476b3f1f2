// The main window's chrome on the sample book: the contents screen and its rollover, the
// chapter bar with its tips and commands, the toolbar's layout, the title strip and the
// text and note toggles, at both screen classes, both pixel sizes and 256 colours.
#include <filesystem>
#include <vector>

#include "app/tests/viewer_fixture.h"
#include "authoring/authoring_state.h"
#include "chrome/chrome_state.h"
#include "chrome/drawing.h"
#include "chrome/toolbar.h"
#include "dictionary/dictionary_form.h"
#include "menus/menus_state.h"
#include "platform/forms/screen.h"
#include "platform/user/user.h"
#include "projects/projects_state.h"
#include "search/itemsearch.h"
#include "shell/message_box.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "usertools/notes.h"
#include "usertools/usertools_state.h"
#include "viewer/viewer_state.h"
#include "windows/textarea.h"

namespace viewer_test {
namespace {

using forms::harness::ScreenSetup;

// The program's own message box answered with OK; its text kept.
void answer_ok(forms::harness::Program& p, std::string* text) {
    p.on_modal("amsgbox", [text](forms::Form& f) {
        auto& box = static_cast<shell::amsgbox_form&>(f);
        if (text) *text = box.Label1.Caption;
        box.unload();
    });
}

class Chrome : public ViewerTest {
  protected:
    // Starts on a screen of the given kind and shows the contents screen.
    bool start_on(ScreenSetup screen, const std::string& arguments = {}) {
        prepare();
        program_.reset();
        program_ = std::make_unique<forms::harness::Program>(screen);
        if (screen.bits_per_pixel == 8)
            p().on_modal("slow_warning", [this](forms::Form& f) {
                p().advance(5);
                f.unload();
            });
        p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
        return start_and_show(arguments);
    }
    static int px_of(float twips) { return static_cast<int>(twips / TwipsPerPixel); }
    // The centre of contents area i in twips of the picture as shown.
    std::pair<float, float> area_centre(int i) {
        forms::Shape& a = chapter().cborder(static_cast<int16_t>(i));
        return {a.Left + a.Width / 2,
                a.Top + a.Height / 2 - static_cast<float>(ContentsTopOffset * TwipsPerPixel)};
    }
};

TEST_F(Chrome, StartUpShowsTheContentsScreenAtEachScreenKind) {
    struct Case {
        ScreenSetup screen;
        const char* bar;
        const char* pressed;
        int search_left, thehelp_left, bar_top, top_offset;
    };
    const Case cases[] = {
        {{800, 600, 32, 15}, "8oolbar.bmp", "8oolbard.bmp", 54, 748, 21, 0},
        {{640, 480, 32, 15}, "toolbar.bmp", "toolbard.bmp", 43, 597, 21, 77},
        {{800, 600, 32, 12}, "8oolbar.bmp", "8oolbard.bmp", 54, 748, 22, 0},
        {{800, 600, 8, 15}, "8oolbara.bmp", "8oolbarc.bmp", 54, 748, 21, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.width) + " tpp " + std::to_string(c.screen.twips_per_pixel) +
                     " bits " + std::to_string(c.screen.bits_per_pixel));
        ASSERT_TRUE(start_on(c.screen));
        chapter_form& m = chapter();
        EXPECT_TRUE(m.tcontents.Visible);
        EXPECT_EQ(NavigationMode, "contents");
        EXPECT_EQ(BusyFlag, 0);
        EXPECT_EQ(ContentsHighlight, -1);
        EXPECT_EQ(ContentsTopOffset, c.top_offset);
        EXPECT_EQ(m.tcontents.Tag.get(), "0");
        EXPECT_TRUE(m.Timer1.Enabled);
        EXPECT_EQ(m.sound.FileName.get(), AppPath + "\\" + c.bar);
        EXPECT_EQ(m.Picbuf3.FileName.get(), AppPath + "\\" + c.bar);
        EXPECT_EQ(m.next_step.FileName.get(), AppPath + "\\" + c.pressed);
        EXPECT_EQ(px_of(m.search.Left), c.search_left);
        EXPECT_EQ(px_of(m.thehelp.Left), c.thehelp_left);
        EXPECT_EQ(px_of(m.sound.Top), c.bar_top);
        EXPECT_EQ(px_of(m.aheading.Height), 22);
        for (forms::Widget* b : {&m.edit_text, &m.maximize, &m.begin, &m.back, &m.next_step})
            EXPECT_FALSE(b->Enabled) << b->name();
        EXPECT_EQ(m.background.MciCommand.get(), "play");
        // The title strip's buttons and the picture lie inside the window.
        for (forms::Widget* b : {&m.helpbutton, &m.min, &m.max})
            EXPECT_LE(b->Left + b->Width, m.Width) << b->name();
        EXPECT_LE(m.tcontents.Left + m.tcontents.Width, m.Width + 1);
        EXPECT_LE(m.tcontents.Top + m.tcontents.Height, m.Height + 1);
        EXPECT_EQ(GoBackButtonLeft, -1);
        EXPECT_EQ(UpdateButtonHeight, -1);
        shot("contents_" + std::to_string(c.screen.width) + "_" + std::to_string(c.screen.twips_per_pixel) +
             "_" + std::to_string(c.screen.bits_per_pixel));
        p().advance(1100);  // the idle timer stops at its first tick
        EXPECT_FALSE(m.Timer1.Enabled);
        EXPECT_EQ(ContentsHighlight, -1);
    }
}

TEST_F(Chrome, EachContentsItemHighlightsAndRestoresTheSamePixels) {
    for (ScreenSetup screen : {ScreenSetup{800, 600, 32, 15}, ScreenSetup{640, 480, 32, 15}}) {
        SCOPED_TRACE(screen.width);
        ASSERT_TRUE(start_on(screen));
        chapter_form& m = chapter();
        const std::vector<uint32_t> clean = pixels(m.tcontents);
        for (int i = 0; i <= 14; i += 2) {
            SCOPED_TRACE(i);
            auto [x, y] = area_centre(i);
            m.tcontents_mousemove(0, 0, x, y);
            EXPECT_EQ(ContentsHighlight, i + 1);
            EXPECT_EQ(m.tcontents.MousePointer.get(), forms::vbCustom);
            if (i == 0 && ContentsTopOffset > 0) {
                // Rectangle 1 begins above the cut picture: it is clipped at the top row.
                EXPECT_EQ(m.tcontents.SelectTop(), 0);
            }
            EXPECT_NE(pixels(m.tcontents), clean);
            const auto lit = pixels(m.tcontents);
            if (i == 4) shot("rollover_world_" + std::to_string(screen.width));
            m.tcontents_mousemove(0, 0, x + 1, y);  // within the same area: nothing drawn again
            EXPECT_EQ(pixels(m.tcontents), lit);
        }
        // Off every hot area: the picture is as it was and the pointer is the arrow.
        m.tcontents_mousemove(0, 0, 630 * TwipsPerPixel, 10 * TwipsPerPixel);
        EXPECT_EQ(ContentsHighlight, -1);
        EXPECT_EQ(m.tcontents.MousePointer.get(), forms::vbDefault);
        EXPECT_EQ(pixels(m.tcontents), clean);
    }
}

// The DICTIONARY item, pressed, stays lit while its menu is open and while the dictionary
// chosen from it covers the pointer; when the dictionary closes the item is as it was.
TEST_F(Chrome, TheDictionaryItemIsUnlitWhenTheDictionaryCloses) {
    ASSERT_TRUE(start_on({800, 600, 32, 15}));
    chapter_form& m = chapter();
    const std::vector<uint32_t> clean = pixels(m.tcontents);
    int lit_while_open = 0;
    p().on_modal("Dictionary", [&](forms::Form& f) {
        lit_while_open = ContentsHighlight;
        static_cast<Dictionary_form&>(f).closeit_Click();
    });
    auto [x, y] = area_centre(6);  // DICTIONARY
    p().choose_menu_item({1});
    m.tcontents_MouseDown(1, 0, x, y);
    p().advance(100);
    EXPECT_EQ(lit_while_open, 7);
    EXPECT_EQ(ContentsHighlight, -1);
    EXPECT_EQ(pixels(m.tcontents), clean);
}

// A dictionary read for a while from the contents screen leaves the picture unlit after it
// closes: no item lights up on its own while the pointer rests elsewhere.
TEST_F(Chrome, NoContentsItemLightsUpAfterALongDictionaryVisit) {
    ASSERT_TRUE(start_on({800, 600, 32, 15}));
    chapter_form& m = chapter();
    const std::vector<uint32_t> clean = pixels(m.tcontents);
    p().on_modal("Dictionary", [&](forms::Form& f) {
        p().advance(8000);  // the reader reads a few entries
        static_cast<Dictionary_form&>(f).closeit_Click();
    });
    auto [x, y] = area_centre(6);  // DICTIONARY
    p().choose_menu_item({1});
    m.tcontents_MouseDown(1, 0, x, y);
    for (int second = 0; second < 8; ++second) {
        SCOPED_TRACE(second);
        p().advance(1000);
        EXPECT_EQ(ContentsHighlight, -1);
        EXPECT_EQ(pixels(m.tcontents), clean);
    }
}

TEST_F(Chrome, TheContentsPictureStandsInTheSamePlaceAtEveryVisit) {
    ASSERT_TRUE(start_on({800, 600, 32, 15}));
    chapter_form& m = chapter();
    // 640 x 480 with a one-pixel border, centred across the window and below the bars.
    EXPECT_EQ(px_of(m.tcontents.Width), 642);
    EXPECT_EQ(px_of(m.tcontents.Left), (800 - 642) / 2);
    const float left = m.tcontents.Left, top = m.tcontents.Top;
    const std::string first = shot("contents_first_visit");
    for (int visit = 2; visit <= 3; ++visit) {
        SCOPED_TRACE(visit);
        open_page("Saturn");
        ASSERT_FALSE(m.tcontents.Visible);
        // The chapter bar's Contents button.
        p().click("chapter.sound", 428, 22);
        p().advance(100);
        ASSERT_TRUE(m.tcontents.Visible);
        EXPECT_EQ(m.tcontents.Left.get(), left);
        EXPECT_EQ(m.tcontents.Top.get(), top);
        EXPECT_LT(p().screen_difference(first), 0.01);
    }
}

TEST_F(Chrome, TheOverlapSquareGoesToSearchAndPressesWhileBusyDoNothing) {
    ASSERT_TRUE(start_on({800, 600, 32, 15}));
    chapter_form& m = chapter();
    const float x = 185 * 15.0f, y = 415 * 15.0f;  // shared by areas 8 and 10
    BusyFlag = -1;
    m.tcontents_MouseDown(1, 0, x, y);
    EXPECT_EQ(ContentsHighlight, -1);
    BusyFlag = 0;
    m.tcontents_MouseDown(2, 0, x, y);
    EXPECT_EQ(ContentsHighlight, 9);
    ASSERT_NE(forms::find_form("itemsearch"), nullptr);
    EXPECT_TRUE(itemsearch().Visible);
    EXPECT_EQ(BusyFlag, 0);
}

TEST_F(Chrome, ASectionItemOpensItsSection) {
    ASSERT_TRUE(start_on({800, 600, 32, 15}));
    auto [x, y] = area_centre(10);
    chapter().tcontents_MouseDown(1, 0, x, y);
    p().advance(50);
    EXPECT_FALSE(chapter().tcontents.Visible);
    EXPECT_EQ(CurrentChapter, 2);
}

TEST_F(Chrome, ChapterBarTipsShowTheTagAndUnavailableButtons) {
    ASSERT_TRUE(start_on({800, 600, 32, 15}));
    chapter_form& m = chapter();
    const float tpp = 15;
    m.sound_mousemove(0, 0, 130 * tpp, 10 * tpp);  // Print
    EXPECT_TRUE(m.helpbar.Visible);
    EXPECT_EQ(m.helpbar.Caption.get(), "  Print...  ");
    EXPECT_EQ(m.helpbar.Left.get(), m.print_topic.Left - tpp);
    EXPECT_EQ(m.helpbar.Top.get(), m.aheading.Height + m.sound.Height - 2 * tpp);
    m.sound_mousemove(0, 0, 300 * tpp, 10 * tpp);  // Back, disabled on the contents screen
    EXPECT_EQ(m.helpbar.Caption.get(), "  Back One Page... (unavailable)  ");
    m.sound_mousemove(0, 0, 280 * tpp, 10 * tpp);  // the first gap
    EXPECT_FALSE(m.helpbar.Visible);
    m.sound_mousemove(0, 0, 790 * tpp, 10 * tpp);  // Activities, clamped inside the window
    EXPECT_TRUE(m.helpbar.Visible);
    EXPECT_LE(m.helpbar.Left + m.helpbar.Width, m.Width);
    shot("tip_activities");
}

TEST_F(Chrome, ARefusedPressLeavesTheBarUpAndTheClickClearsIt) {
    ASSERT_TRUE(start_on({800, 600, 32, 15}));
    chapter_form& m = chapter();
    const auto clean = pixels(m.sound);
    m.sound_MouseDown(1, 0, 300 * 15.0f, 10 * 15.0f);  // Back, disabled
    EXPECT_EQ(PressedButton, "");
    EXPECT_EQ(BarButtonDown, -1);
    EXPECT_EQ(pixels(m.sound), clean);
    m.sound_Click();
    EXPECT_EQ(BarButtonDown, 0);
}

TEST_F(Chrome, PressAndReleaseRunTheButtonsCommand) {
    ASSERT_TRUE(start_on({800, 600, 32, 15}));
    chapter_form& m = chapter();
    const auto clean = pixels(m.sound);
    m.sound_MouseDown(1, 0, 80 * 15.0f, 10 * 15.0f);  // Search
    EXPECT_EQ(PressedButton, "search");
    EXPECT_NE(pixels(m.sound), clean);
    m.sound_MouseUp(1, 0, 80 * 15.0f, 10 * 15.0f);
    EXPECT_EQ(PressedButton, "");
    EXPECT_EQ(pixels(m.sound), clean);
    EXPECT_TRUE(itemsearch().Visible);
    // Settings: the options dialog shows modally.
    bool shown = false;
    p().on_modal("Options", [&shown](forms::Form& f) {
        shown = true;
        f.unload();
    });
    m.sound_MouseDown(1, 0, 20 * 15.0f, 10 * 15.0f);
    m.sound_MouseUp(1, 0, 20 * 15.0f, 10 * 15.0f);
    EXPECT_TRUE(shown);
    EXPECT_EQ(BusyFlag, 0);
    EXPECT_EQ(m.background.MciCommand.get(), "STOP");
}

TEST_F(Chrome, AReleaseWhileBusyRunsNothing) {
    ASSERT_TRUE(start_on({800, 600, 32, 15}));
    chapter_form& m = chapter();
    m.sound_MouseDown(1, 0, 80 * 15.0f, 10 * 15.0f);
    BusyFlag = -1;
    m.sound_MouseUp(1, 0, 80 * 15.0f, 10 * 15.0f);
    EXPECT_EQ(PressedButton, "");
    EXPECT_EQ(forms::find_form("itemsearch"), nullptr);
    BusyFlag = 0;
}

TEST_F(Chrome, DuringProjectPlaybackAPressOnlyEndsItAndShowsNoTip) {
    ASSERT_TRUE(start_on({800, 600, 32, 15}));
    chapter_form& m = chapter();
    ProjectMode = -1;
    m.sound_mousemove(0, 0, 80 * 15.0f, 10 * 15.0f);
    EXPECT_FALSE(m.helpbar.Visible);
    m.sound_MouseDown(1, 0, 80 * 15.0f, 10 * 15.0f);
    EXPECT_EQ(PressedButton, "");
    m.sound_MouseUp(1, 0, 80 * 15.0f, 10 * 15.0f);
    EXPECT_EQ(forms::find_form("itemsearch"), nullptr);
    ProjectMode = 0;
}

TEST_F(Chrome, PressingAnywhereOnTheBarStopsATourAndTheSlideShow) {
    ASSERT_TRUE(start_on({800, 600, 32, 15}));
    chapter_form& m = chapter();
    TourRunning = 1;
    m.Timer2.Enabled = true;
    m.sound_MouseDown(1, 0, 280 * 15.0f, 10 * 15.0f);  // in the first gap
    EXPECT_EQ(TourRunning, 0);
    EXPECT_FALSE(m.Timer2.Enabled);
    EXPECT_EQ(BarButtonDown, 0);
}

TEST_F(Chrome, DrawingPrimitivesLeaveTheControlStateTheyGive) {
    ASSERT_TRUE(start_on({800, 600, 32, 12}));
    chapter_form& m = chapter();
    shell::PicbufControl& c = m.forqt;
    c.Init(24, 200, 40, 0x808080);
    // The embossed style: a size at 15 twips per pixel scaled to 12; a text too wide is cut
    // with "..."; the selection ends one pixel up and left, the colour white.
    DRAW_PICBUF_TEXT(c, "A rather long caption for a narrow strip", 10, 5, 80, 20, "Times", 10, 0);
    EXPECT_FLOAT_EQ(c.Font.Size.get(), 8.0f);
    EXPECT_EQ(c.Font.Name.get(), "Arial");
    EXPECT_TRUE(c.Font.Bold.get());
    const std::string cut = c.Text;
    ASSERT_GE(cut.size(), 3u);
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
    EXPECT_LT(c.TextWide(), 80);
    EXPECT_EQ(c.SelectLeft(), 9);
    EXPECT_EQ(c.SelectTop(), 4);
    EXPECT_EQ(c.ForeColor.get(), 0xFFFFFFu);
    EXPECT_FALSE(c.TextAutoSize.get());
    // The plain style: never cut, not bold, left-aligned, one pixel above the top.
    DRAW_PICBUF_TEXT(c, "A rather long caption for a narrow strip", 10, 5, 80, 20, "Arial", 10, 5);
    EXPECT_EQ(c.Text.get(), "A rather long caption for a narrow strip");
    EXPECT_FALSE(c.Font.Bold.get());
    EXPECT_EQ(c.SelectLeft(), 10);
    EXPECT_EQ(c.SelectTop(), 4);
    // A rectangle narrower than "..." leaves the text empty.
    DRAW_PICBUF_TEXT(c, "Caption", 0, 2, 4, 20, "Arial", 10, 0);
    EXPECT_EQ(c.Text.get(), "");
    // The bevel box restores the selection it was given (drawn here without outlines).
    c.DrawStyle = 5;
    DRAW_BEVEL_BOX(c, 3, 4, 50, 20, 0xFFFFFF, 0, 0x00FF0000);
    EXPECT_EQ(c.SelectLeft(), 3);
    EXPECT_EQ(c.SelectTop(), 4);
    EXPECT_EQ(c.SelectWidth(), 50);
    EXPECT_EQ(c.SelectHeight(), 20);
    EXPECT_EQ(c.GetColor(3, 10), 0xFFFFFFu);   // the left edge
    EXPECT_EQ(c.GetColor(51, 10), 0u);         // the right edge
    EXPECT_EQ(c.GetColor(20, 12), 0xFF0000u);  // the face
    FRAME_TITLE_BAR();
    EXPECT_EQ(m.aheading.FillStyle.get(), 1);
    EXPECT_EQ(m.aheading.ForeColor.get(), 0u);
    EXPECT_EQ(m.aheading.SelectHeight(), 22 + 12);
}

TEST_F(Chrome, GoToPageIsRefusedOnTheContentsScreenAndAnsweredOnAPage) {
    ASSERT_TRUE(start_on({800, 600, 32, 15}, "/p=\"Bach, Johann Sebastian\""));
    chapter_form& m = chapter();
    for (forms::Widget* b : {&m.begin, &m.edit_text}) b->Enabled = true;
    bool picker = false;
    p().on_modal("pgoto", [&picker](forms::Form& f) {
        picker = true;
        DialogChoice = "gotopage";
        f.unload();
    });
    m.sound_MouseDown(1, 0, 480 * 15.0f, 10 * 15.0f);
    EXPECT_EQ(PressedButton, "edit_text");
    m.sound_MouseUp(1, 0, 480 * 15.0f, 10 * 15.0f);
    EXPECT_TRUE(picker);
    EXPECT_TRUE(itemsearch().Visible);  // the search window took "gotopage"
    EXPECT_EQ(DialogChoice, "");
}

TEST_F(Chrome, NextPageOnTheLastPageIsRefusedWithAMessage) {
    ASSERT_TRUE(start_on({800, 600, 32, 15}, "/p=\"Bach, Johann Sebastian\""));
    CurrentPage = PageCount;
    std::string text;
    answer_ok(p(), &text);
    chapter().next_step_mousedown(1, 0, 0, 0);
    EXPECT_EQ(text, "You are already at the last step in this section!");
    EXPECT_EQ(BusyFlag, 0);
}

TEST_F(Chrome, HideTextRefusalsAndTheToggle) {
    ASSERT_TRUE(start_on({800, 600, 32, 15}, "/p=\"Bach, Johann Sebastian\""));
    chapter_form& m = chapter();
    struct Case {
        const char* layout;
        int media;
        const char* message;
    };
    for (const Case& c :
         {Case{"e", 1, "There is no text associated with this page."},
          Case{"g", 1, "You cannot hide the text when the text is the only object on the page."},
          Case{"c", 0, "You cannot hide the text when the text is the only object on the page."}}) {
        LayoutCode = c.layout;
        MediaCount = c.media;
        std::string text;
        answer_ok(p(), &text);
        m.maximize_mousedown(1, 0, 0, 0);
        EXPECT_EQ(text, c.message);
        EXPECT_EQ(BusyFlag, 0);
        EXPECT_EQ(m.maximize.Tag.get(), "Hide Text");
    }
    LayoutCode = "c";
    MediaCount = 1;
    TextVisible = 1;
    m.maximize_mousedown(1, 0, 0, 0);
    EXPECT_EQ(m.maximize.Tag.get(), "Show Text");
    EXPECT_EQ(TextVisible, 0);
    EXPECT_FALSE(textarea().Visible);
    m.maximize_mousedown(1, 0, 0, 0);
    EXPECT_EQ(m.maximize.Tag.get(), "Hide Text");
    EXPECT_EQ(TextVisible, 1);
    EXPECT_TRUE(textarea().Visible);
}

TEST_F(Chrome, HideTextWhileEditingAsksOnlyWhenTheTextChanged) {
    ASSERT_TRUE(start_on({800, 600, 32, 15}, "/p=\"Bach, Johann Sebastian\""));
    chapter_form& m = chapter();
    LayoutCode = "c";
    MediaCount = 1;
    // Unchanged: no question, the edit closes.
    TextEditing = 1;
    textarea().Text3.Text = PageText;
    m.maximize_mousedown(1, 0, 0, 0);
    EXPECT_EQ(TextEditing, 0);
    EXPECT_TRUE(p().unanswered().empty());
    // Changed: the question, answered Yes and then No.
    for (int16_t answer : {forms::vbYes, forms::vbNo}) {
        TextEditing = 1;
        textarea().Text3.Text = PageText + " changed";
        p().answer_msgbox(answer);
        m.maximize_mousedown(1, 0, 0, 0);
        EXPECT_EQ(TextEditing, 0);
    }
}

TEST_F(Chrome, AddNotePlacesTheNoteAtTheLowerLeftAndToggles) {
    ASSERT_TRUE(start_on({800, 600, 32, 15}, "/p=\"Bach, Johann Sebastian\""));
    chapter_form& m = chapter();
    m.TOGGLE_NOTE_OR_EDIT();
    EXPECT_TRUE(added_text().Visible);
    EXPECT_EQ(m.edit_text.Tag.get(), "Hide Note");
    EXPECT_EQ(NoteShown, 1);
    EXPECT_EQ(added_text().Left.get(), m.Left + 5 * 15);
    // The page's picture bar lies in that corner: the note stands 5 pixels above it.
    ASSERT_TRUE(m.picbar.Visible);
    EXPECT_EQ(added_text().Top + added_text().Height,
              m.Top + m.Height - static_cast<float>(m.scale_height()) + m.picbar.Top - 5 * 15);
    m.TOGGLE_NOTE_OR_EDIT();
    EXPECT_FALSE(added_text().Visible);
    EXPECT_EQ(m.edit_text.Tag.get(), "Add Note");
    EXPECT_EQ(NoteShown, 0);
}

TEST_F(Chrome, TheTitleStripDragsOnlyOnScreensWiderThan800Pixels) {
    for (int width : {800, 801}) {
        SCOPED_TRACE(width);
        ASSERT_TRUE(start_on({width, 600, 32, 15}));
        chapter_form& m = chapter();
        const float left = m.Left;
        m.TOGGLE_NOTE_OR_EDIT();
        // The press, the moves and the release are queued together, as the system's move
        // loop reads them.
        p().pump();
        const POINT a = p().screen_point(m.aheading, 100, 10);
        user::input_mouse_move(a.x, a.y);
        user::input_mouse_button(user::MouseButton::Left, true, a.x, a.y);
        user::input_mouse_move(a.x + 20, a.y + 10);
        user::input_mouse_move(a.x + 40, a.y + 20);
        user::input_mouse_button(user::MouseButton::Left, false, a.x + 40, a.y + 20);
        p().pump();
        if (width == 800) {
            EXPECT_EQ(m.Left.get(), left);
        } else {
            EXPECT_NE(m.Left.get(), left);
            // The extender reports the move and the note window follows the window.
            EXPECT_EQ(added_text().Left.get(), m.Left + 5 * 15);
        }
    }
}

TEST_F(Chrome, AMissingContentsPictureEndsWithItsMessageAndTheSettingsSaved) {
    prepare();
    std::filesystem::remove(root_ / "program" / "contents.jpg");
    std::string text;
    answer_ok(p(), &text);
    p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
    shell::set_command_line("");
    bool ended = ends_program([this] {
        shell::startup();
        p().advance(20);
    });
    EXPECT_TRUE(ended);
    EXPECT_EQ(text, "Could not locate Contents screen, or it was corrupted.");
    EXPECT_NE(read_file(windows_file("tolvar99.ini")).find("[Tolvar Encyclopedia 99]"), std::string::npos);
}

TEST_F(Chrome, BuildToolbarWhileBusySendsNoLayoutAndDrawPictureButtonsChangesNothing) {
    ASSERT_TRUE(start_on({800, 600, 32, 15}));
    chapter_form& m = chapter();
    m.Text1.Text = "text1";
    BusyFlag = -1;
    BUILD_TOOLBAR("yes");
    EXPECT_EQ(m.Text1.Text.get(), "text1");
    BusyFlag = 0;
    const float left = m.search.Left;
    m.DRAW_PICTURE_BUTTONS();
    EXPECT_EQ(m.search.Left.get(), left);
}

// The page counter's button is framed with the strip's pen, which the counter leaves white:
// the first page after the start frames it white too, as every page after it does.
TEST_F(Chrome, TheFirstPageFramesItsCounterAsTheLaterPagesDo) {
    ASSERT_TRUE(start_on({800, 600, 32, 15}));
    // The title strip on the screen, without its last two rows: the first counter is drawn
    // before the text window's first layout sets the strip's height.
    auto strip = [this] {
        textarea_form& t = textarea();
        const POINT at = p().screen_point(t.aheading, 0, 0);
        return p().screen_pixels(
            RECT{at.x, at.y, at.x + px_of(t.ScaleWidth), at.y + t.aheading.Yresolution() - 2});
    };
    auto corner = [this] {
        const POINT at = p().screen_point(textarea().aheading, 0, 0);
        return p().screen_pixel(at.x, at.y);
    };
    open_page("Mars");
    const std::vector<uint32_t> first = strip();
    EXPECT_EQ(corner() & 0xFFFFFFu, 0xFFFFFFu) << "the counter's frame";
    shot("counter_first_page");
    open_page("Jupiter");
    open_page("Mars");
    shot("counter_later_page");
    EXPECT_EQ(corner() & 0xFFFFFFu, 0xFFFFFFu) << "the counter's frame";
    EXPECT_TRUE(strip() == first) << "the title strip as on the first page";
}

TEST_F(Chrome, TheCounterCaptionFollowsTheHeadingState) {
    ASSERT_TRUE(start_on({800, 600, 32, 15}, "/p=\"Bach, Johann Sebastian\""));
    CurrentPage = 3;
    PageCount = 12;
    HeadingLinkState = 2;
    EXPECT_EQ(DRAW_TEXT_HEADING("x"), "More Information!!! 3/12");
    HeadingLinkState = 0;
    EXPECT_EQ(DRAW_TEXT_HEADING("x"), "3/12");
    EXPECT_EQ(textarea().aheading.Tag.get(), "3/12");
    EXPECT_EQ(DRAW_TEXT_HEADING(""), "");
    EXPECT_EQ(textarea().aheading.Tag.get(), "3/12");
    PageShowMode = 1;
    EXPECT_EQ(DRAW_TEXT_HEADING("kept"), "kept");
    PageShowMode = 0;
}

TEST_F(Chrome, InfoStripLinkRectanglesFollowWhatIsDue) {
    ASSERT_TRUE(start_on({800, 600, 32, 15}, "/p=\"Bach, Johann Sebastian\""));
    CurrentChapter = 1;
    BackIndex = 1;
    DRAW_INFO_STRIP_BUTTONS();
    for (rt::Long v :
         {GoBackButtonLeft, RelatedButtonLeft, AtlasButtonLeft, UpdateButtonLeft, TimelineButtonLeft})
        EXPECT_EQ(v, -1);
    CurrentChapter = 2;
    DRAW_INFO_STRIP_BUTTONS();
    EXPECT_EQ(RelatedButtonTop, 2);
    EXPECT_EQ(RelatedButtonLeft + RelatedButtonWidth, 800 - 5);
    // During project playback no button is drawn and none answers.
    ProjectMode = -1;
    DRAW_INFO_STRIP_BUTTONS();
    EXPECT_EQ(RelatedButtonTop, -1);
    ProjectMode = 0;
    // A Tag that is not a number means too little room: the headings are laid out again.
    chapter().panel3d5.Tag = "wide";
    DRAW_INFO_STRIP_BUTTONS();
    EXPECT_TRUE(rt::IsNumeric(chapter().panel3d5.Tag.get()));
}

// The contents screen at start forgets a project file named on the command line: the project
// window's Open asks for its file.
TEST_F(Chrome, AProjectFileNamedAtStartUpIsForgottenAndTheNoteIsSavedBeforeItsWindowGoes) {
    ASSERT_TRUE(start_on({800, 600, 32, 15}, "/a=\"Tours\\Planets.prj\""));
    EXPECT_EQ(PendingProjectFile, "");
    // A page, the note shown and changed, then back to the contents screen.
    chapter_form& m = chapter();
    std::string title = "Bach, Johann Sebastian";
    GOTO_TOPIC(title, 0);
    p().advance(20);
    m.TOGGLE_NOTE_OR_EDIT();
    NoteChanged = 1;
    m.return_to_mousedown(1, 0, 0, 0);
    EXPECT_TRUE(m.tcontents.Visible);
    EXPECT_EQ(NoteChanged, 0);
    EXPECT_EQ(forms::find_form("added_text"), nullptr);
}

TEST_F(Chrome, TheDockRuleRunsOnReleaseOnlyOnScreensWiderThan800Pixels) {
    for (int width : {800, 801}) {
        SCOPED_TRACE(width);
        ASSERT_TRUE(start_on({width, 600, 32, 15}));
        chapter_form& m = chapter();
        m.TOGGLE_NOTE_OR_EDIT();
        added_text().Move(0, 0);
        m.aheading_MouseUp(1, 0, 0, 0);
        if (width == 800) {
            EXPECT_EQ(added_text().Left.get(), 0);
        } else {
            EXPECT_EQ(added_text().Left.get(), m.Left + 5 * 15);
            EXPECT_EQ(added_text().Top + added_text().Height, m.Top + m.Height - 5 * 15);
        }
    }
}

TEST_F(Chrome, MissingBarBitmapsAndRolloverImageAreSkipped) {
    prepare();
    for (const char* f : {"8oolbar.bmp", "8oolbard.bmp", "mover.jpg"})
        std::filesystem::remove(root_ / "program" / f);
    p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
    ASSERT_TRUE(start_and_show());
    chapter_form& m = chapter();
    EXPECT_TRUE(m.tcontents.Visible);
    const auto clean = pixels(m.tcontents);
    auto [x, y] = area_centre(4);
    m.tcontents_mousemove(0, 0, x, y);
    EXPECT_EQ(m.tcontents.MousePointer.get(), forms::vbCustom);
    EXPECT_EQ(pixels(m.tcontents), clean);  // no rollover image: the picture stays
    // The bar without its bitmaps: hover, press and release change nothing and end cleanly.
    for (float px : {-40.0f, 10.0f, 80.0f, 300.0f, 790.0f, 5000.0f}) {
        m.sound_mousemove(0, 0, px * 15, 5 * 15);
        m.sound_MouseDown(1, 0, px * 15, 5 * 15);
        m.sound_MouseUp(1, 0, px * 15, 5 * 15);
        m.sound_Click();
        if (forms::Form* s = forms::find_form("itemsearch")) s->unload();
    }
    EXPECT_EQ(PressedButton, "");
    EXPECT_EQ(BusyFlag, 0);
}

TEST_F(Chrome, ASectionItemWithoutItsChapterDoesNothing) {
    // A book of 30 chapters has an empty row 30; a table of ten rows has no row 30 at all.
    ASSERT_TRUE(start_on({800, 600, 32, 15}));
    for (int c = 0; c <= ContentsNames.UBound(2); ++c) ContentsNames(30, c) = "";
    ChapterCount = 30;
    auto [x, y] = area_centre(14);
    chapter().tcontents_MouseDown(1, 0, x, y);
    p().advance(50);
    EXPECT_TRUE(chapter().tcontents.Visible);
    ContentsNames.ReDim(9, 3);
    chapter().tcontents_MouseDown(1, 0, x, y);
    p().advance(50);
    EXPECT_TRUE(chapter().tcontents.Visible);
    EXPECT_EQ(BusyFlag, 0);
}

// Back on the contents screen nothing of the page stays: its picture bar, panes, shadows
// and players are hidden, also where they reach past the contents picture.
TEST_F(Chrome, TheContentsScreenHidesEveryPartOfThePage) {
    ASSERT_TRUE(start_on({1024, 768, 32, 15}));
    chapter_form& m = chapter();
    for (const char* title : {"Saturn", "Planetary Data"}) {
        SCOPED_TRACE(title);
        open_page(title);
        ASSERT_EQ(PageTitle, title);
        ASSERT_TRUE(m.picbar.Visible || m.Picture1.Visible);
        m.return_to_mousedown(1, 0, 0, 0);
        p().advance(20);
        EXPECT_TRUE(m.tcontents.Visible);
        for (forms::Control* c : std::initializer_list<forms::Control*>{
                 &m.picbar, &m.picbuf1, &m.Picture1, &m.shape1, &m.shape3, &m.Shape2, &m.picture7, &m.forqt})
            EXPECT_FALSE(c->Visible) << c->name();
        EXPECT_EQ(ShownPictureFile, "");
    }
}

}  // namespace
}  // namespace viewer_test
