// End to end on a real X server: a program on the sdl backend under its own Xvfb, a
// "button" window clicked with real X input (XTest), the effect read back from the X
// screen and from the program's own screen. Skipped when Xvfb or the X libraries are
// missing.
#include "platform/display/display.h"
#include "platform/gdi/png.h"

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

// X's own "Window" type would clash with the window layer's struct Window.
#define Window XWindow
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef Window

namespace fs = std::filesystem;

namespace {

bool g_pressed = false;

LRESULT button_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_LBUTTONDOWN) {
        g_pressed = true;
        user::set_background(h, RGB(0, 200, 0));
    }
    return DefWindowProcA(h, m, wp, lp);
}

bool wait_for(const std::function<bool()>& cond, int ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        if (cond()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return cond();
}

// The program: one screen-sized window with a red button; a press turns it green.
[[noreturn]] void run_program(const fs::path& dir) {
    display::Backend& b = display::start();
    if (std::string(b.name()) != "sdl") _exit(3);
    user::WindowSpec main;
    main.style = WS_VISIBLE | WS_POPUP;
    main.width = 1024;
    main.height = 768;
    main.background = RGB(128, 128, 128);
    HWND top = user::create_window(main);
    user::WindowSpec button;
    button.style = WS_VISIBLE | WS_CHILD;
    button.parent = top;
    button.x = 100;
    button.y = 100;
    button.width = 100;
    button.height = 50;
    button.proc = button_proc;
    button.background = RGB(200, 0, 0);
    user::create_window(button);
    user::do_events();
    std::ofstream(dir / "ready") << "1";
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool saved = false;
    while (std::chrono::steady_clock::now() < end && !fs::exists(dir / "quit")) {
        user::do_events();
        if (g_pressed && !saved) {
            user::do_events();
            gdi::save_png(user::screen_surface(), (dir / "screen.png").string());
            std::ofstream(dir / "done") << "1";
            saved = true;
        }
        user::host().wait(20);
    }
    _exit(saved ? 0 : 4);
}

template <class F>
F sym(void* lib, const char* name) {
    return reinterpret_cast<F>(dlsym(lib, name));
}

TEST(SdlUnderXvfb, RealClickPressesTheButtonWindow) {
    if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "Xvfb is not installed";
    void* x11 = dlopen("libX11.so.6", RTLD_NOW);
    void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
    if (!x11 || !xtst) GTEST_SKIP() << "libX11 or libXtst missing";
    auto open_display = sym<Display* (*)(const char*)>(x11, "XOpenDisplay");
    auto close_display = sym<int (*)(Display*)>(x11, "XCloseDisplay");
    auto sync = sym<int (*)(Display*, Bool)>(x11, "XSync");
    auto get_image = sym<XImage* (*)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int)>(x11, "XGetImage");
    auto fake_motion = sym<int (*)(Display*, int, int, int, unsigned long)>(xtst, "XTestFakeMotionEvent");
    auto fake_button = sym<int (*)(Display*, unsigned, Bool, unsigned long)>(xtst, "XTestFakeButtonEvent");
    ASSERT_TRUE(open_display && close_display && sync && get_image && fake_motion && fake_button);

    int number = 70 + getpid() % 200;
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(number)) || fs::exists("/tmp/.X" + std::to_string(number) + "-lock"))
        ++number;
    std::string name = ":" + std::to_string(number);
    pid_t xvfb = fork();
    if (xvfb == 0) {
        execl("/usr/bin/Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp", nullptr);
        _exit(127);
    }
    ASSERT_GT(xvfb, 0);
    Display* dpy = nullptr;
    wait_for([&] { return (dpy = open_display(name.c_str())) != nullptr; }, 10000);
    if (!dpy) {
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
        GTEST_SKIP() << "Xvfb did not start";
    }
    fs::path dir = fs::temp_directory_path() / ("tolvar_e2e_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);

    pid_t app = fork();
    if (app == 0) {
        setenv("DISPLAY", name.c_str(), 1);
        setenv("TOLVAR_DISPLAY", "sdl", 1);
        setenv("TOLVAR_SCREEN", "1024x768x32", 1);
        run_program(dir);
    }
    ASSERT_GT(app, 0);
    bool ready = wait_for([&] { return fs::exists(dir / "ready"); }, 20000);
    EXPECT_TRUE(ready);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // A real pointer move and press over the button (100..200, 100..150).
    fake_motion(dpy, -1, 150, 125, 0);
    sync(dpy, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    fake_button(dpy, 1, True, 0);
    sync(dpy, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    fake_button(dpy, 1, False, 0);
    sync(dpy, False);
    bool done = wait_for([&] { return fs::exists(dir / "done"); }, 20000);
    EXPECT_TRUE(done);
    if (done) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // What the X server shows: the button is green now, the window around it grey.
        XImage* img = get_image(dpy, DefaultRootWindow(dpy), 0, 0, 300, 300, AllPlanes, ZPixmap);
        ASSERT_NE(img, nullptr);
        unsigned long button = XGetPixel(img, 150, 125);
        unsigned long around = XGetPixel(img, 50, 50);
        XDestroyImage(img);
        EXPECT_EQ(button & 0xFFFFFF, 0x00C800u);
        EXPECT_EQ(around & 0xFFFFFF, 0x808080u);
        auto png = gdi::load_png((dir / "screen.png").string());
        ASSERT_TRUE(png);
        EXPECT_EQ(png->row(125)[150] & 0xFFFFFF, 0x00C800u);
    }
    std::ofstream(dir / "quit") << "1";
    int status = 0;
    if (!wait_for([&] { return waitpid(app, &status, WNOHANG) == app; }, 10000)) {
        kill(app, SIGKILL);
        waitpid(app, &status, 0);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "program status " << status;
    close_display(dpy);
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    fs::remove_all(dir);
}

}  // namespace
