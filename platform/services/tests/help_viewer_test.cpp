#include "platform/services/help_viewer.h"

#include <gtest/gtest.h>

#include "platform/gdi/surface.h"
#include "platform/services/common_dialog.h"
#include "platform/services/tests/test_support.h"
#include "platform/services/tests/ui_fixture.h"
#include "platform/user/user.h"

namespace services {
namespace {

const char* kHelp =
    "TOLVAR-HELP 1\r\n@@ 0 Contents\r\nWelcome to the book.\r\n\r\nChoose a topic.\r\n"
    "@@ 220 Printing\r\nChoose what to print.\r\nPictures come with the text.\r\n\r\nSecond paragraph.\r\n"
    "@@ 530 Search\r\nType words.\r\n";

TEST(HelpFormat, TopicsParagraphsAndBadFiles) {
    auto help = parse_help(kHelp);
    ASSERT_TRUE(help);
    ASSERT_EQ(help->topics.size(), 3u);
    const HelpTopic* t = help->find(220);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->title, "Printing");
    EXPECT_EQ(t->paragraphs, (std::vector<std::string>{"Choose what to print. Pictures come with the text.",
                                                       "Second paragraph."}));
    EXPECT_EQ(help->find(999), nullptr);
    EXPECT_FALSE(parse_help("Some other file\r\n@@ 1 x\r\n"));
    EXPECT_FALSE(parse_help(""));
    // A damaged heading drops that topic's text only.
    auto damaged = parse_help("TOLVAR-HELP 1\n@@ x Bad\nlost\n@@ 5 Good\nkept\n");
    ASSERT_TRUE(damaged);
    ASSERT_EQ(damaged->topics.size(), 1u);
    EXPECT_EQ(damaged->topics[0].paragraphs, std::vector<std::string>{"kept"});
}

class HelpViewerTest : public testing::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        testing::write_file(file_, kHelp);
    }
    testing::TempDir dir_;
    std::string file_ = dir_ / "book.hlp";
};

TEST_F(HelpViewerTest, OpensAtAContextThenContentsAndBack) {
    on_dialog<HelpViewerForm>("HelpViewer", [](HelpViewerForm& v) {
        EXPECT_EQ(v.Heading.Caption.get(), "Printing");
        EXPECT_NE(v.Body.Text.get().find("Second paragraph."), std::string::npos);
        EXPECT_FALSE(v.Topics.Visible);
        EXPECT_FALSE(v.Back.Enabled);
        v.Contents.Value = true;
        EXPECT_EQ(v.Heading.Caption.get(), "Contents");
        ASSERT_EQ(v.Topics.ListCount.get(), 2);  // every topic but the contents itself
        EXPECT_EQ(v.Topics.item(1), "Search");
        v.Topics.ListIndex = 1;
        EXPECT_EQ(v.current(), std::optional<int32_t>(530));
        v.Back.Value = true;
        EXPECT_FALSE(v.current());
        v.Back.Value = true;
        EXPECT_EQ(v.current(), std::optional<int32_t>(220));
        v.Close.Value = true;
    });
    EXPECT_TRUE(show_help(file_, 220));
    EXPECT_TRUE(unanswered.empty());
}

TEST_F(HelpViewerTest, ContentsForZeroAndForAMissingTopicWithANote) {
    on_dialog<HelpViewerForm>("HelpViewer", [](HelpViewerForm& v) {
        EXPECT_EQ(v.Heading.Caption.get(), "Contents");
        EXPECT_NE(v.Body.Text.get().find("Welcome to the book."), std::string::npos);
        EXPECT_FALSE(v.Note.Visible);
        v.Close.Value = true;
    });
    EXPECT_TRUE(show_help(file_, 0));
    on_dialog<HelpViewerForm>("HelpViewer", [](HelpViewerForm& v) {
        EXPECT_EQ(v.Heading.Caption.get(), "Contents");
        EXPECT_TRUE(v.Note.Visible);
        EXPECT_NE(v.Note.Caption.get().find("(777) is not in this Help file"), std::string::npos);
        v.Close.Value = true;
    });
    // Through the common dialog, as the code opens help.
    CommonDialog dlg(nullptr, "CMDialog1");
    dlg.HelpFile = file_;
    dlg.HelpCommand = cdlHelpContext;
    dlg.HelpContext = 777;
    EXPECT_TRUE(dlg.ShowHelp());
}

// The keyboard works in the viewer: Tab moves between the list and the buttons, the arrows
// choose in the list, Enter opens the chosen topic or presses the focused button, Escape
// closes.
TEST_F(HelpViewerTest, KeyboardMovesChoosesOpensAndCloses) {
    on_dialog<HelpViewerForm>("HelpViewer", [this](HelpViewerForm& v) {
        pump();
        EXPECT_TRUE(v.Topics.has_focus()) << "the list has the focus at the contents";
        headless_->key(VK_DOWN);
        pump();
        EXPECT_EQ(v.Topics.ListIndex.get(), 0);
        headless_->key(VK_DOWN);
        pump();
        EXPECT_EQ(v.Topics.ListIndex.get(), 1);
        headless_->key(VK_RETURN);
        pump();
        EXPECT_EQ(v.current(), std::optional<int32_t>(530));
        // At a topic: Tab goes round the buttons; Enter presses the focused one.
        headless_->key(VK_TAB);
        pump();
        headless_->key(VK_TAB);
        pump();
        EXPECT_TRUE(v.Back.has_focus());
        headless_->key(VK_RETURN);
        pump();
        EXPECT_FALSE(v.current());
        headless_->key(VK_ESCAPE);
        pump();
        EXPECT_FALSE(v.Visible.get());
    });
    EXPECT_TRUE(show_help(file_, 0));
    EXPECT_TRUE(unanswered.empty());
}

// The text box keeps a whole border when it grows for a topic and shrinks again for the
// contents: dark on the left and top, light on the right and bottom, no gap anywhere.
TEST_F(HelpViewerTest, TextBorderStaysWholeWhenTheTextBoxGrowsAndShrinks) {
    auto border_faults = [](forms::Control& c) {
        user::compose_screen();
        gdi::Surface& screen = user::screen_surface();
        screen.flush();
        RECT r;
        GetWindowRect(c.window(), &r);
        auto at = [&](LONG x, LONG y) { return screen.row(static_cast<int>(y))[x] & 0xFFFFFFu; };
        std::vector<std::string> faults;
        for (LONG y = r.top + 1; y < r.bottom - 1; ++y) {
            if (at(r.left, y) != 0x808080u) faults.push_back("left " + std::to_string(y - r.top));
            if (at(r.right - 1, y) != 0xFFFFFFu) faults.push_back("right " + std::to_string(y - r.top));
        }
        for (LONG x = r.left + 1; x < r.right - 1; ++x) {
            if (at(x, r.top) != 0x808080u) faults.push_back("top " + std::to_string(x - r.left));
            if (at(x, r.bottom - 1) != 0xFFFFFFu) faults.push_back("bottom " + std::to_string(x - r.left));
        }
        return faults;
    };
    on_dialog<HelpViewerForm>("HelpViewer", [&](HelpViewerForm& v) {
        pump();
        EXPECT_EQ(border_faults(v.Body), std::vector<std::string>{});
        EXPECT_EQ(border_faults(v.Topics), std::vector<std::string>{});
        v.Topics.ListIndex = 0;  // a topic: the text box grows over the list's place
        pump();
        EXPECT_EQ(border_faults(v.Body), std::vector<std::string>{});
        v.Back.Value = true;  // the contents again: it shrinks
        pump();
        EXPECT_EQ(border_faults(v.Body), std::vector<std::string>{});
        v.Close.Value = true;
    });
    EXPECT_TRUE(show_help(file_, 0));
}

TEST_F(HelpViewerTest, MissingFileShowsNothingAndReturnsFalse) {
    EXPECT_FALSE(show_help(dir_ / "absent.hlp", 220));
    testing::write_file(dir_ / "other.hlp", "not a help file");
    EXPECT_FALSE(show_help(dir_ / "other.hlp", 0));
    EXPECT_TRUE(unanswered.empty());
    EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace services
