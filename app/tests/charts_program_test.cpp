// Tables and charts of the sample book in the running viewer, each page opened through the
// page display: the articles whose ".tbl" or ".cht" element draws the block of another page
// into the picture pane (charts, tables with their header band and every row), the block pages
// themselves, and a walk over every page of the book. Screens are compared with saved ones,
// with a tolerance.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/tests/viewer_fixture.h"
#include "charts/charts.h"
#include "charts/charts_state.h"
#include "chrome/chapter_form.h"
#include "media/picture_bar.h"
#include "platform/runtime/numbers.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "textengine/article_lines.h"
#include "textengine/textengine_state.h"
#include "viewer/page_text.h"
#include "viewer/viewer_state.h"
#include "windows/textarea.h"

using namespace viewer_test;

namespace {

class ChartsProgram : public ViewerTest {
  protected:
    void SetUp() override {
        ViewerTest::SetUp();
        prepare();
        ASSERT_TRUE(start_and_show());
        SmallPictures = 0;
    }

    // The screen against the saved one (TOLVAR_SAVE_SCREENS=1 saves it anew).
    void expect_screen(const std::string& name) {
        const std::string saved = std::string(TOLVAR_SOURCE_DIR) + "/app/tests/screens/" + name + ".png";
        if (std::getenv("TOLVAR_SAVE_SCREENS")) {
            ASSERT_TRUE(p().save_screen(saved));
        }
        EXPECT_LT(p().screen_difference(saved, 24), 0.02) << name;
    }
};

// The text that the text window has laid out, line by line.
std::string laid_out_text() {
    std::string text;
    for (int32_t k = 0; k <= TextViewState.LineCount; ++k) text += textengine::article_line(k);
    return text;
}

// Whether laid-out text shows lines of a table or chart block: its marker, a chart's keys or a
// table row's TAB-separated cells.
bool shows_block_lines(const std::string& text) {
    for (const char* raw : {"[TABLE]", "[CHART]", "heading=", "rowcnt=", "yseries=", "\t"})
        if (text.find(raw) != std::string::npos) return true;
    return false;
}

// The chart as read for drawing: its title, the series names, and each row's name with the
// values that its columns are drawn from ("-" for a value that draws no column).
std::vector<std::string> chart_as_read() {
    std::vector<std::string> chart{ChartTitle};
    for (int s = 0; s < ChartSeriesCount; ++s) chart.push_back(ChartSeriesNames(s));
    for (int r = 0; r < ChartRowCount && ChartData.dimensioned(); ++r) {
        chart.push_back(ChartData(r, 0));
        for (int s = 1; s <= ChartSeriesCount; ++s) {
            const auto number = rt::parse_number(charts::trim_number(ChartData(r, s)));
            chart.push_back(number ? std::to_string(*number) : "-");
        }
    }
    return chart;
}

}  // namespace

// Every page of every section's page list, opened through the page display: the text window
// lays out a readable article on each, with no line of a block, except on the pages whose own
// text is a block (the viewer draws a page's own block as its text). Those are the pages of
// "Tables and Charts" after its first, and each is the table or chart that an article's
// element shows beside its text. A chart element draws its chart page's chart value for value,
// the last value of the last row too.
TEST_F(ChartsProgram, EveryPageLaysOutAnArticleAndEveryBlockBelongsToOne) {
    std::vector<std::string> raw_pages;
    std::set<std::string> named;  // the block pages that the articles' elements name
    std::map<std::string, std::vector<std::string>> page_charts;      // by block page, as it draws
    std::vector<std::pair<std::string, std::string>> element_charts;  // article, block page
    std::map<std::string, std::vector<std::string>> element_drawn;    // by article
    int pages = 0;
    for (int chapter_number = 1; chapter_number <= ChapterCount; ++chapter_number) {
        for (int section = 1;; ++section) {
            const fs::path list =
                root_ / "program" /
                ("c" + std::to_string(chapter_number) + "s" + std::to_string(section) + "n.idx");
            if (!fs::exists(list)) break;
            const std::string records = read_file(list.string());
            for (size_t at = 0; at + 7 <= records.size(); at += 7) {
                open_page(std::to_string(std::stoi(records.substr(at, 5))));
                ++pages;
                SCOPED_TRACE(PageTitle);
                ASSERT_EQ(CurrentChapter, chapter_number);
                if (!textarea().Visible) continue;
                if (shows_block_lines(laid_out_text())) {
                    raw_pages.push_back(PageTitle);
                    if (PageText.find("[CHART]") != std::string::npos)
                        page_charts[PageTitle] = chart_as_read();
                    continue;
                }
                EXPECT_FALSE(shows_block_lines(PageText));
                for (int32_t i = 0; i < MediaCount; ++i) {
                    const std::string file = MediaItems(i, 0);
                    if (file.ends_with(".tbl") || file.ends_with(".cht"))
                        named.insert(file.substr(0, file.size() - 4));
                }
                // A table or chart element shown first is drawn from its block page.
                if (std::string shown = MediaItems(MediaIndex, 0);
                    shown.ends_with(".tbl") || shown.ends_with(".cht")) {
                    EXPECT_EQ(ChartBlock.rfind(shown.ends_with(".tbl") ? "[TABLE]" : "[CHART]", 0), 0u);
                    EXPECT_TRUE(chapter().picbuf1.Visible);
                    if (shown.ends_with(".cht")) {
                        element_charts.emplace_back(PageTitle, shown.substr(0, shown.size() - 4));
                        element_drawn[PageTitle] = chart_as_read();
                    }
                }
            }
        }
    }
    EXPECT_GT(pages, 1000);
    EXPECT_EQ(raw_pages, (std::vector<std::string>{
                             "Zoom on Longest Rivers", "Zoom on Peak Heights", "Zoom on Sunshine Hours",
                             "Zoom on Rainfall by Season", "Zoom on Planetary Data", "Zoom on Sunny Days",
                             "Zoom on Rainfall of Ten Cities", "Zoom on Tides of the Year"}));
    std::set<std::string> blocks;
    for (const std::string& title : raw_pages) {
        std::string lower = title;
        for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_TRUE(named.count(lower)) << title << " is the block of no article's element";
        blocks.insert(lower);
    }
    // And every table or chart element, shown first or stepped to, names one of them.
    for (const std::string& topic : named) EXPECT_TRUE(blocks.count(topic)) << topic << " is no block page";
    // Each chart element against its chart page, by the page's title in lower case.
    std::map<std::string, std::vector<std::string>> by_topic;
    for (const auto& [title, chart] : page_charts) {
        std::string lower = title;
        for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
        by_topic[lower] = chart;
    }
    EXPECT_EQ(page_charts.size(), 4u);
    EXPECT_GE(element_charts.size(), 4u);
    for (const auto& [article, topic] : element_charts) {
        SCOPED_TRACE(article);
        ASSERT_TRUE(by_topic.count(topic)) << topic;
        EXPECT_EQ(element_drawn[article], by_topic[topic]);
        EXPECT_NE(by_topic[topic].back(), "-") << "the page's last value draws";
    }
}

// The article's chart element names the chart page of Fast Facts, whose block it draws: the
// article keeps its own readable text, without the block's lines.
TEST_F(ChartsProgram, TheRainfallChartPage) {
    open_page("Climate of Three Cities");
    EXPECT_EQ(MediaItems(0, 0), "zoom on rainfall by season.cht");
    EXPECT_EQ(ChartBlock.rfind("[CHART]", 0), 0u);
    EXPECT_EQ(PageText.find("[CHART]"), std::string::npos);
    EXPECT_EQ(PageText.find("rowcnt="), std::string::npos);
    EXPECT_NE(PageText.find("\\BSingapore\\b lies close to the equator"), std::string::npos);
    EXPECT_EQ(ChartTitle, "Rainfall by Season (mm)");
    // Three cities, each a row with its own colour and legend entry; a group per season.
    EXPECT_EQ(ChartRowCount, 3);
    EXPECT_EQ(ChartSeriesCount, 4);
    EXPECT_EQ(ChartData(2, 0), "Cairo");
    EXPECT_EQ(chapter().picbuf1.Xresolution, 500);
    EXPECT_TRUE(chapter().picbuf1.Visible);
    expect_screen("chart_rainfall");
}

TEST_F(ChartsProgram, ThePercentChartPage) {
    open_page("Yearly Sunshine Shares");
    EXPECT_EQ(ChartTitle, "Share of Sunny Days (percent)");
    EXPECT_EQ(ChartRowCount, 4);
    expect_screen("chart_percent");
}

TEST_F(ChartsProgram, TheTenRowChartPage) {
    open_page("Yearly Rainfall of Ten Cities");
    EXPECT_EQ(ChartRowCount, 10);
    EXPECT_EQ(ChartData(9, 0), "Tokyo");
    expect_screen("chart_ten_rows");
}

TEST_F(ChartsProgram, TheTablePageAndItsLastRow) {
    open_page("Yearly Tide Table");
    EXPECT_EQ(TableColumnCount, 4);
    EXPECT_EQ(TableRowCount, 203);
    EXPECT_EQ(chapter().VScroll1.Max, 199);
    EXPECT_TRUE(chapter().Picture1.Visible);
    expect_screen("table_tides");
    // Scrolled to the last row: it is the first data row drawn.
    chapter().VScroll1.Value = chapter().VScroll1.Max;
    p().pump();
    EXPECT_EQ(TableFirstRow, 199);
    expect_screen("table_tides_end");
}

TEST_F(ChartsProgram, ATableTopicThroughItsElement) {
    open_page("Jupiter");
    ASSERT_GE(MediaCount, 2);
    ASSERT_EQ(MediaItems(1, 0), "zoom on planetary data.tbl");
    // The picture bar's Next button steps to the table element.
    p().click("chapter.picbar", media::picbar_button_width() + 12, 5);
    p().pump();
    ASSERT_EQ(MediaIndex, 1);
    EXPECT_EQ(ChartBlock.rfind("[TABLE]", 0), 0u);
    EXPECT_EQ(TableColumnCount, 5);
    EXPECT_EQ(TableCells(0, 0), "\\BPlanet");
    EXPECT_EQ(TableCells(1, 0), "Inner planets");
    EXPECT_EQ(TableRowCount, 13);
    expect_screen("table_planetary");
}

// A table or chart standing in the page text keeps all its rows though the page has a hint
// line, and the text window draws the page's text as it is: the marker word, the block's rows
// and the hint line.
TEST_F(ChartsProgram, BlockPagesKeepTheirLastRowsAndTheTextWindowDrawsTheWholeText) {
    struct Case {
        const char* title;
        int16_t rows;  // TableRowCount: the rows read in full and 2
        const char* last;
    };
    for (const Case& c : {Case{"Zoom on Planetary Data", 13, "\\BNeptune"},
                          Case{"Zoom on Longest Rivers", 9, "Murray-Darling"}}) {
        SCOPED_TRACE(c.title);
        open_page(c.title);
        ASSERT_FALSE(PageFooter.empty());
        EXPECT_EQ(TableRowCount, c.rows);
        EXPECT_EQ(TableCells(c.rows - 3, 0), c.last);
        EXPECT_EQ(laid_out_text(), PageText);
        EXPECT_EQ(PageText.substr(PageHeading.size() + 8, 7), "[TABLE]");
        EXPECT_TRUE(PageText.ends_with(PageFooter + "\\p"));
    }
    // Saturn's row is whole; scrolled to its end the table shows Uranus and Neptune.
    open_page("Zoom on Planetary Data");
    EXPECT_EQ(TableCells(8, 3), "29.5 years");
    EXPECT_EQ(TableCells(8, 4), "146");
    EXPECT_EQ(TableCells(9, 0), "\\BUranus");
    expect_screen("table_planetary_page");
    chapter().VScroll1.Value = chapter().VScroll1.Max;
    p().pump();
    expect_screen("table_planetary_page_end");

    // A chart page of a chapter with hint lines keeps its last values.
    open_page("Zoom on Sunshine Hours");
    ASSERT_FALSE(PageFooter.empty());
    EXPECT_EQ(ChartRowCount, 6);
    EXPECT_EQ(ChartData(5, 0), "Jun");
    EXPECT_EQ(ChartData(5, 1), "340");
    EXPECT_EQ(ChartData(5, 2).substr(0, 3), "250");
    EXPECT_EQ(laid_out_text(), PageText);
    EXPECT_EQ(PageText.substr(PageHeading.size() + 8, 7), "[CHART]");
    expect_screen("chart_sunshine_page");
    EXPECT_EQ(ShownPictureFile, "achart.cht");
    // The table page after it names its own table as the one shown.
    open_page("Zoom on Planetary Data");
    EXPECT_EQ(ShownPictureFile, "atable.tbl");
}

// With the text hidden a table takes the page area under the strips, less the picture bar's
// height: the pane is laid out anew around it, its picture bar under the table and its drop
// shadow along the new edges, and nothing of the smaller pane stays. Show Text brings the
// table back to its pane.
TEST_F(ChartsProgram, AFullAreaTableAndThePaneItReplaces) {
    open_page("Planetary Data");
    auto& m = chapter();
    const float tpp = float(TwipsPerPixel);
    const int pane_width = int(m.Picture1.Width / tpp), pane_height = int(m.Picture1.Height / tpp);
    // The drop shadow's black stands right of the table box.
    const POINT box = p().screen_point(m.Picture1, 0, 0);
    const POINT old_shadow{box.x + pane_width + 4, box.y + pane_height / 2};
    ASSERT_EQ(p().screen_pixel(old_shadow.x, old_shadow.y), 0x000000u);

    p().click("chapter.maximize");  // Hide Text
    p().pump();
    ASSERT_EQ(m.maximize.Tag.get(), "Show Text");
    const double free =
        (m.ScaleHeight - m.sound.Height - m.aheading.Height - m.picbar.Height - m.aheading.Height) / tpp - 60;
    // The table box is the area less 3 pixels.
    EXPECT_FLOAT_EQ(m.Picture1.Height, float(std::nearbyint(free) - 3) * tpp);
    EXPECT_GT(int(m.Picture1.Width / tpp), pane_width);
    // The table's rows stand where the smaller pane's shadow stood; the picture bar follows
    // the table and the shadow its new right edge.
    EXPECT_NE(p().screen_pixel(old_shadow.x, old_shadow.y), 0x000000u);
    const POINT full = p().screen_point(m.Picture1, 0, 0);
    EXPECT_TRUE(m.picbar.Visible);
    EXPECT_NEAR(p().screen_point(m.picbar, 0, 0).y, full.y + int(m.Picture1.Height / tpp), 3);
    EXPECT_EQ(p().screen_pixel(full.x + int(m.Picture1.Width / tpp) + 4, full.y + 200), 0x000000u);

    p().click("chapter.maximize");  // Show Text
    p().pump();
    EXPECT_EQ(int(m.Picture1.Width / tpp), pane_width);
    EXPECT_EQ(int(m.Picture1.Height / tpp), pane_height);
    EXPECT_EQ(p().screen_pixel(old_shadow.x, old_shadow.y), 0x000000u);
}
