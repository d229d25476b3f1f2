// The text box as a user works it, through the keys and the mouse of the headless
// display: the view follows the caret, the scroll bar scrolls, keys and drags select, the
// clipboard keys and undo edit, and text crosses to the desktop's clipboard with its
// line ends.
#include <gtest/gtest.h>

#include "platform/display/display.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/tests/headless_forms.h"
#include "platform/forms/window_binding.h"
#include "platform/gdi/dc.h"
#include "platform/user/user.h"

using namespace forms;

namespace {

class BoxForm : public Form {
  public:
    BoxForm() : Form("boxes") {}
    TextBox Text1{this, "Text1"};  // many lines with a vertical bar
    TextBox Text2{this, "Text2"};  // one line
    int changes = 0;

  protected:
    void design() override {
        Move(0, 0, 6000, 4500);
        Text1.Move(300, 300, 2400, 900);
        Text1.MultiLine = true;
        Text1.ScrollBars = 2;
        Text1.Text = "";
        Text2.Move(300, 1500, 1200, 285);
        Text2.Text = "";
        Text1.Change = [this] { ++changes; };
    }
};

class TextBoxes : public test::HeadlessForms {
  protected:
    void SetUp() override {
        HeadlessForms::SetUp();
        f().Show();
        f().Text1.SetFocus();
        hl->advance(10);
    }
    BoxForm& f() { return form<BoxForm>(); }
    // A key with Ctrl and/or Shift held.
    void chord(int vk, bool ctrl, bool shift = false) {
        if (ctrl) hl->key_down(VK_CONTROL);
        if (shift) hl->key_down(VK_SHIFT);
        hl->advance(1);
        hl->key(vk);
        if (shift) hl->key_up(VK_SHIFT);
        if (ctrl) hl->key_up(VK_CONTROL);
        hl->advance(10);
    }
    // A point of a box on the screen, from its top-left pixel.
    POINT at(const TextBox& box, int x, int y) {
        POINT p = detail::offset_in_host(box);
        p.x += x, p.y += y;
        ClientToScreen(detail::host_window(box), &p);
        return p;
    }
    int rows(const TextBox& box) {
        return (box.client_pixels().cy - 1) / detail::font_line_height(box.font());
    }
};

TEST_F(TextBoxes, ManyLinesKeepTheCaretInViewAndTheBarScrollsThem) {
    for (bool bar : {true, false}) {
        SCOPED_TRACE(bar ? "with a bar" : "without bars");
        TextBox& b = f().Text1;
        b.ScrollBars = bar ? 2 : 0;
        b.Text = "";
        for (int i = 1; i <= 14; ++i) {
            hl->type("line " + std::to_string(i));
            hl->key(VK_RETURN);
        }
        hl->type("end");
        hl->advance(10);
        // The caret's line (the 15th) is the last one shown.
        ASSERT_EQ(b.line_count(), 15);
        EXPECT_EQ(b.top_line(), 15 - rows(b));
        chord(VK_HOME, true);
        EXPECT_EQ(b.top_line(), 0);
        chord(VK_END, true);
        EXPECT_EQ(b.top_line(), 15 - rows(b));
    }
    // The bar's arrows step a line, its track a page.
    TextBox& b = f().Text1;
    b.ScrollBars = 2;
    chord(VK_HOME, true);
    const RECT r = b.pixel_rect();
    const int w = r.right - r.left, h = r.bottom - r.top, bar = GetSystemMetrics(SM_CXVSCROLL);
    const POINT down = at(b, w - 2 - bar / 2, h - 2 - bar / 2), up = at(b, w - 2 - bar / 2, 2 + bar / 2);
    hl->click(down.x, down.y);
    hl->advance(10);
    EXPECT_EQ(b.top_line(), 1);
    const POINT track = at(b, w - 2 - bar / 2, h - 2 - bar - 2);
    hl->click(track.x, track.y);
    hl->advance(10);
    EXPECT_EQ(b.top_line(), 1 + rows(b) - 1);
    hl->click(up.x, up.y);
    hl->advance(10);
    EXPECT_EQ(b.top_line(), rows(b) - 1);
    // The caret stays where it was: typing brings it back into view.
    hl->type("x");
    hl->advance(10);
    EXPECT_EQ(b.top_line(), 0);
    // An arrow held down steps again and again; the thumb dragged to the bar's end shows
    // the last lines.
    hl->mouse_down(down.x, down.y);
    hl->advance(1);
    hl->advance(ScrollBar::kRepeatDelayMs + 4 * ScrollBar::kRepeatRateMs + 5);
    hl->mouse_up(down.x, down.y);
    hl->advance(10);
    EXPECT_GE(b.top_line(), 4);
    const int32_t held = b.top_line();
    chord(VK_HOME, true);
    const POINT thumb = at(b, w - 2 - bar / 2, 2 + bar + 3);
    hl->mouse_down(thumb.x, thumb.y);
    hl->mouse_move(thumb.x, thumb.y + h);
    hl->mouse_up(thumb.x, thumb.y + h);
    hl->advance(10);
    EXPECT_EQ(b.top_line(), 15 - rows(b));
    EXPECT_GT(b.top_line(), held - 5);
    // A drag that leaves the box at its top scrolls up line by line, selecting on.
    chord(VK_END, true);
    const POINT in = at(b, 20, h - 8), above = at(b, 20, -20);
    hl->mouse_down(in.x, in.y);
    hl->mouse_move(above.x, above.y);
    hl->advance(1);
    hl->advance(ScrollBar::kRepeatRateMs * 30);
    hl->mouse_up(above.x, above.y);
    hl->advance(10);
    EXPECT_EQ(b.top_line(), 0);
    EXPECT_LT(b.SelStart, 8);  // on the first line, under the pointer
    EXPECT_GT(b.SelLength, 100);
}

TEST_F(TextBoxes, AHorizontalBarKeepsLinesWholeAndScrollsAcross) {
    TextBox& b = f().Text1;
    b.ScrollBars = 3;
    hl->type("a line far longer than the box is wide, kept whole");
    hl->advance(10);
    EXPECT_EQ(b.line_count(), 1);
    EXPECT_GT(b.left_offset(), 0);
    chord(VK_HOME, false);
    EXPECT_EQ(b.left_offset(), 0);
    // The horizontal bar's right arrow scrolls across.
    const RECT r = b.pixel_rect();
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    const POINT right = at(b, r.right - r.left - 2 - bar - bar / 2, r.bottom - r.top - 2 - bar / 2);
    hl->click(right.x, right.y);
    hl->advance(10);
    EXPECT_GT(b.left_offset(), 0);
}

TEST_F(TextBoxes, OneLineScrollsAcrossToTheCaret) {
    TextBox& b = f().Text2;
    b.SetFocus();
    hl->type("a line far longer than the narrow box shows at once");
    hl->advance(10);
    EXPECT_GT(b.left_offset(), 0);
    chord(VK_HOME, false);
    EXPECT_EQ(b.left_offset(), 0);
}

TEST_F(TextBoxes, TabAndShiftTabMoveTheFocusOnFromABox) {
    hl->type("first");
    chord(VK_TAB, false);
    EXPECT_EQ(f().get_ActiveControl(), &f().Text2);
    hl->type("second");
    chord(VK_TAB, false, true);
    EXPECT_EQ(f().get_ActiveControl(), &f().Text1);
    hl->advance(10);
    EXPECT_EQ(f().Text1.Text.get(), "first");
    EXPECT_EQ(f().Text2.Text.get(), "second");
}

TEST_F(TextBoxes, KeysAndDragsSelect) {
    TextBox& b = f().Text1;
    struct Case {
        const char* what;
        int32_t caret;
        std::vector<std::pair<int, int>> keys;  // key, 1 Shift / 2 Ctrl+Shift
        const char* selected;
    } cases[] = {
        {"Shift+Right twice", 0, {{VK_RIGHT, 1}, {VK_RIGHT, 1}}, "al"},
        {"Shift+End", 6, {{VK_END, 1}}, "beta"},
        {"Shift+Home", 4, {{VK_HOME, 1}}, "alph"},
        {"Shift+Down", 0, {{VK_DOWN, 1}}, "alpha beta\r\n"},
        {"Ctrl+Shift+Right", 0, {{VK_RIGHT, 2}}, "alpha "},
        {"Ctrl+Shift+End", 10, {{VK_END, 2}}, "\r\ngamma"},
        {"Shift+Left over a line break", 12, {{VK_LEFT, 1}}, "\r\n"},
    };
    for (const Case& c : cases) {
        b.Text = "alpha beta\r\ngamma";
        b.SelStart = c.caret;
        for (auto [key, mods] : c.keys) chord(key, mods == 2, true);
        EXPECT_EQ(b.SelText.get(), c.selected) << c.what;
        EXPECT_EQ(b.SelLength, int32_t(std::string(c.selected).size())) << c.what;
    }
    // Typing replaces the selection.
    b.Text = "alpha beta\r\ngamma";
    b.SelStart = 6;
    chord(VK_END, false, true);
    hl->type("delta");
    hl->advance(10);
    EXPECT_EQ(b.Text.get(), "alpha delta\r\ngamma");
    // A drag from the start of the first line to the end of the second selects both;
    // what a drag selects is the desktop's PRIMARY selection.
    const int lh = detail::font_line_height(b.font());
    const POINT from = at(b, 3, 3), to = at(b, 120, 2 + lh + lh / 2);
    hl->mouse_down(from.x, from.y);
    hl->mouse_move(to.x, to.y);
    hl->mouse_up(to.x, to.y);
    hl->advance(10);
    EXPECT_EQ(b.SelText.get(), "alpha delta\r\ngamma");
    EXPECT_EQ(hl->desktop_primary(), "alpha delta\ngamma");
}

TEST_F(TextBoxes, ClipboardKeysAndUndoEdit) {
    TextBox& b = f().Text1;
    b.Text = "one\r\ntwo";
    f().changes = 0;
    chord('A', true);
    chord('C', true);
    EXPECT_EQ(user::clipboard_text(), "one\r\ntwo");
    EXPECT_EQ(hl->desktop_clipboard(), "one\ntwo");  // LF on the desktop
    chord(VK_END, true);
    chord('V', true);
    EXPECT_EQ(b.Text.get(), "one\r\ntwoone\r\ntwo");
    chord('Z', true);  // undo the paste
    EXPECT_EQ(b.Text.get(), "one\r\ntwo");
    chord('Z', true);  // and again forth
    EXPECT_EQ(b.Text.get(), "one\r\ntwoone\r\ntwo");
    // Shift+Delete cuts, Shift+Insert pastes, Ctrl+Insert copies, Ctrl+X cuts.
    b.SelStart = 0;
    chord(VK_RIGHT, true, true);
    chord(VK_DELETE, false, true);
    EXPECT_EQ(b.Text.get(), "\r\ntwoone\r\ntwo");
    chord(VK_INSERT, false, true);
    chord(VK_INSERT, false, true);
    EXPECT_EQ(b.Text.get(), "oneone\r\ntwoone\r\ntwo");
    chord(VK_HOME, false, true);
    chord(VK_INSERT, true);
    EXPECT_EQ(user::clipboard_text(), "oneone");
    chord('X', true);
    EXPECT_EQ(b.Text.get(), "\r\ntwoone\r\ntwo");
    EXPECT_GT(f().changes, 0);
    // Text another program copied comes in with CR LF line ends.
    hl->set_desktop_clipboard("from\nthe desktop");
    chord('V', true);
    EXPECT_EQ(b.Text.get(), "from\r\nthe desktop\r\ntwoone\r\ntwo");
    // A locked box selects and copies but does not change.
    b.Locked = true;
    const int before = f().changes;
    chord('A', true);
    chord('C', true);
    EXPECT_EQ(user::clipboard_text(), b.Text.get());
    for (int key : {int('X'), int('V'), int('Z')}) chord(key, true);
    hl->type("x");
    hl->advance(10);
    chord(VK_DELETE, false);
    EXPECT_EQ(b.Text.get(), "from\r\nthe desktop\r\ntwoone\r\ntwo");
    EXPECT_EQ(f().changes, before);
}

// A line break is one step of the caret and of the deleting keys however it is written
// (CR LF, an LF alone, a CR alone), and only the break: the letters beside it stay.
TEST_F(TextBoxes, EveryLineBreakIsOneStepOfTheCaretAndTheDeletingKeys) {
    struct Case {
        const char* text;
        int32_t after_break;  // "ab" and the break before it
    };
    TextBox& b = f().Text1;
    for (const Case& c : {Case{"ab\r\ncd", 4}, Case{"ab\ncd", 3}, Case{"ab\rcd", 3}}) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
        b.Text = c.text;
        b.SelStart = c.after_break;
        chord(VK_LEFT, false);
        EXPECT_EQ(b.SelStart.get(), 2) << "Left steps back over the break alone";
        chord(VK_LEFT, false);
        EXPECT_EQ(b.SelStart.get(), 1);
        b.SelStart = 2;
        chord(VK_RIGHT, false);
        EXPECT_EQ(b.SelStart.get(), c.after_break) << "Right steps over the break alone";
        chord(VK_RIGHT, false);
        EXPECT_EQ(b.SelStart.get(), c.after_break + 1);
        // Shift+Left from after the break selects the break, no letter.
        b.SelStart = c.after_break;
        chord(VK_LEFT, false, true);
        EXPECT_EQ(b.SelText.get(), std::string(c.text).substr(2, static_cast<size_t>(c.after_break - 2)));
        b.SelStart = c.after_break;
        hl->key(VK_BACK);
        hl->advance(10);
        EXPECT_EQ(b.Text.get(), "abcd") << "Backspace takes the break";
        b.Text = c.text;
        b.SelStart = 2;
        chord(VK_DELETE, false);
        EXPECT_EQ(b.Text.get(), "abcd") << "Delete takes the break";
    }
}

// The note scrolled to its end and then made wider and taller: the view keeps the text it
// showed, the last line at the box's foot (not an empty box past the text's end); a click then puts the caret
// where it lands and selects nothing, and a key typed there replaces nothing.
TEST_F(TextBoxes, AResizedBoxKeepsItsViewAndAClickThenPlacesTheCaret) {
    TextBox& b = f().Text1;
    std::string note;
    for (int i = 1; i <= 40; ++i) note += (i > 1 ? "\r\n" : "") + std::string("line ") + std::to_string(i);
    note += " with words enough to wrap over a few lines of the narrow box";
    b.Text = note;
    chord(VK_END, true);
    ASSERT_GT(b.top_line(), 0);
    const int32_t lines_before = b.line_count();
    b.Move(300, 300, 5400, 3900);  // wider (fewer lines) and taller
    hl->advance(10);
    ASSERT_LT(b.line_count(), lines_before);
    EXPECT_EQ(b.top_line(), std::max(0, b.line_count() - rows(b))) << "the last line at the foot";
    EXPECT_GT(b.top_line(), 0);
    const POINT mid = at(b, 40, b.client_pixels().cy / 2);
    hl->click(mid.x, mid.y);
    hl->advance(10);
    EXPECT_EQ(b.SelLength.get(), 0) << "the click selected";
    const int32_t caret = b.SelStart;
    EXPECT_LT(caret, static_cast<int32_t>(note.size()));
    hl->type("X");
    hl->advance(10);
    EXPECT_EQ(b.Text.get(),
              note.substr(0, static_cast<size_t>(caret)) + "X" + note.substr(static_cast<size_t>(caret)));
}

}  // namespace

namespace {

TEST_F(TextBoxes, TheBoxsMenuOpensUnlessTheFormOpensItsOwn) {
    TextBox& b = f().Text2;
    b.Text = "some words";
    b.SetFocus();
    bool own = true;
    b.MouseUp = [&](int16_t button, int16_t, float, float) {
        if (button != vbRightButton || !own) return;
        HMENU menu = CreatePopupMenu();
        AppendMenuA(menu, MF_STRING, 1, "The form's own");
        TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, detail::host_window(b), nullptr);
        DestroyMenu(menu);
    };
    const POINT p = at(b, 10, 5);
    for (bool form_menu : {true, false}) {
        own = form_menu;
        const unsigned before = user::popup_menus_opened();
        hl->on_idle([] { EndMenu(); });  // the menu that opens closes unchosen
        hl->click(p.x, p.y, user::MouseButton::Right);
        hl->advance(10);
        EXPECT_EQ(user::popup_menus_opened(), before + 1) << (form_menu ? "the form's menu" : "the box's");
    }
    // A right click leaves the caret where it was.
    EXPECT_EQ(b.SelStart, 0);
}

}  // namespace

namespace {

// Two boxes alike: one edited key by key, the other given the edited text whole.
class EditedAndFreshForm : public Form {
  public:
    EditedAndFreshForm() : Form("twins") {}
    TextBox Edited{this, "Edited"}, Fresh{this, "Fresh"}, Other{this, "Other"};

  protected:
    void design() override {
        Move(0, 0, 9000, 6000);
        for (TextBox* b : {&Edited, &Fresh}) {
            b->MultiLine = true;
            b->ScrollBars = 2;
            b->Text = "";
        }
        Edited.Move(150, 150, 2700, 1500);
        Fresh.Move(3150, 150, 2700, 1500);
        Other.Move(150, 2000, 1200, 285);
    }
};

class TwinBoxes : public test::HeadlessForms {
  protected:
    EditedAndFreshForm& f() { return form<EditedAndFreshForm>(); }
    // The edited box's pixels as they are on the screen.
    std::vector<COLORREF> edited_pixels() {
        const HWND host = detail::host_window(f().Edited);
        const POINT a = detail::offset_in_host(f().Edited);
        const RECT r = f().Edited.pixel_rect();
        HDC dc = GetDC(host);
        std::vector<COLORREF> pixels =
            gdi::get_pixels(dc, {a.x, a.y, a.x + r.right - r.left, a.y + r.bottom - r.top});
        ReleaseDC(host, dc);
        return pixels;
    }
    // True when what the edits and moves painted of the edited box (a line or a few at a
    // time) is what a paint of the whole box shows.
    bool painted_as_a_whole() {
        const std::vector<COLORREF> painted = edited_pixels();
        f().Edited.invalidate();
        hl->advance(10);
        return painted == edited_pixels();
    }
    // The pixels in which the two boxes differ, each with its caret at `at` after a view
    // from the text's start, neither with the focus.
    int differing_with_caret_at(int32_t at) {
        for (TextBox* b : {&f().Edited, &f().Fresh}) {
            b->SelStart = 0;
            b->SelStart = at;
        }
        hl->advance(10);
        const POINT a = detail::offset_in_host(f().Edited), b = detail::offset_in_host(f().Fresh);
        const SIZE size = f().Edited.client_pixels();
        HDC edited = GetDC(detail::host_window(f().Edited)), fresh = GetDC(detail::host_window(f().Fresh));
        const std::vector<COLORREF> in_edited =
                                        gdi::get_pixels(edited, {a.x, a.y, a.x + size.cx, a.y + size.cy}),
                                    in_fresh =
                                        gdi::get_pixels(fresh, {b.x, b.y, b.x + size.cx, b.y + size.cy});
        int differing = 0;
        for (size_t i = 0; i < in_edited.size(); ++i) differing += in_edited[i] != in_fresh[i];
        ReleaseDC(detail::host_window(f().Edited), edited);
        ReleaseDC(detail::host_window(f().Fresh), fresh);
        // A click in the middle of each lands on the same place of the text.
        std::vector<int32_t> clicked;
        for (TextBox* box : {&f().Fresh, &f().Edited}) {
            const POINT o = detail::offset_in_host(*box);
            POINT p{o.x + size.cx / 2, o.y + size.cy / 2};
            ClientToScreen(detail::host_window(*box), &p);
            hl->advance(1000);
            hl->click(p.x, p.y);
            hl->advance(10);
            clicked.push_back(box->get_SelStart());
        }
        f().Other.SetFocus();
        return differing + (clicked[0] != clicked[1]);
    }
};

// Edits at line starts, ends and middles (words that move up or down a line, words wider
// than the box, runs of blanks, line breaks made and removed) leave the edited box showing
// what a box given the whole text shows, word-wrapped or under a horizontal bar.
TEST_F(TwinBoxes, EditsLayOutAsTheWholeTextLaidOutAnew) {
    f().Show();
    for (int16_t bars : {2, 3}) {
        SCOPED_TRACE(bars == 2 ? "word-wrapped" : "under a horizontal bar");
        for (TextBox* b : {&f().Edited, &f().Fresh}) b->ScrollBars = bars;
        TextBox& e = f().Edited;
        e.Text =
            "The first line of a note, long enough to wrap twice in the box.\r\n\r\n"
            "Averyveryverylongwordwiderthantheboxitself and then    some blanks   and words.\r\n"
            "Short.\r\nA last paragraph of a few words that wraps once or twice more.";
        // A paragraph long enough that its line is measured from marks along it.
        for (int i = 0; i < 200; ++i) e.SelText = " and again" + std::to_string(i);
        const struct Edit {
            const char* typed;
            int vk, times;
        } edits[] = {{"word ", 0, 0},         {"Wwwwwwwwwwwwwwwwwwwwwwwwwwwww", 0, 0},
                     {nullptr, VK_RETURN, 1}, {nullptr, VK_BACK, 3},
                     {nullptr, VK_DELETE, 5}, {"   ", 0, 0},
                     {nullptr, VK_BACK, 1},   {"x", 0, 0}};
        for (int step = 0; step < 100; ++step) {
            const int32_t len = static_cast<int32_t>(e.get_Text().size());
            e.SetFocus();
            e.SelStart = (step * 97 + bars) % (len + 1);
            const Edit& edit = edits[step % std::size(edits)];
            if (edit.typed) hl->type(edit.typed);
            for (int i = 0; i < edit.times; ++i) hl->key(edit.vk);
            hl->advance(10);
            ASSERT_TRUE(painted_as_a_whole()) << "after step " << step;
            // A word typed at a line's start pushes words on into the lines below.
            hl->key(VK_HOME);
            hl->type("Ww ");
            hl->advance(10);
            ASSERT_TRUE(painted_as_a_whole()) << "after a word at a line's start, step " << step;
            // Shift and an arrow, and a click further down: only their lines are painted.
            hl->key_down(VK_SHIFT);
            hl->key(step % 2 ? VK_UP : VK_DOWN);
            hl->key_up(VK_SHIFT);
            hl->advance(10);
            ASSERT_TRUE(painted_as_a_whole()) << "after Shift and an arrow, step " << step;
            POINT p = detail::offset_in_host(e);
            p.x += 20 + step % 100, p.y += 8 + (step * 7) % (e.client_pixels().cy - 10);
            ClientToScreen(detail::host_window(e), &p);
            hl->advance(1000);
            hl->click(p.x, p.y);
            hl->advance(10);
            ASSERT_TRUE(painted_as_a_whole()) << "after a click, step " << step;
            f().Other.SetFocus();
            f().Fresh.Text = e.get_Text();
            ASSERT_EQ(e.line_count(), f().Fresh.line_count()) << "after step " << step;
            const int32_t now = static_cast<int32_t>(e.get_Text().size());
            for (int32_t at : {int32_t{0}, now / 3, now * 2 / 3, now})
                ASSERT_EQ(differing_with_caret_at(at), 0) << "after step " << step << ", caret at " << at;
        }
    }
}

// A line of 200,000 characters in a box of one line: a click at its end puts the caret
// where the end of the line shows, and typing there shows what is typed.
TEST_F(TextBoxes, AVeryLongLineTakesClicksAndKeysAtItsEnd) {
    TextBox& b = f().Text2;
    std::string line;
    for (int i = 0; line.size() < 200000; ++i) line += "word" + std::to_string(i) + " ";
    b.SetFocus();
    b.Text = line;
    hl->key(VK_END);
    hl->advance(10);
    const int32_t len = static_cast<int32_t>(line.size());
    ASSERT_EQ(b.get_SelStart(), len);
    // The box shows the line's end: a click in its middle lands at the boundary nearest the
    // pointer, a few words back.
    const int border = b.border_pixels(), lh = detail::font_line_height(b.font());
    const int x = border + b.client_pixels().cx / 2;
    const POINT p = at(b, x, border + 1 + lh / 2);
    hl->advance(1000);
    hl->click(p.x, p.y);
    hl->advance(10);
    const int32_t clicked = b.get_SelStart();
    EXPECT_LT(clicked, len);
    EXPECT_GT(clicked, len - 60);
    const int shown_at =
        border + 2 - b.left_offset() + detail::measure_text(b.font(), line.substr(0, clicked)).cx;
    EXPECT_LE(std::abs(shown_at - x), detail::measure_text(b.font(), "W").cx / 2 + 1);
    hl->type("Z");
    hl->advance(10);
    EXPECT_EQ(b.get_Text().substr(static_cast<size_t>(clicked), 1), "Z");
    EXPECT_EQ(b.get_Text().size(), line.size() + 1);
}

}  // namespace

namespace {

// A dialog that sees every key first (as the book's windows do: page keys turn pages, F1
// opens help), with a box, a Cancel button and a window of its own it can own.
class KeyPreviewDialog : public Form {
  public:
    KeyPreviewDialog() : Form("preview") {}
    TextBox Box{this, "Box"};
    CommandButton Quit{this, "Quit"};
    std::vector<int16_t> previewed;
    int cancelled = 0;

  protected:
    void design() override {
        Move(0, 0, 6000, 4500);
        KeyPreview = true;
        Box.Move(300, 300, 3000, 1200);
        Box.MultiLine = true;
        Box.Text = "one two\r\nthree four\r\nfive";
        Quit.Move(300, 2000, 1200, 400);
        Quit.Cancel = true;
        Quit.Click = [this] { ++cancelled; };
    }
    void Form_KeyDown(int16_t& key, int16_t) override { previewed.push_back(key); }
};

class DialogOwnerForm : public Form {
  public:
    DialogOwnerForm() : Form("owner") {}

  protected:
    void design() override { Move(0, 0, 9000, 6000); }
};

class PreviewingForms : public test::HeadlessForms {
  protected:
    KeyPreviewDialog& f() { return form<KeyPreviewDialog>(); }
};

// The keys that move the caret or edit (with or without Shift and Ctrl) stay in the focused
// box; the form still sees the others first.
TEST_F(PreviewingForms, TheEditingKeysStayInTheFocusedBox) {
    f().Show();
    f().Box.SetFocus();
    hl->advance(10);
    const int editing[] = {VK_PRIOR, VK_NEXT,  VK_END,  VK_HOME,   VK_LEFT,
                           VK_UP,    VK_RIGHT, VK_DOWN, VK_INSERT, VK_DELETE};
    for (int held : {0, VK_SHIFT, VK_CONTROL}) {
        for (int vk : editing) {
            SCOPED_TRACE(std::to_string(held) + " " + std::to_string(vk));
            f().previewed.clear();
            f().Box.SelStart = 9;  // in "three"
            if (held) hl->key_down(held);
            hl->key(vk);
            if (held) hl->key_up(held);
            hl->advance(10);
            EXPECT_TRUE(std::find(f().previewed.begin(), f().previewed.end(), vk) == f().previewed.end());
        }
    }
    // The caret keys move the caret in the box: End goes to the end of its line.
    f().Box.Text = "one two\r\nthree four\r\nfive";
    f().Box.SelStart = 9;
    hl->key(VK_END);
    hl->advance(10);
    EXPECT_EQ(f().Box.get_SelStart(), 19);
    f().previewed.clear();
    hl->key(VK_F1);
    hl->advance(10);
    EXPECT_EQ(f().previewed, std::vector<int16_t>{VK_F1});
}

// Escape closes the box's menu and only the menu: the dialog's Cancel button is not
// pressed, and the box keeps its text.
TEST_F(PreviewingForms, EscapeOnTheBoxsMenuClosesOnlyTheMenu) {
    f().Show();
    f().Box.SetFocus();
    hl->advance(10);
    POINT p = detail::offset_in_host(f().Box);
    p.x += 20, p.y += 10;
    ClientToScreen(detail::host_window(f().Box), &p);
    unsigned menus = user::popup_menus_opened();
    hl->on_idle([this] { hl->key(VK_ESCAPE); });
    hl->click(p.x, p.y, user::MouseButton::Right);
    hl->advance(50);
    EXPECT_EQ(user::popup_menus_opened(), menus + 1);
    EXPECT_EQ(f().cancelled, 0);
    EXPECT_EQ(f().Box.get_Text(), "one two\r\nthree four\r\nfive");
    // Escape itself, without a menu, still presses Cancel.
    hl->key(VK_ESCAPE);
    hl->advance(10);
    EXPECT_EQ(f().cancelled, 1);
}

// A window that owns the box's window is minimised and restored: the keys come back to
// the box, without a click.
TEST_F(PreviewingForms, KeysComeBackToTheBoxAfterARestore) {
    DialogOwnerForm& owner = form<DialogOwnerForm>();
    owner.Show();
    f().Show(vbModeless, &owner);
    f().Box.SetFocus();
    hl->advance(10);
    owner.WindowState = vbMinimized;
    hl->advance(10);
    owner.WindowState = vbNormal;
    hl->advance(10);
    f().Box.SelStart = 0;
    hl->type("X");
    hl->advance(10);
    EXPECT_EQ(f().Box.get_Text().substr(0, 4), "Xone");
}

}  // namespace
