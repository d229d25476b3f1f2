// Tables and charts of the sample book in the running viewer: the chart pages drawn into
// the picture pane, the table page with its header band, and a table topic reached through
// a page's ".tbl" element. Screens are compared with saved ones, with a tolerance.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/tests/viewer_fixture.h"
#include "charts/charts.h"
#include "charts/charts_state.h"
#include "chrome/chapter_form.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "viewer/page_text.h"
#include "viewer/viewer_state.h"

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

    // Shows a page of the book whose own text is a block, as the page display builds it,
    // through its media element: the block's lines go through the page text corrections,
    // which turn their line breaks into "\p", so the article window shows one block line
    // per line.
    void show_block_page(const std::string& title, std::string element) {
        std::string topic = title;
        GOTO_TOPIC(topic, 1);
        ASSERT_FALSE(ChartBlock.empty()) << title;
        std::string block = ChartBlock.substr(0, ChartBlock.size() - 1);  // without the closing "#"
        ChartBlock.clear();
        PageTitle = title;
        PageHeading = title;
        PageFooter.clear();
        PageText = "\\H" + title + "\\h\\b\\p" + viewer::correct_text(block, int32_t(CurrentChapter), title);
        LayoutCode = "c";
        PictureFile = element;
        chapter().tcontents.Visible = false;
        chapter().SHOW_MEDIA_ITEM(element);
        p().pump();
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

TEST_F(ChartsProgram, TheRainfallChartPage) {
    show_block_page("Climate of Three Cities", "climate of three cities.cht");
    EXPECT_EQ(ChartTitle, "Average Monthly Rainfall (mm)");
    EXPECT_EQ(ChartRowCount, 12);
    EXPECT_EQ(ChartSeriesCount, 3);
    EXPECT_EQ(chapter().picbuf1.Xresolution, 500);
    EXPECT_TRUE(chapter().picbuf1.Visible);
    // The block's lines are paragraphs of the article, one per line.
    EXPECT_EQ(PageText.find('\r'), std::string::npos);
    expect_screen("chart_rainfall");
}

TEST_F(ChartsProgram, ThePercentChartPage) {
    show_block_page("Yearly Sunshine Shares", "yearly sunshine shares.cht");
    EXPECT_EQ(ChartTitle, "Share of Sunny Days (percent)");
    EXPECT_EQ(ChartRowCount, 4);
    expect_screen("chart_percent");
}

TEST_F(ChartsProgram, TheTenRowChartPage) {
    show_block_page("Yearly Rainfall of Ten Cities", "yearly rainfall of ten cities.cht");
    EXPECT_EQ(ChartRowCount, 10);
    EXPECT_EQ(ChartData(9, 0), "Tokyo");
    expect_screen("chart_ten_rows");
}

TEST_F(ChartsProgram, TheTablePageAndItsLastRow) {
    show_block_page("Yearly Tide Table", "yearly tide table.tbl");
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
    std::string title = "Jupiter";
    PageTitle = title;
    PageHeading = title;
    PageText = "\\HJupiter\\h\\b\\pJupiter is the largest planet.\\p";
    chapter().tcontents.Visible = false;
    std::string element = "planetary data.tbl";
    chapter().SHOW_MEDIA_ITEM(element);
    p().pump();
    EXPECT_EQ(ChartBlock.rfind("[TABLE]", 0), 0u);
    EXPECT_EQ(TableColumnCount, 5);
    EXPECT_EQ(TableCells(0, 0), "\\BPlanet");
    EXPECT_EQ(TableCells(1, 0), "Inner planets");
    EXPECT_EQ(TableRowCount, 13);
    expect_screen("table_planetary");
}

}  // namespace
