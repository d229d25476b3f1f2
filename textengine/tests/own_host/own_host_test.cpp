// The text engine in a host of its own, as the launcher will use it: linked with the
// platform alone (no program library), the host defines the declarations of host.h and
// lays marked-up text out on its own form's picture box through a DictionaryPane.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/runtime/numbers.h"
#include "tests/support/harness.h"
#include "textengine/dictionary_layout.h"
#include "textengine/host.h"

namespace {
struct HostState {
    rt::Integer BusyFlag;
    std::string PendingTopic, PageText, PageButtonMask, PageHeading, PageFooter, TextFontName = "Arial";
    rt::Integer PageShowMode, PrintRunning;
    double TextFontSize = 12;
    rt::Long TextColor, HeadingColor, JumpColor;
} host;
}  // namespace

rt::Integer& BusyFlag = host.BusyFlag;
std::string& PendingTopic = host.PendingTopic;
std::string& PageText = host.PageText;
std::string& PageButtonMask = host.PageButtonMask;
rt::Integer& PageShowMode = host.PageShowMode;
rt::Integer& PrintRunning = host.PrintRunning;
std::string& PageHeading = host.PageHeading;
std::string& PageFooter = host.PageFooter;
std::string& TextFontName = host.TextFontName;
double& TextFontSize = host.TextFontSize;
rt::Long& TextColor = host.TextColor;
rt::Long& HeadingColor = host.HeadingColor;
rt::Long& JumpColor = host.JumpColor;

namespace {

class pane_form : public forms::Form {
  public:
    pane_form() : Form("webpane") {}
    forms::PictureBox Picture1{this, "Picture1"};
    forms::VScrollBar VScroll1{this, "VScroll1"};
    textengine::DictionaryPane pane{Picture1, VScroll1};

  protected:
    void design() override {
        Move(0, 0, 4200, 3600);
        Picture1.AutoRedraw = true;
        Picture1.BackColor = 0xFFFFFF;
        Picture1.Move(0, 0, 3855, 3315);
        VScroll1.set_container(&Picture1);
        VScroll1.Move(3585, 0, 240, 3255);
        VScroll1.Visible = false;
    }
};

TEST(TextEngineOwnHost, LaysOutMarkedUpTextOnTheHostsPictureBox) {
    auto screen = std::make_unique<forms::harness::Program>();
    pane_form& f = forms::form<pane_form>();
    f.Show();
    f.pane.load_settings(15);
    f.pane.EntryText = "\\HWelcome\\h Links lead on: \\Jthe web page\\j\\p and more text \\Bbold\\b.";
    textengine::print_definition(f.pane);
    EXPECT_EQ(BusyFlag, 0);
    ASSERT_GE(f.pane.LinkAreas.UBound(), 0);
    EXPECT_EQ(f.pane.LinkAreas(0).LinkText, "the web page");
    EXPECT_GT(f.pane.LineCount, 0);
    forms::reset_all_forms();
}

}  // namespace
