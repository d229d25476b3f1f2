// The text engine in a host of its own, as the launcher will use it: linked with the
// platform alone (no program library), the host defines the declarations of host.h and
// lays marked-up text out on its own form's picture box through a DictionaryPane.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/runtime/numbers.h"
#include "tests/support/harness.h"
#include "textengine/dictionary_layout.h"
#include "textengine/host.h"
#include "textengine/tests/definition_form.h"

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

TEST(TextEngineOwnHost, LaysOutMarkedUpTextOnTheHostsPictureBox) {
    auto screen = std::make_unique<forms::harness::Program>();
    dict_form& f = forms::form<dict_form>();  // its own picture box and scroll bar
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
