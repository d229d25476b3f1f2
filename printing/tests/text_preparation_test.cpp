#include <string>

#include "charts/charts.h"
#include "charts/charts_state.h"
#include "printing/tests/print_fixture.h"

namespace print_test {
namespace {

using Preparation = PrintTest;

std::string prepared(const std::string& body, int16_t highlight, const std::string& footer = "") {
    PageHeading = "Head";
    PageFooter = footer;
    PageText = "\\HHead\\h\\b\\p" + body + (footer.empty() ? "" : footer + "\\p");
    PrintHighlightMode = highlight;
    PREPARE_PRINT_TEXT();
    return WorkText;
}

TEST_F(Preparation, RewritesTheScreenCodesIntoPrintCodes) {
    struct Case {
        std::string body;
        int16_t highlight;
        std::string expected;
    };
    const Case cases[] = {
        {"plain text", 0, "plain text"},
        {"\\U\\B\\C0000FFSub heading\\c\\u\\b after", 2, "Sub heading after"},
        {"a \\CFF0000blue\\c b", 0, "a blue b"},
        {"a \\CFF0000blue\\c b", 1, "a \\Cdblue\\c b"},
        {"a \\C0000C0red\\c \\CC0C0C0grey\\c", 1, "a \\Cjred\\c \\Cvgrey\\c"},
        {"a \\C800000navy\\c b", 2, "a \\Lnavy\\l b"},
        {"x \\C123456odd\\c y", 0, "x odd y"},
        {"x \\C123456odd\\c y", 1, "x odd\\c y"},
        {"x \\Cff0000lower", 1, "x lower"},
        {"\\Ulifted\\u", 2, "\\Ulifted\\u"},
        {"\\Jlink\\j\\Kbrazil\\k and \\Jspot\\j\\Ksp_7\\k", 0, "\\Ilink\\i and \\Ispot\\i"},
        {"\\Hsub\\h\\pnext", 0, "\\Bsub\\b\r\nnext"},
        {"non\xBF"
         "breaking",
         0, "non breaking"},
        {"open \\Kno close", 0, "open no close"},
    };
    for (const Case& c : cases) EXPECT_EQ(prepared(c.body, c.highlight), c.expected) << c.body;
}

TEST_F(Preparation, CutsTheHintLineAndTheHeading) {
    EXPECT_EQ(prepared("body", 0, "\\IHint\\i"), "body");
    // Texts shorter than what is to be cut stay as they are.
    PageHeading = "a very long heading indeed";
    PageFooter = "";
    PageText = "short";
    PREPARE_PRINT_TEXT();
    EXPECT_EQ(WorkText, "short");
}

TEST_F(Preparation, ProjectPagesWithoutTheirTextPrintNone) {
    ProjectPrinting = -1;
    KeepTextShown = 0;
    EXPECT_EQ(prepared("body", 0), "");
    KeepTextShown = -1;
    EXPECT_EQ(prepared("body", 0), "body");
}

TEST_F(Preparation, TableRowsBecomeMarkupLines) {
    TableCells.ReDim(0, charts::TableLastRow, 0,
                     charts::TableLastColumn);  // as the table reader dimensions them
    TableColumnCount = 3;
    TableRowCount = 4;
    const char* rows[3][3] = {{"Name", "Size", "Note"}, {"only", "", ""}, {"a", "", "c"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) TableCells(r, c) = rows[r][c];
    TABLE_TO_MARKUP();
    EXPECT_EQ(TableMarkupText,
              "\\BName\\b\\i\\n\\c, \\BSize\\b\\i\\n\\c, \\BNote\\b\\i\\n\\c\r\n"
              "only\\b\\i\\n\\c\r\n"
              "a\\b\\i\\n\\c, , c\\b\\i\\n\\c\r\n");
    // The first row is made whatever the row count; a table wider and longer than the
    // cells holds is cut to them.
    TableMarkupText.clear();
    TableRowCount = 1;
    TABLE_TO_MARKUP();
    EXPECT_EQ(TableMarkupText, "\\BName\\b\\i\\n\\c, \\BSize\\b\\i\\n\\c, \\BNote\\b\\i\\n\\c\r\n");
    TableMarkupText.clear();
    TableRowCount = 1002;
    TableColumnCount = 26;
    TABLE_TO_MARKUP();
    EXPECT_EQ(std::count(TableMarkupText.begin(), TableMarkupText.end(), '\n'), 1001);
}

TEST_F(Preparation, TheCharacterPreparationIndentsAndFillsTheCells) {
    struct Case {
        std::string text, expected;
    };
    const Case cases[] = {
        {"text", "  text"},
        {"  text", "  text"},
        {"a\\pb", "  a\n\r  b"},
        {"", "  "},
    };
    for (const Case& c : cases) {
        WorkText = c.text;
        printing::prepare_print_characters();
        EXPECT_EQ(WorkText, c.expected);
        EXPECT_EQ(std::string(PrintCharacters.begin(), PrintCharacters.end()), c.expected);
    }
}

}  // namespace
}  // namespace print_test
