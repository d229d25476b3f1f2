// Members of the image control: the image and its file, processing, palettes, the
// error numbers with their texts, refused values, and access by name.
#include <vector>

#include "imagecontrol/control/tests/picbuf_fixture.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

using namespace picbuf_test;

namespace {

TEST_F(PicbufTest, LoadTakesTheImageWithItsSizeDepthAndWholeSelection) {
    std::string file = make_bmp("small.bmp", 8, 7, 5, RGB(10, 20, 30));
    auto& p = form().Picbuf1;
    EXPECT_EQ(p.Contents, 0);
    EXPECT_EQ(p.Xresolution, 0);
    EXPECT_EQ(p.ColorDepth, 0);
    p.SelectLeft = 3;
    p.ImageFormat = 0;
    p.FileName = file;
    p.Load();
    EXPECT_EQ(p.Contents, 1);
    EXPECT_EQ(p.Xresolution, 7);
    EXPECT_EQ(p.Yresolution, 5);
    EXPECT_EQ(p.ColorDepth, 8);
    EXPECT_EQ(p.SelectLeft, 0);
    EXPECT_EQ(p.SelectWidth, 7);
    EXPECT_EQ(p.SelectHeight, 5);
    EXPECT_EQ(p.GetColor(6, 4), RGB(10, 20, 30));
    p.Clear();
    EXPECT_EQ(p.Contents, 0);
    EXPECT_EQ(p.Xresolution, 0);
    EXPECT_EQ(p.Yresolution, 0);
}

TEST_F(PicbufTest, FailedLoadKeepsTheImageItHad) {
    auto& p = form().Picbuf1;
    p.Init(24, 4, 3, RGB(1, 2, 3));
    write_file("bad.bmp", "BMnot really a bitmap");
    p.FileName = path("bad.bmp");
    EXPECT_EQ(raised([&] { p.Load(); }), 20101);
    p.FileName = path("missing.bmp");
    EXPECT_EQ(raised([&] { p.Load(); }), 20100);
    EXPECT_EQ(p.Xresolution, 4);
    EXPECT_EQ(p.GetColor(0, 0), RGB(1, 2, 3));
}

// An uncompressed 8-bit grey TIFF file of one strip, written byte by byte (the control's
// library does not link libtiff; it opens it for the first TIFF it reads).
std::string grey_tiff(int w, int h, const std::vector<uint8_t>& pixels) {
    std::string out = "II*";
    auto u16 = [&](int v) { out += static_cast<char>(v & 0xFF), out += static_cast<char>((v >> 8) & 0xFF); };
    auto u32 = [&](uint32_t v) { u16(static_cast<int>(v & 0xFFFF)), u16(static_cast<int>(v >> 16)); };
    out += '\0';
    u32(8);
    const int entries = 9;
    const uint32_t data_at = 8 + 2 + entries * 12 + 4;
    u16(entries);
    auto entry = [&](int tag, int type, uint32_t value) {
        u16(tag), u16(type), u32(1);
        if (type == 3)
            u16(static_cast<int>(value)), u16(0);
        else
            u32(value);
    };
    entry(256, 3, static_cast<uint32_t>(w));      // width
    entry(257, 3, static_cast<uint32_t>(h));      // length
    entry(258, 3, 8);                             // bits per sample
    entry(259, 3, 1);                             // no compression
    entry(262, 3, 1);                             // black is zero
    entry(273, 4, data_at);                       // strip offset
    entry(277, 3, 1);                             // samples per pixel
    entry(278, 3, static_cast<uint32_t>(h));      // rows per strip
    entry(279, 4, static_cast<uint32_t>(w * h));  // strip byte count
    u32(0);
    out.append(pixels.begin(), pixels.end());
    return out;
}

TEST_F(PicbufTest, ATiffPictureLoadsThroughTheLibraryOpenedOnUse) {
    write_file("grey.wpf", grey_tiff(3, 2, {0, 100, 200, 50, 150, 255}));
    auto& p = form().Picbuf1;
    p.ImageFormat = 1;
    p.FileName = path("grey.wpf");
    p.Load();
    EXPECT_EQ(p.Xresolution, 3);
    EXPECT_EQ(p.Yresolution, 2);
    EXPECT_EQ(p.ColorDepth, 8);
    EXPECT_EQ(p.GetColor(1, 0), RGB(100, 100, 100));
    EXPECT_EQ(p.GetColor(2, 1), RGB(255, 255, 255));
    // The same file cut inside its pixels is refused, and the image stays.
    write_file("cut.wpf", grey_tiff(3, 2, {0, 100, 200, 50, 150, 255}).substr(0, 125));
    p.FileName = path("cut.wpf");
    EXPECT_EQ(raised([&] { p.Load(); }), 20101);
    EXPECT_EQ(p.GetColor(1, 0), RGB(100, 100, 100));
}

TEST_F(PicbufTest, StoreWritesAFileThatLoadsBack) {
    auto& p = form().Picbuf1;
    p.Init(24, 9, 6, RGB(200, 100, 50));
    p.FileName = path("out.bmp");
    p.Store();
    p.Clear();
    p.Load();
    EXPECT_EQ(p.Xresolution, 9);
    EXPECT_EQ(p.GetColor(8, 5), RGB(200, 100, 50));
}

TEST_F(PicbufTest, InitOf8BitsPutsTheColourInEntry255) {
    auto& p = form().Picbuf1;
    p.Init(8, 3, 2, RGB(0, 0, 128));
    EXPECT_EQ(p.ColorDepth, 8);
    EXPECT_EQ(p.GetPalColor(255), RGB(0, 0, 128));
    EXPECT_EQ(p.image().pixel_index(2, 1), 255u);
    std::vector<int32_t> table(256, -1);
    p.GetPalette(table);
    EXPECT_EQ(table[255], static_cast<int32_t>(RGB(0, 0, 128)));
    EXPECT_EQ(table[0], 0);
}

TEST_F(PicbufTest, PictureOutlivesClearAndWritingOneReplacesTheImage) {
    auto& p = form().Picbuf1;
    p.Init(24, 12, 8, RGB(255, 0, 0));
    HBITMAP pic = p.Picture;
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(static_cast<HBITMAP>(p.Picture), pic);  // one picture per image
    p.Clear();
    BITMAP info;
    ASSERT_NE(GetObjectA(pic, sizeof info, &info), 0);
    EXPECT_EQ(info.bmWidth, 12);
    EXPECT_EQ(static_cast<HBITMAP>(p.Picture), nullptr);
    auto& q = form().Picbuf2;
    q.Picture = pic;
    EXPECT_EQ(q.Xresolution, 12);
    EXPECT_EQ(q.GetColor(11, 7), RGB(255, 0, 0));
    // A form takes it as its background picture.
    form().Picture = pic;
    EXPECT_EQ(static_cast<HBITMAP>(form().Picture), pic);
}

TEST_F(PicbufTest, AssignCopiesCutsAndPastesCentredOnTheSelection) {
    auto& a = form().Picbuf1;
    auto& b = form().Picbuf2;
    a.Init(24, 10, 10, RGB(255, 255, 255));
    b.Init(24, 2, 2, RGB(0, 0, 0));
    // Pasted centred on the selection (4, 4, 2, 2), AssignMode 0.
    a.SelectLeft = 4;
    a.SelectTop = 4;
    a.SelectWidth = 2;
    a.SelectHeight = 2;
    a.Assign(true, &b, false);
    EXPECT_EQ(a.GetColor(4, 4), RGB(0, 0, 0));
    EXPECT_EQ(a.GetColor(5, 5), RGB(0, 0, 0));
    EXPECT_EQ(a.GetColor(3, 3), RGB(255, 255, 255));
    EXPECT_EQ(a.Xresolution, 10);
    // Its own source: cut to the selection.
    a.SelectLeft = 3;
    a.SelectTop = 3;
    a.SelectWidth = 4;
    a.SelectHeight = 3;
    a.Assign(false, &a, true);
    EXPECT_EQ(a.Xresolution, 4);
    EXPECT_EQ(a.Yresolution, 3);
    EXPECT_EQ(a.GetColor(1, 1), RGB(0, 0, 0));
    // A selection reaching past the source takes the source's BackColor there.
    b.Init(24, 2, 2, RGB(0, 0, 0));
    b.BackColor = RGB(0, 255, 0);
    b.SelectLeft = 1;
    b.SelectTop = 0;
    b.SelectWidth = 3;
    b.SelectHeight = 2;
    a.Assign(false, &b, true);
    EXPECT_EQ(a.Xresolution, 3);
    EXPECT_EQ(a.GetColor(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(a.GetColor(2, 0), RGB(0, 255, 0));
}

TEST_F(PicbufTest, RotateTurnsAndExchangesTheSides) {
    auto& p = form().Picbuf1;
    p.Init(24, 6, 2, RGB(0, 0, 0));
    p.SelectLeft = 0;
    p.SelectTop = 0;
    p.SelectWidth = 1;
    p.SelectHeight = 1;
    p.FillColor = RGB(255, 0, 0);
    p.ForeColor = RGB(255, 0, 0);
    p.Rect();
    p.Rotate(90, 0);
    EXPECT_EQ(p.Xresolution, 2);
    EXPECT_EQ(p.Yresolution, 6);
    EXPECT_EQ(p.SelectWidth, 2);  // the selection covers the new image
}

TEST_F(PicbufTest, ColourReductionPalettesAndDepths) {
    auto& p = form().Picbuf1;
    auto& pal = form().Picbuf2;
    p.Init(24, 16, 16, RGB(250, 10, 10));
    p.ReduceColors(16, 1, 0, 0);
    EXPECT_LE(p.ColorDepth, 8);
    EXPECT_EQ(p.GetColor(3, 3), RGB(250, 10, 10));
    p.IncreaseColors(24);
    EXPECT_EQ(p.ColorDepth, 24);

    std::vector<int32_t> colors = {static_cast<int32_t>(RGB(0, 0, 0)), static_cast<int32_t>(RGB(255, 0, 0)),
                                   static_cast<int32_t>(RGB(0, 0, 255))};
    pal.Clear();
    pal.CreatePalette(3, colors, false);
    EXPECT_EQ(pal.Contents, 2);  // a palette only
    EXPECT_EQ(pal.GetPalColor(2), RGB(0, 0, 255));
    p.RemapPal(&pal);
    EXPECT_EQ(p.ColorDepth, 8);
    EXPECT_EQ(p.GetColor(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(p.GetPalColor(1), RGB(255, 0, 0));
    p.Init(24, 8, 8, RGB(128, 0, 0));
    p.DitherPal(&pal);
    EXPECT_EQ(p.ColorDepth, 8);
    p.SetScreenPal();
}

// Each failure: its number in the run time's error and in ErrorNumber, its text as the
// error's description.
struct ScratchDC {
    HDC dc = CreateCompatibleDC(nullptr);
    ~ScratchDC() { DeleteDC(dc); }
};

struct ErrorCase {
    const char* what;
    int32_t number;
    std::function<void(PicForm&, const std::string& dir)> act;
};

TEST_F(PicbufTest, EveryFailureCarriesItsMessageNumberAndText) {
    std::vector<ErrorCase> cases = {
        {"load of a missing file", 20100,
         [](PicForm& f, const std::string& d) {
             f.Picbuf1.FileName = d + "/none.bmp";
             f.Picbuf1.Load();
         }},
        {"load of an empty name", 20100,
         [](PicForm& f, const std::string&) {
             f.Picbuf1.FileName = "";
             f.Picbuf1.Load();
         }},
        {"load of a damaged file", 20101,
         [](PicForm& f, const std::string& d) {
             f.Picbuf1.FileName = d + "/bad.bmp";
             f.Picbuf1.Load();
         }},
        {"image too large", 20102,
         [](PicForm& f, const std::string&) { f.Picbuf1.Init(24, 32000, 32000, 0); }},
        {"palette of a 24-bit image", 20103,
         [](PicForm& f, const std::string&) {
             std::vector<int32_t> t(256);
             f.Picbuf1.Init(24, 2, 2, 0);
             f.Picbuf1.GetPalette(t);
         }},
        {"3 to 15 colours without optimising", 20106,
         [](PicForm& f, const std::string&) {
             f.Picbuf1.Init(24, 2, 2, 0);
             f.Picbuf1.ReduceColors(8, 0, 0, 0);
         }},
        {"pixel outside the image", 20109,
         [](PicForm& f, const std::string&) {
             f.Picbuf1.Init(24, 2, 2, 0);
             f.Picbuf1.GetColor(2, 0);
         }},
        {"paste of another depth", 20120,
         [](PicForm& f, const std::string&) {
             f.Picbuf1.Init(24, 4, 4, 0);
             f.Picbuf2.Init(8, 2, 2, 0);
             f.Picbuf1.Assign(true, &f.Picbuf2, false);
         }},
        {"colour count 300", 20121,
         [](PicForm& f, const std::string&) {
             f.Picbuf1.Init(24, 2, 2, 0);
             f.Picbuf1.ReduceColors(300, 1, 1, 1);
         }},
        {"palette of one entry", 20144,
         [](PicForm& f, const std::string&) {
             std::vector<int32_t> t(4);
             f.Picbuf1.CreatePalette(1, t, false);
         }},
        {"240 entries keeping static colours", 20145,
         [](PicForm& f, const std::string&) {
             std::vector<int32_t> t(240);
             f.Picbuf1.CreatePalette(240, t, true);
         }},
        {"text draw of an empty text", 20156,
         [](PicForm& f, const std::string&) {
             f.Picbuf1.Init(24, 20, 20, 0);
             f.Picbuf1.Text = "";
             f.Picbuf1.TextDraw();
         }},
        {"text auto size in no room", 20157,
         [](PicForm& f, const std::string&) {
             f.Picbuf1.Text = "x";
             f.Picbuf1.TextAutoSize = true;
             f.Picbuf1.SelectWidth = 0;
             (void)f.Picbuf1.TextWide.get();
         }},
        {"rect of an empty selection", 20158,
         [](PicForm& f, const std::string&) {
             f.Picbuf1.Init(24, 4, 4, 0);
             f.Picbuf1.SelectWidth = 0;
             f.Picbuf1.Rect();
         }},
        {"rect without an image", 20306,
         [](PicForm& f, const std::string&) {
             f.Picbuf1.Clear();
             f.Picbuf1.Rect();
         }},
        {"paste into no image", 20306,
         [](PicForm& f, const std::string&) {
             f.Picbuf1.Clear();
             f.Picbuf2.Init(24, 2, 2, 0);
             f.Picbuf1.Assign(true, &f.Picbuf2, false);
         }},
        {"scroll bars with AutoSize", 20310,
         [](PicForm& f, const std::string&) {
             f.Picbuf1.AutoSize = true;
             f.Picbuf1.ScrollBars = 3;
         }},
        {"scroll bars with AutoScale", 20311,
         [](PicForm& f, const std::string&) {
             f.Picbuf1.AutoScale = true;
             f.Picbuf1.ScrollBars = 1;
         }},
        {"assign without a source", 20320,
         [](PicForm& f, const std::string&) { f.Picbuf1.Assign(false, nullptr, false); }},
        {"remap onto no control", 20320,
         [](PicForm& f, const std::string&) {
             f.Picbuf1.Init(24, 2, 2, 0);
             f.Picbuf1.RemapPal(nullptr);
         }},
        {"remap onto a control without palette", 20321,
         [](PicForm& f, const std::string&) {
             f.Picbuf1.Init(24, 2, 2, 0);
             f.Picbuf2.Init(24, 2, 2, 0);
             f.Picbuf1.RemapPal(&f.Picbuf2);
         }},
        {"RePos under AutoSize", 20335,
         [](PicForm& f, const std::string&) {
             f.Picbuf1.Init(24, 400, 400, 0);
             f.Picbuf1.AutoSize = true;
             f.Picbuf1.RePos(0, 0, 0, 0);
         }},
        {"RePos to a point outside the view", 20336,
         [](PicForm& f, const std::string&) {
             f.Picbuf1.Init(24, 400, 400, 0);
             f.Picbuf1.RePos(0, 0, 500, 0);
         }},
        {"RePos from a point outside the image", 20337,
         [](PicForm& f, const std::string&) {
             f.Picbuf1.Init(24, 400, 400, 0);
             f.Picbuf1.RePos(400, 0, 0, 0);
         }},
        {"ScaleScreen 0", 20343, [](PicForm& f, const std::string&) { f.Picbuf1.ScaleScreen = 0; }},
        {"ScaleImage 0", 20344, [](PicForm& f, const std::string&) { f.Picbuf1.ScaleImage = 0; }},
        {"selection copy of no area", 20349,
         [](PicForm& f, const std::string&) {
             f.Picbuf2.Init(24, 2, 2, 0);
             f.Picbuf2.SelectHeight = 0;
             f.Picbuf1.Assign(false, &f.Picbuf2, true);
         }},
        {"ImageFormat 11", 20372, [](PicForm& f, const std::string&) { f.Picbuf1.ImageFormat = 11; }},
        {"reading PrinterhDC", 20377,
         [](PicForm& f, const std::string&) { (void)f.Picbuf1.PrinterhDC.get(); }},
        {"ScaleScreen under AutoScale", 20379,
         [](PicForm& f, const std::string&) {
             f.Picbuf1.AutoScale = true;
             f.Picbuf1.ScaleScreen = 2;
         }},
        {"TextAlignment 4", 20381, [](PicForm& f, const std::string&) { f.Picbuf1.TextAlignment = 4; }},
        {"palette colour without palette", 20389,
         [](PicForm& f, const std::string&) {
             f.Picbuf1.Init(24, 2, 2, 0);
             f.Picbuf1.GetPalColor(0);
         }},
        {"rect to destination 2", 20390,
         [](PicForm& f, const std::string&) {
             f.Picbuf1.Init(24, 2, 2, 0);
             f.Picbuf1.Rect(2);
         }},
        {"negative PrintLeft", 20403, [](PicForm& f, const std::string&) { f.Picbuf1.PrintLeft = -1; }},
        {"print with no width", 20404,
         [](PicForm& f, const std::string&) {
             f.Picbuf1.Init(24, 2, 2, 0);
             ScratchDC dc;
             f.Picbuf1.PrinterhDC = dc.dc;
         }},
        {"print with no height", 20405,
         [](PicForm& f, const std::string&) {
             f.Picbuf1.Init(24, 2, 2, 0);
             ScratchDC dc;
             f.Picbuf1.PrintWidth = 5;
             f.Picbuf1.PrinterhDC = dc.dc;
         }},
        {"PrintHeight 0", 20406, [](PicForm& f, const std::string&) { f.Picbuf1.PrintHeight = 0; }},
    };
    write_file("bad.bmp", std::string("BM\x10\0\0\0garbage", 14));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        forms::Unload(form());
        PicForm& f = form();
        int32_t number = 0;
        std::string text;
        try {
            c.act(f, dir_.string());
        } catch (const rt::Error& e) {
            number = e.number();
            text = e.description();
        }
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(text, qz::message_text(c.number));
        EXPECT_EQ(f.Picbuf1.ErrorNumber, c.number);
        EXPECT_FALSE(text.empty());
    }
}

TEST_F(PicbufTest, QuotedTextsOfTheMessages) {
    EXPECT_EQ(qz::message_text(20100), "The specified file does not exist");
    EXPECT_EQ(qz::message_text(20101), "The specified file was of the incorrect type or corrupted");
    EXPECT_EQ(qz::message_text(20102), "Out of memory");
    EXPECT_EQ(qz::message_text(20306), "Control does not contain a Dib");
    EXPECT_EQ(qz::message_text(20320), "The Control parameter is NULL");
    EXPECT_EQ(qz::message_text(20321), "The Control does NOT contain a palette");
    EXPECT_EQ(qz::message_text(20349), "Selection flag is True with SelectWidth = 0 and/or SelectHeight = 0");
    EXPECT_EQ(qz::message_text(20381), "Not a valid TextAlignment value.");
    EXPECT_EQ(qz::message_text(20389), "System failure (GetPaletteEntries)");
    EXPECT_EQ(qz::message_text(20158), "Select area must be greater than 0.");
    EXPECT_EQ(qz::message_text(20399), "Image control error 20399");
}

TEST_F(PicbufTest, RefusedValuesKeepTheOldOnesAndRefusedMethodsTheImage) {
    auto& p = form().Picbuf1;
    p.TextAlignment = 2;
    EXPECT_NE(raised([&] { p.TextAlignment = 9; }), 0);
    EXPECT_EQ(p.TextAlignment, 2);
    p.ScaleScreen = 3;
    EXPECT_NE(raised([&] { p.ScaleScreen = 0; }), 0);
    EXPECT_EQ(p.ScaleScreen, 3);
    p.ImageFormat = 1;
    EXPECT_NE(raised([&] { p.ImageFormat = -1; }), 0);
    EXPECT_EQ(p.ImageFormat, 1);
    EXPECT_NE(raised([&] { p.DrawStyle = 7; }), 0);
    EXPECT_EQ(p.DrawStyle, 0);

    p.Init(24, 5, 5, RGB(9, 9, 9));
    form().Picbuf2.Init(8, 2, 2, 0);
    EXPECT_EQ(raised([&] { p.Assign(true, &form().Picbuf2, false); }), 20120);
    EXPECT_EQ(raised([&] { p.ReduceColors(1, 1, 0, 0); }), 20121);
    EXPECT_EQ(raised([&] { p.IncreaseColors(3); }), 20108);
    EXPECT_EQ(p.ColorDepth, 24);
    EXPECT_EQ(p.GetColor(2, 2), RGB(9, 9, 9));
}

TEST_F(PicbufTest, PrintBoxIsStoredEvenWhenRefused) {
    auto& p = form().Picbuf1;
    EXPECT_EQ(raised([&] { p.PrintWidth = -4; }), 20406);
    EXPECT_EQ(p.PrintWidth, -4);
}

TEST_F(PicbufTest, PrinterhDCStretchesTheImageIntoThePrintBox) {
    auto& p = form().Picbuf1;
    p.Init(24, 2, 2, RGB(255, 0, 0));
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(dc, 40, 40);
    HGDIOBJ old = SelectObject(dc, bmp);
    p.PrintLeft = 10;
    p.PrintTop = 10;
    p.PrintWidth = 20;
    p.PrintHeight = 20;
    p.PrinterhDC = dc;
    EXPECT_EQ(GetPixel(dc, 15, 25), RGB(255, 0, 0));
    EXPECT_NE(GetPixel(dc, 5, 5), RGB(255, 0, 0));
    EXPECT_NE(GetPixel(dc, 31, 31), RGB(255, 0, 0));
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
}

TEST_F(PicbufTest, CopyClipboardPutsTheWholeImageAsADib) {
    auto& p = form().Picbuf1;
    p.Init(8, 5, 3, RGB(1, 2, 3));
    p.CopyClipboard(1);
    auto data = GetClipboardData(CF_DIB);
    ASSERT_TRUE(data.has_value());
    auto packed = p.image().packed();
    EXPECT_EQ(*data, std::vector<uint8_t>(packed.begin(), packed.end()));
}

TEST_F(PicbufTest, MembersByNameWithoutRegardToCase) {
    std::string file = make_bmp("named.bmp", 24, 6, 4, RGB(0, 255, 0));
    auto& p = form().Picbuf1;
    p.SetProperty("FILENAME", file);
    p.SetProperty("imageformat", 0);
    p.Invoke("LOAD");
    EXPECT_EQ(p.GetProperty("XResolution").to_int16(), 6);
    EXPECT_EQ(p.Invoke("yresolution").to_int16(), 4);
    EXPECT_EQ(p.Invoke("GetColor", {1, 1}).to_color(), RGB(0, 255, 0));
    p.SetProperty("SelectWidth", 2.5);  // halves go to even
    EXPECT_EQ(p.SelectWidth, 2);
    p.SetProperty("font.size", 12.0);
    EXPECT_FLOAT_EQ(p.Font.Size, 12.0f);
    p.SetProperty("FONTBOLD", true);
    EXPECT_TRUE(p.Font.Bold);
    p.SetProperty("ForeColor", 0x8000000F);  // a system colour is no overflow
    EXPECT_EQ(p.ForeColor, 0x8000000Fu);
    form().Picbuf2.Init(24, 2, 2, 0);
    p.Invoke("assign", {false, &form().Picbuf2, false});
    EXPECT_EQ(p.Xresolution, 2);
    std::vector<int32_t> colors(4, 0);
    p.Invoke("CreatePalette", {4, &colors, false});
    EXPECT_EQ(raised([&] { p.Invoke("NoSuchMember"); }), 438);
    EXPECT_EQ(raised([&] { p.Invoke("RoundRect", {1}); }), 450);
    EXPECT_EQ(raised([&] { p.SetProperty("TextAlignment", 7); }), 20381);
    EXPECT_EQ(p.GetProperty("ErrorNumber").to_int32(), 20381);
    EXPECT_EQ(raised([&] { p.SetProperty("Xresolution", 3); }), 450);
}

}  // namespace
