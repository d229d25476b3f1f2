#include "platform/services/print_job.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/services/process.h"
#include "platform/services/tests/test_support.h"

namespace services {
namespace {

using testing::EnvGuard;
using testing::TempDir;

void draw_text(cairo_t* cr, double x, double y, const char* text) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 100);  // printer pixels: 12 points at 600 dpi
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text);
}

std::string pdf_text(const std::string& pdf) {
    RunResult r = run_and_wait({"pdftotext", "-layout", pdf, "-"});
    EXPECT_TRUE(r.succeeded()) << r.errors;
    return r.output;
}

// Print queues come from fake lpstat and lp programs first on PATH.
class PrintJobTest : public ::testing::Test {
  protected:
    void no_queues() { testing::write_script(dir_ / "lpstat", "exit 1\n"); }
    PrintSettings to_folder() {
        PrintSettings s;
        s.paper = paper_a4();
        s.documents_folder = dir_ / "Documents";
        return s;
    }
    TempDir dir_;
    EnvGuard path_{"PATH", dir_.path() + ":/usr/bin:/bin"};
};

TEST_F(PrintJobTest, TwoPagesSavedAsPdfInTheDocumentsFolder) {
    no_queues();
    PrintSettings s = to_folder();
    s.document_name = "Solar System";
    PrintJob job(s);
    draw_text(job.page(), 0, 200, "First printed page");
    job.new_page();
    draw_text(job.page(), 0, 200, "Second printed page");
    EXPECT_EQ(job.page_count(), 2);
    const std::string temp = job.temp_file();
    PrintResult r = job.end_doc();
    ASSERT_EQ(r.status, PrintStatus::Saved) << r.message;
    EXPECT_EQ(r.where, dir_ / "Documents/Solar System.pdf");
    EXPECT_NE(r.message.find(r.where), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(temp));
    const std::string text = pdf_text(r.where);
    const size_t first = text.find("First printed page"), feed = text.find('\f'),
                 second = text.find("Second printed page");
    ASSERT_NE(first, std::string::npos) << text;
    ASSERT_NE(second, std::string::npos) << text;
    EXPECT_LT(first, feed);
    EXPECT_LT(feed, second);  // on the second sheet
    RunResult info = run_and_wait({"pdfinfo", r.where});
    std::string pages = info.output.substr(info.output.find("Pages:") + 6);
    EXPECT_EQ(std::stoi(pages), 2) << info.output;
    EXPECT_NE(info.output.find("595.276 x 841.89 pts (A4)"), std::string::npos) << info.output;
}

TEST_F(PrintJobTest, SavedFilesNeverOverwriteEachOther) {
    no_queues();
    std::vector<std::string> where;
    for (int i = 0; i < 3; ++i) {
        PrintSettings s = to_folder();
        s.document_name = "Kelma/99: Mars?";
        PrintJob job(s);
        draw_text(job.page(), 0, 200, "x");
        where.push_back(job.end_doc().where);
    }
    EXPECT_EQ(where, (std::vector<std::string>{dir_ / "Documents/Kelma_99_ Mars_.pdf",
                                               dir_ / "Documents/Kelma_99_ Mars_ (2).pdf",
                                               dir_ / "Documents/Kelma_99_ Mars_ (3).pdf"}));
}

TEST_F(PrintJobTest, UnwritableDocumentsFolderIsAFailure) {
    no_queues();
    testing::write_file(dir_ / "plainfile", "x");
    PrintSettings s = to_folder();
    s.documents_folder = dir_ / "plainfile/Documents";
    PrintJob job(s);
    draw_text(job.page(), 0, 200, "x");
    PrintResult r = job.end_doc();
    EXPECT_EQ(r.status, PrintStatus::Failed);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.message.find("could not be saved"), std::string::npos) << r.message;
}

TEST_F(PrintJobTest, QueueGetsTheFileThroughLp) {
    testing::write_script(dir_ / "lpstat",
                          "case \"$1\" in -e) printf 'office\\nlaser\\n';; -d) echo 'system default "
                          "destination: laser';; esac\n");
    const std::string record = dir_ / "lp.txt";
    testing::write_recorder(dir_ / "lp", record, 0, "cp \"$8\" '" + (dir_ / "spooled.pdf") + "'\n");
    EXPECT_EQ(print_queues(), (std::vector<std::string>{"office", "laser"}));
    EXPECT_EQ(default_print_queue(), "laser");
    PrintSettings s = to_folder();
    s.document_name = "Mars";
    s.copies = 3;
    PrintJob job(s);
    draw_text(job.page(), 0, 200, "To the printer");
    const std::string temp = job.temp_file();
    PrintResult r = job.end_doc();
    ASSERT_EQ(r.status, PrintStatus::Printed) << r.message;
    EXPECT_EQ(r.where, "laser");
    EXPECT_EQ(testing::lines_of(testing::read_file(record)),
              (std::vector<std::string>{"-d", "laser", "-n", "3", "-t", "Mars", "--", temp}));
    EXPECT_NE(pdf_text(dir_ / "spooled.pdf").find("To the printer"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "Documents"));
}

TEST_F(PrintJobTest, QueueRefusalIsAFailure) {
    testing::write_script(dir_ / "lpstat", "[ \"$1\" = -e ] && echo office\n");
    testing::write_script(dir_ / "lp", "echo 'lp: printer is stopped' >&2; exit 1\n");
    PrintJob job(to_folder());
    draw_text(job.page(), 0, 200, "x");
    PrintResult r = job.end_doc();
    EXPECT_EQ(r.status, PrintStatus::Failed);
    EXPECT_NE(r.message.find("printer is stopped"), std::string::npos) << r.message;
}

TEST_F(PrintJobTest, KilledOrEmptyJobsSendNothing) {
    no_queues();
    {
        PrintJob job(to_folder());
        draw_text(job.page(), 0, 200, "discarded");
        const std::string temp = job.temp_file();
        job.kill_doc();
        EXPECT_FALSE(std::filesystem::exists(temp));
        EXPECT_EQ(job.end_doc().status, PrintStatus::Empty);
    }
    {
        PrintJob job(to_folder());
        draw_text(job.page(), 0, 200, "never ended");
    }  // dropped without end_doc
    EXPECT_FALSE(std::filesystem::exists(dir_ / "Documents"));
}

TEST_F(PrintJobTest, GeometryIsInPrinterPixelsAndTwips) {
    PrintSettings s;
    s.paper = paper_letter();
    s.dpi = 600;
    PrintJob job(s);
    EXPECT_DOUBLE_EQ(job.twips_per_pixel(), 2.4);
    EXPECT_NEAR(job.paper_width_twips(), 8.5 * 1440, 0.01);
    EXPECT_NEAR(job.paper_height_twips(), 11 * 1440, 0.01);
    EXPECT_NEAR(job.printable_left_twips(), 360, 0.01);
    EXPECT_EQ(job.printable_width_px(), 8 * 600);
    EXPECT_EQ(job.printable_height_px(), 10 * 600 + 300);
    // A point at printer pixel (600, 600) of the printable area is 1.25 inches into the sheet.
    double x = 600, y = 600;
    cairo_matrix_transform_point(&job.base_matrix(), &x, &y);
    EXPECT_NEAR(x, 1.25 * 72, 1e-9);
    EXPECT_NEAR(y, 1.25 * 72, 1e-9);
}

TEST(Paper, ChosenBySettingThenLocale) {
    {
        EnvGuard paper("TOLVAR_PAPER", "Letter");
        EXPECT_EQ(default_paper().name, "Letter");
    }
    {
        EnvGuard paper("TOLVAR_PAPER", "a4");
        EXPECT_EQ(default_paper().name, "A4");
    }
    EnvGuard paper("TOLVAR_PAPER", nullptr);
    EnvGuard all("LC_ALL", "C");
    EXPECT_EQ(default_paper().name, "A4");
}

TEST(DocumentsFolder, FromXdgUserDirElseHome) {
    TempDir dir;
    EnvGuard home("HOME", dir / "home");
    EnvGuard path("PATH", dir.path());
    testing::write_script(dir / "xdg-user-dir", "echo " + (dir / "home/Dokumente") + "\n");
    EXPECT_EQ(documents_folder(), dir / "home/Dokumente");
    testing::write_script(dir / "xdg-user-dir", "echo " + (dir / "home") + "\n");
    EXPECT_EQ(documents_folder(), dir / "home/Documents");
    std::filesystem::remove(dir / "xdg-user-dir");
    EXPECT_EQ(documents_folder(), dir / "home/Documents");
}

}  // namespace
}  // namespace services
