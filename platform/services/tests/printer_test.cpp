#include "platform/forms/printer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "platform/forms/screen.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/tests/canvas.h"
#include "platform/services/printer_service.h"
#include "platform/services/process.h"
#include "platform/services/tests/test_support.h"
#include "platform/services/tests/ui_fixture.h"
#include "tests/support/box_text.h"

namespace services {
namespace {

using gdi::test::SmallDib;
using testing::EnvGuard;
using testing::TempDir;

std::string run_tool(const std::vector<std::string>& argv) {
    RunResult r = run_and_wait(argv);
    EXPECT_TRUE(r.succeeded()) << argv[0] << ": " << r.errors;
    return r.output;
}

int pdf_pages(const std::string& pdf) {
    const std::string info = run_tool({"pdfinfo", pdf});
    size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// The Printer on the headless screen, printing to fake queues or to a documents folder
// in a temporary folder; message boxes are answered OK and their texts kept.
class PrinterTest : public testing::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        install_printer_service();
        testing::write_script(dir_ / "xdg-user-dir", "echo '" + (dir_ / "Documents") + "'\n");
    }
    void no_queues() { testing::write_script(dir_ / "lpstat", "exit 1\n"); }

    TempDir dir_;
    EnvGuard path_{"PATH", dir_.path() + ":/usr/bin:/bin"};
};

TEST_F(PrinterTest, TwoPagesGoToAPdfInTheDocumentsFolder) {
    no_queues();
    auto& P = forms::Printer();
    EXPECT_EQ(P.DeviceName.get(), std::string(kSaveAsPdf));
    EXPECT_EQ(P.ScaleMode.get(), forms::vbTwips);
    EXPECT_FLOAT_EQ(P.TwipsPerPixelX, 2.4f);  // 600 dpi
    EXPECT_GT(P.Height.get(), P.ScaleHeight.get());
    EXPECT_GT(P.Width.get(), P.ScaleWidth.get());

    P.Font.Name = "Times New Roman";
    P.Font.Size = 12;
    P.Font.Bold = true;
    P.CurrentY = 1440;
    P.Print("First sheet heading");
    P.FontBold = false;
    // ";" keeps the pen where the text ends, exactly TextWidth further on.
    P.CurrentX = 720;
    const float before = P.CurrentY;
    P.PrintOn("Alpha");
    EXPECT_NEAR(P.CurrentX, 720 + P.TextWidth("Alpha"), 0.01);
    P.Print({{"Beta", ','}, {"Gamma", 0}});
    EXPECT_NEAR(P.CurrentY, before + P.TextHeight("X"), 0.01);
    EXPECT_FLOAT_EQ(P.CurrentX, 0);
    P.Line(0, 3000, 5000, 3600, -1, forms::PrinterObject::Box::B);
    P.NewPage();
    EXPECT_EQ(P.Page.get(), 2);
    EXPECT_FLOAT_EQ(P.CurrentY, 0);
    // Printer pixels: the same place in another unit.
    P.ScaleMode = forms::vbPixels;
    P.CurrentY = 600;
    P.ScaleMode = forms::vbTwips;
    EXPECT_NEAR(P.CurrentY, 1440, 0.01);
    P.Print("Second sheet text");
    P.EndDoc();

    const forms::PrintOutcome& r = P.last_outcome();
    ASSERT_EQ(r.status, forms::PrintOutcome::Status::Saved) << r.message;
    EXPECT_EQ(r.where, dir_ / "Documents/Printout.pdf");
    // The user is told where: the box shows the message whole, a long path broken into lines.
    EXPECT_NE(r.message.find(r.where), std::string::npos) << r.message;
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(test_support::as_given(messages[0], r.message), r.message);

    const std::string text = run_tool({"pdftotext", "-layout", r.where, "-"});
    const size_t head = text.find("First sheet heading"), feed = text.find('\f'),
                 second = text.find("Second sheet text");
    ASSERT_NE(head, std::string::npos) << text;
    EXPECT_NE(text.find("AlphaBeta"), std::string::npos) << text;
    EXPECT_NE(text.find("Gamma"), std::string::npos) << text;
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(head, feed);
    EXPECT_LT(feed, second);
    EXPECT_EQ(pdf_pages(r.where), 2);
    // The next document starts afresh.
    EXPECT_EQ(P.Page.get(), 1);
}

// A documents folder deeper than a line of the box holds: the message names the PDF whole,
// and the box shows all of it, the path broken into lines where one cannot hold it.
TEST_F(PrinterTest, ALongDocumentsFolderIsNamedWhole) {
    no_queues();
    const std::string documents = dir_ / (std::string(70, 'd') + "/" + std::string(70, 'e') + "/Documents");
    testing::write_script(dir_ / "xdg-user-dir", "echo '" + documents + "'\n");
    auto& P = forms::Printer();
    P.Print("A line");
    P.EndDoc();
    const forms::PrintOutcome& r = P.last_outcome();
    ASSERT_EQ(r.status, forms::PrintOutcome::Status::Saved) << r.message;
    EXPECT_EQ(r.where, documents + "/Printout.pdf");
    EXPECT_NE(r.message.find(r.where), std::string::npos) << r.message;
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("\r\n"), std::string::npos) << "not broken into lines: " << messages[0];
    EXPECT_EQ(test_support::as_given(messages[0], r.message), r.message);
}

// The images of a PDF, one "page: width x height at x-ppi x y-ppi" each, in order.
std::vector<std::string> pdf_images(const std::string& pdf) {
    std::vector<std::string> out;
    std::istringstream lines(run_tool({"pdfimages", "-list", pdf}));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string page, num, type, width, height, color, comp, bpc, enc, interp, object, id, xppi, yppi;
        if (!(fields >> page >> num >> type >> width >> height >> color >> comp >> bpc >> enc >> interp >>
              object >> id >> xppi >> yppi) ||
            type != "image")
            continue;
        out.push_back(page + ": " + width + " x " + height + " at " + xppi + " x " + yppi);
    }
    return out;
}

TEST_F(PrinterTest, PictureDrawnIntoHdcLandsOnTheSheet) {
    no_queues();
    auto& P = forms::Printer();
    P.Print("Caption above the picture");
    HDC hdc = P.hDC;
    ASSERT_NE(hdc, nullptr);
    // A 2 x 2 red picture stretched to 300 x 300 printer pixels.
    const SmallDib dib(0x00FF0000);
    SetStretchBltMode(hdc, COLORONCOLOR);
    ASSERT_EQ(StretchDIBits(hdc, 600, 600, 300, 300, 0, 0, 2, 2, dib.px, dib.info(), DIB_RGB_COLORS, SRCCOPY),
              2);
    P.Print("Text after the picture");
    P.EndDoc();
    const forms::PrintOutcome& r = P.last_outcome();
    ASSERT_TRUE(r.ok()) << r.message;
    // One image: the picture's own 2 x 2 pixels over 300 printer pixels (half an inch at 600
    // dots an inch: 4 pixels an inch).
    EXPECT_EQ(pdf_images(r.where), (std::vector<std::string>{"1: 2 x 2 at 4 x 4"}));
    EXPECT_NE(run_tool({"pdftotext", r.where, "-"}).find("Text after the picture"), std::string::npos);
}

// Each picture goes on at its own resolution over the area it was drawn to, on its sheet.
TEST_F(PrinterTest, PicturesInHdcGoOnAtTheirOwnResolutionOverTheirArea) {
    no_queues();
    auto& P = forms::Printer();
    const SmallDib dib(0x000080FF);
    auto picture = [&](int x, int y, int w, int h) {
        HDC hdc = P.hDC;
        ASSERT_NE(hdc, nullptr);
        ASSERT_EQ(StretchDIBits(hdc, x, y, w, h, 0, 0, 2, 2, dib.px, dib.info(), DIB_RGB_COLORS, SRCCOPY), 2);
    };
    P.Print("Sheet one");
    picture(600, 600, 300, 200);
    picture(1500, 1000, 100, 100);  // with the first: 1000 x 500
    P.Print("Between");
    picture(2000, 3000, 240, 120);
    P.NewPage();
    picture(4000, 6000, 90, 80);
    P.Print("Sheet two");
    P.EndDoc();
    const forms::PrintOutcome& r = P.last_outcome();
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(pdf_pages(r.where), 2);
    // 2 x 2 pixels over 300 x 200, 100 x 100, 240 x 120 and 90 x 80 printer pixels.
    EXPECT_EQ(pdf_images(r.where), (std::vector<std::string>{"1: 2 x 2 at 4 x 6", "1: 2 x 2 at 12 x 12",
                                                             "1: 2 x 2 at 5 x 10", "2: 2 x 2 at 13 x 15"}));
}

// A small picture stretched across most of the sheet (as the Print command's large pictures
// are) goes in at its own size too, not as the millions of printer pixels it covers.
TEST_F(PrinterTest, APictureAcrossTheSheetGoesOnAtItsOwnResolution) {
    no_queues();
    auto& P = forms::Printer();
    const SmallDib dib(0x000080FF);
    P.Print("Above the picture");
    HDC hdc = P.hDC;
    ASSERT_NE(hdc, nullptr);
    ASSERT_EQ(
        StretchDIBits(hdc, 360, 700, 3900, 2860, 0, 0, 2, 2, dib.px, dib.info(), DIB_RGB_COLORS, SRCCOPY), 2);
    P.EndDoc();
    const forms::PrintOutcome& r = P.last_outcome();
    ASSERT_TRUE(r.ok()) << r.message;
    const std::vector<std::string> images = pdf_images(r.where);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].rfind("1: 2 x 2 at ", 0), 0u) << images[0];
}

TEST_F(PrinterTest, QueueThatRefusesIsReportedAsAFailure) {
    testing::write_script(
        dir_ / "lpstat",
        "case \"$1\" in -e) echo office;; -d) echo 'system default destination: office';; esac\n");
    testing::write_script(dir_ / "lp", "echo 'lp: printer is stopped' >&2\nexit 1\n");
    auto& P = forms::Printer();
    EXPECT_EQ(P.DeviceName.get(), "office");
    P.Print("Never printed");
    P.EndDoc();
    EXPECT_EQ(P.last_outcome().status, forms::PrintOutcome::Status::Failed);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("did not accept"), std::string::npos) << messages[0];
}

TEST_F(PrinterTest, CopiesReachTheQueue) {
    testing::write_script(
        dir_ / "lpstat",
        "case \"$1\" in -e) echo office;; -d) echo 'system default destination: office';; esac\n");
    const std::string record = dir_ / "lp.txt";
    testing::write_recorder(dir_ / "lp", record);
    auto& P = forms::Printer();
    P.Copies = 2;
    P.Print("Twice");
    P.EndDoc();
    EXPECT_EQ(P.last_outcome().status, forms::PrintOutcome::Status::Printed) << P.last_outcome().message;
    std::vector<std::string> args = testing::lines_of(testing::read_file(record));
    ASSERT_GE(args.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(args.begin(), args.begin() + 4),
              (std::vector<std::string>{"-d", "office", "-n", "2"}));
    P.Copies = 1;
}

TEST_F(PrinterTest, EmptyOrKilledDocumentsSendNothingAndSayNothing) {
    no_queues();
    auto& P = forms::Printer();
    P.EndDoc();
    P.Print("Dropped");
    P.KillDoc();
    P.EndDoc();
    EXPECT_EQ(P.last_outcome().status, forms::PrintOutcome::Status::Empty);
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(std::filesystem::exists(dir_ / "Documents/Printout.pdf"));
}

TEST_F(PrinterTest, LongTextRunsOntoANewSheet) {
    no_queues();
    auto& P = forms::Printer();
    P.FontSize = 24;
    P.CurrentY = P.ScaleHeight - P.TextHeight("X") / 2;
    P.Print("Overflowing line");
    EXPECT_EQ(P.Page.get(), 2);
    EXPECT_NEAR(P.CurrentY, P.TextHeight("X"), 0.01);
    P.set_announce(false);
    P.EndDoc();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(pdf_pages(P.last_outcome().where), 2);
}

TEST_F(PrinterTest, ALineEndingAtTheFootStaysOnTheSheet) {
    no_queues();
    auto& P = forms::Printer();
    for (float size : {9.0f, 12.0f, 21.0f}) {
        P.Font.Size = size;
        P.CurrentY = P.ScaleHeight - P.TextHeight("P");
        P.Print("Footer line");
        EXPECT_EQ(P.Page.get(), 1) << size;
    }
    P.set_announce(false);
    P.KillDoc();
}

TEST_F(PrinterTest, TextWidthIsWhatPrintAdvancesAndALineFeedRunMovesDownALine) {
    no_queues();
    auto& P = forms::Printer();
    P.Font.Name = "Times New Roman";
    for (float size : {10.0f, 12.0f, 13.0f}) {
        P.Font.Size = size;
        P.CurrentX = 1000;
        P.CurrentY = 1000;
        P.PrintOn("Saturn rings ");
        EXPECT_FLOAT_EQ(P.CurrentX, 1000 + P.TextWidth("Saturn rings ")) << size;
        // A run that starts with a line feed ends one line lower per line it holds, so the
        // layout can take that height back.
        P.CurrentY = 1000;
        P.Print("\n ");
        EXPECT_NEAR(P.CurrentY, 1000 + 2 * P.TextHeight(" "), 0.01) << size;
        EXPECT_FLOAT_EQ(P.TextWidth("\n"), 0);
    }
    P.set_announce(false);
    P.KillDoc();
}

}  // namespace
}  // namespace services
