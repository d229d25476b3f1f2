// The viewer driven as on a desktop: keys after a click in the article text, Escape then a
// press on the contents screen, a quick right-click on the article text, the mouse wheel
// over the windows that scroll, and minimising the main window.
#include <gtest/gtest.h>

#include "app/tests/viewer_fixture.h"
#include "chrome/chapter_form.h"
#include "dictionary/dictionary_form.h"
#include "media/picture_bar.h"
#include "platform/user/user.h"
#include "search/itemsearch.h"
#include "textengine/textengine_state.h"
#include "usertools/notes.h"
#include "viewer/viewer_state.h"
#include "windows/ccaption.h"
#include "windows/textarea.h"

namespace {

using namespace viewer_test;

class DesktopInput : public ViewerTest {
  protected:
    // The program started as a reader starts it, with these arguments, the start video
    // closed at once.
    void start_fresh(const std::string& arguments, const std::string& notes = {}) {
        prepare();
        if (!notes.empty()) write_file(windows_file("tolvar99.uat"), notes);
        p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
        ASSERT_TRUE(start_and_show(arguments));
        p().advance(2000);
    }
    // A press and release of the right button at a screen point, queued together as a
    // quick click comes, so that the release reaches a menu the press opens.
    void quick_right_click(POINT at) {
        user::input_mouse_move(at.x, at.y);
        user::input_mouse_button(user::MouseButton::Right, true, at.x, at.y);
        user::input_mouse_button(user::MouseButton::Right, false, at.x, at.y);
        p().pump();
    }
};

// A fresh start on a page, a click in the article text, then PgDn scrolls the text and
// Shift+PgDn turns the page: the keys reach the window the reader clicked, also when the
// page's note window opened at start and took the activation.
TEST_F(DesktopInput, PageKeysWorkAfterAClickInTheArticleTextOfAFreshStart) {
    for (const std::string notes : {"", "[USERTEXT]\r\n\"Mercury\"=A note on this page\r\n"}) {
        SCOPED_TRACE(notes.empty() ? "no note" : "a note on the page");
        start_fresh("/p=\"Mercury\"", notes);
        ASSERT_EQ(PageTitle, "Mercury");
        if (!notes.empty())
            ASSERT_TRUE(forms::form_instance<added_text_form>() && added_text().Visible.get());
        textarea_form& ta = textarea();
        ASSERT_TRUE(ta.VScroll1.Visible.get());
        p().click("textarea.Picture1", 40, 60);
        p().key(VK_NEXT);
        p().advance(50);
        EXPECT_EQ(ta.VScroll1.Value.get(), 1);
        p().key(VK_NEXT, true);
        p().advance(50);
        EXPECT_EQ(PageTitle, "Venus");
        // The keys do not go round in circles: nothing is left to type.
        EXPECT_FALSE(user::input_pending());
    }
}

// Escape on the contents screen of a fresh start, then a press on a contents item or the
// help button: its menu opens at the first press.
TEST_F(DesktopInput, EscapeThenTheFirstPressOpensTheContentsMenu) {
    for (POINT at : {POINT{80 + 318, 105 + 142}, POINT{732, 12}}) {
        SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
        start_fresh("");
        ASSERT_TRUE(chapter().tcontents.Visible.get());
        p().key(VK_ESCAPE);
        p().advance(300);
        bool opened = false;
        p().while_menu_open([&] { opened = true; });
        user::input_mouse_move(at.x, at.y);
        user::input_mouse_button(user::MouseButton::Left, true, at.x, at.y);
        user::input_mouse_button(user::MouseButton::Left, false, at.x, at.y);
        p().advance(50);
        EXPECT_TRUE(opened);
    }
}

// A quick right-click on the article text leaves its menu open with nothing chosen, also
// near the bottom of the screen, where the menu opens above the pointer.
TEST_F(DesktopInput, AQuickRightClickOnTheArticleTextLeavesItsMenuOpen) {
    start_fresh("/p=\"Mercury\"");
    textarea_form& ta = textarea();
    RECT text;
    GetWindowRect(ta.Picture1.window(), &text);
    for (int y : {text.top + 60, text.bottom - 10}) {
        SCOPED_TRACE(y);
        const POINT at{text.left + 40, y};
        RECT menu{};
        p().while_menu_open([&] { GetWindowRect(user::top_level_windows().back(), &menu); });
        quick_right_click(at);
        p().advance(50);
        // The menu stayed open after the release, with a corner at the pointer.
        EXPECT_TRUE(menu.left == at.x || menu.right == at.x) << menu.left << " " << menu.right;
        EXPECT_TRUE(menu.top == at.y || menu.bottom == at.y) << menu.top << " " << menu.bottom;
        EXPECT_TRUE(p().unanswered().empty());  // no Font dialog opened unasked
        EXPECT_EQ(ta.Visible.get(), true);      // "Hide Menu" was not chosen either
    }
}

// The wheel over each window that a scroll bar serves turns that bar, a notch forward and a
// notch back, and the window's own handlers move what it shows: the article text, the search
// results, the caption window, the dictionary's headword list and definition, and a zoomed
// picture moves its view as its own bar's arrows do.
TEST_F(DesktopInput, TheWheelTurnsTheScrollBarOfTheWindowUnderThePointer) {
    start_book();
    auto turn = [this](const char* where, forms::ScrollBar& bar) {
        SCOPED_TRACE(where);
        ASSERT_TRUE(bar.Visible.get());
        ASSERT_GT(bar.Max.get(), bar.Min.get());
        const int16_t before = bar.Value;
        RECT shows{};
        GetWindowRect(p().control(where).window(), &shows);
        const std::vector<uint32_t> before_pixels = p().screen_pixels(shows);
        // A notch towards the user moves on, unless the bar is at its end already.
        const int notch = before < bar.Max.get() ? -1 : 1;
        p().wheel(where, notch);
        p().advance(20);
        EXPECT_EQ(bar.Value.get() > before, notch < 0);
        EXPECT_NE(bar.Value.get(), before);
        EXPECT_NE(p().screen_pixels(shows), before_pixels);  // the window's text moved
        p().wheel(where, -notch);
        p().advance(20);
        EXPECT_EQ(bar.Value.get(), before);
    };

    open_page("Saturn");
    turn("textarea.Picture1", textarea().VScroll1);

    // The caption window of a picture with a long caption: the fourth of this page's.
    open_page("Zoom Gallery: Wide and Tall Pictures");
    for (int i = 0; i < 3; ++i) {
        p().click("chapter.picbar", 1 * 31 + 12, 8);  // Next Image
        p().advance(5);
    }
    p().click("chapter.picbar", 3 * 31 + 12, 8);  // Caption
    p().advance(5);
    turn("ccaption.HyperText2", ccaption().VScroll2);

    // A zoomed picture moves its view as its own bar's arrows do.
    ZOOM_IN_PICTURE();
    ZOOM_IN_PICTURE();
    p().advance(20);
    RECT pane{};
    GetWindowRect(chapter().picbuf1.window(), &pane);
    const std::vector<uint32_t> top_left = p().screen_pixels(pane);
    p().wheel("chapter.picbuf1", -1);
    p().advance(20);
    EXPECT_NE(p().screen_pixels(pane), top_left);
    p().wheel("chapter.picbuf1", 1);
    p().advance(20);
    EXPECT_EQ(p().screen_pixels(pane), top_left);

    // The search results of a word found on many pages.
    p().click("chapter.sound", 55 + 27, 10);
    p().advance(5);
    word_search("planet");
    turn("itemsearch.Picture1", itemsearch().VScroll1);

    HitWord1 = "telescope";
    p().on_modal("Dictionary", [&](forms::Form& f) {
        p().advance(5);
        auto& d = static_cast<Dictionary_form&>(f);
        turn("Dictionary.picEntries", d.vscEntries);
        turn("Dictionary.Picture1", d.VScroll1);
        p().click("Dictionary.closeit");
    });
    textarea().Picture1_DblClick();
}

// The main window's minimise button on a 1024 x 768 screen: the main window and the article
// window leave the screen, a bar with the title waits at its foot, and a click on the bar
// brings both back as they were.
TEST_F(DesktopInput, TheMinimisedMainWindowComesBackFromItsBar) {
    start_book_on({1024, 768, 32, 15});
    open_page("Saturn");
    chapter_form& m = chapter();
    RECT text{};
    GetWindowRect(textarea().Picture1.window(), &text);
    const std::vector<uint32_t> screen = p().screen_pixels(RECT{0, 0, 1024, 700});
    p().click("chapter.min");
    p().advance(50);
    EXPECT_EQ(m.WindowState.get(), forms::vbMinimized);
    EXPECT_NE(p().screen_pixels(RECT{0, 0, 1024, 700}), screen);
    RECT bar{};
    ASSERT_TRUE(user::screen_place(m.window(), &bar));
    EXPECT_GE(bar.top, 700);
    EXPECT_FALSE(user::screen_place(textarea().window(), &text));  // gone with its owner
    user::input_mouse_move(bar.left + 20, bar.top + 5);
    user::input_mouse_button(user::MouseButton::Left, true, bar.left + 20, bar.top + 5);
    user::input_mouse_button(user::MouseButton::Left, false, bar.left + 20, bar.top + 5);
    p().advance(50);
    EXPECT_EQ(m.WindowState.get(), forms::vbNormal);
    EXPECT_TRUE(user::screen_place(textarea().window(), &text));
    EXPECT_EQ(p().screen_pixels(RECT{0, 0, 1024, 700}), screen);
}

}  // namespace
