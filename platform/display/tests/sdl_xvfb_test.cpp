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
        xvfb_ = std::make_unique<forms::harness::XvfbServer>(70 + getpid() % 200);
        ASSERT_TRUE(xvfb_->started());
        if (!pointer_.libraries()) TOLVAR_MISSING("libX11 or libXtst missing");
        get_image_ = sym<XImage* (*)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int)>(
            pointer_.x11(), "XGetImage");
        ASSERT_TRUE(pointer_.complete() && get_image_);
        dpy_ = pointer_.open(xvfb_->name(), 10000);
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
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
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
        // A real pointer move and press on the button.
        pointer_.click(bx, by);
    }
    bool done = ready && wait_for_file("done", 10000);
    EXPECT_TRUE(done);
    if (done) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // What the X server shows: the form green now, below the button; the button not.
        EXPECT_EQ(x_pixel(bx, by + 60), 0x00C800u);
        EXPECT_NE(x_pixel(bx, by), 0x00C800u);
        auto png = gdi::load_png((dir_ / "screen.png").string());
        ASSERT_TRUE(png);
        EXPECT_EQ(png->row(by + 60)[bx] & 0xFFFFFF, 0x00C800u);
    }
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
    }
    quit(app);
#endif
}

}  // namespace
