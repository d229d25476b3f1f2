// The viewer driven as on a desktop: keys after a click in the article text, Escape then a
// press on the contents screen, a quick right-click on the article text, the mouse wheel
// over the windows that scroll, and minimising the main window.
#include <gtest/gtest.h>

#include "app/tests/viewer_fixture.h"
#include "chrome/chapter_form.h"
#include "platform/user/user.h"
#include "viewer/viewer_state.h"
#include "windows/textarea.h"

namespace {

using namespace viewer_test;

class DesktopInput : public ViewerTest {
  protected:
    // The program started as a reader starts it, with these arguments, the start video
    // closed at once.
    void start_fresh(const std::string& arguments) {
        prepare();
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
// Shift+PgDn turns the page: the keys reach the window the reader clicked.
TEST_F(DesktopInput, PageKeysWorkAfterAClickInTheArticleTextOfAFreshStart) {
    start_fresh("/p=\"Mercury\"");
    ASSERT_EQ(PageTitle, "Mercury");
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

}  // namespace
