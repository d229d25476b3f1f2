// End to end on a real X server: the e2e_demo program (a form with a CommandButton on
// the sdl backend) runs under its own Xvfb; the button is clicked with real X input
// (XTest) and the effect read back from the X screen and from the program's own
// screenshot. Without Xvfb or the X libraries the test is skipped, except under CI
// (the CI variable set), where that is a failure.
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
#include <thread>

#include "platform/gdi/png.h"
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

TEST(SdlUnderXvfb, RealClickPressesTheFormsButton) {
#ifndef TOLVAR_E2E_DEMO
    TOLVAR_MISSING("the e2e_demo program is not part of this build");
#else
    if (access("/usr/bin/Xvfb", X_OK) != 0) TOLVAR_MISSING("Xvfb is not installed");
    ASSERT_EQ(access(TOLVAR_E2E_DEMO, X_OK), 0) << TOLVAR_E2E_DEMO;

    forms::harness::XvfbServer xvfb(70 + getpid() % 200);
    ASSERT_TRUE(xvfb.started());
    forms::harness::XPointer pointer;
    if (!pointer.libraries()) TOLVAR_MISSING("libX11 or libXtst missing");
    auto get_image = sym<XImage* (*)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int)>(
        pointer.x11(), "XGetImage");
    ASSERT_TRUE(pointer.complete() && get_image);
    const std::string& name = xvfb.name();
    Display* dpy = pointer.open(name, 10000);
    if (!dpy) TOLVAR_MISSING("Xvfb did not start");
    fs::path dir = fs::temp_directory_path() / ("tolvar_e2e_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);

    pid_t app = fork();
    if (app == 0) {
        setenv("DISPLAY", name.c_str(), 1);
        setenv("TOLVAR_DISPLAY", "sdl", 1);
        setenv("TOLVAR_SCREEN", "1024x768x32", 1);
        // The X and message-bus libraries keep blocks until exit that no leak check can
        // name; the run time's own leaks are checked by the headless tests.
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        execl(TOLVAR_E2E_DEMO, "e2e_demo", dir.c_str(), nullptr);
        _exit(127);
    }
    ASSERT_GT(app, 0);
    bool ready = wait_for([&] { return fs::exists(dir / "ready"); }, 15000);
    EXPECT_TRUE(ready);
    int bx = 0, by = 0;
    std::ifstream(dir / "ready") >> bx >> by;
    if (ready) {
        EXPECT_GT(bx, 100);  // under the frame and the caption bar
        EXPECT_GT(by, 100);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // A real pointer move and press on the button.
        pointer.click(bx, by);
    }
    bool done = ready && wait_for([&] { return fs::exists(dir / "done"); }, 10000);
    EXPECT_TRUE(done);
    if (done) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // What the X server shows: the form green now, below the button; the button not.
        XImage* img = get_image(dpy, DefaultRootWindow(dpy), 0, 0, 640, 480, AllPlanes, ZPixmap);
        ASSERT_NE(img, nullptr);
        unsigned long form = XGetPixel(img, bx, by + 60);
        unsigned long button = XGetPixel(img, bx, by);
        XDestroyImage(img);
        EXPECT_EQ(form & 0xFFFFFF, 0x00C800u);
        EXPECT_NE(button & 0xFFFFFF, 0x00C800u);
        auto png = gdi::load_png((dir / "screen.png").string());
        ASSERT_TRUE(png);
        EXPECT_EQ(png->row(by + 60)[bx] & 0xFFFFFF, 0x00C800u);
    }
    std::ofstream(dir / "quit") << "1";
    int status = 0;
    if (!wait_for([&] { return waitpid(app, &status, WNOHANG) == app; }, 10000)) {
        kill(app, SIGKILL);
        waitpid(app, &status, 0);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "program status " << status;
    fs::remove_all(dir);
#endif
}

}  // namespace
