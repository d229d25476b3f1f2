// What a reader meets when moving across windows and pages: the caption window that follows
// the pages, windows rolled up to their title strips and shown again by their buttons, tips
// that go with the page, the slide show stopped from the chapter bar, the search window's
// info line, the sound's position marker, an update article's picture and the page keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "app/tests/viewer_fixture.h"
#include "chrome/chapter_form.h"
#include "chrome/chrome_state.h"
#include "media/picture_bar.h"
#include "platform/forms/printer.h"
#include "platform/forms/screen.h"
#include "platform/runtime/text.h"
#include "platform/user/user.h"
#include "printing/print_dialog.h"
#include "projects/projects_state.h"
#include "projects/slide_show.h"
#include "search/itemsearch.h"
#include "search/search_state.h"
#include "shell/message_box.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "viewer/viewer_state.h"
#include "windows/ccaption.h"
#include "windows/goto_page.h"
#include "windows/textarea.h"
#include "windows/windows_state.h"

using namespace viewer_test;

namespace {

class AcrossWindows : public ViewerTest {
  protected:
    chapter_form& m() { return chapter(); }
    float tpp() const { return static_cast<float>(TwipsPerPixel); }
    int px(float twips) const { return static_cast<int>(twips / tpp()); }
    // A press and release on cell k of the chapter bar (800-pixel screens: 55-pixel cells,
    // gaps of 17 pixels after cells 4 and 8).
    void press_bar(int k) {
        const int x = 55 * k + 27 + (k >= 5 ? 17 : 0) + (k >= 9 ? 17 : 0);
        p().click("chapter.sound", x, 10);
        p().advance(5);
    }
    // Button i of the picture bar (31-pixel buttons).
    void press_picbar(int i) {
        p().click("chapter.picbar", i * 31 + 12, 8);
        p().advance(5);
    }
    // Row i of the search window's result list, clicked.
    void click_result(int i) {
        itemsearch_form& s = itemsearch();
        const int row = px(s.Picture1.ScaleHeight / (s.VScroll1.LargeChange + 1));
        p().click("itemsearch.Picture1", 100, row * i + row / 2);
        p().advance(5);
    }
    // The result row that starts with `title` (-1 when none shows).
    int result_row(const std::string& title) {
        itemsearch_form& s = itemsearch();
        for (int i = 0; i <= s.VScroll1.LargeChange; ++i)
            if (s.ResultRowText.contains(i) &&
                rt::Left(s.ResultRowText(i), static_cast<int32_t>(title.size())) == title)
                return i;
        return -1;
    }
    // Search, Word...: "comet" in the update articles only, then the row "Comet Seen Over the
    // Desert" and Go To Selection.
    void open_comet_update_from_the_search() {
        press_bar(1);  // Search
        word_search("comet", true);
        const int row = result_row("Comet Seen Over the Desert");
        ASSERT_GE(row, 0);
        click_result(row);
        p().click("itemsearch.search6");  // Go To Selection
        p().advance(20);
    }
    // Search, Word...: "rings", then the row "Saturn" (a hit in a caption) and Go To Selection.
    void open_saturn_from_the_search() {
        press_bar(1);  // Search
        word_search("rings");
        const int row = result_row("Saturn");
        ASSERT_GE(row, 0) << "Saturn is among the results";
        click_result(row);
        p().click("itemsearch.search6");  // Go To Selection
        p().advance(20);
        ASSERT_EQ(PageTitle, "Saturn");
    }
    // Every screen pixel of a rectangle (screen pixels).
    std::vector<uint32_t> screen_area(int left, int top, int width, int height) {
        return p().screen_pixels(RECT{left, top, left + width, top + height});
    }
    // The text window's place and size, and the screen where its heading strip stands.
    struct Shown {
        float left = 0, top = 0, width = 0, height = 0;
        std::vector<uint32_t> strip;
    };
    static Shown shown() {
        textarea_form& t = textarea();
        return Shown{t.Left, t.Top, t.Width, t.Height, {}};
    }
    std::vector<uint32_t> strip_at(const Shown& s) {
        return screen_area(px(s.left), px(s.top), px(s.width), px(textarea().aheading.Height));
    }
    // The text window stands where it stood and is as tall as it was, its heading strip on
    // the screen as it was.
    void expect_shown_as(const Shown& before) {
        const Shown now = shown();
        EXPECT_EQ(now.top, before.top);
        EXPECT_EQ(now.height, before.height);
        EXPECT_TRUE(strip_at(before) == before.strip) << "no heading strip where the text window docks";
    }
    // The book started with printing allowed, its prints going to PDF files.
    void start_printing_to_files() {
        home_in_test_folder();
        prepare();
        p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
        ASSERT_TRUE(start_and_show());
        forms::PrinterSetup setup;
        setup.to_file = true;
        setup.document_name = "pages";
        forms::Printer().set_setup(setup);
    }
};

}  // namespace

// ---- The caption window --------------------------------------------------------------------

TEST_F(AcrossWindows, TheCaptionWindowFollowsTheReaderAcrossPages) {
    start_book();
    open_page("Minerals");
    press_picbar(3);  // Caption
    ASSERT_EQ(CaptionWindowOpen, -1);
    ccaption_form* c = &ccaption();
    EXPECT_TRUE(c->Visible);
    EXPECT_EQ(MediaCaption, "Crystals grow in regular shapes");

    open_page("Igneous Rocks");  // text only: the caption window steps aside
    EXPECT_FALSE(ccaption().Visible);
    EXPECT_EQ(CaptionWindowOpen, -1);

    open_page("Minerals");  // a picture again: the caption window is back beside it
    c = &ccaption();
    EXPECT_TRUE(c->Visible);
    EXPECT_EQ(MediaCaption, "Crystals grow in regular shapes");
    // It stands above the text window, which leaves no gap where it stands.
    textarea_form& t = textarea();
    EXPECT_GE(t.Top, c->Top + c->Height);
    EXPECT_LE(t.Top, c->Top + c->Height + 10 * tpp());
    shot("caption_back");

    open_page("Saturn");
    EXPECT_TRUE(ccaption().Visible);
    EXPECT_EQ(MediaCaption, MediaItems(MediaIndex, 2));
    EXPECT_NE(MediaCaption.find("rings"), std::string::npos);
}

TEST_F(AcrossWindows, ASearchHitInACaptionOpensTheCaptionWindow) {
    start_book();
    p().answer_msgbox(forms::vbOK);
    ASSERT_NO_FATAL_FAILURE(open_saturn_from_the_search());
    EXPECT_EQ(CaptionWindowOpen, -1);
    EXPECT_TRUE(ccaption().Visible);
    EXPECT_NE(MediaCaption.find("\\1\\Brings\\c\\b"), std::string::npos) << MediaCaption;
}

TEST_F(AcrossWindows, ShowTextBringsBackTheCaptionWindowHiddenWithTheText) {
    start_book();
    open_page("Minerals");
    press_picbar(3);
    ASSERT_TRUE(ccaption().Visible);
    press_bar(9);  // Hide Text
    EXPECT_EQ(m().maximize.Tag.get(), "Show Text");
    EXPECT_FALSE(textarea().Visible);
    EXPECT_FALSE(ccaption().Visible);
    EXPECT_EQ(CaptionWindowOpen, -1);

    press_bar(9);  // Show Text
    EXPECT_EQ(m().maximize.Tag.get(), "Hide Text");
    EXPECT_TRUE(textarea().Visible);
    EXPECT_EQ(CaptionWindowOpen, -1);
    EXPECT_TRUE(ccaption().Visible);
    EXPECT_EQ(BusyFlag, 0);
    shot("show_text_caption");
}

// ---- Rolled-up windows -----------------------------------------------------------------------

TEST_F(AcrossWindows, TheSearchButtonUnrollsTheSearchWindow) {
    start_book();
    press_bar(1);
    itemsearch_form& s = itemsearch();
    const float full = s.Height;
    const int hide_x = px(s.Left + s.search7.Left + s.search7.Width / 2),
              hide_y = px(s.Top + s.search7.Top + s.search7.Height / 2);
    const uint32_t hide_face = p().screen_pixel(hide_x, hide_y);

    // Hidden by its own "Hide", or folded by a page with pictures, it comes back whole.
    for (const char* how : {"hide", "page"}) {
        SCOPED_TRACE(how);
        if (std::string(how) == "hide")
            p().click("itemsearch.search7");
        else
            open_page("Saturn");
        p().advance(5);
        EXPECT_FALSE(s.search(0).Visible);
        EXPECT_EQ(s.min.Picture.get(), m().rolldown.Picture.get());
        press_bar(1);
        p().advance(5);
        EXPECT_TRUE(s.Visible);
        EXPECT_FLOAT_EQ(s.Height, full);
        EXPECT_TRUE(s.search(0).Visible);
        EXPECT_TRUE(s.search7.Visible);
        EXPECT_EQ(s.min.Picture.get(), m().rollup.Picture.get());
        EXPECT_EQ(p().screen_pixel(hide_x, hide_y), hide_face);
    }
}

TEST_F(AcrossWindows, CreateProjectUnrollsTheProjectWindow) {
    start_book();
    press_bar(4);  // Create Project
    slide_show_form& w = slide_show();
    p().advance(5);
    ASSERT_TRUE(w.Visible);
    const float full = w.Height;
    EXPECT_FLOAT_EQ(full, 5805);
    p().click("slide_show.min");
    EXPECT_FALSE(w.frame_header(0).Visible);
    EXPECT_FLOAT_EQ(w.Height, w.aheading.Height + tpp());
    EXPECT_EQ(w.min.Picture.get(), m().rolldown.Picture.get());

    press_bar(4);
    p().advance(5);
    EXPECT_FLOAT_EQ(w.Height, full);
    EXPECT_TRUE(w.frame_header(0).Visible);
    EXPECT_TRUE(w.Text2.Visible);
    EXPECT_EQ(w.min.Picture.get(), m().rollup.Picture.get());
    shot("project_unrolled");
}

// A page opened while the project window is open in front of the text leaves it in front:
// a click on its Add Page button lands on the button, not in the text behind.
TEST_F(AcrossWindows, TheProjectWindowStaysInFrontWhenAPageOpens) {
    start_book();
    open_page("Saturn");
    press_bar(4);  // Create Project
    p().advance(5);
    ASSERT_TRUE(slide_show().Visible);
    // Jupiter lays the text window out where it was; a text-only page spreads it over the
    // page area.
    for (const std::string title : {"Jupiter", "Igneous Rocks"}) {
        shell::open_poked_title(title);
        p().advance(20);
        ASSERT_EQ(PageTitle, title);
        shot("project_in_front");
        // The project has no name yet: Add Page asks for one.
        std::string asked;
        p().on_modal("amsgbox", [&](forms::Form& f) {
            asked = static_cast<shell::amsgbox_form&>(f).Label1.Caption;
            p().advance(5);
            f.unload();
        });
        p().click("slide_show.Command2");  // Add Page
        p().advance(5);
        EXPECT_EQ(asked.rfind("You must name your project before adding pages to it.", 0), 0u) << asked;
    }
    EXPECT_TRUE(p().unanswered().empty());
}

// ---- Tips and the slide show -------------------------------------------------------------------

TEST_F(AcrossWindows, ThePictureBarTipSitsOverItsButtonAndGoesWithThePage) {
    start_book();
    open_page("Zoom Gallery: Three Pictures");
    const POINT next = p().screen_point(m().picbar, 31 + 12, 8);
    const POINT prev = p().screen_point(m().picbar, 12, 8);
    user::input_mouse_move(prev.x, prev.y);
    p().pump();
    ASSERT_EQ(m().helpbar.Caption.get(), "  Previous Image  ");
    user::input_mouse_move(next.x, next.y);
    p().pump();
    ASSERT_TRUE(m().helpbar.Visible);
    EXPECT_EQ(m().helpbar.Caption.get(), "  Next Image  ");
    // One pixel left of the button's offset (its left edge plus 2 pixels), its bottom row
    // over the bar's top row.
    EXPECT_FLOAT_EQ(m().helpbar.Left, m().picbar.Left + (31 + 2) * tpp() - tpp());
    EXPECT_FLOAT_EQ(m().helpbar.Top + m().helpbar.Height, m().picbar.Top + tpp());

    press_bar(6);  // Next Page
    EXPECT_NE(PageTitle, "Zoom Gallery: Three Pictures");
    EXPECT_FALSE(m().helpbar.Visible);
}

// The slide show's counter: on a picture bar wide enough for it, " in Slide Show" follows the
// picture count in the strip; a press on the chapter bar ends the show and takes the words
// away with it.
TEST_F(AcrossWindows, APressOnTheChapterBarEndsTheSlideShowAndItsCounter) {
    start_book();
    open_page("Saturn");
    ASSERT_EQ(MediaCount, 2);
    const POINT bar = p().screen_point(m().picbar, 0, 0);
    const int width = px(m().picbar.Width);
    // The strip's counter row starts 221 pixels in; "1 of 2" takes well under 45 of them.
    auto counter_row = [&] { return screen_area(bar.x + 221, bar.y + 2, width - 223, 14); };
    auto after_count = [&] { return screen_area(bar.x + 266, bar.y + 2, width - 268, 14); };
    const auto quiet_row = counter_row(), quiet_after = after_count();
    p().on_modal("slideshows", [this](forms::Form& f) {
        p().advance(5);
        static_cast<slideshows_form&>(f).Text1.Text = "5";
        p().click("slideshows.Command1");
    });
    press_picbar(2);  // Slide Show
    ASSERT_TRUE(m().Timer2.Enabled);
    ASSERT_EQ(MediaIndex, 0);
    EXPECT_NE(after_count(), quiet_after) << "the words follow the count";
    shot("slide_show_counter");

    p().click("chapter.sound", 283, 10);  // in the gap between the bar's groups
    p().advance(5);
    EXPECT_FALSE(m().Timer2.Enabled);
    EXPECT_EQ(MediaIndex, 0);
    EXPECT_EQ(counter_row(), quiet_row);
}

// ---- The search window's info line and the authoring kit's answer -----------------------------

TEST_F(AcrossWindows, TheSearchInfoLineStandsBesideItsWrappedHeader) {
    start_book();
    press_bar(1);
    itemsearch_form& s = itemsearch();
    word_search("saturn");
    const int row = result_row("Saturn");
    ASSERT_GE(row, 0);
    click_result(row);
    const std::string info = s.infolabel.Caption;
    ASSERT_NE(info.find("\r\n"), std::string::npos) << info;
    // "Selected Article:" wraps inside its own width: two lines, nothing cut.
    const int line = px(s.infolabel.Height) / 2;
    EXPECT_GE(px(s.infoheader.Height), 2 * line - 1);
    EXPECT_FLOAT_EQ(s.infoheader.Width, 825);
    // The info line keeps its design width and starts right of the header's text.
    EXPECT_FLOAT_EQ(s.infolabel.Width, 3945);
    EXPECT_GE(s.infolabel.Left, s.infoheader.Left + s.infoheader.Width - 6 * tpp());
    // Both lines of the info fit the label: its height is two lines.
    EXPECT_EQ(px(s.infolabel.Height), 2 * line);
    shot("search_info");

    // The chosen row is what the authoring kit's HyperText command offers.
    const std::string label = rt::RTrim(s.ResultRowText(row).substr(0, s.ResultRowText(row).find(":(")));
    EXPECT_EQ(m().Command2.Tag.get(), label);
    std::string offered;
    p().on_modal("InputBox", [&offered](forms::Form& f) {
        auto& b = static_cast<forms::InputBoxForm&>(f);
        offered = b.Text1.Text;
        b.Cancel.Value = true;
    });
    m().Command2_Click();
    EXPECT_EQ(offered, label);
}

TEST_F(AcrossWindows, TheUpdateInfoLineIsOneWholeLine) {
    start_book();
    press_bar(1);
    itemsearch_form& s = itemsearch();
    s.search_click(0);  // no dialog answer: cancelled
    word_search("comet", true);
    ASSERT_EQ(SearchUpdatesOnly, -1);
    click_result(0);
    EXPECT_EQ(s.infolabel.Caption.get(), "Internet Updated Article");
    EXPECT_FLOAT_EQ(s.infolabel.Width, 3945);
    EXPECT_EQ(px(s.infolabel.Height), px(s.infoheader.Height) / 2);
}

// ---- An update article reached from the search ----------------------------------------------

// The page before showed its second picture; the update article has one, and its caption
// is what the strip and the caption window show.
TEST_F(AcrossWindows, AnUpdateArticleFromTheSearchShowsItsCaption) {
    start_book();
    open_page("Saturn");
    press_picbar(1);  // Next picture
    ASSERT_EQ(MediaIndex, 1);
    press_picbar(3);  // Caption: the caption window opens
    ASSERT_EQ(CaptionWindowOpen, -1);
    open_comet_update_from_the_search();
    ASSERT_EQ(SearchUpdatesOnly, -1);
    ASSERT_EQ(PageTitle, "Comet Seen Over the Desert");
    EXPECT_EQ(MediaCount, 1);
    EXPECT_EQ(m().picbar.Text.get(), "A bright comet over the dunes");
    ASSERT_TRUE(ccaption().Visible);
    EXPECT_EQ(MediaCaption, "A bright \\1\\Bcomet\\c\\b over the dunes");  // the search word marked
    shot("update_caption");
}

// ---- Printing and the search window ------------------------------------------------------------

// The search window steps aside while a page prints: one the reader put away stays away, one
// that showed shows again.
TEST_F(AcrossWindows, PrintingBringsBackOnlyASearchWindowThatShowed) {
    ASSERT_NO_FATAL_FAILURE(start_printing_to_files());
    auto print = [this] {
        p().on_modal("print_form", [this](forms::Form&) {
            p().advance(5);
            p().click("print_form.command2");
        });
        p().on_modal("amsgbox", [this](forms::Form& f) {
            p().advance(5);
            f.unload();
        });
        press_bar(2);  // Print
        p().advance(20);
    };
    press_bar(1);  // Search
    ASSERT_TRUE(itemsearch().Visible);
    open_page("Saturn");  // a picture page: the search window folds to its strip
    ASSERT_TRUE(itemsearch().Visible);
    ASSERT_FALSE(itemsearch().search(0).Visible);
    press_bar(7);  // Contents: the strip goes
    ASSERT_FALSE(itemsearch().Visible);
    open_page("Mercury");
    print();
    EXPECT_FALSE(itemsearch().Visible);
    shot("printed_without_search");
    open_page("Venus");
    EXPECT_FALSE(itemsearch().Visible);

    press_bar(1);  // Search again
    ASSERT_TRUE(itemsearch().Visible);
    print();
    EXPECT_TRUE(itemsearch().Visible);
    EXPECT_TRUE(p().unanswered().empty());
    forms::Printer().KillDoc();
    forms::Printer().set_setup({});
}

// A page opened from a search hit in its caption, with the caption window above the text
// window, and its whole section printed: the caption window goes with the run, as the
// Caption button takes it down, and the text window has its full height back, on this page
// and on the pages after it, as on a page that never had the caption window.
TEST_F(AcrossWindows, PrintingASectionGivesTheTextWindowItsRoomBack) {
    ASSERT_NO_FATAL_FAILURE(start_printing_to_files());
    // The pages as they show without the caption window (each shown once before: the first
    // page after the start draws its counter before the title strip has its laid-out height).
    open_page("Jupiter");
    open_page("Saturn");
    Shown saturn = shown();
    saturn.strip = strip_at(saturn);
    open_page("Jupiter");
    Shown jupiter = shown();
    jupiter.strip = strip_at(jupiter);
    shot("print_section_before");

    ASSERT_NO_FATAL_FAILURE(open_saturn_from_the_search());
    ASSERT_EQ(CaptionWindowOpen, -1);
    ASSERT_TRUE(ccaption().Visible);
    ASSERT_GT(textarea().Top, saturn.top);  // the caption window stands above it
    shot("print_section_caption");

    std::string told;
    p().on_modal("print_form", [this](forms::Form& form) {
        p().advance(5);
        static_cast<print_form_form&>(form).Combo2.ListIndex = 1;  // Print Entire Section
        p().click("print_form.command2");
    });
    p().on_modal("amsgbox", [this, &told](forms::Form& f) {
        told = static_cast<shell::amsgbox_form&>(f).Label1.Caption.get();
        p().advance(5);
        shot("print_section_message");
        f.unload();
    });
    press_bar(2);  // Print
    p().advance(20);
    EXPECT_EQ(told.rfind("Printing of this section has been completed!", 0), 0u) << told;
    ASSERT_EQ(PageTitle, "Saturn");
    shot("print_section_after");
    EXPECT_EQ(CaptionWindowOpen, 0);
    expect_shown_as(saturn);

    open_page("Jupiter");
    shot("print_section_next_page");
    expect_shown_as(jupiter);
    EXPECT_TRUE(p().unanswered().empty());
    forms::Printer().KillDoc();
    forms::Printer().set_setup({});
}

// The caption window closed by the page display, a table, a project's run or its printing, or
// the Caption button or the next picture while the text is hidden: it stays closed, as each
// of them leaves it, and the text window has the room back that it had made for it: the
// pages after dock it at its full height, with no empty band above it.
TEST_F(AcrossWindows, EveryCloseOfTheCaptionWindowGivesTheTextWindowItsRoomBack) {
    ASSERT_NO_FATAL_FAILURE(start_printing_to_files());
    auto open_project = [this] {
        PendingProjectFile = "D:\\program\\projects\\The Planets.kvq";
        slide_show().request(ProjectRequest::load);  // as Load a Project... opens it
        PendingProjectFile.clear();
        slide_show().Visible = true;
        p().advance(5);
    };
    std::vector<std::string> told;
    p().on_modal("print_form", [this](forms::Form&) {
        p().advance(5);
        p().click("print_form.command2");  // Print
    });
    p().on_modal("slideshows", [this](forms::Form& f) {
        auto& d = static_cast<slideshows_form&>(f);
        p().advance(5);
        d.Check3D3.Value = true;  // page by page, by clicks
        p().click("slideshows.Command1");
    });
    p().on_modal("amsgbox", [this, &told](forms::Form& f) {
        told.push_back(static_cast<shell::amsgbox_form&>(f).Label1.Caption.get());
        p().advance(5);
        f.unload();
    });
    struct Way {
        const char* name;
        const char* shot;
        const char* page;  // where the caption window is opened
        std::function<void()> close;
    };
    const Way ways[] = {
        {"a picture alone", "alone", "Zoom Gallery: Sixteen Colours",
         [this] {
             p().click("chapter.next_step");
             p().advance(20);
             ASSERT_EQ(PageTitle, "Zoom Gallery: A Lake in the Mountains");
             ASSERT_FALSE(m().picbar.Visible);
         }},
        {"a table page", "table", "Minerals",
         [this] {
             open_page("Zoom on Planetary Data");
             ASSERT_TRUE(m().Picture1.Visible);
         }},
        {"the next picture, the text hidden", "next_picture", "Saturn",
         [this] {
             press_bar(9);     // Hide Text
             press_picbar(1);  // Next Image
             ASSERT_EQ(MediaIndex, 1);
             press_bar(9);  // Show Text
         }},
        {"the Caption button, the text hidden", "caption_button", "Saturn",
         [this] {
             press_bar(9);
             press_picbar(3);
             press_bar(9);
         }},
        {"a project's run", "project_run", "Minerals",
         [&] {
             open_project();
             p().click("slide_show.Command3D1");  // Run...
             ASSERT_EQ(PageTitle, "!!Project");
             p().click("chapter.picbuf1");  // its first page
             p().advance(20);
             ASSERT_EQ(PageTitle, "Mercury");
             p().key(VK_ESCAPE);
             p().advance(20);
             ASSERT_EQ(ProjectMode, 0);
             p().click("slide_show.Command3");  // Hide
         }},
        {"a project's printing", "project_printing", "Minerals",
         [&] {
             open_project();
             told.clear();
             p().click("slide_show.Command3D4");  // Print...
             p().advance(20);
             ASSERT_EQ(told.size(), 1u);
             EXPECT_EQ(told[0].rfind("Printing of this section has been completed!", 0), 0u) << told[0];
             p().click("slide_show.Command3");
         }},
    };
    // Mars as it shows without the caption window (shown once before: the first page after
    // the start draws its counter before the title strip has its laid-out height).
    open_page("Mars");
    open_page("Jupiter");
    open_page("Mars");
    Shown mars = shown();
    mars.strip = strip_at(mars);
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        open_page(way.page);
        press_picbar(3);  // Caption
        ASSERT_TRUE(ccaption().Visible);
        ASSERT_GT(textarea().Top, mars.top);  // the caption window stands above it
        ASSERT_NO_FATAL_FAILURE(way.close());
        EXPECT_EQ(CaptionWindowOpen, 0);

        open_page("Mars");
        shot(std::string("caption_closed_") + way.shot);
        EXPECT_EQ(CaptionWindowOpen, 0);
        expect_shown_as(mars);
    }
    EXPECT_TRUE(p().unanswered().empty());
    forms::Printer().KillDoc();
    forms::Printer().set_setup({});
}

// ---- The contents screen at 256 colours -------------------------------------------------------

TEST_F(AcrossWindows, AtTwoHundredFiftySixColoursTheContentsPictureFitsWithoutTheRolloverImage) {
    prepare_screen(8, 15, Layout::CdOnProgramDrive);
    std::filesystem::remove(root_ / "program" / "mover.jpg");
    std::vector<std::string> messages;
    for (int i = 0; i < 2; ++i)
        p().on_modal("MsgBox", [&messages](forms::Form& f) {
            messages.push_back(static_cast<forms::MsgBoxForm&>(f).prompt.Caption);
            f.unload();
        });
    p().on_modal("slow_warning", [this](forms::Form& f) {
        p().advance(5);
        f.unload();
    });
    p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
    ASSERT_TRUE(start_and_show());
    ASSERT_TRUE(m().tcontents.Visible);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0].rfind("Error remapping palette. Error ", 0), 0u) << messages[0];
    // The contents picture is mapped onto the chapter bar's palette all the same.
    EXPECT_EQ(m().tcontents.image().bits(), 8);
    EXPECT_EQ(m().tcontents.palette(), m().sound.palette());
}

// ---- The sound's position marker ---------------------------------------------------------------

TEST_F(AcrossWindows, TheSoundMarkerLeavesTheHeadingReadableAndParksPastTheButtons) {
    start_book();
    SoundOn = 0;  // the sound waits for the play button
    open_page("Jazz");
    ASSERT_TRUE(m().playpausebut.Visible);
    const int strip_left = px(m().panel3d5.Left), strip_top = px(m().Top) + px(m().panel3d5.Top),
              width = px(m().panel3d5.Width), height = px(m().panel3d5.Height);
    // The strip right of the play button: the page heading and the link buttons.
    const int from = strip_left + px(m().playpausebut.Width) + 2;
    auto band = [&](int top, int rows) { return screen_area(from, strip_top + top, width - from, rows); };
    const auto heading_before = band(5, height - 10), whole_before = band(0, height);

    p().click("chapter.playpausebut");
    bool marker_seen = false;
    for (int step = 0; step < 12 && m().Timer3.Enabled; ++step) {
        p().advance(400);
        // Between its two pointers the marker is clear: the heading's letters stay.
        EXPECT_EQ(band(5, height - 10), heading_before) << "step " << step;
        marker_seen = marker_seen || band(0, height) != whole_before;
    }
    EXPECT_TRUE(marker_seen);
    ASSERT_FALSE(m().Timer3.Enabled) << "the sound has ended";
    // At the end it parks past the strip's right end: nothing of it covers the buttons.
    EXPECT_EQ(band(0, height), whole_before);
    shot("sound_ended");
}

// ---- An update article's picture ---------------------------------------------------------------

// An update article reached as a reader reaches it from a search of the update articles,
// after a page whose second picture shows: the article's picture stands in its pane.
TEST_F(AcrossWindows, AnUpdateArticleShowsItsPicture) {
    start_book();
    open_page("Saturn");
    press_picbar(1);  // the second picture
    ASSERT_EQ(MediaIndex, 1);
    open_comet_update_from_the_search();
    ASSERT_EQ(PageTitle, "Comet Seen Over the Desert");
    EXPECT_TRUE(m().picbuf1.Visible);
    EXPECT_EQ(m().picbuf1.Xresolution(), 320);
    // The pane shows the picture, not the empty window behind it: a starry sky of many
    // shades.
    const POINT pane = p().screen_point(m().picbuf1, 0, 0);
    const auto shown = screen_area(pane.x, pane.y, 200, 150);
    EXPECT_GT(std::set<uint32_t>(shown.begin(), shown.end()).size(), 10u);
    shot("update_article");
}

// ---- The page keys ------------------------------------------------------------------------------

// After the Go To Page dialog, a click in the page's text: Shift+PgDn and Shift+PgUp turn the
// pages, and the text window and the strip show each page; Enter after a typed page number
// goes to it, and the keys go on turning pages from there.
TEST_F(AcrossWindows, ShiftPageKeysTurnPagesAfterTheGoToPageDialog) {
    start_book();
    open_page("Jazz");
    ASSERT_EQ(CurrentPage, 1);
    std::string tip;
    p().on_modal("pgoto", [this, &tip](forms::Form& f) {
        p().advance(5);
        tip = static_cast<pgoto_form&>(f).Label4.Caption;
        p().click("pgoto.command2");  // Cancel
    });
    press_bar(8);  // Go To Page
    ASSERT_NE(tip.find("Shift-PgUp"), std::string::npos);

    // The text window's first lines and the title strip, as the screen shows them.
    const POINT text = p().screen_point(textarea().Picture1, 0, 0);
    const POINT strip = p().screen_point(m().panel3d5, 0, 0);
    auto shown = [&] {
        return std::make_pair(screen_area(text.x, text.y, 200, 40),
                              screen_area(strip.x + 20, strip.y, 200, 20));
    };
    const auto first = shown();
    p().click("textarea.Picture1", 40, 40);  // into the text
    p().key(VK_NEXT, true);
    p().advance(20);
    EXPECT_EQ(CurrentPage, 2);
    const auto second = shown();
    EXPECT_NE(second.first, first.first);
    EXPECT_NE(second.second, first.second);
    p().key(VK_PRIOR, true);
    p().advance(20);
    EXPECT_EQ(CurrentPage, 1);
    EXPECT_NE(shown(), second);

    // Enter after a typed page number goes to it.
    p().on_modal("pgoto", [this](forms::Form&) {
        p().advance(5);
        p().type("pgoto.Text1", "5\r");
    });
    press_bar(8);
    p().advance(20);
    EXPECT_EQ(CurrentPage, 5);
    p().key(VK_NEXT, true);
    p().advance(20);
    EXPECT_EQ(CurrentPage, 6);
    EXPECT_NE(shown(), first);
}
