// What a desktop user expects of the run time's windows, on the headless screen: a held
// scroll bar repeats, the wheel turns the scroll bar that serves what is under the pointer,
// long prompts wrap in boxes that stay on the screen, and a minimised window waits as an
// icon that a click restores.
#include <gtest/gtest.h>

#include <string>

#include "platform/forms/screen.h"
#include "platform/forms/window_binding.h"
#include "tests/support/demo_form.h"
#include "tests/support/harness.h"

using namespace forms;
using namespace forms::harness;

namespace {

int changes(const demo_form& f) {
    int n = 0;
    for (const std::string& e : f.log) n += e.rfind("VScroll1_Change:", 0) == 0 ? 1 : 0;
    return n;
}

// A press held on a part of VScroll1 (pixels from the bar's top), for `ms`, then released.
void hold(Program& p, int at, uint32_t ms) {
    POINT pt = p.screen_point(demo().VScroll1, 8, at);
    user::input_mouse_move(pt.x, pt.y);
    user::input_mouse_button(user::MouseButton::Left, true, pt.x, pt.y);
    p.pump();
    p.advance(ms);
    user::input_mouse_button(user::MouseButton::Left, false, pt.x, pt.y);
    p.pump();
}

// An arrow or the track held down steps once at the press, again after the delay, then at the
// rate, each step a Change event of the bar; the track stops where the thumb reaches the
// pointer, and nothing moves once the button is up.
TEST(ScrollBarRepeat, AHeldPartStepsAgainAfterTheDelayAtTheRate) {
    const uint32_t delay = ScrollBar::kRepeatDelayMs, rate = ScrollBar::kRepeatRateMs;
    struct Case {
        const char* what;
        int16_t from;
        int at;       // pixels from the bar's top
        uint32_t ms;  // held this long
        int16_t value;
        int step;
    } cases[] = {
        {"a click", 0, 150, 20, 1, 1},
        {"held to the delay", 0, 150, delay, 2, 1},
        {"held on", 0, 150, delay + 3 * rate, 5, 1},
        {"the top arrow", 10, 5, delay + rate, 7, 1},
        {"the track to the pointer", 0, 100, delay + 10 * rate, 15, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Program p;
        demo_form& f = demo();
        f.Show();
        p.pump();
        f.VScroll1.Value = c.from;
        f.log.clear();
        hold(p, c.at, c.ms);
        EXPECT_EQ(f.VScroll1.Value.get(), c.value);
        EXPECT_EQ(changes(f), std::abs(c.value - c.from) / c.step);
        p.advance(1000);
        EXPECT_EQ(f.VScroll1.Value.get(), c.value);
        Unload(f);
    }
}

// The wheel over a picture box turns the scroll bar inside it as clicks on its arrows would,
// three steps a notch; a list box still scrolls itself.
TEST(Wheel, TurnsTheScrollBarThatServesWhatIsUnderThePointer) {
    Program p;
    demo_form& f = demo();
    f.Show();
    p.pump();
    f.log.clear();
    p.wheel("demo.Picture1", -2, 40, 40);
    EXPECT_EQ(f.VScroll1.Value.get(), 2 * ScrollBar::kWheelSteps);
    EXPECT_EQ(changes(f), 2 * ScrollBar::kWheelSteps);
    p.wheel("demo.Picture1", 1, 40, 40);
    EXPECT_EQ(f.VScroll1.Value.get(), ScrollBar::kWheelSteps);
    // Over the bar itself too.
    p.wheel("demo.VScroll1", -1);
    EXPECT_EQ(f.VScroll1.Value.get(), 2 * ScrollBar::kWheelSteps);
    for (int i = 0; i < 20; ++i) f.List1.AddItem("item " + std::to_string(i));
    p.wheel("demo.List1", -1);
    EXPECT_EQ(f.List1.TopIndex.get(), 3);
    EXPECT_EQ(f.VScroll1.Value.get(), 2 * ScrollBar::kWheelSteps);
}

// A long prompt wraps at five eighths of an 800-pixel screen; the message box and the input
// box stay on the screen, the input box growing below its wrapped prompt.
TEST(LongPrompts, WrapAndTheBoxesStayOnTheScreen) {
    Program p(ScreenSetup{800, 600, 32, 15});
    std::string prompt;
    for (int i = 0; i < 12; ++i) prompt += "There appears to be no Internet Browser on this machine. ";
    RECT box{}, text{}, input{};
    int line = 0;
    p.on_modal("MsgBox", [&](Form& f) {
        auto& b = static_cast<MsgBoxForm&>(f);
        GetWindowRect(b.window(), &box);
        text = b.prompt.pixel_rect();
        line = detail::font_line_height(b.prompt.font());
        b.answer(vbOK);
    });
    MsgBox(prompt, vbOKOnly + vbExclamation, "Lintaro");
    EXPECT_GE(box.left, 0);
    EXPECT_GE(box.top, 0);
    EXPECT_LE(box.right, 800);
    EXPECT_LE(box.bottom, 600);
    EXPECT_LE(text.right - text.left, 500 + 2);
    EXPECT_GE((text.bottom - text.top) / line, 6);

    p.on_modal("InputBox", [&](Form& f) {
        auto& b = static_cast<InputBoxForm&>(f);
        GetWindowRect(b.window(), &box);
        text = b.prompt.pixel_rect();
        input = b.Text1.pixel_rect();
        b.Cancel.Value = true;
    });
    InputBox(prompt, "Lintaro");
    EXPECT_GE(box.top, 0);
    EXPECT_LE(box.bottom, 600);
    EXPECT_GE(input.top, text.bottom);
    EXPECT_GE(text.bottom - text.top, 10 * line);
}

// A main window and a window it owns, as the viewer's main and article windows are.
class MainForm : public Form {
  public:
    MainForm() : Form("Main") {}
    int resizes = 0;
    void Form_Resize() override { ++resizes; }

  protected:
    void design() override {
        BorderStyle = vbFixedSingle;
        Caption = "Main window";
        BackColor = RGB(0, 128, 0);
        Move(1500, 1500, 6000, 4500);
    }
};
class OwnedForm : public Form {
  public:
    OwnedForm() : Form("Owned") {}

  protected:
    void design() override {
        BorderStyle = vbBSNone;
        BackColor = RGB(255, 0, 255);
        Move(9000, 1500, 1500, 1500);
    }
};

// Minimised (from code or by the desktop's command), a window waits as a bar with its title at
// the foot of the screen and the windows it owns leave the screen with it; a click on the
// bar restores it all, and WindowState follows.
TEST(Minimise, TheWindowWaitsAsABarThatAClickRestores) {
    for (bool by_desktop : {false, true}) {
        SCOPED_TRACE(by_desktop ? "the desktop's command" : "WindowState");
        Program p(ScreenSetup{1024, 768, 32, 15});
        auto& main = form<MainForm>();
        auto& owned = form<OwnedForm>();
        main.Show();
        owned.Show(vbModeless, &main);
        p.pump();
        const POINT in_owned{620, 120};
        ASSERT_EQ(p.screen_pixel(in_owned.x, in_owned.y), 0xFF00FFu);
        if (by_desktop) {
            SendMessageA(main.window(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
            p.pump();
        } else {
            main.WindowState = vbMinimized;
            p.pump();
        }
        EXPECT_EQ(main.WindowState.get(), vbMinimized);
        RECT bar;
        ASSERT_TRUE(user::screen_place(main.window(), &bar));
        EXPECT_GE(bar.top, 700);  // at the foot of the screen
        EXPECT_NE(p.screen_pixel(in_owned.x, in_owned.y), 0xFF00FFu);
        EXPECT_EQ(p.screen_pixel(bar.left + 2, (bar.top + bar.bottom) / 2),
                  GetSysColor(COLOR_BTNFACE) & 0xFFFFFF);
        const int resizes = main.resizes;
        user::input_mouse_move(bar.left + 20, bar.top + 5);
        user::input_mouse_button(user::MouseButton::Left, true, bar.left + 20, bar.top + 5);
        user::input_mouse_button(user::MouseButton::Left, false, bar.left + 20, bar.top + 5);
        p.pump();
        EXPECT_EQ(main.WindowState.get(), vbNormal);
        EXPECT_GT(main.resizes, resizes);
        EXPECT_EQ(p.screen_pixel(in_owned.x, in_owned.y), 0xFF00FFu);
        EXPECT_EQ(p.screen_pixel(200, 200), 0x008000u);
        Unload(owned);
        Unload(main);
    }
}

// A window without a title (the launcher's frameless one) waits as a bar named by the
// program's name, as a window titled so would.
TEST(Minimise, AFramelessWindowsBarShowsTheProgramsName) {
    Program p(ScreenSetup{1024, 768, 32, 15});
    auto bar_pixels = [&p](Form& f) {
        f.Show();
        p.pump();
        SendMessageA(f.window(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
        p.pump();
        RECT bar{};
        EXPECT_TRUE(user::screen_place(f.window(), &bar));
        std::vector<uint32_t> pixels = p.screen_pixels(bar);
        Unload(f);
        p.pump();
        return pixels;
    };
    auto& untitled = form<OwnedForm>();
    untitled.Caption = std::string{};
    const std::vector<uint32_t> frameless = bar_pixels(untitled);
    auto& titled = form<MainForm>();
    titled.Caption = user::host().program_title();
    EXPECT_EQ(frameless, bar_pixels(titled));
}

}  // namespace
