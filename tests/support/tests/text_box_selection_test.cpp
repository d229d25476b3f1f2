// A text box takes the selection keys and clicks users expect: Ctrl+A selects all, a
// double click selects a word, a third click the line; the selection shows inverted.
#include <gtest/gtest.h>

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/window_binding.h"
#include "tests/support/harness.h"

using namespace forms;
using namespace forms::harness;

namespace {

class EditForm : public Form {
  public:
    EditForm() : Form("Edit") {}
    TextBox One{this, "One"};
    TextBox Many{this, "Many"};

  protected:
    void design() override {
        BorderStyle = vbFixedSingle;
        Move(0, 0, 7500, 6000);
        One.Move(300, 300, 4500, 330);
        One.Text = std::string("the quick brown fox");
        Many.MultiLine = true;
        Many.Move(300, 900, 1500, 2400);
        Many.Text = std::string("one two three four five six seven\r\neight nine");
    }
};

// The pixel of a box (inside its border) over the middle of the text's k-th character,
// on the given row of lines.
POINT char_point(TextBox& box, const std::string& shown_line, size_t k, int row = 0) {
    int left = detail::measure_text(box.font(), shown_line.substr(0, k)).cx;
    int right = detail::measure_text(box.font(), shown_line.substr(0, k + 1)).cx;
    int lh = detail::font_line_height(box.font());
    return POINT{box.border_pixels() + 2 + (left + right) / 2, box.border_pixels() + 1 + row * lh + lh / 2};
}

TEST(TextBoxSelection, CtrlASelectsTheWholeTextAndTypingReplacesIt) {
    Program p;
    auto& f = form<EditForm>();
    f.Show();
    p.click("Edit.One", 5, 5);
    POINT mid = p.screen_point(f.One, char_point(f.One, "the quick", 6).x, 10);
    uint32_t before = p.screen_pixel(mid.x, mid.y);
    display::headless().key_down(VK_CONTROL);
    p.pump();
    display::headless().key('A');
    display::headless().key_up(VK_CONTROL);
    p.pump();
    EXPECT_EQ(f.One.SelStart, 0);
    EXPECT_EQ(f.One.SelText.get(), "the quick brown fox");
    // The selection shows: the box's white turns dark there.
    EXPECT_NE(p.screen_pixel(mid.x, mid.y), before);
    p.type("Edit.One", "x");
    EXPECT_EQ(f.One.Text.get(), "x");
    // A plain A types a letter and selects nothing.
    display::headless().key('A');
    p.pump();
    EXPECT_EQ(f.One.Text.get(), "xa");
    EXPECT_EQ(f.One.SelLength, 0);
}

TEST(TextBoxSelection, ADoubleClickSelectsAWordAndAThirdClickTheLine) {
    struct Case {
        const char* what;
        const char* box;
        std::string line;  // the shown line clicked on, and the character's place in it
        size_t k;
        int row;
        const char* word;
        const char* line_text;
    } cases[] = {
        {"one line, a middle word", "Edit.One", "the quick brown fox", 12, 0, "brown", "the quick brown fox"},
        {"one line, the last letter", "Edit.One", "the quick brown fox", 18, 0, "fox", "the quick brown fox"},
        {"one line, a blank", "Edit.One", "the quick brown fox", 3, 0, " ", "the quick brown fox"},
        {"wrapped line, its first word", "Edit.Many", "", 1, 1, nullptr, "one two three four five six seven"},
        {"second line", "Edit.Many", "eight nine", 7, -1, "nine", "eight nine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Program p;
        auto& f = form<EditForm>();
        f.Show();
        TextBox& box = static_cast<TextBox&>(p.control(c.box));
        // Rows of a wrapped box: found from the lines it shows.
        auto lines = detail::text_lines(box.font(), box.Text.get(), true, box.client_pixels().cx - 4);
        int row = c.row;
        std::string line = c.line;
        if (row < 0) row = static_cast<int>(lines.size()) - 1;
        if (line.empty()) line = box.Text.get().substr(lines[row].start, lines[row].length);
        std::string word = c.word ? c.word : line.substr(0, line.find(' '));
        POINT at = char_point(box, line, c.k, row);
        ASSERT_GT(lines.size(), static_cast<size_t>(row));
        p.double_click(c.box, at.x, at.y);
        EXPECT_EQ(box.SelText.get(), word);
        p.click(c.box, at.x, at.y);
        EXPECT_EQ(box.SelText.get(), c.line_text);
        // Later, a click is a plain click again: the caret, nothing selected.
        p.advance(1000);
        p.click(c.box, at.x, at.y);
        EXPECT_EQ(box.SelLength, 0);
    }
}

}  // namespace
