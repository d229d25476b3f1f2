// The authoring kit's Edit Text on the desktop, with real clicks and keys: an edit closed
// at its save question leaves the article window's heading strip on the screen; Escape in
// the edit box takes the keys away from it, and its caret with them; an edit of a page whose
// "#" line is damaged (made "c", or "# ") is saved as that page's text alone.
#include <functional>
#include <string>
#include <vector>

#include "tests/desktop/viewer_desktop.h"

namespace {

using desktop_test::kBarY;
using desktop_test::kContents;
using desktop_test::ViewerOnDesktop;

// The authoring bar's Edit Text button, and the heading strip of the article window on
// "Glaciers" (the page counter and the window's buttons) above its bottom line.
constexpr int kEditTextX = 146, kEditTextY = 9;
constexpr int kStripLeft = 513, kStripTop = 99, kStripRight = 791, kStripBottom = 120;
// In Glaciers' edit box, past the end of its text's last line ("... and North America."): a
// click there puts the caret at the text's end. The chapter bar's NEXT.
constexpr int kTextEndX = 700, kTextEndY = 491, kNext = 373;

class EditTextOnDesktop : public ViewerOnDesktop {
  protected:
    tour::Pixels strip() {
        const tour::Pixels s = t().screen();
        tour::Pixels out;
        for (int y = kStripTop; y < kStripBottom; ++y)
            for (int x = kStripLeft; x < kStripRight; ++x)
                out.push_back(s.at(size_t(y) * size_t(t().width()) + size_t(x)));
        return out;
    }
};

TEST_F(EditTextOnDesktop, NoKeepsTheStrip) {
    ASSERT_TRUE(start_authoring_on("Glaciers"));
    t().shot("glaciers");
    const tour::Pixels before = strip();
    t().click(kEditTextX, kEditTextY);
    t().shot("editing");
    t().click(kEditTextX, kEditTextY);
    t().shot("save-question");
    // No: the second button of the question.
    t().key("Tab");
    t().key("Return");
    t().shot("closed-with-no");
    EXPECT_TRUE(strip() == before) << "the heading strip is covered";
}

// Escape goes on to the main window, which takes the keys: the edit box no longer shows a
// caret that typing would not follow, until a click in the text gives the keys back.
TEST_F(EditTextOnDesktop, EscapeDropsCaret) {
    ASSERT_TRUE(start_authoring_on("Glaciers"));
    t().click(kEditTextX, kEditTextY);
    // The box's text area below the heading strip, left of its scroll bar: red text on
    // white, so its black pixels are the caret's.
    auto caret_pixels = [&] {
        const int left = kStripLeft + 4, top = kStripBottom + 2, w = kStripRight - kStripLeft - 22, h = 450;
        int black = 0;
        for (uint32_t p : t().area(left, top, w, h)) black += (p & 0xFFFFFF) == 0;
        return black;
    };
    const int end_x = kTextEndX, end_y = kTextEndY;
    t().click(end_x, end_y);
    t().shot("edit-caret");
    ASSERT_GT(caret_pixels(), 0) << "no caret in the open edit box";
    t().key("Escape");
    t().shot("edit-after-escape");
    EXPECT_EQ(caret_pixels(), 0) << "the caret stays drawn after Escape";
    // Away from the first click, so that the two make no double click however soon they come.
    t().click(end_x + 40, end_y);
    t().shot("edit-clicked-again");
    EXPECT_GT(caret_pixels(), 0) << "a click in the text gives no caret";
}

// A settings file edited with Unix line ends: the key is read all the same, and the editing
// toolbar shows on the contents screen the viewer starts on, above the title strip.
TEST_F(EditTextOnDesktop, BarOnContents) {
    tour::Launch launch;
    launch.arguments = {"noini"};
    launch.settings = "[Tolvar Encyclopedia 99]\nAUTHORING=1\n";
    ASSERT_TRUE(start(launch));
    t().shot("contents-authoring");
    // The bar's grey face between its buttons along its row, where the title strip is blue.
    int grey = 0;
    for (uint32_t p : t().area(0, 8, 600, 1)) grey += (p & 0xFFFFFF) == 0xC0C0C0;
    EXPECT_GT(grey, 100) << "no editing toolbar on the contents screen";
}

// Started on a page, the contents screen never shown: the developer row lies over the chapter
// bar's top edge, and a click on "HyperText Adding" there opens the hypertext editor.
TEST_F(EditTextOnDesktop, HyperTextAddingOnTheStartPage) {
    tour::Launch launch;
    launch.arguments = {"/p=\"Yearbook: Asia\"", "noini"};
    launch.settings = "[Tolvar Encyclopedia 99]\r\nAUTHORING=1\r\n";
    ASSERT_TRUE(start(launch));
    auto grey_share = [&](int x, int y, int w, int h) {
        return desktop_test::share(t().area(x, y, w, h),
                                   [](uint32_t p) { return (p & 0xFFFFFF) == 0xC0C0C0; });
    };
    // The button's face below its caption, where the chapter bar (from row 21) would show its
    // own light blue.
    constexpr int kButtonX = 520, kButtonY = 22;
    t().shot("asia-authoring");
    EXPECT_GT(grey_share(kButtonX - 25, 27, 50, 1), 0.9) << "the developer row is behind the chapter bar";
    // The editor's grey face (its lists are white), over the page's white text window.
    constexpr int kDialogLeft = 170, kDialogTop = 140, kDialogWidth = 460, kDialogHeight = 230;
    ASSERT_LT(grey_share(kDialogLeft, kDialogTop, kDialogWidth, kDialogHeight), 0.1);
    t().click(kButtonX, kButtonY);
    const bool shown = forms::harness::wait_for(
        [&] { return grey_share(kDialogLeft, kDialogTop, kDialogWidth, kDialogHeight) > 0.1; }, 5000);
    t().shot("hypertext-adding");
    EXPECT_TRUE(shown) << "no hypertext editor";
}

// A short name: the test's folder holds the page-poke socket, whose path has a length limit.
class EditEnd : public EditTextOnDesktop {
  protected:
    // In a copy of the sample book, Glaciers' "#" line changed by `change` (it gets the file's
    // bytes and where that line starts) before Rivers and Deltas: the page shows with a message
    // that names the chapter file as damaged; Edit Text opens Glaciers' own text, words typed at
    // its end, and Edit Text again saves it. The file holds Glaciers' text with the words,
    // closed by "#", and everything after it as it was; Next shows Rivers and Deltas as before.
    void edit_with_end_line(const std::function<void(std::string& bytes, size_t line)>& change) {
        ASSERT_TRUE(start_authoring_on("Glaciers"));
        t().click(kNext, kBarY);
        t().shot("rivers");
        // Rivers and Deltas is a text page: its text window below the strips.
        const tour::Pixels rivers = t().area(0, kStripBottom, t().width(), t().height() - kStripBottom);

        const std::string sound = change_end_line("chap3.inf", "Rivers and Deltas", change);
        const size_t end_line = sound.find("\r\n#\r\n\"Rivers and Deltas\",");
        ASSERT_NE(end_line, std::string::npos);

        ASSERT_EQ(t().poke("Glaciers"), 0);
        t().shot("told");
        EXPECT_TRUE(message_shows()) << "the damaged file is not named";
        t().key("Return");
        t().click(kEditTextX, kEditTextY);
        t().click(kTextEndX, kTextEndY);
        t().type(" Ice moves.");
        t().shot("typed");
        t().click(kEditTextX, kEditTextY);
        t().shot("saved");
        EXPECT_FALSE(message_shows()) << "told again";
        const std::string saved = chapter_bytes("chap3.inf");
        EXPECT_TRUE(saved == sound.substr(0, end_line) + " Ice moves." + sound.substr(end_line))
            << "Glaciers' end as saved: " << saved.substr(end_line - 40, 160);
        t().click(kNext, kBarY);
        t().shot("next");
        EXPECT_TRUE(t().area(0, kStripBottom, t().width(), t().height() - kStripBottom) == rivers)
            << "Rivers and Deltas is not as it was";
    }
};

// Glaciers' "#" line made "c".
TEST_F(EditEnd, ADamagedEndLineLeavesTheNextPage) {
    edit_with_end_line([](std::string& bytes, size_t line) { bytes[line] = 'c'; });
}

// Glaciers' "#" line given a blank after it ("# "): Rivers and Deltas' header stands a byte
// further on than the title index places it.
TEST_F(EditEnd, ABlankAfterEndLineLeavesNext) {
    edit_with_end_line([](std::string& bytes, size_t line) { bytes.insert(line + 1, " "); });
}

}  // namespace
