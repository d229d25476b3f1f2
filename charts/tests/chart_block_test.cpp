// Reading [CHART] blocks into the chart variables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charts/charts.h"
#include "charts/charts_state.h"
#include "charts/tests/charts_fixture.h"
#include "shell/program_reset.h"
#include "shell/shell_state.h"
#include "viewer/viewer_state.h"

namespace {

using charts::READ_CHART_BLOCK;

const std::string Climate =
    "heading=Average Rainfall (mm)\r\nrowcnt=3\r\nminx=0\r\nmaxx=300\r\nincrements=6\r\nyseries=3\r\n"
    "London,Singapore,Cairo\r\nJan,55,234,5\r\nFeb,41,115,4\r\nMar,42,170,3\r\n";

class ChartReading : public ::testing::Test {
  protected:
    void SetUp() override { program::reset(); }
    void TearDown() override { program::reset(); }
};

TEST_F(ChartReading, ReadsTheHeaderTheNamesAndTheRows) {
    READ_CHART_BLOCK(Climate);
    EXPECT_EQ(ChartTitle, "Average Rainfall (mm)");
    EXPECT_EQ(ChartRowCount, 3);
    EXPECT_EQ(ChartMinX, 0);
    EXPECT_EQ(ChartMaxX, 300);
    EXPECT_EQ(ChartIncrements, 6);
    EXPECT_EQ(ChartSeriesCount, 3);
    EXPECT_EQ(ChartDrawSeriesCount, 3);
    ASSERT_EQ(ChartSeriesNames.UBound(), 3);
    EXPECT_EQ(ChartSeriesNames(0), "London");
    EXPECT_EQ(ChartSeriesNames(2), "Cairo");
    EXPECT_EQ(ChartSeriesNames(3), "");
    ASSERT_EQ(ChartData.UBound(1), 4);
    ASSERT_EQ(ChartData.UBound(2), 3);
    EXPECT_EQ(ChartData(0, 0), "Jan");
    EXPECT_EQ(ChartData(1, 2), "115");
    // The last value of the last row takes the rest of the block, its line break too.
    EXPECT_EQ(ChartData(2, 3), "3\r\n");
    EXPECT_EQ(ChartData(3, 0), "");
    EXPECT_EQ(ChartData(4, 0), "");
}

TEST_F(ChartReading, LineCodesReadLikeLineBreaks) {
    std::string coded = Climate;
    size_t p;
    while ((p = coded.find("\r\n")) != std::string::npos) coded.replace(p, 2, "\\p");
    READ_CHART_BLOCK(coded);
    EXPECT_EQ(ChartTitle, "Average Rainfall (mm)");
    EXPECT_EQ(ChartRowCount, 3);
    EXPECT_EQ(ChartData(1, 2), "115");
    EXPECT_EQ(ChartData(2, 3), "3\r\n");
}

struct Case {
    const char* what;
    std::string block;
    std::string title;
    int rows, minx, maxx, increments, series;
    std::vector<std::string> names;
};

TEST_F(ChartReading, TableOfCases) {
    const std::vector<Case> cases = {
        {"a key inside the title counts there",
         "heading=Up to minx=5\r\nrowcnt=1\r\nminx=0\r\nmaxx=10\r\n"
         "increments=2\r\nyseries=1\r\nA\r\nr,1",
         "Up to minx=5",
         1,
         5,
         10,
         2,
         1,
         {"A"}},
        {"keys in another order",
         "heading=T\r\nrowcnt=1\r\nincrements=4\r\nmaxx=100\r\nminx=-20\r\nyseries=2\r\n"
         "A,B\r\nr,1,2",
         "T",
         1,
         -20,
         100,
         4,
         2,
         {"A", "B"}},
        {"names keep their blanks",
         "heading=T\r\nrowcnt=1\r\nminx=0\r\nmaxx=1\r\nincrements=1\r\nyseries=2\r\n"
         "One, Two \r\nr,1,2",
         "T",
         1,
         0,
         1,
         1,
         2,
         {"One", " Two "}},
        {"blanks around numbers, a half rounded to even",
         "heading=T\r\nrowcnt= 2.5 \r\nminx= 7 \r\nmaxx=9\r\n"
         "increments=1\r\nyseries=1\r\nA\r\nr,1\r\ns,2",
         "T",
         2,
         7,
         9,
         1,
         1,
         {"A"}},
        {"values that are not numbers stay 0",
         "heading=T\r\nrowcnt=x\r\nminx=\r\nmaxx=ten\r\nincrements=1\r\n"
         "yseries=1\r\nA\r\n",
         "T",
         0,
         0,
         0,
         1,
         1,
         {"A"}},
        {"no yseries: the names follow the last key's line",
         "heading=T\r\nrowcnt=1\r\nminx=0\r\nmaxx=9\r\n"
         "increments=3\r\nA,B\r\nr,1",
         "T",
         1,
         0,
         9,
         3,
         0,
         {}},
        {"a negative row count reads no rows",
         "heading=T\r\nrowcnt=-3\r\nminx=0\r\nmaxx=9\r\nincrements=3\r\n"
         "yseries=1\r\nA\r\nr,1",
         "T",
         -3,
         0,
         9,
         3,
         1,
         {"A"}},
        {"32767 rows over three: the data cannot be sized",
         "heading=T\r\nrowcnt=32767\r\nminx=0\r\nmaxx=9\r\n"
         "increments=3\r\nyseries=1\r\nA\r\nr,1\r\ns,2\r\nt,3",
         "T",
         32767,
         0,
         9,
         3,
         1,
         {"A"}},
        {"nothing but the title", "heading=Only", "", 0, 0, 0, 0, 0, {}},
        {"an empty block", "", "", 0, 0, 0, 0, 0, {}},
    };
    for (const auto& c : cases) {
        // A previous chart's values never show through.
        READ_CHART_BLOCK(Climate);
        READ_CHART_BLOCK(c.block);
        EXPECT_EQ(ChartTitle, c.title) << c.what;
        EXPECT_EQ(ChartRowCount, c.rows) << c.what;
        EXPECT_EQ(ChartMinX, c.minx) << c.what;
        EXPECT_EQ(ChartMaxX, c.maxx) << c.what;
        EXPECT_EQ(ChartIncrements, c.increments) << c.what;
        EXPECT_EQ(ChartSeriesCount, c.series) << c.what;
        for (size_t i = 0; i < c.names.size(); ++i) EXPECT_EQ(ChartSeriesNames(int(i)), c.names[i]) << c.what;
    }
}

TEST_F(ChartReading, RowsWithoutTheirSeparatorsEndTheReading) {
    READ_CHART_BLOCK(
        "heading=T\r\nrowcnt=3\r\nminx=0\r\nmaxx=9\r\nincrements=3\r\nyseries=2\r\nA,B\r\nr,1,2\r\n"
        "s,3\r\nt,4,5");
    EXPECT_EQ(ChartData(0, 2), "2");
    // "s,3" lacks its second comma: the search crosses into the next line, and the row's
    // last field then finds no line end; the reading ends and the rest stays empty.
    EXPECT_EQ(ChartData(1, 0), "s");
    EXPECT_EQ(ChartData(1, 1), "3\r\nt");
    EXPECT_EQ(ChartData(1, 2), "");
    EXPECT_EQ(ChartData(2, 0), "");
}

TEST_F(ChartReading, FiveSeriesFillEveryField) {
    READ_CHART_BLOCK(
        "heading=Five\r\nrowcnt=2\r\nminx=0\r\nmaxx=50\r\nincrements=5\r\nyseries=5\r\n"
        "a,b,c,d,e\r\nr1,1,2,3,4,5\r\nr2,6,7,8,9,10");
    for (int s = 0; s < 5; ++s) EXPECT_FALSE(ChartSeriesNames(s).empty()) << s;
    for (int r = 0; r < 2; ++r)
        for (int f = 0; f <= 5; ++f) EXPECT_FALSE(ChartData(r, f).empty()) << r << "," << f;
    EXPECT_EQ(ChartData(1, 5), "10");
}

TEST_F(ChartReading, TheBlockComesFromTheTopicOrFromThePageText) {
    PageHeading = "Climate";
    PageFooter = "Source: the almanac";
    PageText = "\\HClimate\\h\\b\\p[CHART]\r\nbody\r\nSource: the almanac\\p";
    EXPECT_EQ(charts::block_text(false), "body\r\n");
    // Without a footer the last 2 characters still go.
    PageFooter.clear();
    PageText = "\\HClimate\\h\\b\\p[CHART]\r\nbody\r\n";
    EXPECT_EQ(charts::block_text(false), "body");
    // A topic's block is taken even when the page holds one.
    ChartBlock = "[CHART]\r\ntopic";
    EXPECT_EQ(charts::block_text(false), "topic");
    // A topic's closing line "#" is left out, so the last value reads as a number.
    ChartBlock =
        "[CHART]\r\nheading=Rain\r\nrowcnt=1\r\nminx=0\r\nmaxx=10\r\nincrements=1\r\n"
        "yseries=2\r\na,b\r\nCairo,5,4\r\n#";
    READ_CHART_BLOCK(charts::block_text(false));
    EXPECT_EQ(ChartData(0, 2), "4");
    // A page text shorter than its heading gives nothing to read.
    ChartBlock.clear();
    PageHeading = "A much longer heading than the page";
    PageText = "\\Hx";
    EXPECT_EQ(charts::block_text(false), "");
}

TEST_F(ChartReading, ClearingForgetsTheArraysAndTheTopicButNotTheScalars) {
    READ_CHART_BLOCK(Climate);
    ChartBlock = "[CHART]";
    TableCells.ReDim(0, 1000, 0, 25);
    CLEAR_CHART_DATA();
    EXPECT_TRUE(ChartBlock.empty());
    EXPECT_FALSE(ChartSeriesNames.dimensioned());
    EXPECT_FALSE(ChartData.dimensioned());
    EXPECT_FALSE(TableCells.dimensioned());
    EXPECT_EQ(ChartTitle, "Average Rainfall (mm)");
    EMPTY_HOOK();
}

}  // namespace
