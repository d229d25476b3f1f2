// A page found by a word search shows its found words marked in its text; a chart or table
// drawn from that page's own block shows as it does when the page is opened without a
// search: on screen, in the full-screen view and on paper.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/desktop/viewer_desktop.h"

namespace {

using desktop_test::kBarY;
using desktop_test::kSearch;
using desktop_test::ViewerOnDesktop;
namespace fs = std::filesystem;

// Places on the 800 x 600 screen: the search window's Word... button, the Word Search
// dialog's OK, the result list's down arrow, its Go To Selection and Hide buttons; the
// picture bar's ZOOM button; the chapter bar's PRINT button, the Print dialog's Print button
// and the OK of the message that says where the printout went.
constexpr int kWordX = 44, kWordY = 160, kWordOkX = 332, kWordOkY = 385;
constexpr int kListDownX = 326, kListDownY = 487, kGoToX = 109, kHideX = 197, kButtonsY = 574;
constexpr int kZoomX = 141, kZoomY = 528;
constexpr int kPrintX = 136, kPrintButtonX = 433, kPrintButtonY = 466, kPrintedOkX = 399, kPrintedOkY = 394;
// The result rows' left and their height; the picture pane (the chart or table with its
// picture bar and caption strip), left of the article window.
constexpr int kRowX = 137, kFirstRowY = 260, kRowHeight = 36;
constexpr int kPaneLeft = 0, kPaneTop = 90, kPaneRight = 505, kPaneBottom = 600;

class SearchMarks : public ViewerOnDesktop {
  protected:
    // The picture pane's pixels.
    tour::Pixels pane() {
        return t().area(kPaneLeft, kPaneTop, kPaneRight - kPaneLeft, kPaneBottom - kPaneTop);
    }
    // The search window's Word... search for `word`; the results list.
    void word_search(const std::string& word) {
        t().click(kSearch, kBarY);
        t().shot("search-window");
        t().click(kWordX, kWordY);
        t().shot("word-search-dialog");
        t().type(word);
        t().click(kWordOkX, kWordOkY);
        t().shot("found-" + word);
    }
    // Opens result row `row` (0 the first shown) and hides the search window.
    void open_result(int row) {
        t().click(kRowX, kFirstRowY + row * kRowHeight);
        t().click(kGoToX, kButtonsY);
        t().shot("result-opened");
        t().click(kHideX, kButtonsY);
        t().shot("search-window-hidden");
    }
    // The full screen view of the shown chart or table, then Escape.
    tour::Pixels zoomed(const std::string& name) {
        t().click(kZoomX, kZoomY);
        t().shot(name);
        tour::Pixels screen = t().screen();
        t().key("Escape");
        t().shot("zoom-closed");
        return screen;
    }
    // The current page printed with the Print dialog's settings; the printout's first sheet
    // as pdftoppm draws it, a PNG file's bytes (empty when there is no printout).
    std::string printed(const std::string& name) {
        const fs::path documents = t().run_folder() / "home" / "Documents";
        std::error_code ec;
        fs::remove_all(documents, ec);
        t().click(kPrintX, kBarY);
        t().shot("print-dialog");
        const fs::path pdf = documents / "Printout.pdf";
        t().click(kPrintButtonX, kPrintButtonY);
        if (!forms::harness::wait_for([&] { return fs::exists(pdf); }, 30000)) return {};
        // The message that says where the printout went.
        t().shot("printed-" + name);
        t().click(kPrintedOkX, kPrintedOkY);
        t().shot("print-message-closed");
        const fs::path sheet = out_ / (name + ".png");
        const std::string command =
            "pdftoppm -png -r 50 -singlefile " + pdf.string() + " " + (out_ / name).string() + " 2>/dev/null";
        if (std::system(command.c_str()) != 0) return {};
        std::ifstream in(sheet, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

// "Monsoon" is found in a series name of the chart page "Zoom on Rainfall of Ten Cities"
// ("Northeast-Monsoon"): its chart shows that name and its other texts as the page opened
// without a search does, however it is looked at.
TEST_F(SearchMarks, ChartTextsAsStored) {
    const std::string page = "Zoom on Rainfall of Ten Cities";
    tour::Launch launch;
    launch.arguments = {"/p=\"" + page + "\""};
    ASSERT_TRUE(start(launch));
    t().shot("chart-opened-without-a-search");
    const tour::Pixels plain = pane();
    const tour::Pixels plain_zoom = zoomed("chart-zoomed-without-a-search");
    const std::string plain_print = printed("chart-printed-without-a-search");
    ASSERT_FALSE(plain_print.empty()) << "no printout";

    t().poke("Mercury");
    t().shot("another-page");
    word_search("Monsoon");
    // The results: "Climate of Three Cities", "Glossary of Earth Science", "Yearly Rainfall
    // of Ten Cities" and the chart page.
    open_result(3);
    EXPECT_TRUE(pane() == plain) << "the chart differs from the chart opened without a search";
    EXPECT_TRUE(zoomed("chart-zoomed-after-the-search") == plain_zoom)
        << "the zoomed chart differs from the one opened without a search";
    EXPECT_TRUE(printed("chart-printed-after-the-search") == plain_print)
        << "the printed chart differs from the one opened without a search";
}

// "table" is found in the marker line "[TABLE]" of every table page: such a page found by it
// still shows its table, as it does opened without a search (none of its cells holds the
// word).
TEST_F(SearchMarks, TableFoundByTable) {
    const std::string page = "Zoom on Longest Rivers";
    tour::Launch launch;
    launch.arguments = {"/p=\"" + page + "\""};
    ASSERT_TRUE(start(launch));
    t().shot("table-opened-without-a-search");
    const tour::Pixels plain = pane();

    t().poke("Mercury");
    t().shot("another-page");
    word_search("table");
    // Thirteen results; six steps down the list bring the table page to the second row.
    for (int i = 0; i < 6; ++i) t().click(kListDownX, kListDownY);
    t().shot("results-scrolled");
    open_result(1);
    EXPECT_TRUE(pane() == plain) << "the table differs from the table opened without a search";
}

}  // namespace
