// Faults a reader meets on a first walk through the viewer, each seen on the screen: the
// article window's heading strip after an edit left unsaved, what the small chapters' first
// pages say of their length beside the page counter, and a word wider than the text pane.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/tests/viewer_fixture.h"
#include "authoring/authoring_state.h"
#include "chrome/chapter_form.h"
#include "shell/shell_state.h"
#include "textengine/article_lines.h"
#include "textengine/textengine_state.h"
#include "viewer/viewer_state.h"
#include "windows/textarea.h"

using namespace viewer_test;

namespace {

class ReaderFaults : public ViewerTest {
  protected:
    // The screen's pixels of the heading strip above its bottom line (the line that the
    // article's first layout covers).
    std::vector<uint32_t> strip_pixels(const forms::Control& strip) {
        RECT r{};
        GetWindowRect(strip.window(), &r);
        r.bottom -= 1;
        return p().screen_pixels(r);
    }
};

// An edit of the page text that the author closes at the save question, with No or with
// Yes, gives the article back its place below the heading strip: the strip with the page
// counter and its buttons stays on the screen as it was before the edit.
TEST_F(ReaderFaults, AnEditClosedAtTheSaveQuestionKeepsTheArticleWindowsHeadingStrip) {
    start_book_authoring();
    for (int16_t answer : {forms::vbNo, forms::vbYes}) {
        SCOPED_TRACE(answer == forms::vbNo ? "No" : "Yes");
        open_page("Glaciers");
        p().advance(200);
        textarea_form& t = textarea();
        ASSERT_EQ(t.aheading.Tag.get(), "3/5");
        const std::vector<uint32_t> strip = strip_pixels(t.aheading);
        p().click("chapter.Command4");  // Edit Text opens the edit
        p().advance(200);
        ASSERT_EQ(TextEditing, 1);
        p().answer_msgbox(answer);
        p().click("chapter.Command4");  // and, nothing changed, asks whether to save
        p().advance(200);
        EXPECT_EQ(TextEditing, 0);
        EXPECT_TRUE(t.Picture1.Visible);
        EXPECT_TRUE(strip_pixels(t.aheading) == strip) << "the heading strip is covered";
    }
    EXPECT_TRUE(p().unanswered().empty());
}

}  // namespace

namespace {

// The first page of each small chapter tells the reader how long its chapter is; the page
// counter in the article window's heading strip says the same.
TEST_F(ReaderFaults, ASmallChaptersFirstPageAgreesWithThePageCounter) {
    start_book();
    const char* const sections[] = {"Antarctica",
                                    "Curious Inventions",
                                    "Great Escapes",
                                    "Inventions and Discoveries",
                                    "Africa",
                                    "Ancient Civilisations",
                                    "Asia",
                                    "Battles and Sieges",
                                    "Europe",
                                    "Famous Mysteries",
                                    "Heroes and Villains",
                                    "Islands of the World",
                                    "Lost Treasures",
                                    "Mountains of the World",
                                    "Rivers & Lakes",
                                    "Royal Anecdotes",
                                    "Tales of Explorers",
                                    "The Age of Empires",
                                    "The American Revolution",
                                    "The Americas",
                                    "The Founding Fathers",
                                    "The Industrial Age",
                                    "The Middle Ages",
                                    "The Middle East",
                                    "The Renaissance",
                                    "The Twentieth Century"};
    for (const char* section : sections) {
        SCOPED_TRACE(section);
        open_page(std::string("Yearbook: ") + section);
        ASSERT_EQ(PageTitle, std::string("Yearbook: ") + section);
        const std::string counter = textarea().aheading.Tag.get();
        EXPECT_EQ(counter.rfind("1/", 0), 0u) << counter;
        const bool says_one_page = PageText.find("holds one page") != std::string::npos;
        EXPECT_EQ(says_one_page, counter == "1/1") << counter;
    }
}

}  // namespace

namespace {

// A block page's line of a chart's series names or a table's header has no blank and is wider
// than the text pane: it goes on over the lines below, each holding what fits (up to a hyphen
// or a character), and nothing of the page's text is drawn past the line's room into the
// strip left of the scroll bar, where the line was cut off before.
TEST_F(ReaderFaults, AWordWiderThanTheTextPaneShowsWhole) {
    start_book();
    struct Case {
        const char* title;
        const char* line;  // the page's line of that word, as its text holds it
    } cases[] = {{"Zoom on Rainfall of Ten Cities", "Winter,Spring,Summer,Northeast-Monsoon\\p"},
                 {"Zoom on Planetary Data", "Planet\tDistance\tDiameter\tDay\tMoons\\p"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        open_page(c.title);
        p().advance(200);
        textarea_form& t = textarea();
        ASSERT_TRUE(t.Picture1.Visible);
        std::vector<std::string> lines;
        for (int32_t k = 0; k <= TextViewState.LineCount; ++k)
            lines.emplace_back(textengine::article_line(k));
        auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.rfind(std::string(c.line).substr(0, 6), 0) == 0;
        });
        ASSERT_NE(at, lines.end()) << ::testing::PrintToString(lines);
        // Its laid-out lines, up to the one that ends with the page's line end.
        std::string joined;
        int count = 0;
        for (; at != lines.end() && !joined.ends_with("\\p"); ++at, ++count) joined += *at;
        EXPECT_EQ(joined, c.line);
        EXPECT_GT(count, 1);
        // The strip from 2 pixels left of the line's end to the scroll bar, every row of the pane.
        const float tpp = float(TwipsPerPixel);
        const POINT o = p().screen_point(t.Picture1, 0, 0);
        const int from = int(TextViewState.LineWidthLimit / tpp) - 2, to = int(t.VScroll1.Left / tpp);
        ASSERT_LT(from, to);
        const uint32_t back = p().screen_pixel(o.x, o.y);
        const std::vector<uint32_t> strip =
            p().screen_pixels(RECT{o.x + from, o.y, o.x + to, o.y + int(t.Picture1.Height / tpp)});
        EXPECT_EQ(std::count(strip.begin(), strip.end(), back), std::ptrdiff_t(strip.size()));
    }
}

}  // namespace
