// The viewer on a desktop, with real input: the wheel turns the window under the pointer,
// keys work in a sub-menu the pointer opened, a tip goes when its window moves, the desktop
// names the programs' windows, the keys come back after the launcher closes and a window
// manager's frame leaves the minimised windows' bars on the screen.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/desktop/viewer_desktop.h"

namespace {

using desktop_test::kActs;
using desktop_test::kBarY;
using desktop_test::kSearch;
using desktop_test::ViewerOnDesktop;
namespace fs = std::filesystem;

// A rectangle of the screen: left, top, right and bottom.
struct Box {
    int left, top, right, bottom;
};

// Places on the 800 x 600 screen: the chapter bar's SEARCH and ACTS buttons, the search
// window's Article button, its first result row and its results, the article text.
constexpr int kArticleButtonX = 90, kArticleButtonY = 161, kRowX = 100, kRowY = 258;
constexpr Box kResults{25, 320, 336, 495}, kArticleText{515, 125, 770, 580};

// Whether two screens of `width` pixels differ inside `r`.
bool differ(const tour::Pixels& a, const tour::Pixels& b, int width, const Box& r) {
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (a.at(size_t(y) * size_t(width) + size_t(x)) != b.at(size_t(y) * size_t(width) + size_t(x)))
                return true;
    return false;
}

// Whether `r` of screen `a` shows again in screen `b` moved by (dx, dy).
bool same_moved(const tour::Pixels& a, const tour::Pixels& b, int width, const Box& r, int dx, int dy) {
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (a.at(size_t(y) * size_t(width) + size_t(x)) !=
                b.at(size_t(y + dy) * size_t(width) + size_t(x + dx)))
                return false;
    return true;
}

// The pointer rests on the search results, then moves onto the article text and the wheel
// turns there at once: the text scrolls, the results stay.
TEST_F(ViewerOnDesktop, WheelTurnsTheWindowUnderThePointerAfterAQuickMove) {
    tour::Launch launch;
    launch.arguments = {"/p=\"Mercury\""};
    ASSERT_TRUE(start(launch));
    t().click(kSearch, kBarY);
    t().click(kArticleButtonX, kArticleButtonY);  // every article: a list that can scroll
    t().move(kRowX, kRowY);
    t().shot("results");
    const tour::Pixels before = t().screen();
    t().move_and_click_at_once(740, 450, 5);
    t().shot("wheel-turned-on-the-text");
    const tour::Pixels after = t().screen();
    EXPECT_TRUE(differ(before, after, t().width(), kArticleText)) << "the article text did not scroll";
    EXPECT_FALSE(differ(before, after, t().width(), kResults)) << "the search results scrolled";
}

// ACTS, the pointer rests on "Tours / Projects..." until its sub-menu opens; then Right
// moves into the sub-menu and Enter chooses its first item, "Run a Tour...": the tour
// picker opens.
TEST_F(ViewerOnDesktop, KeysWorkInASubMenuThePointerOpened) {
    tour::Launch launch;
    launch.arguments = {"/p=\"Mercury\""};
    ASSERT_TRUE(start(launch));
    const tour::Pixels page = t().screen();
    t().click(kActs, kBarY);
    t().move(650, 483);  // "Tours / Projects..."
    t().shot("sub-menu-opened-by-the-pointer");
    const tour::Pixels menu = t().screen();
    ASSERT_TRUE(differ(page, menu, t().width(), Box{300, 470, 500, 530})) << "no sub-menu opened";
    t().key("Right");
    t().key("Return");
    t().shot("tour-picker");
    const tour::Pixels picker = t().screen();
    // The menus are gone and the picker stands over the article: its title bar and list.
    EXPECT_FALSE(differ(page, picker, t().width(), Box{600, 80, 780, 120})) << "the menu is still open";
    EXPECT_TRUE(differ(page, picker, t().width(), Box{210, 120, 590, 140})) << "no tour picker";
}

// The desktop session ends: the X server goes at the moment the viewer is asked to end.
// The viewer ends (the bound only stops a hang) and saves its settings as it does on the
// signal alone.
TEST_F(ViewerOnDesktop, ALostDisplayEndsTheViewerWithItsSettingsSaved) {
    tour::Launch launch;
    launch.arguments = {"/p=\"Mercury\""};
    ASSERT_TRUE(start(launch));
    // The settings file must be written again at the end.
    const fs::path settings = t().windows() / "tolvar99.ini";
    fs::remove(settings);
    EXPECT_TRUE(t().end_session(15000)) << "the viewer still runs";
    EXPECT_TRUE(fs::exists(settings)) << "the settings were not saved";
}

// The viewer's desktop window carries the program's full title, as its drawn title strip
// does.
TEST_F(ViewerOnDesktop, TheDesktopWindowCarriesTheProgramsTitle) {
    if (access("/usr/bin/xwininfo", X_OK) != 0) TOLVAR_MISSING("xwininfo is not installed");
    tour::Launch launch;
    launch.arguments = {"/p=\"Mercury\""};
    ASSERT_TRUE(start(launch));
    // The names of the top-level windows, as the desktop's window list reads them (xwininfo's
    // tree: one line per window with its name in quotes).
    const std::string names = x_tool("xwininfo -root -tree");
    EXPECT_NE(names.find("\"Tolvar Encyclopedia 99\""), std::string::npos) << names;
}

// The launcher opened over the viewer, where no window manager hands the keys on: its OK
// opens the gateway and it ends; PgDn then scrolls the viewer's article at once.
TEST_F(ViewerOnDesktop, KeysComeBackToTheViewerWhenTheLauncherCloses) {
    tour::Launch launch;
    launch.arguments = {"/p=\"Mercury\""};
    ASSERT_TRUE(start(launch));
    const fs::path bin = out_ / "bin";
    fs::create_directories(bin);
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\nexit 0\n";
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    const tour::Pixels viewer_only = t().screen();
    const pid_t lintaro = tour::spawn({t().paths().launcher.string()},
                                      {{"DISPLAY", display()},
                                       {"TOLVAR_DISPLAY", "sdl"},
                                       {"TOLVAR_SCREEN", "800x600x32"},
                                       {"TOLVAR_PROGRAM_DIR", (t().drive() / "program").string()},
                                       {"TOLVAR_WINDOWS_DIR", t().windows().string()},
                                       {"PATH", bin.string() + ":" + (path ? path : "/usr/bin:/bin")},
                                       {"ASAN_OPTIONS", "detect_leaks=0"}},
                                      out_ / "lintaro.log");
    ASSERT_GT(lintaro, 0);
    t().watch(lintaro);
    ASSERT_TRUE(forms::harness::wait_for([&] { return t().screen() != viewer_only; }, 10000))
        << "the launcher shows no window";
    t().shot("launcher");
    // OK, centred 588 x 319 and a quarter of the free height down.
    const int left = (800 - 588) / 2, top = (600 - 319) / 4;
    t().click(left + 3 + (1845 + 3330 / 2) / 15, top + 3 + (4230 + 420 / 2) / 15);
    int status = 0;
    const bool ended =
        forms::harness::wait_for([&] { return waitpid(lintaro, &status, WNOHANG) == lintaro; }, 10000);
    if (!ended) end_beside(lintaro);
    ASSERT_TRUE(ended) << "the launcher did not end";
    t().shot("launcher-closed");
    const tour::Pixels before = t().screen();
    t().key("Next");
    t().shot("page-down");
    EXPECT_TRUE(differ(before, t().screen(), t().width(), kArticleText)) << "PgDn did not scroll the article";
}

// At 1024 x 768 the main window stands at (112, 84). On Earth's page: the picture bar's
// CAPT button; the main window's title strip.
constexpr int kMainX = 112, kMainY = 84;
constexpr int kEarthCaptX = kMainX + 219, kEarthCaptY = kMainY + 404;
constexpr Box kEarthBar{kMainX + 105, kMainY + 360, kMainX + 400, kMainY + 445};
// Under the window manager: the main window's "_" button. The viewer's window, fitted with its
// frame into the screen, shows its screen's middle: the main window 8 rows lower.
constexpr int kMinX = kMainX + 757, kMinY = kMainY + 8 + 10;

// Earth's page, CAPT pressed (its tip showed over the picture bar), then the main window
// dragged by its title strip: the picture bar and what lies above it look as before the
// press, at the window's new place; no tip is left over them.
TEST_F(ViewerOnDesktop, NoTipStaysOverThePictureBarWhenTheWindowMoves) {
    tour::Launch launch;
    launch.arguments = {"/p=\"Earth\""};
    launch.width = 1024;
    launch.height = 768;
    ASSERT_TRUE(start(launch));
    t().move(10, 10);
    t().shot("earth");
    const tour::Pixels page = t().screen();
    t().move(kEarthCaptX, kEarthCaptY);
    t().shot("capt-tip");
    t().click(kEarthCaptX, kEarthCaptY);
    t().shot("caption-window");
    constexpr int dx = 100, dy = 55;
    t().drag(kMainX + 300, kMainY + 8, kMainX + 300 + dx, kMainY + 8 + dy);
    t().move(10, 10);
    t().shot("window-moved");
    const tour::Pixels moved = t().screen();
    EXPECT_TRUE(same_moved(page, moved, t().width(), kEarthBar, dx, dy)) << "the picture bar changed";
}

// Under a window manager (openbox) at 1024 x 768, whose frame takes rows of the screen: the
// main window minimised by its "_" button lies as a bar at the foot of the rows the desktop
// shows, whole on the X screen.
TEST_F(ViewerOnDesktop, AMinimisedWindowsBarStaysOnTheScreenUnderAWindowManager) {
    if (access("/usr/bin/openbox", X_OK) != 0) TOLVAR_MISSING("openbox is not installed");
    ASSERT_TRUE(start_under_window_manager("Mercury"));
    t().shot("framed");
    const tour::Pixels framed = t().screen();
    t().click(kMinX, kMinY);
    t().move(600, 300);
    t().shot("minimised");
    const tour::Pixels minimised = t().screen();
    end_window_manager();
    // The bar: 160 x 24 pixels, 2 from the left; its upper rows are on the X screen too.
    EXPECT_TRUE(differ(framed, minimised, t().width(), Box{10, 768 - 24, 150, 768 - 12}))
        << "no bar on the screen";
}

}  // namespace
