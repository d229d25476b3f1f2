// Pages of the sample book printed through the run time's Printer to a PDF file, read back
// with pdftotext and pdftoppm.
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/tests/viewer_fixture.h"
#include "chrome/chapter_form.h"
#include "platform/forms/printer.h"
#include "platform/gdi/png.h"
#include "platform/services/process.h"
#include "printing/page_print.h"
#include "printing/printing_state.h"
#include "shell/shell_state.h"
#include "viewer/viewer_state.h"

namespace viewer_test {
namespace {

class PagePrinting : public ViewerTest {
  protected:
    void SetUp() override {
        ViewerTest::SetUp();
        home_in_test_folder();
    }
    void TearDown() override {
        forms::Printer().KillDoc();
        forms::Printer().set_announce(true);
        ViewerTest::TearDown();
    }

    // Starts the program and points the Printer at a PDF file.
    void start_printing() {
        prepare();
        ASSERT_TRUE(start_and_show());
        auto& P = forms::Printer();
        P.set_announce(false);
        forms::PrinterSetup setup;
        setup.to_file = true;
        setup.document_name = "pages";
        P.set_setup(setup);
    }

    // The Saturn page as the page display leaves it.
    static void saturn_page() {
        PageTitle = "Saturn";
        PageHeading = "Saturn";
        PageFooter = "";
        PageText =
            "\\HSaturn\\h\\b\\pSaturn is the \\Bsixth\\b planet. Its \\CFF0000rings\\c are made of ice.\\p"
            "Water is H\\D2\\dO; the angle is 27\\fo\\n.";
        MediaItems.ReDim(0, 2);
        MediaItems(0, 0) = "saturn.jpg";
        MediaItems(0, 1) = "0";
        MediaItems(0, 2) = "The ringed planet";
        MediaCount = 1;
        MediaIndex = 0;
        CurrentChapter = 1;
        CurrentSection = 1;
        CurrentPage = 6;
        PageCount = 9;
    }

    // Ends the document; its sheets' texts as pdftotext reads them.
    std::vector<std::string> finish() {
        auto& P = forms::Printer();
        P.EndDoc();
        const forms::PrintOutcome& outcome = P.last_outcome();
        EXPECT_TRUE(outcome.ok()) << outcome.message;
        pdf_ = outcome.where;
        if (const char* keep = std::getenv("TOLVAR_KEEP_PRINT"))
            fs::copy_file(pdf_, std::string(keep) + ".pdf", fs::copy_options::overwrite_existing);
        services::RunResult r = services::run_and_wait({"pdftotext", "-layout", pdf_, "-"});
        EXPECT_TRUE(r.succeeded()) << r.errors;
        std::vector<std::string> sheets;
        std::string sheet;
        for (char c : r.output) {
            if (c == '\f') {
                sheets.push_back(sheet);
                sheet.clear();
            } else {
                sheet += c;
            }
        }
        if (sheet.find_first_not_of(" \n") != std::string::npos) sheets.push_back(sheet);
        return sheets;
    }

    // Prints the Saturn page in each mode and checks the sheets, their order and their look.
    void each_mode_prints_its_layout_in_order();

    std::string pdf_;
};

size_t at(const std::string& text, const std::string& what) {
    return text.find(what);
}

TEST_F(PagePrinting, EachModePrintsItsLayoutInOrder) {
    start_printing();
    each_mode_prints_its_layout_in_order();
}

// A print job of the reader's through the Print button leaves nothing on the printer that
// moves or restyles the next document: the same sheets come out.
TEST_F(PagePrinting, AfterAPrintJobEachModePrintsTheSameSheets) {
    start_printing();
    open_page("Mercury");
    p().on_modal("print_form", [this](forms::Form&) {
        p().advance(5);
        p().click("print_form.command2");
    });
    std::vector<std::string> told;
    note_messages(told, 1);
    chapter().print_topic_mousedown(1, 0, 0, 0);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].rfind("Printing of this section has been completed!", 0), 0u) << told[0];
    each_mode_prints_its_layout_in_order();
}

void PagePrinting::each_mode_prints_its_layout_in_order() {
    saturn_page();
    PrintUserNotes = 0;
    for (int16_t mode : {0, 2}) {
        rt::Integer m = mode;
        PRINT_PAGE(m);
    }
    // A job of large pictures starts on a sheet of its own.
    forms::Printer().NewPage();
    rt::Integer m = 1;
    PRINT_PAGE(m);
    PrintPicturesOnly = 1;
    PRINT_PAGE(m);
    const std::vector<std::string> sheets = finish();
    ASSERT_EQ(sheets.size(), 3u) << pdf_;
    // Modes 0 and 2 share the first sheet, each with its end footer.
    const std::string& first = sheets[0];
    const size_t title0 = at(first, "Saturn\n"), text0 = at(first, "sixth"),
                 footer0 = at(first, "Page 6 of 9");
    ASSERT_NE(footer0, std::string::npos) << first;
    EXPECT_LT(title0, text0);
    EXPECT_LT(text0, footer0);
    const size_t text2 = first.find("sixth", footer0), caption2 = first.find("Caption:", footer0);
    ASSERT_NE(caption2, std::string::npos) << first;
    EXPECT_LT(text2, caption2);
    EXPECT_NE(first.find("Page 6 of 9", caption2), std::string::npos);
    // Mode 1: header, title, text, caption, the footer at the foot.
    const std::string& large = sheets[1];
    const size_t header1 = at(large, "Tolvar Encyclopedia 99"), chapter1 = at(large, "Astronomy");
    const size_t text1 = at(large, "sixth"), caption1 = at(large, "Caption:"),
                 footer1 = at(large, "Page 6 of 9");
    ASSERT_NE(footer1, std::string::npos) << large;
    EXPECT_LT(header1, chapter1);
    EXPECT_LT(chapter1, text1);
    EXPECT_LT(text1, caption1);
    EXPECT_LT(caption1, footer1);
    // Pictures only: the header and title, no text, the footer.
    const std::string& second = sheets[2];
    EXPECT_NE(at(second, "Tolvar Encyclopedia 99"), std::string::npos) << second;
    EXPECT_NE(at(second, "Saturn"), std::string::npos);
    EXPECT_EQ(at(second, "sixth"), std::string::npos);
    EXPECT_NE(at(second, "Page 6 of 9"), std::string::npos);
    // Each sheet as a person sees it matches its golden image (TOLVAR_UPDATE_GOLDEN=1 writes
    // them anew).
    services::run_and_wait({"pdftoppm", "-png", "-r", "30", pdf_, (root_ / "sheet").string()});
    const fs::path golden = fs::path(TOLVAR_SOURCE_DIR) / "app" / "tests" / "golden";
    for (int n = 1; n <= 3; ++n) {
        const fs::path made = root_ / ("sheet-" + std::to_string(n) + ".png");
        const fs::path expected = golden / ("print-sheet-" + std::to_string(n) + ".png");
        if (std::getenv("TOLVAR_UPDATE_GOLDEN"))
            fs::copy_file(made, expected, fs::copy_options::overwrite_existing);
        auto a = gdi::load_png(made.string());
        auto b = gdi::load_png(expected.string());
        ASSERT_TRUE(a && b) << made << " " << expected;
        const gdi::SurfaceDiff d = gdi::diff_surfaces(*a, *b, 24);
        ASSERT_TRUE(d.same_size) << n;
        EXPECT_LT(double(d.pixels_over) / (a->width() * a->height()), 0.005) << "sheet " << n;
    }
}

TEST_F(PagePrinting, AnEndFooterPastTheFootGoesToTheNextSheet) {
    start_printing();
    saturn_page();
    auto& P = forms::Printer();
    P.Font.Size = 12;
    P.CurrentY = P.ScaleHeight - 2.5f * P.TextHeight("P");
    P.Print("Last line of the text");
    PRINT_END_FOOTER();
    const std::vector<std::string> sheets = finish();
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_NE(at(sheets[0], "Last line of the text"), std::string::npos);
    EXPECT_EQ(at(sheets[0], "Page 6 of 9"), std::string::npos);
    EXPECT_NE(at(sheets[1], "Page 6 of 9"), std::string::npos);
}

}  // namespace
}  // namespace viewer_test
