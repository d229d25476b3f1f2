// The go-to dialogs, the caption window, the picker and the article window's popup
// commands in the running program on the sample book: "Great Escapes" (chapter 17) has 40
// pages, its last three with 1, 6 and 8 media elements; the update chapter (32) lists the
// program folder's seven "*.w98" files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/tests/viewer_fixture.h"
#include "authoring/popup_editor.h"
#include "chrome/chapter_form.h"
#include "chrome/chrome_state.h"
#include "dictionary/dictionary_state.h"
#include "menus/menus_state.h"
#include "platform/forms/screen.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"
#include "platform/services/common_dialog.h"
#include "projects/projects_state.h"
#include "search/itemsearch.h"
#include "search/result_records.h"
#include "search/search_state.h"
#include "shell/dialog_frame.h"
#include "shell/named_words.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "tests/support/unwritable_folder.h"
#include "tests/support/xvfb_tools.h"
#include "textengine/textengine_state.h"
#include "viewer/viewer_state.h"
#include "windows/ccaption.h"
#include "windows/goto_image.h"
#include "windows/goto_page.h"
#include "windows/picker.h"
#include "windows/text_menu.h"
#include "windows/textarea.h"
#include "windows/update_articles.h"
#include "windows/windows_state.h"

using namespace viewer_test;

namespace {

constexpr int kEscapes = 17;  // the chapter of the 40-page section
constexpr int kUpdates = 32;  // "Editorial and Internet Updates"

class Navigation : public ViewerTest {
  protected:
    void start_on(forms::harness::ScreenSetup screen = {}) { start_book_on(screen); }
    // Opens page `page` of a section as Go To Page does.
    void open_page(int chapter_no, int page) {
        CurrentChapter = chapter_no;
        CurrentSection = 1;
        CurrentPage = chapter_no == kUpdates ? page : page - 1;
        GOTO_TOPIC("", 0);
        p().advance(20);
    }
    float tpp() const { return static_cast<float>(TwipsPerPixel); }
    // The dialog shown modally; `act` runs on it once its controls are revealed; it is
    // closed with Cancel when `act` leaves it open.
    template <class F, class Act>
    void run_modal(const char* name, F& (*open)(), Act act) {
        p().on_modal(name, [this, act](forms::Form& f) {
            p().advance(5);
            act(static_cast<F&>(f));
            if (f.loaded()) f.unload();
        });
        open().Show(forms::vbModal);
        forms::release<F>();
    }
    // Go To Page through the chapter bar's button: the dialog, then the chosen page.
    void go_to_page(std::function<void(pgoto_form&)> act) {
        chapter_form& m = chapter();
        for (forms::Widget* b : {&m.begin, &m.edit_text}) b->Enabled = true;
        p().on_modal("pgoto", [this, act](forms::Form& f) {
            p().advance(5);
            act(static_cast<pgoto_form&>(f));
            if (f.loaded()) f.unload();
        });
        BusyFlag = 0;
        m.sound_MouseDown(1, 0, 480 * 15.0f, 10 * 15.0f);
        m.sound_MouseUp(1, 0, 480 * 15.0f, 10 * 15.0f);
        p().advance(20);
    }
    // The pixel y of the middle of row r of the page list.
    int row_y(pgoto_form& d, int r) { return static_cast<int>((r + 0.5) * d.row_height() / tpp()); }
    // The row of the list shown highlighted on the screen (its band pure blue), -1 for none.
    int highlighted_row(pgoto_form& d) {
        const forms::harness::Program::Screen screen = p().screen();
        int shown = -1;
        for (int r = 0; r < d.rows_per_view(); ++r) {
            const POINT at = p().screen_point(d.Picture1, 2, row_y(d, r));
            if (screen.at(at.x, at.y) == 0x0000FF) {
                EXPECT_EQ(shown, -1) << "two rows highlighted";
                shown = r;
            }
        }
        return shown;
    }
    fs::path program_dir() const { return root_ / "program"; }
    // The screen against its kept image (TOLVAR_UPDATE_GOLDEN=1 saves it anew).
    void compare(const std::string& name) {
        const std::string golden = std::string(TOLVAR_SOURCE_DIR) + "/app/tests/golden/" + name + ".png";
        if (std::getenv("TOLVAR_UPDATE_GOLDEN") || !fs::exists(golden)) {
            ASSERT_TRUE(p().save_screen(golden));
            return;
        }
        const std::string got = shot(name);
        EXPECT_LT(p().screen_difference(golden, 24), 0.005) << "compare " << got << " with " << golden;
    }
};

// ---- Go To Page --------------------------------------------------------------------------

TEST_F(Navigation, GoToPageStartsOnTheCurrentPage) {
    start_on();
    struct Case {
        int chapter, page, top, entries;
        bool scrolls;
    };
    // top -1: the view shows the section's last rows.
    for (const Case& c :
         {Case{kEscapes, 1, 0, 40, true}, Case{kEscapes, 20, 19, 40, true}, Case{kEscapes, 40, -1, 40, true},
          Case{kUpdates, 1, 0, 7, false}, Case{kUpdates, 4, 0, 7, false}, Case{kUpdates, 7, 0, 7, false}}) {
        SCOPED_TRACE(std::to_string(c.chapter) + " page " + std::to_string(c.page));
        open_page(c.chapter, c.page);
        ASSERT_EQ(CurrentPage, c.page);
        run_modal<pgoto_form>("pgoto", pgoto, [&](pgoto_form& d) {
            // The list's height over a row of text and 4 pixels.
            const double rows = 2760 / (d.Picture1.TextHeight("P") + 4 * tpp());
            EXPECT_EQ(d.rows_per_view(), std::lround(rows));
            const int top = c.top >= 0 ? c.top : c.entries - d.rows_per_view();
            EXPECT_EQ(d.entry_count(), c.entries);
            EXPECT_EQ(d.update_list(), c.chapter == kUpdates);
            EXPECT_EQ(d.TopEntry, top);
            EXPECT_EQ(d.VScroll1.Value, top - 30000);
            EXPECT_EQ(d.VScroll1.Min, -30000);
            EXPECT_EQ(d.VScroll1.Visible, c.scrolls);
            EXPECT_EQ(d.SelectedEntry, c.page - 1);
            EXPECT_EQ(BusyFlag, 0);
            d.Command2_Click();
        });
        EXPECT_EQ(DialogChoice, "");
    }
}

TEST_F(Navigation, GoToPageRowsShowTitlesAndMediaPagesInBold) {
    start_on();
    open_page(kEscapes, 40);
    run_modal<pgoto_form>("pgoto", pgoto, [&](pgoto_form& d) {
        // The last rows: the last three pages carry media elements.
        const size_t last = static_cast<size_t>(d.rows_per_view() - 1);
        EXPECT_EQ(d.RowTitles[last - 3], "Zurich Log: Fog Bank");
        EXPECT_EQ(d.RowTitles[last], "Zurich Eight Keys to Freedom");
        EXPECT_EQ(d.RowTitles[last + 1], "");
    });
    open_page(kUpdates, 1);
    run_modal<pgoto_form>("pgoto", pgoto, [&](pgoto_form& d) {
        const std::vector<std::string> titles(d.RowTitles.begin(), d.RowTitles.begin() + 8);
        EXPECT_EQ(titles, (std::vector<std::string>{
                              "Comet Seen Over the Desert", "New Moons of Saturn", "Lost Manuscript Found",
                              "Frost Fair Held on the Frozen River", "Glacier Retreat Measured",
                              "Harbour Lights Restored", "Inlet Reopened, After the Storm", ""}));
    });
}

TEST_F(Navigation, GoToPageScrollClickDragAndABlankRow) {
    start_on();
    open_page(kEscapes, 1);
    go_to_page([&](pgoto_form& d) {
        p().click("pgoto.Picture1", 40, row_y(d, 3));
        EXPECT_EQ(d.SelectedEntry, 3);
        d.VScroll1.Value = static_cast<int16_t>(d.VScroll1.Value + 5);  // the selection leaves the view
        EXPECT_EQ(d.TopEntry, 5);
        EXPECT_EQ(d.SelectedEntry, 3);
        EXPECT_EQ(d.RowTitles[0], "Zurich Log: Forged Pass");
        p().drag("pgoto.Picture1", {40, row_y(d, 1)}, {40, row_y(d, 4)});
        EXPECT_EQ(d.SelectedEntry, 9);
        p().click("pgoto.ok");
    });
    EXPECT_EQ(CurrentChapter, kEscapes);
    EXPECT_EQ(CurrentPage, 10);
    EXPECT_EQ(PageTitle, "Zurich Log: Chimney Climb");
    EXPECT_EQ(DialogChoice, "");

    // Seven update articles in ten rows: the rows below them take no click.
    open_page(kUpdates, 2);
    go_to_page([&](pgoto_form& d) {
        p().click("pgoto.Picture1", 40, row_y(d, 8));
        EXPECT_EQ(d.SelectedEntry, 1);
        p().double_click("pgoto.Picture1", 40, row_y(d, 2));
    });
    EXPECT_EQ(CurrentPage, 3);
    EXPECT_EQ(PageTitle, "Lost Manuscript Found");
}

TEST_F(Navigation, GoToPageTypedNumbers) {
    start_on();
    struct Case {
        int chapter;
        const char* typed;
        int opened;    // the page shown afterwards; the start page when nothing was chosen
        int selected;  // typing selects as it goes: "41" selects page 4 on its way
        int top;       // the entry in the list's first row; -1: the list shows its last rows
    };
    // The list selects the typed number's whole part and shows it in its first row, or in
    // the last rows when it is one of them; a number past the last entry shows the last rows
    // and leaves the selection where it was, out of view; one below 1 leaves the view as it
    // is and selects its top row. Go To Selection rounds the number, halves to the even page.
    // The dialog opens on page 5 in its first row.
    const Case cases[] = {
        {kEscapes, "12", 12, 11, 11}, {kEscapes, "2.7", 3, 1, 1},    {kEscapes, "2.5", 2, 1, 1},
        {kEscapes, "3.5", 4, 2, 2},   {kEscapes, "0", 5, 4, 4},      {kEscapes, "41", 5, 3, -1},
        {kEscapes, "38", 38, 37, -1}, {kEscapes, "planet", 5, 4, 4}, {kEscapes, "99999", 5, 8, -1},
        {kEscapes, "1e9", 5, 0, -1},  {kUpdates, "3", 3, 2, 0},      {kUpdates, "8", 5, 4, 0},
        {kUpdates, "2.7", 3, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        open_page(c.chapter, 5);
        go_to_page([&](pgoto_form& d) {
            p().type("pgoto.Text1", c.typed);
            EXPECT_EQ(d.SelectedEntry, c.selected);
            const int top = c.top >= 0 ? c.top : d.entry_count() - d.rows_per_view();
            EXPECT_EQ(d.TopEntry, top);
            EXPECT_EQ(d.VScroll1.Value, top - 30000);
            const int row = c.selected - top;
            EXPECT_EQ(highlighted_row(d), row >= 0 && row < d.rows_per_view() ? row : -1);
            // A non-empty box decides over a click.
            p().click("pgoto.Picture1", 40, row_y(d, 0) + 1);
            p().click("pgoto.ok");
        });
        EXPECT_EQ(CurrentPage, c.opened);
        EXPECT_EQ(DialogChoice, "");
    }
}

// A number below 1 typed while the list is scrolled away from the selection selects the top
// row of the view as it stands; a number past the last page then shows the last rows with no
// row highlighted.
TEST_F(Navigation, GoToPageNumbersOutsideTheListOnAScrolledView) {
    start_on();
    open_page(kEscapes, 5);
    int first_shown = -1;
    go_to_page([&](pgoto_form& d) {
        // Two clicks on the scroll bar's lower arrow.
        ASSERT_TRUE(d.VScroll1.Visible);
        const int bar_w = static_cast<int>(d.VScroll1.Width / tpp()),
                  bar_h = static_cast<int>(d.VScroll1.Height / tpp());
        for (int i = 0; i < 2; ++i) p().click("pgoto.VScroll1", bar_w / 2, bar_h - 4);
        ASSERT_EQ(d.TopEntry, 6);
        EXPECT_EQ(d.SelectedEntry, 4);
        EXPECT_EQ(highlighted_row(d), -1);
        for (const char* typed : {"-3", "0"}) {
            SCOPED_TRACE(typed);
            d.Text1.Text = "";
            p().type("pgoto.Text1", typed);
            EXPECT_EQ(d.TopEntry, 6);
            EXPECT_EQ(d.SelectedEntry, 6);
            EXPECT_EQ(highlighted_row(d), 0);
        }
        d.Text1.Text = "";
        p().type("pgoto.Text1", "45");
        first_shown = d.entry_count() - d.rows_per_view();
        EXPECT_EQ(d.TopEntry, first_shown);
        EXPECT_EQ(d.RowTitles[static_cast<size_t>(d.rows_per_view() - 1)], "Zurich Eight Keys to Freedom");
        EXPECT_EQ(d.SelectedEntry, 3);  // "4" selected page 4 on the way
        EXPECT_EQ(highlighted_row(d), -1);
        // With the box emptied, a click chooses the first row shown.
        d.Text1.Text = "";
        p().click("pgoto.Picture1", 40, row_y(d, 0));
        EXPECT_EQ(highlighted_row(d), 0);
        p().click("pgoto.ok");
    });
    EXPECT_EQ(CurrentPage, first_shown + 1);
}

TEST_F(Navigation, GoToPageOnDamagedListsChoosesNothingItCannotShow) {
    start_on();
    open_page(kEscapes, 1);
    const fs::path list = program_dir() / "c17s1n.idx";
    std::string bytes = read_file(list.string());
    ASSERT_EQ(bytes.size(), 40u * 7);
    // Record 2 past the title index, record 3 garbage, a short tail.
    bytes.replace(1 * 7, 5, "99999");
    bytes.replace(2 * 7, 5, "ab!cd");
    write_file(list.string(), bytes + "12");
    run_modal<pgoto_form>("pgoto", pgoto, [&](pgoto_form& d) {
        EXPECT_EQ(d.entry_count(), 40);
        EXPECT_EQ(d.RowTitles[0], "Yearbook: Great Escapes");
        EXPECT_EQ(d.RowTitles[1], "");
        EXPECT_EQ(d.RowTitles[2], "");
        EXPECT_EQ(d.RowTitles[3], "Zurich Log: Hollow Log");
        p().click("pgoto.Picture1", 40, row_y(d, 3));  // rows after an empty one still answer
        EXPECT_EQ(d.SelectedEntry, 3);
    });
    // No page list: an empty list; Go To Selection chooses nothing.
    fs::remove(list);
    run_modal<pgoto_form>("pgoto", pgoto, [&](pgoto_form& d) {
        EXPECT_EQ(d.entry_count(), 0);
        EXPECT_EQ(d.SelectedEntry, -1);
        d.OK_click();
    });
    EXPECT_EQ(DialogChoice, "");
    // A dindex.dat cut short leaves every title plain; a missing one too.
    fs::resize_file(program_dir() / "dindex.dat", 10);
    open_page(kUpdates, 1);
    run_modal<pgoto_form>("pgoto", pgoto, [&](pgoto_form& d) { EXPECT_EQ(d.entry_count(), 7); });
}

TEST_F(Navigation, GoToPageHelpAndScreen) {
    start_on();
    int16_t context = -1;
    shell::set_help_display([&](const std::string&, int16_t c) { context = c; });
    open_page(kEscapes, 40);
    run_modal<pgoto_form>("pgoto", pgoto, [&](pgoto_form& d) {
        p().key(VK_F1);
        compare("goto_page");
    });
    EXPECT_EQ(context, 1012);
}

// ---- Update-article list -------------------------------------------------------------------

TEST_F(Navigation, UpdateArticlesInCaseBlindOrderReadAfresh) {
    start_on();
    EXPECT_EQ(windows::update_article_names(),
              (std::vector<std::string>{"ed1.w98", "ed2.w98", "ed3.w98", "Frost.w98", "glacier.w98",
                                        "Harbour.w98", "inlet.w98"}));
    // A file added between two uses takes its sorted place; hidden files are left out; a
    // binary or empty file keeps its place with an empty title.
    write_file((program_dir() / "Eel.w98").string(), std::string("\0\x01\xff\"x", 5));
    write_file((program_dir() / "fjord.w98").string(), "");
    write_file((program_dir() / ".hidden.w98").string(), "\"Hidden\",1,,,\r\n");
    const auto names = windows::update_article_names();
    EXPECT_EQ(names, (std::vector<std::string>{"ed1.w98", "ed2.w98", "ed3.w98", "Eel.w98", "fjord.w98",
                                               "Frost.w98", "glacier.w98", "Harbour.w98", "inlet.w98"}));
    std::vector<std::string> titles;
    for (const auto& n : names) titles.push_back(windows::update_article_title(n));
    EXPECT_EQ(titles[3], "");
    EXPECT_EQ(titles[4], "");
    EXPECT_EQ(titles[5], "Frost Fair Held on the Frozen River");
    EXPECT_EQ(titles[7], "Harbour Lights Restored");
    EXPECT_EQ(titles[8], "Inlet Reopened, After the Storm");
    // The search window lists the same names and titles.
    EXPECT_EQ(search::update_article_names(), names);
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(search::update_article_title(names[i]), titles[i]);
}

// ---- Go To Image ---------------------------------------------------------------------------

TEST_F(Navigation, GoToImageStartSelection) {
    start_on();
    struct Case {
        int page, count, shown, top;
        bool scrolls;
    };
    // Six rows in view.
    const Case cases[] = {{38, 1, 0, 0, false}, {39, 6, 0, 0, false}, {39, 6, 2, 0, false},
                          {39, 6, 5, 0, false}, {40, 8, 0, 0, true},  {40, 8, 1, 1, true},
                          {40, 8, 5, 2, true},  {40, 8, 7, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("page " + std::to_string(c.page) + " shown " + std::to_string(c.shown));
        open_page(kEscapes, c.page);
        ASSERT_EQ(MediaCount, c.count);
        MediaIndex = static_cast<int16_t>(c.shown);
        run_modal<imagego_form>("imagego", imagego, [&](imagego_form& d) {
            EXPECT_EQ(d.rows(), 6);
            EXPECT_EQ(d.TopElement, c.top);
            EXPECT_EQ(d.SelectedElement, c.shown);
            EXPECT_EQ(d.VScroll1.Visible, c.scrolls);
            EXPECT_EQ(BusyFlag, 0);
            d.OK_click();
        });
        EXPECT_EQ(DialogChoice, "");  // the shown element is no choice
    }
}

TEST_F(Navigation, GoToImageOnEmptyElementsChoosesNothing) {
    start_on();
    open_page(kEscapes, 39);
    // Elements whose columns are empty, and a count past the list.
    MediaItems.ReDim(0, 2, 0, 2);
    MediaCount = 5;
    MediaIndex = 1;
    run_modal<imagego_form>("imagego", imagego, [&](imagego_form& d) {
        EXPECT_EQ(d.SelectedElement, 1);  // the shown one, though its empty row takes no click
        p().click("imagego.Picture1", 60, 10);
        p().click("imagego.ok");
    });
    EXPECT_EQ(DialogChoice, "");
}

TEST_F(Navigation, GoToImageIconsAndCaptions) {
    struct Icon {
        const char* file;
        const char* type;
        int icon;
    };
    for (const Icon& c : std::initializer_list<Icon>{{"a.jpg", "0", 0},
                                                     {"A.JPG", "0", 0},
                                                     {"b.wpf", "0", 0},
                                                     {"c.bmp", "", 0},
                                                     {"d.jpg", "d.avi", 1},
                                                     {"e.jpg", "E.MPG", 1},
                                                     {"f.jpg", "f.snd", 2},
                                                     {"g.jpg", "g.wav", 2},
                                                     {"h.cht", "0", 3},
                                                     {"i.tbl", "0", 4},
                                                     {"", "", 0}})
        EXPECT_EQ(windows::media_type_index(c.file, c.type), c.icon) << c.file << " " << c.type;
    for (auto [in, out] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Harbour at dawn \\Bnight\\b\\Hsee also", "Harbour at dawn night"},
             {"before\\Pafter", "before"},
             {"a \\1red\\2 b", "a red b"},
             {"\\Hheading first", ""},
             {"keeps \\K codes", "keeps \\K codes"}})
        EXPECT_EQ(windows::clean_caption(in), out) << in;
}

TEST_F(Navigation, GoToImageClicksDragsAndChooses) {
    start_on();
    open_page(kEscapes, 40);
    MediaIndex = 0;
    chapter_form& m = chapter();
    m.picbar.Visible = true;
    run_modal<imagego_form>("imagego", imagego, [&](imagego_form& d) {
        const int rh = d.ListRowHeight / static_cast<int>(tpp());
        EXPECT_EQ(d.ElementCaptions[6], "Dawn at the border ");  // cut before its heading code
        p().click("imagego.Picture1", 60, 2 * rh + rh / 2);
        EXPECT_EQ(d.SelectedElement, 2);
        p().drag("imagego.Picture1", {60, 2 * rh + 4}, {60, 4 * rh + rh / 2});
        EXPECT_EQ(d.SelectedElement, 4);
        // The icon column shows each element's kind: the sound row's icon is not the
        // picture's.
        const POINT icon3 = p().screen_point(d.Picture1, 18, 3 * rh + rh / 2);
        const POINT icon0 = p().screen_point(d.Picture1, 18, 0 * rh + rh / 2);
        EXPECT_NE(p().screen_pixel(icon3.x, icon3.y), p().screen_pixel(icon0.x, icon0.y));
        d.VScroll1.Value = 2;
        EXPECT_EQ(d.TopElement, 2);
        EXPECT_EQ(d.SelectedElement, 4);
        compare("goto_image");
        p().click("imagego.ok");
    });
    EXPECT_EQ(DialogChoice, "4");
}

// ---- Caption window --------------------------------------------------------------------------

class CaptionWindow : public Navigation {
  protected:
    // The picture bar's Caption button.
    void press_caption() {
        chapter_form& m = chapter();
        PressedButton = "caption";
        m.picbar_mouseup(1, 0, 1, 1);
    }
};

TEST_F(CaptionWindow, DocksRollsUpCapsItsWidthAndCloses) {
    start_on();
    open_page(kEscapes, 40);
    chapter_form& m = chapter();
    m.picbar.Visible = true;
    MediaIndex = 0;
    press_caption();
    ASSERT_EQ(CaptionWindowOpen, -1);
    ccaption_form& c = ccaption();
    EXPECT_TRUE(c.Visible);
    EXPECT_EQ(GetWindowLongA(c.hWnd, GWL_HWNDPARENT), reinterpret_cast<LONG_PTR>(m.hWnd.get()));
    EXPECT_FLOAT_EQ(c.Left + c.Width, m.Left + m.Width - 5 * tpp());
    EXPECT_EQ(c.aheading.Width, c.ScaleWidth + 2 * tpp());
    EXPECT_FLOAT_EQ(c.max.Left, c.aheading.Width - 38 * tpp());
    EXPECT_FLOAT_EQ(c.min.Left, c.aheading.Width - 20 * tpp());
    shot("caption_window");

    // Wider than 600 px: cut back to 600; exactly 600 stays.
    c.Width = 700 * tpp();
    EXPECT_FLOAT_EQ(c.Width, 600 * tpp());
    EXPECT_EQ(c.LastWidthPixels, 600);

    // Roll-up: heading height + 6 px; any resize snaps back; "max" unrolls.
    const float full = c.Height;
    c.min_Click();
    EXPECT_FALSE(c.HyperText2.Visible);
    EXPECT_FLOAT_EQ(c.Height, c.aheading.Height + 6 * tpp());
    EXPECT_EQ(c.min.Tag.get(), rt::CStr(double(full)));
    EXPECT_EQ(c.min.Picture.get(), m.rolldown.Picture.get());
    c.Height = full;
    EXPECT_FLOAT_EQ(c.Height, c.aheading.Height + 6 * tpp());
    shot("caption_rolled_up");
    c.Label1.Caption = "other";
    EXPECT_FALSE(c.HyperText2.Visible);
    c.request(CaptionRequest::unroll);
    EXPECT_TRUE(c.HyperText2.Visible);
    EXPECT_FLOAT_EQ(c.Height, full);
    EXPECT_EQ(c.Label1.Caption.get(), "");
    EXPECT_EQ(c.min.Tag.get(), "");

    // A height tag that is not a number leaves the height when unrolling.
    c.min_Click();
    c.min.Tag = "tall";
    const float rolled = c.Height;
    c.min_Click();
    EXPECT_TRUE(c.HyperText2.Visible);
    EXPECT_FLOAT_EQ(c.Height, rolled);

    // The close button on a rolled-up window brings the text back; on an open one it closes.
    c.min_Click();
    c.max_Click();
    ASSERT_EQ(CaptionWindowOpen, -1);
    EXPECT_TRUE(ccaption().HyperText2.Visible);
    ccaption().max_Click();
    EXPECT_EQ(CaptionWindowOpen, 0);
}

TEST_F(CaptionWindow, ReDocksWhenTheMainWindowMoves) {
    start_on();
    open_page(kEscapes, 39);
    chapter_form& m = chapter();
    m.picbar.Visible = true;
    press_caption();
    ASSERT_EQ(CaptionWindowOpen, -1);
    m.Move(m.Left - 600, m.Top + 300);
    m.csform1_move();
    ASSERT_EQ(CaptionWindowOpen, -1);
    ccaption_form& c = ccaption();
    EXPECT_FLOAT_EQ(c.Left + c.Width, m.Left + m.Width - 5 * tpp());
    EXPECT_GT(c.Top, m.Top);
}

TEST_F(CaptionWindow, ButtonsChangeSidesWithLargeFonts) {
    start_on({800, 600, 32, 12});
    open_page(kEscapes, 39);
    chapter().picbar.Visible = true;
    press_caption();
    ccaption_form& c = ccaption();
    EXPECT_FLOAT_EQ(c.min.Left, c.aheading.Width - 41 * tpp());
    EXPECT_FLOAT_EQ(c.max.Left, c.aheading.Width - 21 * tpp());
    EXPECT_FLOAT_EQ(c.min.Top, 1 * tpp());
}

TEST_F(CaptionWindow, TheEditorOpensOnlyInAuthoringMode) {
    start_on();
    open_page(kEscapes, 39);
    chapter().picbar.Visible = true;
    press_caption();
    ccaption_form& c = ccaption();
    bool editor = false;
    std::string text, mode;
    p().on_modal("popup_editor", [&](forms::Form& f) {
        editor = true;
        mode = NavigationMode;
        text = static_cast<popup_editor_form&>(f).Text1.Text;
        f.unload();
    });
    MediaCaption = "first\\psecond";
    c.HyperText2_Click();
    EXPECT_FALSE(editor);  // a reader's click
    chapter().Panel3D1.Visible = true;
    c.HyperText2_Click();
    EXPECT_TRUE(editor);
    EXPECT_EQ(mode, "caption");
    EXPECT_EQ(text, "first\r\nsecond");
    EXPECT_EQ(NavigationMode, "");
}

// ---- Picker ------------------------------------------------------------------------------------

class Picker : public Navigation {
  protected:
    std::vector<std::string> shown_list(const char* mode) {
        std::vector<std::string> out;
        NavigationMode = mode;
        run_modal<hgoto_form>("hgoto", hgoto, [&](hgoto_form& d) {
            forms::ListBox& l = d.mode() == "related" ? d.List2 : d.List1;
            for (int i = 0; i < l.ListCount; ++i) out.push_back(l.List(i));
            selected_ = l.ListIndex;
            help_shown_ = d.helpit.Visible;
            shot(std::string("picker_") + d.mode());
            p().key(VK_F1);
            d.Command2_Click();
        });
        NavigationMode.clear();
        return out;
    }
    void write_kvq(const std::string& folder, const std::string& name, const std::string& text) {
        fs::create_directories(program_dir() / folder);
        write_file((program_dir() / folder / name).string(), text);
    }
    int selected_ = -2;
    bool help_shown_ = false;
};

TEST_F(Picker, FourModesWithTheirLists) {
    start_on();
    std::vector<int16_t> contexts;
    shell::set_help_display([&](const std::string&, int16_t c) { contexts.push_back(c); });
    const std::string head = "[" + ProgramTitle + "]\r\ntitle=Me\r\n";
    write_kvq("tours", "a.kvq", head + "name=Music Tour\r\n");
    write_kvq("tours", "b.kvq", "[Another Encyclopedia]\r\ntitle=Me\r\nname=Wrong Product\r\n");
    write_kvq("tours", "c.kvq", head + "name=\r\n");
    write_kvq("tours", "d.kvq", head + "name=   \r\n");
    write_kvq("tours", "e.kvq", head + "name= Leading Blank\r\n");
    write_kvq("tours", "f.kvq", std::string("\0\x01\xff", 3));
    write_kvq("tours", "g.kvq", head);
    write_kvq("tours", "h.kvq", "[" + rt::LCase(ProgramTitle) + "]\r\ntitle=Me\r\nname=Lower Case\r\n");
    write_kvq("projects", "p.kvq", head + "name=My Planets\r\n");

    VisitedPages.ReDim(0, 2000);
    for (int i = 0; i < 3; ++i)
        VisitedPages(i) = std::vector<std::string>{"Alpha", "Beta && Gamma", "Alpha"}[i];
    EXPECT_EQ(shown_list(""), (std::vector<std::string>{"Alpha", "Beta & Gamma", "Alpha"}));
    EXPECT_EQ(selected_, 2);
    EXPECT_TRUE(help_shown_);

    chapter().related_list.Clear();
    for (int i = 0; i < 300; ++i) chapter().related_list.AddItem("Topic " + std::to_string(1000 - i));
    RelatedCount = 300;
    const auto related = shown_list("related");
    EXPECT_EQ(related.size(), 251u);
    EXPECT_TRUE(std::is_sorted(related.begin(), related.end()));
    EXPECT_EQ(selected_, 0);
    EXPECT_FALSE(help_shown_);

    EXPECT_EQ(shown_list("tours"),
              (std::vector<std::string>{"Music Tour", " Leading Blank", "Music Through the Ages"}));
    EXPECT_EQ(shown_list("projects"), (std::vector<std::string>{"My Planets", "A Tour of the Planets"}));
    EXPECT_EQ(contexts, (std::vector<int16_t>{210, 210, 210, 210}));

    // Missing folders: empty lists; accept then does nothing.
    fs::remove_all(program_dir() / "tours");
    EXPECT_TRUE(shown_list("tours").empty());
    EXPECT_EQ(selected_, -1);
}

// The projects of the book's folder and of the reader's own beside the Windows folder are both
// listed, those of the folder new projects go to first: the book's while the reader may write
// it, the reader's while it is read-only (a book installed for all users). A file there hides
// the other folder's file of the same name: the reader's copy of the book's project.
TEST_F(Picker, TheBooksAndTheReadersProjectsAreListedTheWritableFolderFirst) {
    start_on();
    const std::string head = "[" + ProgramTitle + "]\r\ntitle=Me\r\n";
    write_kvq("projects", "b.kvq", head + "name=Book Only\r\n");
    const fs::path own = root_ / "projects";
    fs::create_directories(own);
    write_file((own / "The Planets.kvq").string(), head + "name=My Copy of the Planets\r\n");
    write_file((own / "r.kvq").string(), head + "name=Mine Only\r\n");
    EXPECT_EQ(shown_list("projects"),
              (std::vector<std::string>{"Book Only", "A Tour of the Planets", "Mine Only"}));

    test_support::UnwritableFolder refusing(program_dir() / "projects",
                                            test_support::UnwritableFolder::Kind::read_only);
    if (!refusing.ready()) TOLVAR_MISSING("a folder this machine lets nobody write");
    EXPECT_EQ(shown_list("projects"),
              (std::vector<std::string>{"Mine Only", "My Copy of the Planets", "Book Only"}));
    NavigationMode = "projects";
    run_modal<hgoto_form>("hgoto", hgoto, [&](hgoto_form& d) {
        d.List1.ListIndex = 1;
        p().click("hgoto.ok");
    });
    NavigationMode.clear();
    EXPECT_EQ(rt::map_path(PendingProjectFile), (own / "The Planets.kvq").string());
    PendingProjectFile.clear();
}

TEST_F(Picker, AcceptingATourHandsOnTitleAndFileAndCancelEmptiesBoth) {
    start_on();
    write_kvq("tours", "a.kvq", "[" + ProgramTitle + "]\r\ntitle=Me\r\nname=Music Tour\r\n");
    NavigationMode = "tours";
    run_modal<hgoto_form>("hgoto", hgoto, [&](hgoto_form& d) {
        EXPECT_EQ(d.ok.Caption.get(), "Start Tour");
        EXPECT_EQ(d.frame_header(0).Caption.get(), "Select a Tour!");
        p().click("hgoto.ok");
    });
    EXPECT_EQ(DialogChoice, "Music Tour");
    EXPECT_EQ(rt::map_path(PendingProjectFile), (program_dir() / "tours" / "a.kvq").string());
    NavigationMode.clear();
    PendingProjectFile = "x";
    DialogChoice = "y";
    run_modal<hgoto_form>("hgoto", hgoto, [&](hgoto_form& d) { p().click("hgoto.command2"); });
    EXPECT_EQ(DialogChoice, "");
    EXPECT_EQ(PendingProjectFile, "");
}

TEST_F(Picker, ShowHistoryOpensTheChosenPage) {
    start_on();
    open_page(kEscapes, 3);
    open_page(kEscapes, 7);
    p().on_modal("hgoto", [this](forms::Form& f) {
        p().advance(5);
        auto& d = static_cast<hgoto_form&>(f);
        EXPECT_EQ(d.List1.Text.get(), "Zurich Log: Tunnel Spoon");  // the page on show is the last
        for (int i = 0; i < d.List1.ListCount; ++i)
            if (d.List1.List(i) == "Zurich Log: Laundry Cart") d.List1.ListIndex = i;
        p().click("hgoto.ok");
    });
    SHOW_HISTORY();
    EXPECT_EQ(PageTitle, "Zurich Log: Laundry Cart");
    EXPECT_EQ(DialogChoice, "");
    EXPECT_EQ(BusyFlag, 0);
    // While another command runs nothing happens.
    BusyFlag = -1;
    SHOW_HISTORY();
    EXPECT_TRUE(p().unanswered().empty());
    BusyFlag = 0;
}

// ---- Text window popup commands ----------------------------------------------------------------

TEST_F(Navigation, PopupCommandsRunTheirNeighbours) {
    start_on();
    open_page(kEscapes, 39);  // a page with text and media
    HitWord1 = "alpha";
    HitWord2 = "beta";
    HitWord3 = "gamma";
    HitWidth2 = 100;
    HitWidth3 = 0;
    std::string dictionary;
    bool options = false, copy = false;
    p().on_modal("copytext", [&](forms::Form& f) {
        copy = true;
        f.unload();
    });
    p().on_modal("Dictionary", [&](forms::Form& f) {
        dictionary = DictionaryName + ":" + DictionaryWord;
        f.unload();
    });
    p().on_modal("Dictionary", [&](forms::Form& f) {
        dictionary += " " + DictionaryName + ":" + DictionaryWord;
        f.unload();
    });
    p().on_modal("string_search", [&](forms::Form& f) {
        options = true;
        f.unload();
    });
    const int text_before = TextVisible;
    struct Effect {
        const char* caption;
        std::function<bool()> happened;
    };
    p().on_modal("FontDialog", [](forms::Form& f) {
        auto& d = static_cast<services::FontDialogForm&>(f);
        d.FaceBox.Text = std::string("Arial");
        d.SizeBox.Text = std::string("20");
        d.OK.Value = true;
    });
    for (COLORREF c : {COLORREF(0x112233), COLORREF(0x445566)})
        p().on_modal("ColorDialog", [c](forms::Form& f) {
            auto& d = static_cast<services::ColorDialogForm&>(f);
            d.choose(c);
            d.OK.Value = true;
        });
    const std::vector<Effect> effects = {
        {"Copy Text to Clipboard...", [&] { return copy; }},
        {"Hide This Text Box", [&] { return TextVisible != text_before; }},
        {"Search Main Dictionary...", [&] { return dictionary == "maindict:alpha"; }},
        {"Search Natural History Dictionary...",
         [&] { return dictionary == "maindict:alpha nat_hist:alpha"; }},
        {"Search for Word in Encyclopedia...",
         [] {
             return SearchPhrase1 == "alpha" && SearchPhrase2 == "beta" && SearchPhrase3.empty() &&
                    NavigationMode.empty() && itemsearch().Visible;
         }},
        {"Customize Search Options...", [&] { return options; }},
        // Last: the new font lays the text out again, which clears the framed words.
        {"Change Text Font...", [] { return TextFontSize == 20; }},
        {"Change Text Colour...", [] { return TextColor == 0x112233; }},
        {"Change Text Background Colour...", [] { return TextBackColor == 0x445566; }},
    };
    for (const Effect& e : effects) {
        textarea_MENUSELECT(e.caption);
        p().pump();
        EXPECT_TRUE(e.happened()) << e.caption;
        EXPECT_EQ(forms::Screen.MousePointer, forms::vbDefault) << e.caption;
    }
    // A caption of no command runs nothing.
    textarea_MENUSELECT("Search for Word in Dictionary");
    textarea_MENUSELECT("change text font...");
    EXPECT_EQ(TextFontSize, 20);
    EXPECT_TRUE(p().unanswered().empty());
}

TEST_F(Picker, PastAThousandFilesEveryTitleKeepsItsFile) {
    start_on();
    const std::string head = "[" + ProgramTitle + "]\r\ntitle=Me\r\nname=";
    // Only this test's projects: the sample book's own go first.
    std::filesystem::remove_all(program_dir() / "projects");
    for (int i = 0; i < 1005; ++i)
        write_kvq("projects", "p" + std::to_string(10000 + i) + ".kvq", head + std::to_string(i));
    NavigationMode = "projects";
    run_modal<hgoto_form>("hgoto", hgoto, [&](hgoto_form& d) {
        ASSERT_EQ(d.List1.ListCount, 1005);
        ASSERT_EQ(d.ListedFiles.size(), 1005u);
        d.List1.ListIndex = 1004;
        d.OK_click();
    });
    NavigationMode.clear();
    EXPECT_EQ(DialogChoice, "1004");
    EXPECT_EQ(rt::map_path(PendingProjectFile), (program_dir() / "projects" / "p11004.kvq").string());
}

}  // namespace
