// The demonstration form driven on the headless screen as a user would drive it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/gdi/gdi.h"
#include "tests/support/demo_form.h"
#include "tests/support/harness.h"

using namespace forms;
using namespace forms::harness;

namespace {

bool logged(const demo_form& f, const std::string& entry) {
    return std::find(f.log.begin(), f.log.end(), entry) != f.log.end();
}

TEST(DemoProgram, ClicksReachWindowedAndWindowlessControls) {
    Program p;
    demo().Show();
    p.click("demo.Label1");
    p.click("demo.Command3D1");
    p.click("demo.Button(0)");
    p.click("demo.Check1");
    EXPECT_TRUE(logged(demo(), "Label1_Click"));
    EXPECT_TRUE(logged(demo(), "Command3D1_Click"));
    EXPECT_TRUE(logged(demo(), "Button_Click:0"));
    EXPECT_TRUE(logged(demo(), "Check1_Click:1"));
    // A run-time element of the array answers with its own index.
    CommandButton& b = demo().Button.Load(2);
    b.Move(1200, 4900);
    b.Visible = true;
    p.click("demo.Button(2)");
    EXPECT_TRUE(logged(demo(), "Button_Click:2"));
}

// Every control of the form driven by name; each case starts from a fresh form.
struct DriveCase {
    const char* what;
    std::function<void(Program&, demo_form&)> act;
    std::vector<std::string> expect_log;  // in this order, among what the handlers logged
    std::function<void(demo_form&)> check;
};

TEST(DemoProgram, EachControlAnswersItsUser) {
    const DriveCase cases[] = {
        {"combo: a click opens its list and another closes it, Down picks rows in turn",
         [](Program& p, demo_form& f) {
             for (const char* s : {"red", "green", "blue"}) f.Combo1.AddItem(s);
             p.click("demo.Combo1");
             EXPECT_TRUE(f.Combo1.drop_list().is_open());
             p.click("demo.Combo1");
             EXPECT_FALSE(f.Combo1.drop_list().is_open());
             p.key(0x28);
             p.key(0x28);
         },
         {"Combo1_Click:red", "Combo1_Click:green"},
         [](demo_form& f) {
             EXPECT_EQ(f.Combo1.ListIndex, 1);
             EXPECT_EQ(f.Combo1.Text.get(), "green");
         }},
        {"options exclude each other",
         [](Program& p, demo_form&) {
             p.click("demo.Option1");
             p.click("demo.Option2");
         },
         {"Option1_Click", "Option2_Click"},
         [](demo_form& f) {
             EXPECT_FALSE(f.Option1.Value);
             EXPECT_TRUE(f.Option2.Value);
         }},
        {"option clicked back",
         [](Program& p, demo_form&) {
             p.click("demo.Option2");
             p.click("demo.Option1");
         },
         {"Option2_Click", "Option1_Click"},
         [](demo_form& f) {
             EXPECT_TRUE(f.Option1.Value);
             EXPECT_FALSE(f.Option2.Value);
         }},
        {"3-D check toggles and passes its value",
         [](Program& p, demo_form&) {
             p.click("demo.Check3D1");
             p.click("demo.Check3D1");
         },
         {"Check3D1_Click:True", "Check3D1_Click:False"},
         [](demo_form& f) { EXPECT_FALSE(f.Check3D1.Value); }},
        {"horizontal arrows move by SmallChange and stop at Min",
         [](Program& p, demo_form& f) {
             RECT r = f.HScroll1.pixel_rect();
             int w = r.right - r.left;
             p.click("demo.HScroll1", w - 4, 8);  // the right arrow
             p.click("demo.HScroll1", w - 4, 8);
             p.click("demo.HScroll1", 4, 8);  // the left arrow
             p.click("demo.HScroll1", 4, 8);
             p.click("demo.HScroll1", 4, 8);  // at Min: no change
         },
         {"HScroll1_Change:4", "HScroll1_Change:8", "HScroll1_Change:4", "HScroll1_Change:0"},
         [](demo_form& f) {
             EXPECT_EQ(f.HScroll1.Value, 0);
             EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "HScroll1_Change:0"), 1);
         }},
        {"track right of the thumb moves by LargeChange",
         [](Program& p, demo_form& f) {
             RECT r = f.HScroll1.pixel_rect();
             p.click("demo.HScroll1", (r.right - r.left) * 3 / 4, 8);
         },
         {"HScroll1_Change:20"},
         nullptr},
        {"image", [](Program& p, demo_form&) { p.click("demo.Image1"); }, {"Image1_Click"}, nullptr},
        {"a shape takes no input: the form under it gets the click",
         [](Program& p, demo_form&) { p.click("demo.Shape1"); },
         {"Form_Click"},
         [](demo_form& f) { EXPECT_EQ(f.Shape1.FillColor.get(), RGB(0, 0, 255)); }},
        {"3-D panel", [](Program& p, demo_form&) { p.click("demo.Panel3D1"); }, {"Panel3D1_Click"}, nullptr},
        {"3-D frame",
         [](Program& p, demo_form&) { p.click("demo.Frame3D1", 100, 60); },
         {"Frame3D1_Click"},
         nullptr},
        {"label inside a frame",
         [](Program& p, demo_form&) { p.click("demo.Label2"); },
         {"Label2_Click"},
         [](demo_form& f) { EXPECT_EQ(f.Label2.Caption.get(), "Inside"); }},
        {"double click on a list row",
         [](Program& p, demo_form& f) {
             for (const char* s : {"one", "two"}) f.List1.AddItem(s);
             int row = f.List1.item_height_pixels();
             p.double_click("demo.List1", 10, row + row / 2);
         },
         {"List1_Click:two", "List1_DblClick:two"},
         nullptr},
    };
    for (const DriveCase& c : cases) {
        SCOPED_TRACE(c.what);
        Program p;
        demo().Show();
        demo().log.clear();
        c.act(p, demo());
        auto at = demo().log.begin();
        for (const std::string& e : c.expect_log) {
            at = std::find(at, demo().log.end(), e);
            EXPECT_NE(at, demo().log.end()) << "missing or out of order: " << e;
            if (at == demo().log.end()) break;
            ++at;
        }
        if (c.check) c.check(demo());
    }
}

TEST(DemoProgram, ADisabledControlGetsNoInput) {
    Program p;
    demo().Show();
    demo().Command3D1.Enabled = false;
    p.click("demo.Command3D1");
    EXPECT_FALSE(logged(demo(), "Command3D1_Click"));
}

TEST(DemoProgram, TypingChangesTheTextBox) {
    Program p;
    demo().Show();
    p.type("demo.Text1", "abc");
    EXPECT_EQ(demo().Text1.Text.get(), "abc");
    EXPECT_TRUE(logged(demo(), "Text1_Change:abc"));
}

TEST(DemoProgram, TimerTicksOnTheVirtualClock) {
    Program p;
    demo().Show();
    demo().Timer1.Enabled = true;
    p.advance(250);
    EXPECT_EQ(demo().ticks, 2);
    demo().Timer1.Enabled = false;
    p.advance(300);
    EXPECT_EQ(demo().ticks, 2);
}

TEST(DemoProgram, MessageBoxIsAnsweredAsRegistered) {
    Program p;
    demo().Show();
    p.answer_msgbox(vbNo);
    p.click("demo.Command1");
    EXPECT_EQ(demo().last_answer, vbNo);
    p.answer_msgbox(vbYes);
    p.click("demo.Command1");
    EXPECT_EQ(demo().last_answer, vbYes);
    EXPECT_TRUE(p.unanswered().empty());
}

class AskForm : public Form {
  public:
    AskForm() : Form("ask") {}
    TextBox Text1{this, "Text1"};
    CommandButton OK{this, "OK"};
    std::string typed;

  protected:
    void design() override {
        BorderStyle = vbFixedDialog;
        Move(1500, 1500, 3000, 1500);
        Text1.Move(100, 100, 2000, 300);
        Text1.Text = "";
        OK.Move(100, 600, 1000, 400);
        OK.Click = [this] {
            typed = Text1.Text;
            Unload(*this);
        };
    }
};

TEST(DemoProgram, ModalFormRunsTheRegisteredActionAndDisablesOthers) {
    Program p;
    demo().Show();
    bool others_disabled = false;
    std::string typed;
    p.on_modal("ask", [&](Form& f) {
        others_disabled = !IsWindowEnabled(demo().window());
        p.type("ask.Text1", "42");
        typed = static_cast<AskForm&>(f).Text1.Text;
        p.click("ask.OK");
    });
    form<AskForm>().Show(vbModal);
    EXPECT_TRUE(others_disabled);
    EXPECT_EQ(typed, "42");
    EXPECT_FALSE(form_instance<AskForm>()->loaded());
    EXPECT_TRUE(IsWindowEnabled(demo().window()));
}

TEST(DemoProgram, ModalFormWithoutAnAnswerIsClosedNotHung) {
    Program p;
    testing::internal::CaptureStderr();
    form<AskForm>().Show(vbModal);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(p.unanswered(), std::vector<std::string>{"ask"});
}

TEST(DemoProgram, ScrollBarArrowsTrackAndThumb) {
    Program p;
    demo().Show();
    auto& v = demo().VScroll1;
    p.click("demo.VScroll1", 8, 151);  // the lower arrow
    EXPECT_EQ(v.Value, 1);
    p.click("demo.VScroll1", 8, 130);  // the track below the thumb
    EXPECT_EQ(v.Value, 6);
    auto [start, len] = v.thumb();
    demo().log.clear();
    p.drag("demo.VScroll1", POINT{8, start + len / 2}, POINT{8, 150});
    EXPECT_EQ(v.Value, 20);
    EXPECT_TRUE(logged(demo(), "VScroll1_Scroll"));
    EXPECT_EQ(demo().log.back(), "VScroll1_Change:20");
}

TEST(DemoProgram, ListClickSelectsTheRow) {
    Program p;
    demo().Show();
    for (const char* s : {"one", "two", "three"}) demo().List1.AddItem(s);
    int row = demo().List1.item_height_pixels();
    p.click("demo.List1", 10, row + row / 2);
    EXPECT_EQ(demo().List1.ListIndex, 1);
    EXPECT_TRUE(logged(demo(), "List1_Click:two"));
}

TEST(DemoProgram, PictureBoxMouseCoordinatesAreInItsScale) {
    Program p;
    demo().Show();
    p.click("demo.Picture1", 30, 40);
    // The box has a 2-pixel border; its own scale is pixels of the client area.
    EXPECT_TRUE(logged(demo(), "Picture1_MouseDown:28,38"));
}

TEST(DemoProgram, PersistentDrawingShowsAndSurvivesRepaint) {
    Program p;
    demo().Show();
    auto& pic = demo().Picture1;
    pic.Line(10, 10, 40, 30, RGB(255, 0, 0), Canvas::Box::BF);
    pic.CurrentX = 50;
    pic.CurrentY = 10;
    pic.Print("Hello");
    p.pump();
    POINT origin = p.screen_point(pic, 0, 0);
    // Client (20, 20) lies at the box's (22, 22) with its border.
    EXPECT_EQ(p.screen_pixel(origin.x + 22, origin.y + 22), 0xFF0000u);
    demo().Refresh();
    EXPECT_EQ(p.screen_pixel(origin.x + 22, origin.y + 22), 0xFF0000u);
    // XOR pen twice gives the picture back.
    pic.DrawMode = vbXorPen;
    pic.Line(0, 0, 60, 60, RGB(255, 255, 255), Canvas::Box::BF);
    EXPECT_EQ(p.screen_pixel(origin.x + 22, origin.y + 22), 0x00FFFFu);
    pic.Line(0, 0, 60, 60, RGB(255, 255, 255), Canvas::Box::BF);
    EXPECT_EQ(p.screen_pixel(origin.x + 22, origin.y + 22), 0xFF0000u);
    pic.DrawMode = vbCopyPen;
    pic.Cls();
    EXPECT_EQ(p.screen_pixel(origin.x + 22, origin.y + 22), 0xFFFFFFu);
    EXPECT_GT(pic.TextWidth("Hello"), 0);
    EXPECT_GT(pic.TextHeight("Hello"), 0);
}

TEST(DemoProgram, PictureKeepsItsDrawingWhenColourOrFontChangeAndBackColorClearsIt) {
    Program p;
    demo().Show();
    auto& pic = demo().Picture1;
    pic.Line(10, 10, 40, 30, RGB(255, 0, 0), Canvas::Box::BF);
    POINT origin = p.screen_point(pic, 0, 0);
    pic.ForeColor = RGB(0, 0, 255);
    pic.Font.Bold = true;
    pic.Font.Size = 20;
    pic.Font.Name = std::string("Courier New");
    p.pump();
    demo().Refresh();
    EXPECT_EQ(p.screen_pixel(origin.x + 22, origin.y + 22), 0xFF0000u);
    pic.BackColor = RGB(0, 255, 0);
    p.pump();
    EXPECT_EQ(p.screen_pixel(origin.x + 22, origin.y + 22), 0x00FF00u);
}

TEST(DemoProgram, PictureDcCarriesTheFontTextColourAndPen) {
    Program p;
    demo().Show();
    auto& pic = demo().Picture1;
    pic.Font.Size = 18;
    pic.Font.Bold = true;
    pic.ForeColor = RGB(0, 128, 255);
    pic.DrawWidth = 3;
    HDC dc = pic.hDC;
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetTextColor(dc), RGB(0, 128, 255));
    LOGPEN pen;
    ASSERT_TRUE(GetObjectA(GetCurrentObject(dc, OBJ_PEN), sizeof pen, &pen));
    EXPECT_EQ(pen.lopnColor, RGB(0, 128, 255));
    EXPECT_EQ(pen.lopnWidth.x, 3);
    // Measuring on the DC agrees with TextWidth (the scale is pixels).
    SIZE s{0, 0};
    ASSERT_TRUE(GetTextExtentPoint32A(dc, "Wide text", 9, &s));
    EXPECT_EQ(float(s.cx), pic.TextWidth("Wide text"));
    // A later font change reaches the next hDC.
    pic.Font.Size = 9;
    dc = pic.hDC;
    ASSERT_TRUE(GetTextExtentPoint32A(dc, "Wide text", 9, &s));
    EXPECT_EQ(float(s.cx), pic.TextWidth("Wide text"));
}

TEST(DemoProgram, ScreenSavesAsPngAndComparesWithTolerance) {
    Program p;
    demo().Show();
    auto dir = std::filesystem::temp_directory_path() / "forms_demo_png";
    std::filesystem::create_directories(dir);
    std::string file = (dir / "demo.png").string();
    ASSERT_TRUE(p.save_screen(file));
    EXPECT_EQ(p.screen_difference(file), 0.0);
    demo().Picture1.Line(0, 0, 200, 100, RGB(0, 0, 0), Canvas::Box::BF);
    EXPECT_GT(p.screen_difference(file), 0.01);
    EXPECT_EQ(p.screen_difference((dir / "missing.png").string()), 1.0);
    std::filesystem::remove_all(dir);
}

TEST(DemoProgram, FileListShowsMatchingFilesSorted) {
    Program p;
    auto dir = std::filesystem::temp_directory_path() / "forms_demo_files";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (const char* n : {"b.w98", "A.W98", "c.txt", ".hidden.w98"}) std::ofstream(dir / n) << "x";
    auto& f = demo().File1;
    f.Pattern = "*.w98";
    f.Path = dir.string();
    ASSERT_EQ(f.ListCount, 2);
    EXPECT_EQ(std::string(f.List(0)), "A.W98");
    EXPECT_EQ(std::string(f.List(1)), "b.w98");
    int n = 0;
    try {
        f.Path = (dir / "nope").string();
    } catch (const rt::Error& e) {
        n = e.number();
    }
    EXPECT_EQ(n, 76);
    std::filesystem::remove_all(dir);
}

TEST(DemoProgram, UnloadingTheFormEndsItsTimersAndWindows) {
    Program p;
    demo().Show();
    demo().Timer1.Enabled = true;
    HWND h = demo().window();
    Unload(demo());
    EXPECT_FALSE(IsWindow(h));
    p.advance(300);
    EXPECT_EQ(form_instance<demo_form>()->ticks, 0);
}

}  // namespace
