// Reading [TABLE] blocks into the table store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charts/charts.h"
#include "charts/charts_state.h"
#include "shell/program_reset.h"
#include "shell/shell_state.h"

namespace {

using charts::LOAD_TABLE_BLOCK;

class TableBlock : public ::testing::Test {
  protected:
    void SetUp() override { program::reset(); }
    void TearDown() override { program::reset(); }
};

std::string rows_of(int n, int columns = 3) {
    std::string s;
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < columns; ++c)
            s += (c ? "\t" : "") + std::string("r") + std::to_string(r) + "c" + std::to_string(c);
        s += "\r\n";
    }
    return s;
}

struct CountCase {
    const char* what;
    std::string block;
    int columns, rows;
};

TEST_F(TableBlock, CountsTableOfCases) {
    const std::vector<CountCase> cases = {
        {"header and 5 data rows", "a\tb\tc\r\n" + rows_of(6), 3, 8},
        {"header only", "a\tb\tc\r\n" + rows_of(1), 3, 3},
        {"the column line's TABs count, not its text", "\t\t\r\n" + rows_of(2), 3, 4},
        {"40 columns: the store's 26", std::string(39, '\t') + "\r\n" + rows_of(3, 40), 26, 5},
        {"1500 rows: the store's 1001", "a\tb\r\n" + rows_of(1500, 2), 2, 1003},
        {"no line end at all", "a\tb", 1, 3},
        {"empty", "", 1, 3},
    };
    for (const auto& c : cases) {
        LOAD_TABLE_BLOCK(c.block);
        EXPECT_EQ(TableColumnCount, c.columns) << c.what;
        EXPECT_EQ(TableRowCount, c.rows) << c.what;
        EXPECT_EQ(TableCells.UBound(1), 1000) << c.what;
        EXPECT_EQ(TableCells.UBound(2), 25) << c.what;
    }
    LOAD_TABLE_BLOCK(std::string(39, '\t') + "\r\n" + rows_of(3, 40));
    EXPECT_EQ(TableCells(2, 25), "r2c25");
    EXPECT_EQ(TableCells(1, 0), "r1c0");
}

TEST_F(TableBlock, CellsAreTrimmedAndLoseTrailingCodes) {
    LOAD_TABLE_BLOCK("c\tc\tc\r\n  two blanks\\i\tbold\\b\\i\tkeeps\\i\\b\r\n\\Blead\t\\2red\tx/y\r\n");
    EXPECT_EQ(TableCells(0, 0), "two blanks");
    EXPECT_EQ(TableCells(0, 1), "bold");
    EXPECT_EQ(TableCells(0, 2), "keeps\\i");
    EXPECT_EQ(TableCells(1, 0), "\\Blead");
    EXPECT_EQ(TableCells(1, 1), "\\2red");
    EXPECT_EQ(TableRowCount, 4);
}

TEST_F(TableBlock, LineCodesEndRowsAndTabsAreSoughtAcrossLines) {
    LOAD_TABLE_BLOCK("c\tc\tc\\pa\tb\tc\\pd\te\r\nf\tg\th\r\n");
    EXPECT_EQ(TableCells(0, 2), "c");
    // "d\te" lacks a TAB: its third cell runs on into the next line.
    EXPECT_EQ(TableCells(1, 0), "d");
    EXPECT_EQ(TableCells(1, 1), "e\r\nf");
    EXPECT_EQ(TableCells(1, 2), "g\th");
}

TEST_F(TableBlock, ALongBlockHasItsLineCodesReadToo) {
    std::string block = "a\tb\\p";
    while (block.size() < 40000) block += "cell one\tcell two\\p";
    LOAD_TABLE_BLOCK(block);
    EXPECT_GT(TableRowCount, 1000);
    EXPECT_EQ(TableCells(1000, 1), "cell two");
}

TEST_F(TableBlock, ATopicsClosingLineIsNoRow) {
    ChartBlock = "[TABLE]\r\none\r\nHeader\r\nfirst\r\nsecond\r\n#";
    LOAD_TABLE_BLOCK(charts::block_text(true));
    ChartBlock.clear();
    EXPECT_EQ(TableColumnCount, 1);
    EXPECT_EQ(TableRowCount, 5);
    EXPECT_EQ(TableCells(2, 0), "second");
    EXPECT_EQ(TableCells(3, 0), "");
    // A page's own one-column table keeps such a line.
    LOAD_TABLE_BLOCK("one\r\nHeader\r\n#");
    EXPECT_EQ(TableCells(1, 0), "#");
}

}  // namespace
