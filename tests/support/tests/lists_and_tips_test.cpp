// The run time's drop-down lists, scrolling lists and tool tips, driven the user's way:
// the pointer, the wheel and the keys on the headless screen, and what shows read back
// from the screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/tooltip.h"
#include "platform/forms/window_binding.h"
#include "platform/user/user.h"
#include "tests/support/harness.h"

using namespace forms;
using namespace forms::harness;

namespace {

const char* const kColours[] = {"Black",  "Blue",  "Green",     "Cyan",      "Red",        "Magenta",
                                "Yellow", "White", "Dark Gray", "Dark Blue", "Dark Green", "Dark Cyan"};
constexpr uint32_t kFormGrey = 0xC0C0C0, kWhite = 0xFFFFFF, kNavy = 0x000080, kTipYellow = 0xFFFFE1;

class ListsForm : public Form {
  public:
    ListsForm() : Form("lists") {}
    ComboBox Colour{this, "Colour"};
    ComboBox Low{this, "Low"};  // at the screen's foot
    ListBox Names{this, "Names"};
    ListBox Short{this, "Short"};
    CheckBox Check1{this, "Check1"};
    CommandButton OK{this, "OK"};
    CommandButton Cancel{this, "Cancel"};
    CommandButton Corner{this, "Corner"};  // at the screen's bottom right
    Label Hint{this, "Hint"};
    std::vector<std::string> log;

  protected:
    void design() override {
        BorderStyle = vbBSNone;
        Move(0, 0, 800 * 15, 600 * 15);
        Colour.Move(20 * 15, 20 * 15, 150 * 15, 21 * 15);
        Low.Move(20 * 15, 570 * 15, 150 * 15, 21 * 15);
        for (ComboBox* c : {&Colour, &Low}) {
            c->Style = 2;
            for (const char* s : kColours) c->AddItem(s);
            c->ListIndex = 0;
        }
        Names.Move(300 * 15, 20 * 15, 150 * 15, 100 * 15);
        for (int i = 1; i <= 30; ++i) Names.AddItem("Chapter " + std::to_string(i));
        Short.Move(300 * 15, 200 * 15, 150 * 15, 100 * 15);
        for (const char* s : {"one", "two"}) Short.AddItem(s);
        Check1.Move(20 * 15, 300 * 15, 150 * 15, 20 * 15);
        Check1.Caption = "Check";
        OK.Move(500 * 15, 20 * 15, 100 * 15, 30 * 15);
        OK.Caption = "OK";
        OK.Default = true;
        OK.ToolTipText = "Keep the choices";
        Cancel.Move(500 * 15, 60 * 15, 100 * 15, 30 * 15);
        Cancel.Caption = "Cancel";
        Cancel.Cancel = true;
        Corner.Move(740 * 15, 575 * 15, 50 * 15, 20 * 15);
        Corner.ToolTipText = "A tip too long to fit to the right of the pointer";
        Hint.Move(500 * 15, 200 * 15, 100 * 15, 20 * 15);
        Hint.Caption = "Hint";
        Hint.ToolTipText = "A label's tip";
        Colour.Click = [this] { log.push_back("Colour:" + Colour.Text.get()); };
        Colour.DropDown = [this] { log.push_back("DropDown"); };
        Names.Click = [this] { log.push_back("Names:" + Names.Text.get()); };
        Check1.Click = [this] { log.push_back("Check1"); };
        OK.Click = [this] { log.push_back("OK"); };
        Cancel.Click = [this] { log.push_back("Cancel"); };
    }
};
ListsForm& lists() {
    return form<ListsForm>();
}

RECT screen_rect(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    return r;
}
int row_height(const Control& c) {
    return detail::font_line_height(c.font());
}

class ListsAndTips : public ::testing::Test {
  protected:
    void SetUp() override {
        lists().Show();
        p.pump();
        lists().log.clear();
    }
    // A point of the box (its pixels) on row `i` of its open list.
    POINT on_row(ComboBox& c, int32_t i) {
        RECT box = screen_rect(c.window()), list = screen_rect(c.drop_list().window());
        return POINT{20,
                     list.top - box.top + 1 + (i - c.drop_list().top()) * row_height(c) + row_height(c) / 2};
    }
    // A point of the list box (its pixels) on its scroll bar, `from_top` pixels down.
    static POINT on_bar(ListBox& l, int from_top) {
        RECT r = l.pixel_rect();
        return POINT{r.right - r.left - 2 - ListScroll::width() / 2, 2 + from_top};
    }
    const std::vector<std::string>& log() { return lists().log; }
    // Keeps the screen for a look when TOLVAR_KEEP_SCREENS names a folder.
    void keep_screen(const std::string& name) {
        if (const char* keep = std::getenv("TOLVAR_KEEP_SCREENS"))
            p.save_screen(std::string(keep) + "/" + name + ".png");
    }
    Program p;
};

TEST_F(ListsAndTips, APressOpensTheListUnderTheBoxAndAClickChooses) {
    ListsForm& f = lists();
    const RECT box = screen_rect(f.Colour.window());
    EXPECT_EQ(p.screen_pixel(box.left + 10, box.bottom + 40), kFormGrey);
    p.click("lists.Colour");
    ASSERT_TRUE(f.Colour.drop_list().is_open());
    EXPECT_EQ(log(), std::vector<std::string>{"DropDown"});
    const RECT list = screen_rect(f.Colour.drop_list().window());
    EXPECT_EQ(list.top, box.bottom);
    EXPECT_EQ(list.left, box.left);
    EXPECT_EQ(list.right, box.right);
    EXPECT_EQ(list.bottom - list.top, 8 * row_height(f.Colour) + 2);  // eight rows inside a line
    // On the screen: the list where the form was, with its line, the choice marked.
    EXPECT_EQ(p.screen_pixel(list.left, box.bottom + 40), 0u);
    EXPECT_EQ(p.screen_pixel(list.left + 100, list.top + 1 + 4 * row_height(f.Colour) + 1), kWhite);
    EXPECT_EQ(p.screen_pixel(list.left + 100, list.top + 2), kNavy);
    // The pointer marks the row under it; a click chooses it and the list goes.
    const POINT cyan = on_row(f.Colour, 3);
    p.move_to("lists.Colour", cyan.x, cyan.y);
    EXPECT_EQ(f.Colour.drop_list().marked(), 3);
    keep_screen("drop_down_list");
    EXPECT_EQ(p.screen_pixel(list.left + 100, list.top + 1 + 3 * row_height(f.Colour) + 1), kNavy);
    p.click("lists.Colour", cyan.x, cyan.y);
    EXPECT_FALSE(f.Colour.drop_list().is_open());
    EXPECT_EQ(f.Colour.ListIndex, 3);
    EXPECT_EQ(log(), (std::vector<std::string>{"DropDown", "Colour:Cyan"}));
    EXPECT_EQ(p.screen_pixel(box.left + 10, box.bottom + 40), kFormGrey);
}

TEST_F(ListsAndTips, ReleasingOverARowAfterPressingTheBoxChoosesIt) {
    ListsForm& f = lists();
    const RECT box = screen_rect(f.Colour.window());
    // Press on the box, slide down into the list and let go over the third row.
    const int rh = row_height(f.Colour);
    p.drag("lists.Colour", POINT{20, 10}, POINT{20, box.bottom - box.top + 1 + 2 * rh + rh / 2});
    EXPECT_FALSE(f.Colour.drop_list().is_open());
    EXPECT_EQ(f.Colour.Text.get(), "Green");
}

TEST_F(ListsAndTips, AListWithNoRoomBelowOpensOverTheBox) {
    ListsForm& f = lists();
    p.click("lists.Low");
    ASSERT_TRUE(f.Low.drop_list().is_open());
    EXPECT_EQ(screen_rect(f.Low.drop_list().window()).bottom, screen_rect(f.Low.window()).top);
    keep_screen("drop_down_list_above");
}

TEST_F(ListsAndTips, ClosingWithoutChoosingLeavesTheChoiceAndTheOtherControlsAlone) {
    ListsForm& f = lists();
    struct Case {
        const char* how;
        std::function<void()> close;
    } cases[] = {
        {"Escape", [&] { p.key(VK_ESCAPE); }},
        {"a click on another control", [&] { p.click("lists.Check1"); }},
        {"a click on the form", [&] { p.click("lists.Check1", 40, 60); }},
        {"a second press on the box", [&] { p.click("lists.Colour"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        f.log.clear();
        p.click("lists.Colour");
        p.key(VK_DOWN);  // moves the mark, not the choice
        EXPECT_EQ(f.Colour.drop_list().marked(), 1);
        c.close();
        EXPECT_FALSE(f.Colour.drop_list().is_open());
        EXPECT_EQ(f.Colour.ListIndex, 0);
        EXPECT_EQ(log(), std::vector<std::string>{"DropDown"});  // no Cancel, no Check1
        EXPECT_EQ(f.Check1.Value, vbUnchecked);
        EXPECT_TRUE(f.loaded());
    }
}

TEST_F(ListsAndTips, TheBoxKeysWorkAsTheStandardOnes) {
    ListsForm& f = lists();
    f.Colour.SetFocus();
    struct Case {
        std::function<void()> keys;
        int32_t chosen;
        bool open;
    } cases[] = {
        {[&] { p.key(VK_DOWN); }, 1, false},
        {[&] { p.key(VK_END); }, 11, false},
        {[&] { p.key(VK_HOME); }, 0, false},
        {[&] { p.key(VK_NEXT); }, 7, false},
        {[&] { p.type("lists.Colour", "d"); }, 8, false},  // the next entry with that letter
        {[&] { p.type("lists.Colour", "d"); }, 9, false},
        {[&] { p.key(VK_F1 + 3); }, 9, true},  // F4 opens
        {[&] {
             p.key(VK_UP);
             p.key(VK_UP);
         },
         9, true},
        {[&] { p.key(VK_RETURN); }, 7, false},  // Enter chooses the mark, not the default button
        {[&] {
             user::input_key(VK_MENU, true);
             p.key(VK_DOWN);  // Alt+Down opens too
             user::input_key(VK_MENU, false);
         },
         7, true},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        cases[i].keys();
        EXPECT_EQ(f.Colour.ListIndex, cases[i].chosen);
        EXPECT_EQ(f.Colour.drop_list().is_open(), cases[i].open);
    }
    EXPECT_EQ(std::count(log().begin(), log().end(), "OK"), 0);
}

TEST_F(ListsAndTips, ALongDropDownListScrollsWithItsBarAndTheWheel) {
    ListsForm& f = lists();
    p.click("lists.Colour");
    DropList& d = f.Colour.drop_list();
    ASSERT_TRUE(d.is_open());
    const RECT list = screen_rect(d.window());
    // Twelve colours in eight rows: the bar at the right, its arrow button grey.
    EXPECT_EQ(p.screen_pixel(list.right - 1 - ListScroll::width() / 2, list.top + 3), 0xC0C0C0u);
    const RECT box = screen_rect(f.Colour.window());
    const int bar_x = list.right - 1 - ListScroll::width() / 2 - box.left;
    p.wheel("lists.Colour", -1, 40, list.top - box.top + 20);
    EXPECT_EQ(d.top(), 3);
    p.wheel("lists.Colour", -1, 40, list.top - box.top + 20);
    EXPECT_EQ(d.top(), 4);                                   // no further than the last row
    p.click("lists.Colour", bar_x, list.top - box.top + 3);  // the up arrow
    EXPECT_EQ(d.top(), 3);
    ASSERT_TRUE(d.is_open());
    const POINT last = on_row(f.Colour, 10);
    p.click("lists.Colour", last.x, last.y);
    EXPECT_EQ(f.Colour.Text.get(), "Dark Green");
}

TEST_F(ListsAndTips, AListBoxWithMoreEntriesThanRowsScrollsByBarAndWheel) {
    ListsForm& f = lists();
    ListBox& l = f.Names;
    EXPECT_TRUE(l.scroll_bar_shown());
    EXPECT_FALSE(f.Short.scroll_bar_shown());
    const int rows = l.visible_rows();
    const int32_t last_top = 30 - rows;
    RECT r = l.pixel_rect();
    // On the screen: the bar's arrow button is grey where a short list shows white.
    POINT bar = p.screen_point(l, on_bar(l, 3).x, on_bar(l, 3).y);
    POINT no_bar = p.screen_point(f.Short, on_bar(l, 3).x, on_bar(l, 3).y);
    EXPECT_EQ(p.screen_pixel(bar.x, bar.y), 0xC0C0C0u);
    EXPECT_EQ(p.screen_pixel(no_bar.x, no_bar.y), kWhite);

    p.wheel("lists.Names", -1);
    EXPECT_EQ(l.TopIndex, 3);
    p.wheel("lists.Names", 1);
    EXPECT_EQ(l.TopIndex, 0);
    const int h = r.bottom - r.top - 4;
    p.click("lists.Names", on_bar(l, h - 3).x, on_bar(l, h - 3).y);  // the down arrow
    EXPECT_EQ(l.TopIndex, 1);
    p.click("lists.Names", on_bar(l, h - 20).x, on_bar(l, h - 20).y);  // the track: a page
    EXPECT_EQ(l.TopIndex, 1 + rows - 1);
    // The thumb dragged to the foot shows the last rows.
    p.drag("lists.Names", on_bar(l, 30), on_bar(l, h + 50));
    EXPECT_EQ(l.TopIndex, last_top);
    keep_screen("list_box_scrolled");
    p.wheel("lists.Names", -2);
    EXPECT_EQ(l.TopIndex, last_top);
    EXPECT_TRUE(log().empty()) << "the bar's clicks are not the list's";
    // A row clicked after scrolling is the row under the pointer.
    p.click("lists.Names", 20, 2 + row_height(l) / 2);
    EXPECT_EQ(l.Text.get(), "Chapter " + std::to_string(last_top + 1));
    // Keys keep the choice in view.
    p.key(VK_HOME);
    EXPECT_EQ(l.TopIndex, 0);
    p.key(VK_NEXT);
    EXPECT_EQ(l.ListIndex, rows - 1);
}

TEST_F(ListsAndTips, ATipShowsAfterTheRestAndGoesOnLeavingPressingOrTyping) {
    ListsForm& f = lists();
    p.move_to("lists.OK");
    p.advance(300);
    EXPECT_EQ(tooltip::window(), nullptr) << "not before half a second";
    p.advance(300);
    ASSERT_NE(tooltip::window(), nullptr);
    EXPECT_EQ(tooltip::text(), "Keep the choices");
    keep_screen("tool_tip");
    // Under the pointer, in the tip's look: pale yellow inside a dark line.
    const RECT tip = screen_rect(tooltip::window()), ok = screen_rect(f.OK.window());
    const POINT at = p.screen_point(f.OK);
    EXPECT_GT(tip.top, at.y);
    EXPECT_LT(tip.top, at.y + 30);
    EXPECT_EQ(p.screen_pixel(tip.left, (tip.top + tip.bottom) / 2), 0u);
    EXPECT_EQ(p.screen_pixel(tip.left + 2, tip.top + 2), kTipYellow);
    EXPECT_GT(tip.right - tip.left, 60);
    EXPECT_GE(tip.left, ok.left);

    struct Case {
        const char* how;
        std::function<void()> act;
    } cases[] = {
        {"leaving for the form", [&] { p.move_to("lists.OK", -1, 100); }},
        {"a press", [&] { p.click("lists.OK"); }},
        {"a key", [&] { p.key(VK_SHIFT); }},
        {"the form hidden", [&] { f.Hide(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        f.Show();
        p.move_to("lists.OK", -1, 150);  // on the form, then back on the button
        p.move_to("lists.OK");
        p.advance(600);
        ASSERT_NE(tooltip::window(), nullptr);
        c.act();
        p.advance(150);
        EXPECT_EQ(tooltip::window(), nullptr);
        EXPECT_NE(p.screen_pixel(tip.left + 2, tip.top + 2), kTipYellow);
    }
    // After a press the tip stays away while the pointer stays on the control.
    f.Show();
    p.move_to("lists.OK", -1, 150);
    p.click("lists.OK");
    p.move_to("lists.OK");
    p.advance(1000);
    EXPECT_EQ(tooltip::window(), nullptr);
    // Nothing watches the resting pointer meanwhile: no timer runs, the program sleeps.
    EXPECT_EQ(user::next_timer_due_in(), -1);
    // Leaving ends the pause: back on the control, the tip shows after the rest.
    p.move_to("lists.OK", -1, 150);
    p.move_to("lists.OK");
    p.advance(600);
    EXPECT_NE(tooltip::window(), nullptr);
}

TEST_F(ListsAndTips, TipsOfLabelsFollowTheirTextAndKeepToTheScreen) {
    ListsForm& f = lists();
    p.move_to("lists.Hint");
    p.advance(600);
    ASSERT_NE(tooltip::window(), nullptr);
    EXPECT_EQ(tooltip::text(), "A label's tip");
    f.Hint.ToolTipText = "A longer text for the label's tip";  // the tip takes it at once
    EXPECT_EQ(tooltip::text(), "A longer text for the label's tip");
    f.Hint.ToolTipText = "";
    EXPECT_EQ(tooltip::window(), nullptr);
    f.Hint.ToolTipText = "Back";  // a new tip shows after a rest
    EXPECT_EQ(tooltip::window(), nullptr);
    p.advance(600);
    EXPECT_EQ(tooltip::text(), "Back");

    // No tip on a control without one.
    p.move_to("lists.Check1");
    p.advance(600);
    EXPECT_EQ(tooltip::window(), nullptr);

    // At the screen's bottom right the tip moves left of and over the pointer.
    p.move_to("lists.Corner");
    p.advance(600);
    ASSERT_NE(tooltip::window(), nullptr);
    const RECT tip = screen_rect(tooltip::window());
    const POINT at = p.screen_point(f.Corner);
    keep_screen("tool_tip_corner");
    EXPECT_LE(tip.right, 800);
    EXPECT_LE(tip.bottom, at.y);
    EXPECT_GE(tip.left, 0);
}

}  // namespace
