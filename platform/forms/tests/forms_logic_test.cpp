// Rules of the form run time: properties and their events, refused values, list and
// text-box rules, control arrays, the form life cycle and the scale.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>

#include "platform/forms/control_array.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/rounding.h"
#include "platform/forms/screen.h"
#include "platform/forms/text_metrics.h"
#include "platform/forms/window_binding.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/screen.h"
#include "platform/user/user.h"

using namespace forms;

namespace {

int raised_number(const std::function<void()>& f) {
    try {
        f();
    } catch (const rt::Error& e) {
        return e.number();
    }
    return 0;
}

class RulesForm : public Form {
  public:
    RulesForm() : Form("rules") {}
    TextBox Text1{this, "Text1"};
    VScrollBar VScroll1{this, "VScroll1"};
    ListBox List1{this, "List1"};
    ComboBox Combo1{this, "Combo1"};
    Label Label1{this, "Label1"};
    PictureBox Picture1{this, "Picture1"};
    CheckBox Check1{this, "Check1"};
    OptionButton Option1{this, "Option1"};
    OptionButton Option2{this, "Option2"};
    ControlArray<Label> frame_header{this, "frame_header", {0}};

    int text_changes = 0, scroll_changes = 0, list_clicks = 0, label_changes = 0, check_clicks = 0;
    int loads = 0, query_unloads = 0, unloads = 0;
    int16_t cancel_query = 0;
    std::vector<int16_t> header_clicks;
    int form_variable = 0;

    void Form_Load() override { ++loads; }
    void Form_QueryUnload(int16_t& Cancel, int16_t) override {
        ++query_unloads;
        Cancel = cancel_query;
    }
    void Form_Unload(int16_t&) override { ++unloads; }

  protected:
    void design() override {
        Caption = "Rules";
        Move(0, 0, 6000, 4500);
        Text1.Text = "designed";
        VScroll1.Min = 0;
        VScroll1.Max = 10;
        List1.Sorted = true;
        frame_header(0).Caption = "Header";
        frame_header(0).FontBold = true;
        Picture1.Move(100, 100, 3000, 1500);
        Text1.Change = [this] { ++text_changes; };
        VScroll1.Change = [this] { ++scroll_changes; };
        List1.Click = [this] { ++list_clicks; };
        Label1.Change = [this] { ++label_changes; };
        Check1.Click = [this] { ++check_clicks; };
        frame_header.on(&Control::Click, [this](int16_t Index) { header_clicks.push_back(Index); });
    }
};
inline RulesForm& rules() {
    return form<RulesForm>();
}

class FormsRules : public ::testing::Test {
  protected:
    void TearDown() override {
        reset_all_forms();
        user::reset();
    }
};

TEST_F(FormsRules, SettingAPropertyRaisesItsEventOnlyWhenTheValueChanges) {
    auto& f = rules();
    f.text_changes = 0;
    f.Text1.Text = "nso";
    f.Text1.Text = "nso";
    EXPECT_EQ(f.text_changes, 1);
    EXPECT_TRUE(f.Text1.Text == "nso");

    f.VScroll1.Value = 3;
    f.VScroll1.Value = 3;
    EXPECT_EQ(f.scroll_changes, 1);

    f.List1.AddItem("b");
    f.List1.AddItem("a");
    f.List1.ListIndex = 1;
    f.List1.ListIndex = 1;
    EXPECT_EQ(f.list_clicks, 1);

    f.Label1.Caption = "loadmovie";
    EXPECT_EQ(f.label_changes, 1);

    f.Check1.Value = vbChecked;
    f.Check1.Value = vbChecked;
    EXPECT_EQ(f.check_clicks, 1);
}

TEST_F(FormsRules, RefusedValuesRaiseAndKeepTheOldValue) {
    auto& f = rules();
    f.VScroll1.Value = 4;
    struct Case {
        const char* what;
        std::function<void()> set;
        int number;
    } cases[] = {
        {"scroll value above Max", [&] { f.VScroll1.Value = 11; }, 380},
        {"scroll value below Min", [&] { f.VScroll1.Value = -1; }, 380},
        {"LargeChange below 1", [&] { f.VScroll1.LargeChange = 0; }, 380},
        {"SmallChange below 1", [&] { f.VScroll1.SmallChange = 0; }, 380},
        {"ListIndex past the end", [&] { f.List1.ListIndex = 5; }, 380},
        {"ListIndex below -1", [&] { f.List1.ListIndex = -2; }, 380},
        {"SelStart negative", [&] { f.Text1.SelStart = -1; }, 380},
        {"RemoveItem out of range", [&] { f.List1.RemoveItem(3); }, 5},
        {"ItemData out of range", [&] { f.List1.ItemData(7) = 1; }, 381},
        {"FontSize zero", [&] { f.Label1.FontSize = 0; }, 380},
    };
    for (auto& c : cases) EXPECT_EQ(raised_number(c.set), c.number) << c.what;
    EXPECT_EQ(f.VScroll1.Value, 4);
    EXPECT_EQ(f.VScroll1.LargeChange, 1);
    EXPECT_EQ(f.List1.ListIndex, -1);
}

TEST_F(FormsRules, ScrollRangeChangesPullTheValueInside) {
    auto& f = rules();
    f.VScroll1.Value = 9;
    f.scroll_changes = 0;
    f.VScroll1.Max = 5;
    EXPECT_EQ(f.VScroll1.Value, 5);
    EXPECT_EQ(f.scroll_changes, 1);
    // A reversed range (Min above Max) accepts values between them.
    f.VScroll1.Min = 20;
    EXPECT_EQ(f.VScroll1.Value, 5);
    f.VScroll1.Value = 12;
    EXPECT_EQ(f.VScroll1.Value, 12);
    // Arrow steps stay inside.
    f.VScroll1.Min = -30000;
    f.VScroll1.Max = -29990;
    f.VScroll1.LargeChange = 4;
    f.VScroll1.step(-1, true);
    EXPECT_EQ(f.VScroll1.Value, -29994);
    f.VScroll1.step(-1, true);
    f.VScroll1.step(-1, true);
    EXPECT_EQ(f.VScroll1.Value, -30000);
    f.VScroll1.step(1, false);
    EXPECT_EQ(f.VScroll1.Value, -29999);
}

TEST_F(FormsRules, SortedListInsertsInOrderAndKeepsTheSelectionOnItsEntry) {
    auto& f = rules();
    for (const char* s : {"delta", "Alpha", "charlie", "bravo"}) f.List1.AddItem(s);
    std::vector<std::string> got;
    for (int i = 0; i < f.List1.ListCount; ++i) got.push_back(f.List1.List(i));
    EXPECT_EQ(got, (std::vector<std::string>{"Alpha", "bravo", "charlie", "delta"}));
    f.List1.ItemData(2) = 42;
    f.List1.ListIndex = 2;
    f.List1.AddItem("apple");  // before the selection: the selection moves with its entry
    EXPECT_EQ(f.List1.ListIndex, 3);
    EXPECT_EQ(f.List1.ItemData(3), 42);
    EXPECT_TRUE(f.List1.Text == "charlie");
    f.List1.RemoveItem(0);
    EXPECT_EQ(f.List1.ListIndex, 2);
    f.List1.RemoveItem(2);  // the selected entry goes: no selection
    EXPECT_EQ(f.List1.ListIndex, -1);
    EXPECT_EQ(std::string(f.List1.List(99)), "");
    f.List1.Clear();
    EXPECT_EQ(f.List1.ListCount, 0);
}

TEST_F(FormsRules, ComboBoxSelectionSetsItsText) {
    auto& f = rules();
    f.Combo1.AddItem("one");
    f.Combo1.AddItem("two");
    f.Combo1.ListIndex = 1;
    EXPECT_TRUE(f.Combo1.Text == "two");
    f.Combo1.Style = 2;
    EXPECT_EQ(raised_number([&] { f.Combo1.Text = "three"; }), 383);
    f.Combo1.Text = "ONE";
    EXPECT_EQ(f.Combo1.ListIndex, 0);
}

TEST_F(FormsRules, TextBoxSelectionRules) {
    auto& f = rules();
    f.Text1.Text = "hello world";
    struct Case {
        int start, length;
        int want_start, want_length;
        const char* sel;
    } cases[] = {
        {0, 5, 0, 5, "hello"},
        {6, 50, 6, 5, "world"},  // the length stops at the end
        {40, 2, 11, 0, ""},      // the start stops at the end
        {11, 0, 11, 0, ""},
    };
    for (auto& c : cases) {
        f.Text1.SelStart = c.start;
        f.Text1.SelLength = c.length;
        EXPECT_EQ(f.Text1.SelStart, c.want_start);
        EXPECT_EQ(f.Text1.SelLength, c.want_length);
        EXPECT_EQ(f.Text1.SelText.get(), c.sel);
    }
    f.text_changes = 0;
    f.Text1.SelStart = 0;
    f.Text1.SelLength = 5;
    f.Text1.SelText = "goodbye";
    EXPECT_EQ(f.Text1.Text.get(), "goodbye world");
    EXPECT_EQ(f.Text1.SelStart, 7);
    EXPECT_EQ(f.text_changes, 1);
    // Setting Text puts the caret at the start.
    f.Text1.Text = "x";
    EXPECT_EQ(f.Text1.SelStart, 0);
    // A one-line box keeps the first line only.
    f.Text1.Text = "one\r\ntwo";
    EXPECT_EQ(f.Text1.Text.get(), "one");
    f.Text1.MultiLine = true;
    f.Text1.Text = "one\r\ntwo";
    EXPECT_EQ(f.Text1.Text.get(), "one\r\ntwo");
}

TEST_F(FormsRules, TypingGoesThroughKeyPressAndLockedBoxesRefuse) {
    auto& f = rules();
    f.Show();
    f.Text1.SetFocus();
    f.Text1.Text = "";
    f.Text1.KeyPress = [](int16_t& k) {
        if (k == 'x') k = 0;  // a handler swallows the key
    };
    for (char c : std::string("abxc")) f.key_press(c);
    EXPECT_EQ(f.Text1.Text.get(), "abc");
    f.key_press(8);
    EXPECT_EQ(f.Text1.Text.get(), "ab");
    f.Text1.Locked = true;
    f.key_press('z');
    EXPECT_EQ(f.Text1.Text.get(), "ab");
}

// A dialog with a default button, a cancel button and a third one.
class ButtonsForm : public Form {
  public:
    ButtonsForm() : Form("buttons") {}
    TextBox Text1{this, "Text1"};
    TextBox Notes{this, "Notes"};
    ComboBox Combo1{this, "Combo1"};
    CommandButton OK{this, "OK"};
    CommandButton Cancel{this, "Cancel"};
    CommandButton Other{this, "Other"};
    std::string pressed;

  protected:
    void design() override {
        Move(0, 0, 6000, 4500);
        Notes.MultiLine = true;
        Combo1.Style = 2;
        Combo1.AddItem("one");
        OK.Default = true;
        Cancel.Cancel = true;
        OK.Click = [this] { pressed += "OK "; };
        Cancel.Click = [this] { pressed += "Cancel "; };
        Other.Click = [this] { pressed += "Other "; };
    }
};

TEST_F(FormsRules, EnterPressesTheDefaultButtonAndEscapeTheCancelButton) {
    struct Case {
        const char* focus;
        int16_t key;
        const char* pressed;
    };
    const Case cases[] = {
        {"Text1", 13, "OK "},     {"Text1", 27, "Cancel "},  {"Notes", 13, ""},  // a new line
        {"Notes", 27, "Cancel "}, {"Other", 13, "Other "},   {"Other", 27, "Cancel "},
        {"Combo1", 13, "OK "},    {"Combo1", 27, "Cancel "},
    };
    for (const Case& c : cases) {
        auto& f = form<ButtonsForm>();
        f.Show();
        f.find_control(c.focus)->SetFocus();
        f.pressed.clear();
        f.key_press(c.key);
        EXPECT_EQ(f.pressed, c.pressed) << c.focus << " " << c.key;
        f.unload();
    }
}

TEST_F(FormsRules, OptionButtonsOfAContainerExcludeEachOther) {
    auto& f = rules();
    f.Option1.Value = true;
    f.Option2.Value = true;
    EXPECT_FALSE(f.Option1.Value);
    EXPECT_TRUE(f.Option2.Value);
}

TEST_F(FormsRules, FormLoadsOnFirstReferenceAndUnloadReturnsToTheDesign) {
    EXPECT_EQ(form_instance<RulesForm>(), nullptr);
    auto& f = rules();
    EXPECT_TRUE(f.loaded());
    EXPECT_EQ(f.loads, 1);
    EXPECT_FALSE(f.Visible);
    f.Text1.Text = "changed";
    f.form_variable = 7;
    f.List1.AddItem("entry");

    f.cancel_query = -1;
    EXPECT_FALSE(Unload(f));
    EXPECT_TRUE(f.loaded());
    EXPECT_EQ(f.unloads, 0);

    f.cancel_query = 0;
    EXPECT_TRUE(Unload(f));
    EXPECT_FALSE(f.loaded());
    EXPECT_EQ(f.unloads, 1);
    EXPECT_EQ(f.Text1.window(), nullptr);

    // Referencing it again loads it in the designed state; form variables stay.
    EXPECT_EQ(rules().Text1.Text.get(), "designed");
    EXPECT_EQ(rules().List1.ListCount, 0);
    EXPECT_EQ(rules().loads, 2);
    EXPECT_EQ(rules().form_variable, 7);

    // Releasing drops the variables too.
    release<RulesForm>();
    collect_released_forms();
    EXPECT_EQ(rules().form_variable, 0);
}

TEST_F(FormsRules, VisibleFlagIsKeptApartFromShowing) {
    auto& f = rules();
    EXPECT_TRUE(f.Text1.Visible);   // its own flag
    EXPECT_FALSE(f.Text1.shows());  // the form is hidden
    EXPECT_EQ(raised_number([&] { f.Text1.SetFocus(); }), 5);
    f.Show();
    EXPECT_TRUE(f.Text1.shows());
    f.Text1.SetFocus();
    EXPECT_EQ(f.ActiveControl.get(), &f.Text1);
    f.Text1.Visible = false;
    EXPECT_EQ(raised_number([&] { f.Text1.SetFocus(); }), 5);
    f.Text1.Visible = true;
    f.Text1.Enabled = false;
    EXPECT_EQ(raised_number([&] { f.Text1.SetFocus(); }), 5);
}

// Who measures many texts keeps what a font gives while the font's serial stays: it moves
// with every change of the font, whichever way it comes, and only then.
TEST_F(FormsRules, TheFontSerialMovesWithEveryChangeOfTheFontAndOnlyThen) {
    auto& f = rules();
    PictureBox& p = f.Picture1;
    Label& designed = f.frame_header(0);
    struct Step {
        const char* what;
        std::function<void()> change;
        bool moves;
    } steps[] = {
        {"bold", [&] { p.Font.Bold = true; }, true},
        {"bold again", [&] { p.Font.Bold = true; }, false},
        {"italic", [&] { p.FontItalic = true; }, true},
        {"underline", [&] { p.Font.Underline = true; }, true},
        {"underline again", [&] { p.FontUnderline = true; }, false},
        {"strikethrough", [&] { p.Font.Strikethrough = true; }, true},
        {"size", [&] { p.Font.Size = 10; }, true},
        {"same size", [&] { p.FontSize = 10; }, false},
        {"name", [&] { p.Font.Name = std::string("Arial"); }, true},
        {"same font", [&] { p.set_font(p.font()); }, false},
        {"whole font", [&] { p.set_font(designed.font()); }, true},
    };
    for (const Step& step : steps) {
        const uint64_t before = p.font_serial();
        const FontSpec font = p.font();
        step.change();
        EXPECT_EQ(p.font_serial() != before, step.moves) << step.what;
        EXPECT_EQ(!(p.font() == font), step.moves) << step.what;
    }
    // An element of a control array takes its model's font.
    Label& el = f.frame_header.Load(4);
    const uint64_t loaded = el.font_serial();
    el.FontBold = false;
    EXPECT_NE(el.font_serial(), loaded);
    const uint64_t plain = el.font_serial();
    el.copy_design_from(designed);
    EXPECT_TRUE(el.FontBold);
    const uint64_t copied = el.font_serial();
    EXPECT_NE(copied, plain);
    el.reset();  // back to the defaults, not bold
    EXPECT_FALSE(el.FontBold);
    EXPECT_NE(el.font_serial(), copied);
    f.frame_header.Unload(4);
}

TEST_F(FormsRules, ControlArrayElementsLoadWithTheDesignAndReportTheirIndex) {
    auto& f = rules();
    Label& el = f.frame_header.Load(3);
    EXPECT_FALSE(el.Visible);
    EXPECT_TRUE(el.Caption == "Header");
    EXPECT_TRUE(el.FontBold);
    EXPECT_EQ(el.path(), "rules.frame_header(3)");
    el.Click();
    f.frame_header(0).Click();
    EXPECT_EQ(f.header_clicks, (std::vector<int16_t>{3, 0}));
    EXPECT_EQ(raised_number([&] { f.frame_header.Load(3); }), 360);
    EXPECT_EQ(raised_number([&] { f.frame_header.Unload(0); }), 362);
    EXPECT_EQ(f.find_control("frame_header(3)"), &el);
    f.frame_header.Unload(3);
    EXPECT_EQ(raised_number([&] { f.frame_header(3); }), 340);
    f.frame_header.Load(5);
    Unload(f);
    EXPECT_FALSE(rules().frame_header.exists(5));  // run-time elements go with the form
}

// Positions round to whole pixels as the library rounds: halves away from zero, the values
// just short of a half down, and beyond an int's range or not a number as the library says.
TEST(FormsRounding, ScalePositionsRoundAsTheLibraryRounds) {
    const double half_short = std::nextafter(0.5, 0.0);
    const double values[] = {0.0,
                             -0.0,
                             0.5,
                             -0.5,
                             half_short,
                             -half_short,
                             1.5,
                             2.5,
                             -2.5,
                             std::nextafter(2.5, 0.0),
                             std::nextafter(-2.5, 0.0),
                             std::nextafter(2.5, 3.0),
                             7.499999,
                             -7.500001,
                             123456.5,
                             2147483646.5,
                             -2147483647.5,
                             2147483648.0,
                             -2147483649.0,
                             4503599627370497.0,
                             1e300,
                             -1e300,
                             std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::denorm_min()};
    for (const double v : values) EXPECT_EQ(round_to_whole(v), std::lround(v)) << v;
    for (int k = -3000; k <= 3000; ++k) {
        const double v = k / 8.0 + k * 1e-7;
        EXPECT_EQ(round_to_whole(v), std::lround(v)) << v;
    }
}

TEST_F(FormsRules, ScaleModesConvertTwipsAndPixels) {
    auto& f = rules();
    int tpp = twips_per_pixel();
    f.Picture1.BorderStyle = 0;
    f.Picture1.Move(0, 0, float(200 * tpp), float(100 * tpp));
    EXPECT_FLOAT_EQ(f.Picture1.ScaleWidth, float(200 * tpp));
    f.Picture1.ScaleMode = vbPixels;
    EXPECT_FLOAT_EQ(f.Picture1.ScaleWidth, 200);
    EXPECT_FLOAT_EQ(f.Picture1.ScaleHeight, 100);
    // Controls inside a pixel-scaled container place themselves in pixels.
    Label inner(&f, "inner");
    inner.set_container(&f.Picture1);
    inner.Move(10, 20, 30, 40);
    EXPECT_DOUBLE_EQ(inner.left_twips(), 10.0 * tpp);
    EXPECT_FLOAT_EQ(inner.Width, 30);
    // A user scale set through ScaleHeight.
    f.Picture1.ScaleHeight = 1000;
    EXPECT_EQ(f.Picture1.ScaleMode, vbUser);
    EXPECT_FLOAT_EQ(f.Picture1.ScaleHeight, 1000);
    f.ScaleMode = vbPixels;
    EXPECT_FLOAT_EQ(float(f.scale_to_twips_x(1)), float(tpp));
}

TEST_F(FormsRules, AHandlerThatRaisesIsReportedAndSkipped) {
    auto& f = rules();
    int after = 0;
    f.Text1.Change = [&] { rt::raise(13); };
    testing::internal::CaptureStderr();
    f.Text1.Text = "boom";
    after = 1;
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(after, 1);
    EXPECT_NE(err.find("13"), std::string::npos);
    EXPECT_EQ(f.Text1.Text.get(), "boom");
}

TEST(FilePattern, MatchesWithoutRegardToCase) {
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    } cases[] = {
        {"news.w98", "*.w98", true}, {"NEWS.W98", "*.w98", true},    {"news.w981", "*.w98", false},
        {"readme", "*.*", true},     {"a.txt", "*.w98;*.txt", true}, {"ab.txt", "?.txt", false},
        {"a.txt", "?.txt", true},
    };
    for (auto& c : cases)
        EXPECT_EQ(file_pattern_match(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
}

}  // namespace

namespace {
uint32_t surface_pixel(gdi::Surface* s, int x, int y) {
    s->flush();
    return s->row(y)[x] & 0x00FFFFFFu;
}

TEST_F(FormsRules, AutoRedrawKeepsTheDrawingInItsOwnImage) {
    auto& f = rules();
    auto& pic = f.Picture1;
    pic.ScaleMode = vbPixels;
    pic.BackColor = RGB(255, 255, 255);
    EXPECT_EQ(pic.persistent_surface(), nullptr);  // only pictures that keep their drawing hold one
    pic.AutoRedraw = true;
    pic.Line(10, 10, 40, 30, RGB(255, 0, 0), Canvas::Box::BF);
    gdi::Surface* s = pic.persistent_surface();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(surface_pixel(s, 20, 20), 0xFF0000u);
    EXPECT_EQ(surface_pixel(s, 5, 5), 0xFFFFFFu);
    EXPECT_FLOAT_EQ(pic.CurrentX, 40);
    pic.DrawMode = vbInvert;
    pic.Line(0, 0, 50, 50, RGB(0, 0, 0), Canvas::Box::BF);
    EXPECT_EQ(surface_pixel(s, 20, 20), 0x00FFFFu);
    EXPECT_EQ(surface_pixel(s, 5, 5), 0x000000u);
    pic.Cls();
    EXPECT_EQ(surface_pixel(s, 20, 20), 0xFFFFFFu);
}

// Image is what the box keeps: its drawing while AutoRedraw holds, as a bitmap another
// control can take over; without AutoRedraw, the background picture.
TEST_F(FormsRules, ImageIsTheKeptDrawingAsABitmap) {
    auto& pic = rules().Picture1;
    pic.ScaleMode = vbPixels;
    pic.BackColor = RGB(255, 255, 225);
    EXPECT_EQ(pic.Image.get(), nullptr);  // no drawing kept, no picture
    pic.AutoRedraw = true;
    HBITMAP image = pic.Image;  // nothing drawn yet: the back colour
    gdi::Surface* s = gdi::bitmap_surface(image);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s, pic.persistent_surface());
    EXPECT_EQ(surface_pixel(s, 20, 20), 0xFFFFE1u);
    pic.Line(10, 10, 40, 30, RGB(0, 0, 255), Canvas::Box::BF);
    EXPECT_EQ(pic.Image.get(), image);  // the same bitmap, showing the drawing
    EXPECT_EQ(surface_pixel(gdi::bitmap_surface(pic.Image), 20, 20), 0x0000FFu);
    BITMAP info{};
    ASSERT_TRUE(GetObjectA(pic.Image, sizeof info, &info));
    const SIZE client = pic.client_pixels();
    EXPECT_GE(info.bmWidth, client.cx);
    EXPECT_GE(info.bmHeight, client.cy);
    pic.AutoRedraw = false;
    EXPECT_EQ(pic.Image.get(), nullptr);
}

TEST_F(FormsRules, HdcWithoutAPersistentImageIsOneDcKeptUntilTheWindowGoes) {
    auto& f = rules();
    auto& pic = f.Picture1;
    ASSERT_NE(pic.window(), nullptr);
    HDC dc = pic.hDC;
    ASSERT_NE(dc, nullptr);
    for (int i = 0; i < 500; ++i) ASSERT_EQ(pic.hDC.get(), dc);
    // Each read still carries the current text colour and pen.
    pic.ForeColor = RGB(0, 128, 255);
    ASSERT_EQ(pic.hDC.get(), dc);
    EXPECT_EQ(GetTextColor(dc), RGB(0, 128, 255));
    LOGPEN pen;
    ASSERT_TRUE(GetObjectA(GetCurrentObject(dc, OBJ_PEN), sizeof pen, &pen));
    EXPECT_EQ(pen.lopnColor, RGB(0, 128, 255));
    HDC form_dc = f.hDC;
    ASSERT_NE(form_dc, nullptr);
    EXPECT_NE(form_dc, dc);
    EXPECT_EQ(f.hDC.get(), form_dc);
    // Drawing in between uses passing DCs and leaves the kept one alone.
    pic.Line(0, 0, 10, 10);
    EXPECT_EQ(pic.hDC.get(), dc);

    ASSERT_TRUE(Unload(f));
    EXPECT_FALSE(gdi::is_dc(dc));
    EXPECT_FALSE(gdi::is_dc(form_dc));

    // Loaded again, the new window gets a DC of its own.
    HDC again = rules().Picture1.hDC;
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(gdi::is_dc(again));
    EXPECT_EQ(rules().Picture1.hDC.get(), again);
}
}  // namespace

// A command label that empties itself inside its own change runs the word once and then
// once more with the empty caption; the 3-D button's latched state reads back as set.
class ChannelForm : public Form {
  public:
    ChannelForm() : Form("channel") {}
    Label Label2{this, "Label2"};
    SSCommand search{this, "search"};
    std::vector<std::string> seen;
    int clicks = 0;

  protected:
    void design() override {
        Label2.Change = [this] {
            seen.push_back(Label2.Caption);
            if (!Label2.Caption.get().empty()) Label2.Caption = "";
        };
        search.Click = [this] { ++clicks; };
    }
};

TEST_F(FormsRules, LabelChangeReenteredInItsOwnWriteAndLatchedButtonsReadBack) {
    auto& f = form<ChannelForm>();
    f.Label2.Caption = "min";
    EXPECT_EQ(f.seen, (std::vector<std::string>{"min", ""}));
    EXPECT_EQ(f.Label2.Caption.get(), "");

    EXPECT_FALSE(f.search.Down);
    EXPECT_EQ(f.search.Outline, 1);
    f.search.Down = true;
    f.search.Outline = 0;
    EXPECT_TRUE(f.search.Down);
    EXPECT_EQ(f.search.Outline, 0);
    EXPECT_EQ(f.clicks, 0) << "the latched state is no click";
    EXPECT_EQ(raised_number([&] { f.search.Outline = 2; }), 380);
    f.search.Down = false;
    EXPECT_FALSE(f.search.Down);
}

class TickForm : public Form {
  public:
    TickForm() : Form("ticks") {}
    Timer Timer1{this, "Timer1"};
    std::vector<int32_t> entered;  // the interval seen at each entry of the handler

  protected:
    void design() override {
        Timer1.Interval = 10;
        Timer1.Tick = [this] {
            entered.push_back(Timer1.Interval);
            // The handler pumps events while the timer is due again: not entered twice.
            Timer1.fire();
            Timer1.Interval = 40;  // changed inside its own tick
        };
    }
};

TEST_F(FormsRules, ATimerHandlerIsNotEnteredAgainWhileItRunsAndMayChangeItsInterval) {
    auto& f = form<TickForm>();
    f.load();
    f.Timer1.fire();
    EXPECT_EQ(f.entered, (std::vector<int32_t>{10}));
    EXPECT_FALSE(f.Timer1.firing());
    EXPECT_TRUE(f.Timer1.running());
    f.Timer1.fire();
    EXPECT_EQ(f.entered, (std::vector<int32_t>{10, 40}));
}

// A label sized to its text keeps fitting it when its font changes after its caption.
// Printing and measuring follow each change of font, back and forth: the ink of a printed
// line ends where its measured width says.
TEST_F(FormsRules, PrintedTextFollowsEachChangeOfFont) {
    auto& pic = rules().Picture1;
    pic.ScaleMode = vbPixels;
    pic.BackColor = RGB(255, 255, 255);
    pic.ForeColor = RGB(0, 0, 0);
    pic.AutoRedraw = true;
    const FontSpec fonts[] = {{"Arial", 8.25f, false},
                              {"Arial", 12.0f, true},
                              {"Arial", 8.25f, false},
                              {"Courier New", 12.0f, false}};
    std::vector<int> widths, ink_ends;
    for (const FontSpec& font : fonts) {
        pic.set_font(font);
        pic.Cls();
        pic.Print("WWWW");
        widths.push_back(int(pic.TextWidth("WWWW")));
        gdi::Surface* s = pic.persistent_surface();
        ASSERT_NE(s, nullptr);
        int end = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 120; ++x)
                if (surface_pixel(s, x, y) != 0xFFFFFFu) end = std::max(end, x + 1);
        ink_ends.push_back(end);
    }
    EXPECT_GT(widths[1], widths[0]);
    EXPECT_EQ(widths[2], widths[0]);
    EXPECT_NE(widths[3], widths[1]);
    for (size_t i = 0; i < widths.size(); ++i) {
        EXPECT_LE(ink_ends[i], widths[i] + 1) << i;
        EXPECT_GE(ink_ends[i], widths[i] - 3) << i;
    }
}

// A text's measures, and the way Print moves the pen, are what a DC holding the font
// measures, line by line: widths of the widest line, a font's height a line.
TEST_F(FormsRules, TextMeasuresAndThePrintPenFollowWhatADcMeasures) {
    const FontSpec fonts[] = {{"Arial", 8.25f, false}, {"Times New Roman", 14.0f, true}, {"Symbol", 10.0f}};
    const std::string texts[] = {"",     "X",      "Wavy fjord",         "a\nbbbb",        "ab\r\ncd\r\n",
                                 "\n\n", "tail\r", "\x80\xE9\xFF\x01\t", "one\rtwo\nthree"};
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    auto& pic = rules().Picture1;
    pic.AutoRedraw = true;
    for (const int16_t scale : {vbPixels, vbTwips})
        for (const FontSpec& font : fonts) {
            pic.ScaleMode = scale;
            pic.set_font(font);
            SelectObject(dc, forms::font_handle(font));
            TEXTMETRICA tm;
            ASSERT_TRUE(GetTextMetricsA(dc, &tm));
            EXPECT_EQ(detail::font_line_height(font), tm.tmHeight) << font.name;
            const double unit = scale == vbPixels ? 1 : twips_per_pixel();
            for (const std::string& text : texts) {
                // The plain measure: each line ("\n" ends one, a "\r" before it is left out).
                SIZE want{0, 0};
                size_t start = 0;
                for (;;) {
                    const size_t nl = text.find('\n', start);
                    std::string line =
                        text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
                    if (!line.empty() && line.back() == '\r') line.pop_back();
                    SIZE s{0, 0};
                    GetTextExtentPoint32A(dc, line.data(), int(line.size()), &s);
                    want.cx = std::max(want.cx, s.cx);
                    want.cy += tm.tmHeight;
                    if (nl == std::string::npos) break;
                    start = nl + 1;
                }
                const SIZE got = forms::measure_text(font, text);
                EXPECT_EQ(got.cx, want.cx) << font.name << ": " << text;
                EXPECT_EQ(got.cy, want.cy) << font.name << ": " << text;
                EXPECT_FLOAT_EQ(pic.TextWidth(text), float(want.cx * unit)) << font.name << ": " << text;
                EXPECT_FLOAT_EQ(pic.TextHeight(text), float(want.cy * unit)) << font.name << ": " << text;
                // Print breaks at each CR LF, CR or LF, and ends with a new line; ";" keeps the
                // pen where the text ends.
                size_t breaks = 0;
                for (size_t i = 0; i < text.size(); ++i)
                    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
                        ++breaks;
                const size_t last = text.find_last_of("\r\n");
                const std::string tail = last == std::string::npos ? text : text.substr(last + 1);
                SIZE tail_size{0, 0};
                GetTextExtentPoint32A(dc, tail.data(), int(tail.size()), &tail_size);
                pic.Cls();
                pic.CurrentX = float(3 * unit);
                pic.Print(text);
                EXPECT_FLOAT_EQ(pic.CurrentX, 0) << font.name << ": " << text;
                EXPECT_FLOAT_EQ(pic.CurrentY, float(double(breaks + 1) * tm.tmHeight * unit))
                    << font.name << ": " << text;
                pic.Cls();
                pic.CurrentX = float(3 * unit);
                pic.PrintOn(text);
                EXPECT_FLOAT_EQ(pic.CurrentX, float((breaks ? 0 : 3 * unit) + tail_size.cx * unit))
                    << font.name << ": " << text;
                EXPECT_FLOAT_EQ(pic.CurrentY, float(double(breaks) * tm.tmHeight * unit))
                    << font.name << ": " << text;
            }
        }
    DeleteDC(dc);
}

// A control's pixels, and the font and lines Print draws with, follow each change of its place,
// its size and the screen's twips per pixel, one at a time, between two calls on the same object.
TEST_F(FormsRules, PixelsAndPrintedLinesFollowPlaceSizeAndTwipsPerPixel) {
    const gdi::ScreenInfo saved = gdi::screen_info();
    auto& pic = rules().Picture1;
    pic.BackColor = RGB(255, 255, 255);
    pic.ForeColor = RGB(0, 0, 0);
    pic.AutoRedraw = true;
    pic.set_font({"Arial", 8.25f, false});
    struct Step {
        int tpp;
        double left, top, width, height;
    };
    const Step steps[] = {{15, 100, 100, 3000, 1500}, {15, 160, 100, 3000, 1500}, {15, 160, 130, 3000, 1500},
                          {15, 160, 130, 3090, 1500}, {15, 160, 130, 3090, 1530}, {12, 160, 130, 3090, 1530},
                          {15, 160, 130, 3090, 1530}, {12, 160, 130, 3090, 1530}};
    std::map<int, int> lines;  // line heights by twips per pixel
    for (const Step& k : steps) {
        gdi::ScreenInfo s = saved;
        s.twips_per_pixel = k.tpp;
        gdi::set_screen_info(s);
        pic.Move(float(k.left), float(k.top), float(k.width), float(k.height));
        SCOPED_TRACE(testing::Message()
                     << k.tpp << " " << k.left << " " << k.top << " " << k.width << " " << k.height);
        const RECT r = pic.pixel_rect();
        EXPECT_EQ(r.left, std::lround(k.left / k.tpp));
        EXPECT_EQ(r.top, std::lround(k.top / k.tpp));
        EXPECT_EQ(r.right - r.left, std::lround(k.width / k.tpp));
        EXPECT_EQ(r.bottom - r.top, std::lround(k.height / k.tpp));
        const SIZE c = pic.client_pixels();
        EXPECT_EQ(c.cx, r.right - r.left - 2 * pic.border_pixels());
        EXPECT_EQ(c.cy, r.bottom - r.top - 2 * pic.border_pixels());
        const int line = detail::font_line_height(pic.font());
        if (!lines.count(k.tpp)) lines[k.tpp] = line;
        EXPECT_EQ(line, lines[k.tpp]);
        pic.ScaleMode = vbPixels;
        pic.Cls();
        pic.Print("a\nb");
        EXPECT_FLOAT_EQ(pic.CurrentY, float(2 * line));
        // The text is drawn in the font of this screen: its ink ends within the line.
        gdi::Surface* image = pic.persistent_surface();
        ASSERT_NE(image, nullptr);
        int ink_bottom = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 20; ++x)
                if (surface_pixel(image, x, y) != 0xFFFFFFu) ink_bottom = y + 1;
        EXPECT_GT(ink_bottom, line + 2);
        EXPECT_LE(ink_bottom, 2 * line);
    }
    EXPECT_GT(lines[12], lines[15]);
    gdi::set_screen_info(saved);
}

TEST_F(FormsRules, AnAutoSizedLabelFitsItsTextAgainInANewFont) {
    auto& f = rules();
    Label& l = f.Label1;
    l.Caption = "Search Internet Updated Articles Only";
    l.set_font({"Arial", 8.25f, false});
    l.AutoSize = true;
    const float small = l.Width, low = l.Height;
    l.set_font({"Arial", 12.0f, true});
    EXPECT_GT(l.Width, small * 1.3f);
    EXPECT_GT(l.Height, low);
    l.FontSize = 8.25f;
    l.FontBold = false;
    EXPECT_FLOAT_EQ(l.Width, small);
}
