// WindowState, ZOrder, InputBox and App.PrevInstance on the headless screen.
#include <gtest/gtest.h>

#include "platform/display/display.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/screen.h"
#include "tests/support/harness.h"

using namespace forms;
using namespace forms::harness;

namespace {

class StackForm : public Form {
  public:
    StackForm() : Form("Stack") {}
    CommandButton Lower{this, "Lower"};
    CommandButton Upper{this, "Upper"};
    Label Back{this, "Back"};
    Label Front{this, "Front"};
    std::vector<std::string> log;
    int resizes = 0;
    void Form_Resize() override { ++resizes; }

  protected:
    void design() override {
        BorderStyle = vbSizable;
        Move(0, 0, 6000, 4500);
        // Two buttons and two labels, each pair overlapping by half.
        Lower.Move(300, 300, 1500, 600);
        Upper.Move(1050, 300, 1500, 600);
        Back.Move(300, 1500, 1500, 600);
        Front.Move(1050, 1500, 1500, 600);
        Lower.Click = [this] { log.push_back("Lower"); };
        Upper.Click = [this] { log.push_back("Upper"); };
        Back.Click = [this] { log.push_back("Back"); };
        Front.Click = [this] { log.push_back("Front"); };
    }
};

// Pixel (x, y) of the overlap of a pair, in the first control of the pair.
constexpr int kOverlapX = (1050 + 1800) / 2 / 15 - 20;

TEST(FormFeatures, ZOrderDecidesWhichOverlappingControlIsClicked) {
    Program p;
    auto& f = form<StackForm>();
    f.Show();
    struct Step {
        const char* path;
        Control* raise;  // brought to the front first (nullptr: as designed)
        int16_t position;
        const char* expect;
    } steps[] = {
        {"Stack.Lower", nullptr, 0, "Upper"},   // the later one lies on top
        {"Stack.Lower", &f.Lower, 0, "Lower"},  // brought to the front
        {"Stack.Lower", &f.Lower, 1, "Upper"},  // sent to the back
        {"Stack.Back", nullptr, 0, "Front"},    // windowless: the same rule
        {"Stack.Back", &f.Back, 0, "Back"},    {"Stack.Back", &f.Back, 1, "Front"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.path) + " " + s.expect);
        if (s.raise) s.raise->ZOrder(s.position);
        f.log.clear();
        p.click(s.path, kOverlapX, 10);
        EXPECT_EQ(f.log, std::vector<std::string>{s.expect});
    }
}

class OtherForm : public Form {
  public:
    OtherForm() : Form("Other") {}
    int clicks = 0;
    void Form_Click() override { ++clicks; }

  protected:
    void design() override {
        BorderStyle = vbSizable;
        Move(1500, 1500, 4500, 3000);
    }
};

TEST(FormFeatures, FormZOrderDecidesWhichFormIsClicked) {
    Program p;
    auto& a = form<StackForm>();
    auto& b = form<OtherForm>();
    a.Show();
    b.Show();
    p.pump();
    POINT in_both{250, 230};  // inside both forms, clear of the stack form's controls
    display::headless().click(in_both.x, in_both.y);
    p.pump();
    EXPECT_EQ(b.clicks, 1);
    b.ZOrder(1);
    p.pump();
    display::headless().click(in_both.x, in_both.y);
    p.pump();
    EXPECT_EQ(b.clicks, 1);
    a.ZOrder(1);
    p.pump();
    display::headless().click(in_both.x, in_both.y);
    p.pump();
    EXPECT_EQ(b.clicks, 2);
}

TEST(FormFeatures, WindowStateMinimisesMaximisesAndRestores) {
    Program p;
    auto& f = form<StackForm>();
    f.Show();
    p.pump();
    RECT normal;
    GetWindowRect(f.window(), &normal);
    int resizes = f.resizes;

    f.WindowState = vbMaximized;
    p.pump();
    EXPECT_TRUE(IsZoomed(f.window()));
    EXPECT_GT(f.resizes, resizes);
    RECT r;
    GetWindowRect(f.window(), &r);
    EXPECT_GE(r.right - r.left, 800);

    f.WindowState = vbMinimized;
    p.pump();
    EXPECT_TRUE(IsIconic(f.window()));
    EXPECT_EQ(f.WindowState.get(), vbMinimized);

    f.WindowState = vbNormal;
    p.pump();
    EXPECT_FALSE(IsIconic(f.window()));
    EXPECT_FALSE(IsZoomed(f.window()));
    GetWindowRect(f.window(), &r);
    EXPECT_EQ(r.left, normal.left);
    EXPECT_EQ(r.right, normal.right);
    EXPECT_EQ(r.bottom, normal.bottom);

    int n = 0;
    try {
        f.WindowState = 3;
    } catch (const rt::Error& e) {
        n = e.number();
    }
    EXPECT_EQ(n, 380);
}

TEST(FormFeatures, InputBoxIsAnsweredThroughTheHarness) {
    Program p;
    p.on_modal("InputBox", [&](Form&) {
        EXPECT_EQ(p.control("InputBox.Text1").window() != nullptr, true);
        p.type("InputBox.Text1", "forty");
        p.click("InputBox.OK");
    });
    EXPECT_EQ(InputBox("How many?", "Count"), "forty");

    // Cancel gives "" whatever was typed; Enter takes the default text as it stands.
    p.on_modal("InputBox", [&](Form&) {
        p.type("InputBox.Text1", "x");
        p.click("InputBox.Cancel");
    });
    EXPECT_EQ(InputBox("How many?", "Count", "7"), "");
    std::string title;
    p.on_modal("InputBox", [&](Form& f) {
        title = f.get_Caption();
        p.key(0x0D);
    });
    EXPECT_EQ(InputBox("How many?", "Count", "7"), "7");
    EXPECT_EQ(title, "Count");
    EXPECT_TRUE(p.unanswered().empty());
}

TEST(FormFeatures, PrevInstanceAsksTheInstalledTest) {
    Program p;
    App.set_prev_instance_test(nullptr);
    EXPECT_FALSE(App.PrevInstance);  // no test installed: the only instance
    int asked = 0;
    bool answer = true;
    App.set_prev_instance_test([&] {
        ++asked;
        return answer;
    });
    EXPECT_TRUE(App.PrevInstance);
    answer = false;
    EXPECT_FALSE(App.PrevInstance);
    EXPECT_EQ(asked, 2);
    App.set_prev_instance_test(nullptr);
}

}  // namespace
