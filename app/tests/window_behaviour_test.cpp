// Window behaviour every form shares, seen in the running program on the sample book: the
// icons of the standard message box, the article window's sizable border, and a dialog
// that stays on screen while the program's message box shows over it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/tests/viewer_fixture.h"
#include "chrome/chapter_form.h"
#include "platform/forms/screen.h"
#include "platform/forms/window_binding.h"
#include "projects/slide_show.h"
#include "shell/message_box.h"
#include "shell/shell_state.h"
#include "usertools/notes.h"
#include "usertools/usertools_state.h"
#include "windows/textarea.h"
#include "windows/windows_state.h"

using namespace viewer_test;
using user::CursorShape;

namespace {

class WindowBehaviour : public ViewerTest {
  protected:
    // With TOLVAR_KEEP_SCREENS set, the screen is kept as <folder>/<name>.png to be looked at.
    void keep_screen(const std::string& name) {
        if (const char* folder = std::getenv("TOLVAR_KEEP_SCREENS"))
            p().save_screen(std::string(folder) + "/" + name + ".png");
    }
    int count_pixels(RECT r, const std::function<bool(uint32_t)>& test) {
        int n = 0;
        for (uint32_t c : p().screen_pixels(r)) n += test(c) ? 1 : 0;
        return n;
    }
    static RECT window_rect(const forms::Form& f) {
        RECT r;
        GetWindowRect(f.window(), &r);
        return r;
    }
};

bool is_red(uint32_t c) {
    return ((c >> 16) & 0xFF) > 180 && ((c >> 8) & 0xFF) < 80 && (c & 0xFF) < 80;
}

TEST_F(WindowBehaviour, TheColourErrorAtStartShowsTheStopIcon) {
    prepare_screen(4, 15, Layout::CdOnProgramDrive);
    std::string title, prompt;
    int red = 0, text_left = 0;
    p().on_modal("MsgBox", [&](forms::Form& f) {
        auto& box = static_cast<forms::MsgBoxForm&>(f);
        keep_screen("error_below_256_colours");
        title = box.get_Caption();
        prompt = box.prompt.Caption;
        POINT o{0, 0};
        ClientToScreen(box.window(), &o);
        red = count_pixels(RECT{o.x + 8, o.y + 8, o.x + 48, o.y + 48}, is_red);
        text_left = box.prompt.pixel_rect().left;
        p().key(0x0D);
    });
    EXPECT_FALSE(start());
    EXPECT_EQ(title, "Error");
    EXPECT_EQ(prompt, "To run this program, Windows must be running in at least 256 colours.");
    EXPECT_GT(red, 300);
    EXPECT_GE(text_left, 50);
}

TEST_F(WindowBehaviour, ThePageMovedBoxShowsItsWholeTitle) {
    prepare();
    write_file(windows_file("tolvar99.ini"), "[Tolvar Encyclopedia 99]\r\nAUTHORING=1\r\n");
    p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
    ASSERT_TRUE(start_and_show("noprint"));
    open_page("Glaciers");
    p().on_modal("InputBox", [this](forms::Form&) {
        p().type("InputBox.Text1", "4");
        p().click("InputBox.OK");
    });
    std::string prompt, title;
    int title_end = 0, close_left = 0, red = 0;
    p().on_modal("MsgBox", [&](forms::Form& f) {
        auto& box = static_cast<forms::MsgBoxForm&>(f);
        keep_screen("page_moved");
        prompt = box.prompt.Caption;
        title = box.get_Caption();
        RECT wr = window_rect(box);
        title_end = wr.left + box.border_pixels() + 4 + user::caption_text_width(title);
        close_left = wr.right - box.border_pixels() - 2 - (box.caption_pixels() - 4);
        POINT o{0, 0};
        ClientToScreen(box.window(), &o);
        red = count_pixels(RECT{o.x + 8, o.y + 8, o.x + 48, o.y + 48}, is_red);
        p().click("MsgBox.Button1");
    });
    p().click("chapter.Command5");
    EXPECT_EQ(prompt, "Page has been moved.");
    EXPECT_EQ(title, ProgramTitle);
    EXPECT_LT(title_end, close_left);  // the title ends before the close box
    EXPECT_GT(red, 300);
    EXPECT_TRUE(p().unanswered().empty());
}

TEST_F(WindowBehaviour, TheArticleWindowIsResizedByItsBorderWithinItsLimits) {
    start_book();
    open_page("Saturn");
    textarea_form& ta = textarea();
    ASSERT_TRUE(ta.Visible);
    keep_screen("article_window_border");
    const float px = float(TwipsPerPixel);
    RECT r = window_rect(ta);
    const int mid_y = (r.top + r.bottom) / 2, mid_x = (r.left + r.right) / 2;
    // Its frame is drawn around it and shows the sizing pointers.
    EXPECT_EQ(ta.Width - ta.ScaleWidth, 8 * px);
    EXPECT_EQ(p().screen_pixel(r.right - 2, mid_y), GetSysColor(COLOR_BTNFACE) & 0xFFFFFF);
    EXPECT_EQ(p().pointer_at({r.right - 2, mid_y}), CursorShape::SizeWE);
    EXPECT_EQ(p().pointer_at({mid_x, r.bottom - 2}), CursorShape::SizeNS);
    EXPECT_EQ(p().pointer_at({r.left + 1, r.top + 1}), CursorShape::SizeNWSE);

    // Narrower by 10 pixels from the left edge: the layout runs and records the new place.
    ASSERT_GE(r.right - r.left, 265 + 10);
    p().drag_screen({r.left + 1, mid_y}, {r.left + 11, mid_y});
    RECT after = window_rect(ta);
    EXPECT_EQ(after.left, r.left + 10);
    EXPECT_EQ(after.right, r.right);
    EXPECT_EQ(TextAreaWidth, std::lround(ta.Width));
    EXPECT_EQ(TextAreaLeft, std::lround(ta.Left));
    EXPECT_EQ(ta.Picture1.Width, ta.ScaleWidth);

    // Dragged below the least width and height, it comes back to them.
    r = after;
    p().drag_screen({r.right - 2, mid_y}, {r.left + 60, mid_y});
    EXPECT_FLOAT_EQ(ta.Width, 265 * px);
    r = window_rect(ta);
    p().drag_screen({(r.left + r.right) / 2, r.bottom - 2}, {(r.left + r.right) / 2, r.top + 30});
    EXPECT_FLOAT_EQ(ta.Height, 150 * px);
    EXPECT_TRUE(ta.Visible);
    keep_screen("article_window_smallest");

    // Dragged wider than the main window allows, it goes to the expanded rectangle.
    r = window_rect(ta);
    chapter_form& c = chapter();
    p().drag_screen({r.left + 1, (r.top + r.bottom) / 2}, {0, (r.top + r.bottom) / 2}, 8);
    EXPECT_FLOAT_EQ(ta.Width, c.ScaleWidth - 100 * px);
    EXPECT_FLOAT_EQ(ta.Left, c.Left + 50 * px);
}

// The note's window, sizable without a caption, dragged by its lower right corner onto its
// upper left one keeps the least size a top-level window has, and its corner, still there to
// take, makes it larger again.
TEST_F(WindowBehaviour, TheNoteWindowShrunkByItsCornerCanBeMadeLargerAgain) {
    start_book();
    open_page("Saturn");
    p().click("chapter.sound", 55 * 3 + 27, 10);  // NOTE on the chapter bar
    p().advance(5);
    ASSERT_TRUE(added_text().Visible);
    const RECT r = window_rect(added_text());
    p().drag_screen({r.right - 2, r.bottom - 2}, {r.left, r.top}, 8);
    const RECT small = window_rect(added_text());
    EXPECT_EQ(small.right - small.left, 112);
    EXPECT_EQ(small.bottom - small.top, 27);
    p().drag_screen({small.right - 2, small.bottom - 2}, {small.right + 200, small.bottom + 150}, 8);
    const RECT large = window_rect(added_text());
    EXPECT_EQ(large.right - large.left, 112 + 202);
    EXPECT_EQ(large.bottom - large.top, 27 + 152);
    EXPECT_TRUE(p().unanswered().empty());
}

TEST_F(WindowBehaviour, TheDocumentaryDialogStaysOnScreenUnderItsMessage) {
    start_book();
    open_page("Saturn");
    std::vector<uint32_t> before, during;
    bool dialog_visible = false, dialog_over_main = false, back_to_dialog = false;
    p().on_modal("slideshows", [&](forms::Form& f) {
        auto& d = static_cast<slideshows_form&>(f);
        p().advance(5);
        // A strip of the dialog to the left of where the message box stands.
        RECT dr = window_rect(d);
        const RECT strip{dr.left + 4, dr.top + 40, dr.left + 20, dr.bottom - 4};
        before = p().screen_pixels(strip);
        keep_screen("documentary_dialog");
        p().on_modal("amsgbox", [&](forms::Form&) {
            p().advance(5);
            keep_screen("documentary_message");
            during = p().screen_pixels(strip);
            dialog_visible = IsWindowVisible(d.window()) != 0;
            POINT in_strip{strip.left + 10, strip.top + 10};
            dialog_over_main = WindowFromPoint(in_strip) != chapter().window();
            p().key(0x0D);
        });
        d.Text1.Text = std::string("abc");
        p().click("slideshows.Command1");
        p().pump();
        back_to_dialog = forms::active_form() == &d;
        p().click("slideshows.Command2");
    });
    chapter().ItemClicked("Run in Documentary Mode...");
    EXPECT_TRUE(dialog_visible);
    EXPECT_TRUE(dialog_over_main);
    EXPECT_EQ(during, before);
    EXPECT_TRUE(back_to_dialog);
    EXPECT_TRUE(p().unanswered().empty());
}

TEST_F(WindowBehaviour, TheBookmarkDescriptionTakesTheSelectionKeysAndClicks) {
    start_book();
    open_page("Saturn");
    std::string after_word, after_line;
    p().on_modal("Bookmark", [&](forms::Form& f) {
        p().advance(5);
        auto& box = static_cast<forms::TextBox&>(*f.find_control("Text1"));
        p().type("Bookmark.Text1", "Rings of Saturn");
        // A double click on "Saturn" takes the word; typing replaces it.
        const int border = box.border_pixels();
        const int x = border + 2 + forms::detail::measure_text(box.font(), "Rings of Sat").cx;
        p().double_click("Bookmark.Text1", x, 8);
        p().type("Bookmark.Text1", "Jupiter");
        after_word = box.Text;
        // Three clicks take the line; Ctrl+A the whole text.
        p().double_click("Bookmark.Text1", x, 8);
        p().click("Bookmark.Text1", x, 8);
        after_line = box.SelText;
        p().click("Bookmark.Text1", 4, 8);
        display::headless().key_down(VK_CONTROL);
        p().pump();
        display::headless().key('A');
        display::headless().key_up(VK_CONTROL);
        p().pump();
        keep_screen("bookmark_all_selected");
        p().type("Bookmark.Text1", "Moons");
        p().click("Bookmark.command1");
    });
    chapter().ItemClicked("Create Bookmark...");
    EXPECT_EQ(after_word, "Rings of Jupiter");
    EXPECT_EQ(after_line, "Rings of Jupiter");
    EXPECT_EQ(BookmarkNames(0), "Moons");
}

}  // namespace
