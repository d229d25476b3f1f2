#include <fstream>
#include <string>

#include "platform/runtime/datetime.h"
#include "platform/runtime/format.h"
#include "printing/tests/print_fixture.h"
#include "projects/projects_standin.h"
#include "usertools/notes.h"

namespace print_test {
namespace {

using PagePrint = PrintTest;

void a_page(const std::string& title, const std::string& body) {
    PageTitle = title;
    PageHeading = title;
    PageFooter = "";
    PageText = "\\H" + title + "\\h\\b\\p" + body;
    ProgramTitle = "Tolvar Encyclopedia";
    ContentsNames(0, 0) = "Nature";
    ContentsNames(0, 1) = "Animals";
    CurrentChapter = 1;
    CurrentSection = 1;
    CurrentPage = 3;
    PageCount = 12;
}

std::string joined(const RecordingSurface& rec) {
    std::string all;
    for (const std::string& t : rec.texts()) all += t + "|";
    return all;
}

TEST_F(PagePrint, ModeZeroPrintsTitleTextAndEndFooter) {
    a_page("Lions", "Lions live in Africa.");
    rt::Integer mode = 0;
    PRINT_PAGE(mode);
    EXPECT_EQ(joined(rec), "Lions| | |Lions |live |in |Africa.|Page 3 of 12|");
    const Output& title = rec.outputs[0];
    EXPECT_TRUE(title.bold);
    EXPECT_FLOAT_EQ(title.size, 18);
    const Output& footer = rec.outputs.back();
    EXPECT_TRUE(footer.italic);
    EXPECT_EQ(rec.sheet, 1);
}

TEST_F(PagePrint, ModeOnePrintsTheHeaderAndEndsTheSheet) {
    a_page("Lions", "Text.");
    rt::Integer mode = 1;
    PRINT_PAGE(mode);
    const auto t = rec.texts();
    ASSERT_GE(t.size(), 4u);
    EXPECT_EQ(t[0], "Tolvar Encyclopedia");
    EXPECT_FLOAT_EQ(rec.outputs[0].size, 20);
    EXPECT_EQ(t[1], "Nature");
    EXPECT_EQ(t[2], "Animals");
    EXPECT_EQ(t[3], "Lions");
    // The footer on the last line of the sheet, then a new sheet.
    EXPECT_FLOAT_EQ(rec.outputs.back().y, RecordingSurface::kHeightTwips - kLine);
    EXPECT_EQ(rec.sheet, 2);
}

TEST_F(PagePrint, FactFilePagesAndTextOnlyPagesPrintWithoutPictures) {
    a_page("Lions Fact File", "Text.");
    rt::Integer mode = 2;
    PRINT_PAGE(mode);
    EXPECT_EQ(mode, 0);
    a_page("Lions", "Text.");
    LayoutCode = "g";
    mode = 2;
    PRINT_PAGE(mode);
    EXPECT_EQ(mode, 0);
    mode = 1;
    PRINT_PAGE(mode);
    EXPECT_EQ(mode, 1);
}

TEST_F(PagePrint, CaptionsOfAllElementsAndTheNoteFollowTheText) {
    a_page("Lions", "Text.");
    MediaItems.ReDim(3, 3);
    const char* rows[3][3] = {
        {"a.jpg", "pic", "First"}, {"b.avi", "vidavi", "Second"}, {"c.jpg", "pic", "Third"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) MediaItems(r, c) = rows[r][c];
    MediaCount = 3;
    PrintAllPictures = 1;
    PrintUserNotes = 1;
    added_text().Text5.Text = "note one\r\nnote two";
    rt::Integer mode = 2;
    PRINT_PAGE(mode);
    const std::string all = joined(rec);
    const size_t p1 = all.find("#1:"), v2 = all.find("#2:"), p3 = all.find("#3:"), note = all.find("User ");
    ASSERT_NE(p1, std::string::npos) << all;
    EXPECT_NE(all.find("Picture |#1:| |First"), std::string::npos) << all;
    EXPECT_NE(all.find("Video |#2:| |Second"), std::string::npos) << all;
    EXPECT_LT(p1, v2);
    EXPECT_LT(v2, p3);
    EXPECT_LT(p3, note);
    EXPECT_NE(all.find("note |one|"), std::string::npos);
    EXPECT_NE(all.find("note |two|"), std::string::npos) << all;
}

TEST_F(PagePrint, OnlyTheTableOrChartBlockIsLeftOut) {
    a_page("Sizes", "Before the table.\\p[TABLE]\\pName\tSize\\p1\t2");
    rt::Integer mode = 0;
    PRINT_PAGE(mode);
    const std::string all = joined(rec);
    EXPECT_NE(all.find("Before"), std::string::npos);
    EXPECT_EQ(all.find("Name"), std::string::npos);
    a_page("Rain", "Rain falls.\\p[CHART]\\pRain\\p2\\pmm,1,2");
    rec = RecordingSurface();
    PRINT_PAGE(mode);
    EXPECT_EQ(joined(rec).find("mm"), std::string::npos);
}

TEST_F(PagePrint, AnEmptyTextInModeZeroEndsThePageAtOnce) {
    a_page("Empty", "");
    rt::Integer mode = 0;
    PRINT_PAGE(mode);
    EXPECT_EQ(joined(rec), "Empty|Page 3 of 12|");
}

TEST_F(PagePrint, TitlesTooWideAtEverySizePrintAtTheSmallestSize) {
    a_page(std::string(400, 'T'), "x");
    rt::Integer mode = 0;
    PRINT_PAGE(mode);
    EXPECT_FLOAT_EQ(rec.outputs[0].size, printing::kSmallestSize);
    // 70 characters fit at 16 points (11200 twips), the first size tried below 18 that fits.
    rec = RecordingSurface();
    a_page(std::string(70, 'T'), "x");
    PRINT_PAGE(mode);
    EXPECT_FLOAT_EQ(rec.outputs[0].size, 16);
}

TEST_F(PagePrint, TheEndFooterReturnsToThePrinterFontAndCarriesTheDate) {
    a_page("Greek", "\\fabc");
    PrintDateTime = 1;
    rt::Integer mode = 0;
    PRINT_PAGE(mode);
    const Output& footer = rec.outputs.back();
    EXPECT_EQ(footer.font, "Times New Roman");
    EXPECT_TRUE(footer.text.starts_with("Page 3 of 12, printed at ")) << footer.text;
    const std::string time = footer.text.substr(25);
    EXPECT_TRUE(time.find(" AM on ") != std::string::npos || time.find(" PM on ") != std::string::npos)
        << time;
    EXPECT_TRUE(footer.text.ends_with(rt::Format(rt::Now(), "mmmm"))) << footer.text;
}

TEST_F(PagePrint, ProjectFooterCountsTheProjectsPages) {
    a_page("Lions", "x");
    ProjectPrinting = -1;
    KeepTextShown = -1;
    auto& list = slide_show().found_list;
    for (const char* e : {"a", "b", "c", "d", "e"}) list.AddItem(e);
    list.ListIndex = 1;
    slide_show().Text4.Text = "Project page";
    EXPECT_EQ(printing::footer_line(), "Page 2 of 5");
    rt::Integer mode = 0;
    PRINT_PAGE(mode);
    EXPECT_EQ(rec.texts().front(), "Project page");
}

TEST_F(PagePrint, ConsecutivePagesShareASheetInModeZero) {
    a_page("First", "x");
    rt::Integer mode = 0;
    PRINT_PAGE(mode);
    a_page("Second", "y");
    PRINT_PAGE(mode);
    EXPECT_EQ(rec.sheet, 1);
    EXPECT_EQ(joined(rec), "First| | |x|Page 3 of 12|Second| | |y|Page 3 of 12|");
}

// ---- Pictures ----------------------------------------------------------------------------

TEST_F(PagePrint, ASmallPictureStandsBesideTheText) {
    make_picture("big.bmp", 800, 600);
    a_page("Lions", "Some text.");
    MediaItems.ReDim(1, 3);
    MediaItems(0, 0) = "big.bmp";
    MediaItems(0, 1) = "pic";
    MediaItems(0, 2) = "A lion";
    MediaCount = 1;
    ShownPictureFile = "shown.jpg";
    rt::Integer mode = 2;
    PRINT_PAGE(mode);
    ASSERT_EQ(rec.pictures.size(), 1u);
    const PrintedPicture& p = rec.pictures[0];
    EXPECT_EQ(p.left, 3120);
    EXPECT_EQ(p.width, 1200);
    EXPECT_EQ(p.height, 900);
    EXPECT_EQ(PictureFile, "shown.jpg");
    EXPECT_EQ(chapter().Picbuf2.Contents, 0);
    // The text runs left of it.
    for (const Output& o : rec.outputs)
        if (o.y < PictureBottom && !o.italic) {
            EXPECT_LT(o.x, 3120 * 2.4f) << o.text;
        }
}

TEST_F(PagePrint, ALargePictureIsTheLargestWholeMultipleThatFits) {
    make_picture("wide.bmp", 400, 30);
    make_picture("tiny.bmp", 2, 2);
    a_page("Lions", "Text.");
    MediaItems.ReDim(2, 3);
    MediaItems(0, 0) = "wide.bmp";
    MediaItems(1, 0) = "tiny.bmp";
    MediaCount = 2;
    rt::Integer mode = 1;
    PRINT_PAGE(mode);
    ASSERT_EQ(rec.pictures.size(), 1u);
    EXPECT_EQ(rec.pictures[0].width, 4000);
    EXPECT_EQ(rec.pictures[0].left, 380);
    // A tiny picture gets the largest multiple of the search, not the last one or 0.
    rec = RecordingSurface();
    MediaIndex = 1;
    PRINT_PAGE(mode);
    ASSERT_EQ(rec.pictures.size(), 1u);
    EXPECT_EQ(rec.pictures[0].width, 100);
    // So does a picture of one pixel.
    make_picture("dot.bmp", 1, 1);
    MediaItems(1, 0) = "dot.bmp";
    rec = RecordingSurface();
    PRINT_PAGE(mode);
    ASSERT_EQ(rec.pictures.size(), 1u);
    EXPECT_EQ(rec.pictures[0].width, 50);
    EXPECT_EQ(rec.pictures[0].height, 50);
}

TEST_F(PagePrint, APictureWithNoRoomLeftGoesToANewSheet) {
    // Below the text there is room for 6000 twips; the picture is 6240 twips high at its
    // smallest multiple.
    make_picture("tall.bmp", 100, 2600);
    std::string text;
    for (int i = 0; i < 30; ++i) text += "line\\p";
    a_page("Lions", text);
    MediaItems.ReDim(1, 3);
    MediaItems(0, 0) = "tall.bmp";
    MediaCount = 1;
    rt::Integer mode = 1;
    PRINT_PAGE(mode);
    ASSERT_EQ(rec.pictures.size(), 1u);
    EXPECT_EQ(rec.pictures[0].width, 200);
    EXPECT_EQ(rec.pictures[0].height, 5200);
    EXPECT_EQ(rec.pictures[0].sheet, 2);
}

TEST_F(PagePrint, MissingOrUnreadablePicturesPrintNothing) {
    std::ofstream(dir / "bad.jpg") << "not a picture";
    a_page("Lions", "Text.");
    MediaItems.ReDim(2, 3);
    MediaItems(0, 0) = "bad.jpg";
    MediaItems(1, 0) = "gone.jpg";
    MediaCount = 2;
    PrintAllPictures = 1;
    for (int16_t m : {1, 2}) {
        rec = RecordingSurface();
        rt::Integer mode = m;
        PRINT_PAGE(mode);
        EXPECT_TRUE(rec.pictures.empty());
        EXPECT_FALSE(rec.texts().empty());
    }
    // A picture 20,000 pixels wide is fitted into the sheet.
    {
        auto le32 = [](uint32_t v) {
            return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
        };
        const uint32_t row = 20000 * 3;
        std::string bmp = "BM" + le32(54 + row) + le32(0) + le32(54) + le32(40) + le32(20000) + le32(1);
        bmp += std::string{1, 0, 24, 0} + le32(0) + le32(row) + le32(2835) + le32(2835) + le32(0) + le32(0);
        bmp += std::string(row, '\x7f');
        std::ofstream(dir / "huge.bmp", std::ios::binary) << bmp;
    }
    MediaItems(1, 0) = "huge.bmp";
    MediaIndex = 1;
    PrintAllPictures = 0;
    for (int16_t m : {1, 2}) {
        rec = RecordingSurface();
        rt::Integer mode = m;
        PRINT_PAGE(mode);
        ASSERT_EQ(rec.pictures.size(), 1u) << m;
        EXPECT_LE(rec.pictures[0].left + rec.pictures[0].width, 4800) << m;
        EXPECT_GE(rec.pictures[0].left, 0) << m;
    }
    EXPECT_EQ(rec.pictures[0].width, 1200);  // small: a quarter of the sheet
    // A page with no elements at all, printed small.
    MediaCount = 0;
    MediaItems.ReDim(0, 0);
    rec = RecordingSurface();
    rt::Integer mode = 2;
    PRINT_PAGE(mode);
    EXPECT_TRUE(rec.pictures.empty());
}

TEST_F(PagePrint, PicturesOnlyProjectPrintingPrintsTheEntrysElement) {
    make_picture("one.bmp", 100, 100);
    make_picture("two.bmp", 300, 100);
    a_page("Lions", "Text.");
    MediaItems.ReDim(2, 3);
    MediaItems(0, 0) = "one.bmp";
    MediaItems(1, 0) = "two.bmp";
    MediaCount = 2;
    ProjectPrinting = -1;
    auto& list = slide_show().found_list;
    list.AddItem("entry");
    list.ItemData(0) = 1;
    list.ListIndex = 0;
    PrintPicturesOnly = 1;
    rt::Integer mode = 1;
    PRINT_PAGE(mode);
    ASSERT_EQ(rec.pictures.size(), 1u);
    EXPECT_EQ(rec.pictures[0].width, 300 * 14);  // 300 x 15 = 4500 > 4320
}

}  // namespace
}  // namespace print_test
