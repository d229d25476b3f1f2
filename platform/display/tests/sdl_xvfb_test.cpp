// End to end on a real X server: small programs on the sdl backend run under their own
// Xvfb and are driven with real X input (XTest); the effect is read back from the X
// screen and from the program's own screenshot. e2e_demo is a form with a CommandButton;
// e2e_combo a form with a drop-down list box. Without Xvfb or the X libraries the tests
// are skipped, except under CI (the CI variable set), where that is a failure.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/gdi/png.h"
#include "platform/gdi/types.h"
#include "tests/support/xvfb_tools.h"

// X's own "Window" type would clash with the window layer's struct Window.
#define Window XWindow
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef Window

namespace fs = std::filesystem;

namespace {

using forms::harness::sym;
using forms::harness::wait_for;

// An Xvfb of the test's own, the real pointer on it, and a folder for the program's files.
class SdlUnderXvfb : public ::testing::Test {
  protected:
    void SetUp() override {
        if (access("/usr/bin/Xvfb", X_OK) != 0) TOLVAR_MISSING("Xvfb is not installed");
        xvfb_ = std::make_unique<forms::harness::XvfbServer>();
        ASSERT_TRUE(xvfb_->started());
        if (!pointer_.libraries()) TOLVAR_MISSING("libX11 or libXtst missing");
        get_image_ = sym<XImage* (*)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int)>(
            pointer_.x11(), "XGetImage");
        ASSERT_TRUE(pointer_.complete() && get_image_);
        dpy_ = pointer_.open(xvfb_->name());
        if (!dpy_) TOLVAR_MISSING("Xvfb did not start");
        dir_ = fs::temp_directory_path() / ("tolvar_e2e_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    // Starts the program on the server with the folder as its argument and waits for its
    // "ready" file, which holds a point of its form on the screen.
    pid_t start(const char* program, POINT& at) {
        pid_t app = forms::harness::start_sdl_program(xvfb_->name(), program, dir_);
        EXPECT_GT(app, 0);
        EXPECT_TRUE(wait_for_file("ready", 15000));
        at = POINT{0, 0};
        std::ifstream(dir_ / "ready") >> at.x >> at.y;
        // From here on each input waits until the program has taken it and drawn what it
        // leads to.
        pointer_.settle_with([this, app] { forms::harness::settle(xvfb_->pid(), app, {}, 5000); });
        pointer_.sync();
        return app;
    }
    // Waits for the program's file `name` to appear (up to `ms`).
    bool wait_for_file(const char* name, int ms) {
        return wait_for([&] { return fs::exists(dir_ / name); }, ms);
    }
    // Asks the program to quit; true when it ended well.
    bool quit(pid_t app) {
        std::ofstream(dir_ / "quit") << "1";
        int status = forms::harness::wait_for_exit(app);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "program status " << status;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    // The colour of a pixel of the X screen, 0xRRGGBB.
    unsigned long x_pixel(int x, int y) {
        XImage* img = get_image_(dpy_, DefaultRootWindow(dpy_), x, y, 1, 1, AllPlanes, ZPixmap);
        if (!img) return 0xFFFFFFFFul;
        unsigned long p = XGetPixel(img, 0, 0) & 0xFFFFFF;
        XDestroyImage(img);
        return p;
    }

    // The X screen, shown straight from the program's windows, is the screen the program
    // composes itself (its screenshot), pixel for pixel.
    void expect_x_screen_is(const fs::path& png_path) {
        auto png = gdi::load_png(png_path.string());
        ASSERT_TRUE(png);
        XImage* img = get_image_(dpy_, DefaultRootWindow(dpy_), 0, 0, static_cast<unsigned>(png->width()),
                                 static_cast<unsigned>(png->height()), AllPlanes, ZPixmap);
        ASSERT_TRUE(img);
        int differ = 0;
        POINT first{-1, -1};
        for (int y = 0; y < png->height(); ++y)
            for (int x = 0; x < png->width(); ++x)
                if ((XGetPixel(img, x, y) & 0xFFFFFF) != (png->row(y)[x] & 0xFFFFFF) && differ++ == 0)
                    first = {x, y};
        XDestroyImage(img);
        EXPECT_EQ(differ, 0) << "first at " << first.x << "," << first.y;
    }

    std::unique_ptr<forms::harness::XvfbServer> xvfb_;
    forms::harness::XPointer pointer_;  // made after the server, gone before it
    XImage* (*get_image_)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int) = nullptr;
    Display* dpy_ = nullptr;
    fs::path dir_;
};

TEST_F(SdlUnderXvfb, RealClickPressesTheFormsButton) {
#ifndef TOLVAR_E2E_DEMO
    TOLVAR_MISSING("the e2e_demo program is not part of this build");
#else
    ASSERT_EQ(access(TOLVAR_E2E_DEMO, X_OK), 0) << TOLVAR_E2E_DEMO;
    POINT at;
    pid_t app = start(TOLVAR_E2E_DEMO, at);
    const int bx = at.x, by = at.y;
    bool ready = bx > 0;
    if (ready) {
        EXPECT_GT(bx, 100);  // under the frame and the caption bar
        EXPECT_GT(by, 100);
        // The first frame: the form as drawn, and around it the desktop's colour (sent only
        // where the form is; the server fills the rest with it).
        EXPECT_EQ(x_pixel(bx, by + 60), 0x808080u);
        for (const POINT p : {POINT{900, 700}, POINT{1023, 0}, POINT{0, 767}, POINT{700, 100}})
            EXPECT_EQ(x_pixel(p.x, p.y), 0x008080u) << p.x << "," << p.y;
        // A real pointer move and press on the button.
        pointer_.click(bx, by);
    }
    bool done = ready && wait_for_file("done", 10000);
    EXPECT_TRUE(done);
    if (done) {
        pointer_.sync();
        // What the X server shows: the form green now, below the button; the button not.
        EXPECT_EQ(x_pixel(bx, by + 60), 0x00C800u);
        EXPECT_NE(x_pixel(bx, by), 0x00C800u);
        auto png = gdi::load_png((dir_ / "screen.png").string());
        ASSERT_TRUE(png);
        EXPECT_EQ(png->row(by + 60)[bx] & 0xFFFFFF, 0x00C800u);
        expect_x_screen_is(dir_ / "screen.png");
    }
    quit(app);
#endif
}

// Where no D-Bus session bus is to be found, the window opens without starting one: no
// dbus-launch runs (one on the PATH notes each start), and the program works as ever.
TEST_F(SdlUnderXvfb, WithNoSessionBusTheWindowOpensWithoutStartingOne) {
#ifndef TOLVAR_E2E_DEMO
    TOLVAR_MISSING("the e2e_demo program is not part of this build");
#else
    const fs::path bin = dir_ / "bin", runtime = dir_ / "runtime", started = dir_ / "bus started";
    fs::create_directories(bin);
    fs::create_directories(runtime);
    std::ofstream(bin / "dbus-launch") << "#!/bin/sh\necho \"$@\" >> '" << started.string() << "'\nexit 1\n";
    fs::permissions(bin / "dbus-launch", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    const std::string searched = bin.string() + ":" + (path ? path : "/usr/bin:/bin");
    POINT at;
    pid_t app = 0;
    {
        const forms::harness::ScopedEnv env({{"PATH", searched.c_str()},
                                             {"DBUS_SESSION_BUS_ADDRESS", nullptr},
                                             {"XDG_RUNTIME_DIR", runtime.c_str()}});
        app = start(TOLVAR_E2E_DEMO, at);
    }
    EXPECT_GT(at.x, 100);
    EXPECT_FALSE(fs::exists(started)) << "dbus-launch ran";
    // The program answers as ever: a real click on its button.
    pointer_.click(at.x, at.y);
    EXPECT_TRUE(wait_for_file("done", 10000));
    quit(app);
#endif
}

TEST_F(SdlUnderXvfb, RealPointerOpensADropDownListAndChoosesFromIt) {
#ifndef TOLVAR_E2E_COMBO
    TOLVAR_MISSING("the e2e_combo program is not part of this build");
#else
    ASSERT_EQ(access(TOLVAR_E2E_COMBO, X_OK), 0) << TOLVAR_E2E_COMBO;
    POINT at;
    pid_t app = start(TOLVAR_E2E_COMBO, at);
    const int bx = at.x, by = at.y;
    bool open = false;
    int left = 0, top = 0, right = 0, bottom = 0, row = 0;
    if (bx > 0) {
        const unsigned long under_box = x_pixel(bx, by + 30);  // the form, before the list
        // A real press on the box opens its list under it.
        pointer_.click(bx, by);
        open = wait_for_file("open", 10000);
        EXPECT_TRUE(open) << "the list did not open";
        std::ifstream(dir_ / "open") >> left >> top >> right >> bottom >> row;
        if (open) {
            EXPECT_GE(top, by);
            EXPECT_GT(row, 0);
            EXPECT_EQ(bottom - top, 3 * row + 2);  // three rows inside a line
            // What the X server shows: the white list and its black line where the form was.
            EXPECT_TRUE(wait_for([&] { return x_pixel(left + 5, bottom - 3) == 0xFFFFFFu; }, 5000))
                << std::hex << x_pixel(left + 5, bottom - 3);
            EXPECT_NE(under_box, 0xFFFFFFu);
            EXPECT_EQ(x_pixel(left, (top + bottom) / 2), 0x000000u);
            // The last row chosen with the pointer.
            pointer_.click(left + 20, top + 1 + 2 * row + row / 2);
        }
    }
    bool done = open && wait_for_file("done", 10000);
    EXPECT_TRUE(done);
    if (done) {
        std::string chosen;
        std::ifstream(dir_ / "done") >> chosen;
        EXPECT_EQ(chosen, "blue");
        // The list has gone from the screen.
        EXPECT_TRUE(wait_for([&] { return x_pixel(left + 5, bottom - 3) != 0xFFFFFFu; }, 5000));
        expect_x_screen_is(dir_ / "screen.png");
    }
    quit(app);
#endif
}

// ---- The desktop user's faults, on e2e_desktop --------------------------------------------

#ifdef TOLVAR_E2E_DESKTOP
// e2e_desktop started, with the points it reported.
class DesktopUnderXvfb : public SdlUnderXvfb {
  protected:
    void SetUp() override {
        SdlUnderXvfb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(access(TOLVAR_E2E_DESKTOP, X_OK), 0) << TOLVAR_E2E_DESKTOP;
        POINT at;
        app_ = start(TOLVAR_E2E_DESKTOP, at);
        std::ifstream(dir_ / "ready") >> text_.x >> text_.y >> down_arrow_.x >> down_arrow_.y >> copy_.x >>
            copy_.y >> min_.x >> min_.y;
        ASSERT_GT(text_.x, 0);
    }
    void TearDown() override {
        if (app_ > 0) quit(app_);
        SdlUnderXvfb::TearDown();
    }
    // A value of the program's state file ("" until it says).
    std::string state(const std::string& name) {
        std::ifstream in(dir_ / "state");
        std::string key, value;
        while (in >> key >> value)
            if (key == name) return value;
        return "";
    }
    // Waits up to 5 s for a value of the state.
    bool state_becomes(const std::string& name, const std::string& value) {
        return wait_for([&] { return state(name) == value; }, 5000);
    }

    pid_t app_ = -1;
    POINT text_{}, down_arrow_{}, copy_{}, min_{};
};

// With no window manager: a click in the owned window, then PgDn: its handler gives the main
// window the focus and types the key again, and the main window gets it, once a press.
TEST_F(DesktopUnderXvfb, KeysGoToTheWindowClickedAndToTheOneBroughtForward) {
    pointer_.click(text_.x - 40, text_.y);
    ASSERT_TRUE(pointer_.key("Next"));
    EXPECT_TRUE(state_becomes("keys", "1"));
    ASSERT_TRUE(pointer_.key("Next"));
    EXPECT_TRUE(state_becomes("keys", "2"));
    pointer_.sync();
    EXPECT_EQ(state("keys"), "2");
}

// A quick right-click leaves the popup menu open with nothing chosen; a click on an item
// after the pointer moved there chooses it.
TEST_F(DesktopUnderXvfb, AQuickRightClickLeavesThePopupMenuOpen) {
    pointer_.click(text_.x - 40, text_.y, 3);
    EXPECT_TRUE(state_becomes("menu", "1"));
    pointer_.sync();
    EXPECT_EQ(state("menu"), "1");
    EXPECT_EQ(state("chosen"), "-");
    // "Second" is the second row of plain 18-pixel items below the menu's 3-pixel frame.
    pointer_.click(text_.x - 40 + 20, text_.y + 3 + 18 + 9);
    EXPECT_TRUE(state_becomes("chosen", "Second"));
    EXPECT_EQ(state("menu"), "0");
}

// The wheel over the text area turns its scroll bar three steps a notch; the bar's down
// arrow held repeats.
TEST_F(DesktopUnderXvfb, TheWheelAndAHeldArrowScroll) {
    pointer_.move(text_.x - 40, text_.y);
    for (int i = 0; i < 2; ++i) {
        pointer_.button(5, true);
        pointer_.button(5, false);
    }
    EXPECT_TRUE(state_becomes("scroll", "6"));
    pointer_.move(down_arrow_.x, down_arrow_.y);
    pointer_.button(1, true);
    // Held until the repeat has scrolled on: one step for the press, several for the repeat.
    EXPECT_TRUE(wait_for([&] { return std::atoi(state("scroll").c_str()) >= 6 + 5; }, 5000));
    pointer_.button(1, false);
    const int held = std::atoi(state("scroll").c_str());
    EXPECT_GE(held, 6 + 5);
    // Let go, the repeat stops: the program goes round its loop (every 20 ms) ten times, four
    // repeats' time, and scrolls no more.
    auto rounds = [&] {
        std::ifstream status("/proc/" + std::to_string(app_) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::atol(line.substr(24).c_str());
        return -1L;
    };
    const long let_go = rounds();
    EXPECT_TRUE(wait_for([&] { return rounds() >= let_go + 10; }, 5000));
    EXPECT_EQ(std::atoi(state("scroll").c_str()), held);
}

// Minimised, the main window waits as a bar at the foot of the screen and its owned window
// goes with it; a click on the bar brings both back.
TEST_F(DesktopUnderXvfb, AMinimisedWindowWaitsAsABarThatAClickRestores) {
    const unsigned long green = x_pixel(min_.x, min_.y + 60);
    ASSERT_EQ(green, 0x00A000u);
    pointer_.click(min_.x, min_.y);
    EXPECT_TRUE(state_becomes("minimized", "1"));
    EXPECT_TRUE(wait_for([&] { return x_pixel(10, 768 - 14) == 0xC0C0C0u; }, 5000)) << "the bar";
    EXPECT_NE(x_pixel(min_.x, min_.y + 60), green);
    EXPECT_NE(x_pixel(text_.x - 40, text_.y), 0xFFFFFFu);
    pointer_.click(60, 768 - 14);
    EXPECT_TRUE(state_becomes("minimized", "0"));
    EXPECT_TRUE(wait_for([&] { return x_pixel(min_.x, min_.y + 60) == green; }, 5000));
    EXPECT_EQ(x_pixel(text_.x - 40, text_.y), 0xFFFFFFu);
}

// A copied picture is pasted by another program as PNG and as BMP.
TEST_F(DesktopUnderXvfb, ACopiedPictureIsPastedByAnotherProgram) {
    if (access("/usr/bin/xclip", X_OK) != 0) TOLVAR_MISSING("xclip is not installed");
    pointer_.click(copy_.x, copy_.y);
    ASSERT_TRUE(state_becomes("copied", "1"));
    auto paste = [&](const std::string& target, const std::string& file) {
        const std::string command = "DISPLAY=" + xvfb_->name() +
                                    " timeout 10 xclip -selection clipboard -o -t " + target + " > " +
                                    (dir_ / file).string();
        return std::system(command.c_str()) == 0;
    };
    ASSERT_TRUE(paste("TARGETS", "targets.txt"));
    std::ifstream t(dir_ / "targets.txt");
    std::string targets((std::istreambuf_iterator<char>(t)), std::istreambuf_iterator<char>());
    EXPECT_NE(targets.find("image/png"), std::string::npos) << targets;
    EXPECT_NE(targets.find("image/bmp"), std::string::npos) << targets;
    ASSERT_TRUE(paste("image/png", "pasted.png"));
    auto png = gdi::load_png((dir_ / "pasted.png").string());
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width(), 40);
    EXPECT_EQ(png->height(), 30);
    EXPECT_EQ(png->row(10)[10] & 0xFFFFFF, 0xFF0000u);
    ASSERT_TRUE(paste("image/bmp", "pasted.bmp"));
    std::ifstream b(dir_ / "pasted.bmp", std::ios::binary);
    std::string bmp((std::istreambuf_iterator<char>(b)), std::istreambuf_iterator<char>());
    ASSERT_GE(bmp.size(), 54u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(bmp.size(), 14u + 40u + 120u * 30u);
}
#endif

}  // namespace
