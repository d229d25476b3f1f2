// The viewer as the program runs it, start to end, on the headless display: its start film
// plays, the first screen's pictures are read ahead, pages poked half a second apart open
// one after another, and the run ends with every thread it started ended.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/tests/viewer_fixture.h"
#include "platform/runtime/text.h"
#include "platform/user/user.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "shell/startup_tail.h"
#include "shell/title_index.h"
#include "viewer/viewer_state.h"

using namespace viewer_test;

namespace {

// The titles still to open, and those the display opened.
std::vector<std::string> to_open;
std::vector<std::string> shown;

void open_next(HWND, UINT, UINT_PTR, DWORD) {
    if (!StartupFinished) return;
    if (!PageTitle.empty() && (shown.empty() || shown.back() != PageTitle)) shown.push_back(PageTitle);
    if (to_open.empty()) {
        PostQuitMessage(0);
        return;
    }
    shell::open_poked_title(to_open.front());
    to_open.erase(to_open.begin());
}

class PageWalk : public ViewerTest {
  protected:
    void TearDown() override {
        if (old_display_)
            ::setenv("TOLVAR_DISPLAY", old_display_->c_str(), 1);
        else
            ::unsetenv("TOLVAR_DISPLAY");
        ViewerTest::TearDown();
    }
    std::optional<std::string> old_display_;
};

}  // namespace

TEST_F(PageWalk, TwelvePagesOpenOneAfterAnotherAndTheRunEnds) {
    prepare();
    program_.reset();  // the run starts and stops its own display
    if (const char* d = std::getenv("TOLVAR_DISPLAY")) old_display_ = d;
    ::setenv("TOLVAR_DISPLAY", "headless", 1);
    // Every 17th title of the index.
    std::vector<std::string> titles;
    {
        shell::TitleIndex index((root_ / "program" / "encyc.inf").string());
        for (int32_t n = 0; n < index.count() && titles.size() < 12; n += 17)
            titles.push_back(rt::RTrim(index.record(n)->Title));
    }
    ASSERT_EQ(titles.size(), 12u);
    to_open = titles;
    shown.clear();
    const int code = shell::run_viewer("noini", [] { SetTimer(nullptr, 0, 500, &open_next); });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(to_open.empty());
    // A media item opens its article's page: pages of the same title count once.
    EXPECT_GE(shown.size(), 10u);
}
