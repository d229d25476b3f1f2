// End to end: the real Lintaro executable on the sdl backend under its own Xvfb: its
// desktop window where and as large as its window, a real click on OK (XTest), the gateway
// handed to a stand-in browser opener on PATH and the program ending by itself; below 256
// colours, only its "Error" box. Without Xvfb or the X libraries the test is skipped, except
// under CI (the CI variable set), where that is a failure.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "tests/support/xvfb_tools.h"

#define Window XWindow
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#undef Window

namespace fs = std::filesystem;

namespace {

using forms::harness::wait_for;

const char* const kPassword = "k2v7dmq0zbla5nxe8cuhs1jfgt6ybr";

// Where a top-level window of this title shows on the X screen.
struct Shown {
    bool found = false;
    int x = 0, y = 0, width = 0, height = 0;
};

// The launcher's folder with its pictures and a stand-in opener on PATH that notes its
// arguments and repeats them on its output, as openers do.
struct LauncherFolder {
    fs::path dir;
    explicit LauncherFolder(const std::string& name)
        : dir(fs::temp_directory_path() / (name + std::to_string(getpid()))) {
        fs::remove_all(dir);
        for (const char* sub : {"program", "windows", "bin"}) fs::create_directories(dir / sub);
        const fs::path book = fs::path(TOLVAR_SAMPLEBOOK_DIR) / "program";
        for (const char* f : {"bback.bmp", "bback256.bmp", "internet.jpg", "lintaro.ico", "menu.dat"})
            fs::copy_file(book / f, dir / "program" / f);
        std::ofstream(dir / "bin" / "xdg-open")
            << "#!/bin/sh\nprintf '%s|' \"$@\" >> '" << (dir / "opened.txt").string()
            << "'\necho \"opening $1\"\necho \"xdg-open: opening '$1'\" >&2\n";
        fs::permissions(dir / "bin" / "xdg-open", fs::perms::owner_all);
    }
    ~LauncherFolder() { fs::remove_all(dir); }
    std::string read(const char* name) const {
        std::ifstream in(dir / name);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

// Every viewable top-level window of this title, with its X window.
std::vector<std::pair<XWindow, Shown>> shown_windows(forms::harness::XPointer& pointer, _XDisplay* display,
                                                     const std::string& title) {
    using forms::harness::sym;
    auto root_of = sym<XWindow (*)(Display*)>(pointer.x11(), "XDefaultRootWindow");
    auto query = sym<Status (*)(Display*, XWindow, XWindow*, XWindow*, XWindow**, unsigned*)>(pointer.x11(),
                                                                                              "XQueryTree");
    auto fetch = sym<Status (*)(Display*, XWindow, char**)>(pointer.x11(), "XFetchName");
    auto attributes =
        sym<Status (*)(Display*, XWindow, XWindowAttributes*)>(pointer.x11(), "XGetWindowAttributes");
    auto release = sym<int (*)(void*)>(pointer.x11(), "XFree");
    std::vector<std::pair<XWindow, Shown>> found;
    if (!root_of || !query || !fetch || !attributes || !release) return found;
    XWindow root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!query(display, root_of(display), &root, &parent, &children, &count)) return found;
    for (unsigned i = 0; i < count; ++i) {
        char* name = nullptr;
        XWindowAttributes a;
        if (fetch(display, children[i], &name) && name && title == name &&
            attributes(display, children[i], &a) && a.map_state == IsViewable)
            found.push_back({children[i], Shown{true, a.x, a.y, a.width, a.height}});
        if (name) release(name);
    }
    if (children) release(children);
    return found;
}

// Where the lowest window of this title shows.
Shown shown_window(forms::harness::XPointer& pointer, _XDisplay* display, const std::string& title) {
    const auto all = shown_windows(pointer, display, title);
    return all.empty() ? Shown{} : all.front().second;
}

// The width and height of the icon a window gives the desktop (its _NET_WM_ICON), 0 x 0 for
// none.
std::pair<long, long> window_icon(forms::harness::XPointer& pointer, _XDisplay* display, XWindow w) {
    using forms::harness::sym;
    auto atom = sym<Atom (*)(Display*, const char*, int)>(pointer.x11(), "XInternAtom");
    auto property = sym<int (*)(Display*, XWindow, Atom, long, long, int, Atom, Atom*, int*, unsigned long*,
                                unsigned long*, unsigned char**)>(pointer.x11(), "XGetWindowProperty");
    auto release = sym<int (*)(void*)>(pointer.x11(), "XFree");
    if (!atom || !property || !release) return {0, 0};
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::pair<long, long> size{0, 0};
    if (property(display, w, atom(display, "_NET_WM_ICON", 0), 0, 2, 0, AnyPropertyType, &type, &format,
                 &items, &after, &data) == Success &&
        data && format == 32 && items == 2) {
        const long* v = reinterpret_cast<const long*>(data);
        size = {v[0], v[1]};
    }
    if (data) release(data);
    return size;
}

// Whether a window asks the desktop to leave it out of the task bar (_NET_WM_STATE holds
// _NET_WM_STATE_SKIP_TASKBAR).
bool skips_task_bar(forms::harness::XPointer& pointer, _XDisplay* display, XWindow w) {
    using forms::harness::sym;
    auto atom = sym<Atom (*)(Display*, const char*, int)>(pointer.x11(), "XInternAtom");
    auto property = sym<int (*)(Display*, XWindow, Atom, long, long, int, Atom, Atom*, int*, unsigned long*,
                                unsigned long*, unsigned char**)>(pointer.x11(), "XGetWindowProperty");
    auto release = sym<int (*)(void*)>(pointer.x11(), "XFree");
    if (!atom || !property || !release) return false;
    const Atom skip = atom(display, "_NET_WM_STATE_SKIP_TASKBAR", 0);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    bool skips = false;
    if (property(display, w, atom(display, "_NET_WM_STATE", 0), 0, 64, 0, XA_ATOM, &type, &format, &items,
                 &after, &data) == Success &&
        data && format == 32) {
        const Atom* states = reinterpret_cast<const Atom*>(data);
        skips = std::find(states, states + items, skip) != states + items;
    }
    if (data) release(data);
    return skips;
}

// An Xvfb of its own with an X client on it; `missing` names what this machine lacks for it.
struct Server {
    std::unique_ptr<forms::harness::XvfbServer> xvfb;
    forms::harness::XPointer pointer;
    _XDisplay* display = nullptr;
    std::string missing;
    explicit Server(const std::string& screen = "1024x768x24") {
        if (access("/usr/bin/Xvfb", X_OK) != 0) {
            missing = "Xvfb is not installed";
            return;
        }
        xvfb = std::make_unique<forms::harness::XvfbServer>(screen);
        EXPECT_TRUE(xvfb->started());
        if (!pointer.libraries()) {
            missing = "libX11 or libXtst missing";
            return;
        }
        EXPECT_TRUE(pointer.complete());
        display = pointer.open(xvfb->name());
        if (!display) missing = "Xvfb did not start";
    }
    const std::string& name() const { return xvfb->name(); }
    // Waits until the program `app` has drawn what it shows and rests, the server too.
    void settle(pid_t app) { forms::harness::settle(xvfb->pid(), app, {}, 5000); }
};

// Starts the real Lintaro on the server at that screen depth, its output to "output.txt".
pid_t start_lintaro(const std::string& display, const LauncherFolder& folder, int bits,
                    const std::string& screen = "1024x768") {
    pid_t app = fork();
    if (app == 0) {
        const std::string output = (folder.dir / "output.txt").string();
        if (!freopen(output.c_str(), "w", stdout) || dup2(fileno(stdout), 2) < 0) _exit(126);
        setenv("DISPLAY", display.c_str(), 1);
        setenv("TOLVAR_DISPLAY", "sdl", 1);
        setenv("TOLVAR_SCREEN", (screen + "x" + std::to_string(bits)).c_str(), 1);
        setenv("TOLVAR_PROGRAM_DIR", (folder.dir / "program").c_str(), 1);
        setenv("TOLVAR_WINDOWS_DIR", (folder.dir / "windows").c_str(), 1);
        setenv("PATH", (folder.dir / "bin").c_str(), 1);
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        execl(LINTARO_EXE, "Lintaro", nullptr);
        _exit(127);
    }
    return app;
}

// The launcher's desktop window is its window alone, titled "Lintaro", centred and a quarter
// of the free height down; a real click on OK opens the gateway and ends the program, and
// nothing it writes holds the gateway's password.
TEST(LintaroUnderXvfb, OKOpensTheGatewayAndTheProgramEnds) {
    Server server;
    if (!server.missing.empty()) TOLVAR_MISSING(server.missing);
    forms::harness::XPointer& pointer = server.pointer;
    _XDisplay* display = server.display;
    const std::string& name = server.name();

    LauncherFolder folder("lintaro_e2e_");
    pid_t app = start_lintaro(name, folder, 32);
    ASSERT_GT(app, 0);
    // The window: 588 x 319 pixels, centred, a quarter of the free height down; OK at
    // (1845, 4230) twips, 3330 x 420, inside a 3-pixel frame.
    const int left = (1024 - 588) / 2, top = (768 - 319) / 4;
    Shown shown;
    wait_for([&] { return (shown = shown_window(pointer, display, "Lintaro")).found; }, 10000);
    server.settle(app);
    shown = shown_window(pointer, display, "Lintaro");
    EXPECT_TRUE(shown.found);
    EXPECT_EQ((std::vector<int>{shown.x, shown.y, shown.width, shown.height}),
              (std::vector<int>{left, top, 588, 319}));
    const int x = left + 3 + (1845 + 3330 / 2) / 15, y = top + 3 + (4230 + 420 / 2) / 15;
    int status = 0;
    bool ended = false;
    for (int attempt = 0; attempt < 5 && !ended; ++attempt) {
        pointer.click(x, y);
        ended = wait_for([&] { return waitpid(app, &status, WNOHANG) == app; }, 3000);
    }
    if (!ended) {
        kill(app, SIGKILL);
        waitpid(app, &status, 0);
    }
    EXPECT_TRUE(ended);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "program status " << status;
    wait_for([&] { return fs::exists(folder.dir / "opened.txt"); }, 3000);
    EXPECT_EQ(folder.read("opened.txt"),
              "http://www.corvane.example/cgi-bin/lintaro.cgi?password=" + std::string(kPassword) + "|");
    EXPECT_FALSE(fs::exists(folder.dir / "program" / "temp.url"));
    const std::string output = folder.read("output.txt");
    EXPECT_EQ(output.find(kPassword), std::string::npos) << output;
}

// Below 256 colours only the "Error" box shows: nothing of the launcher's window is on the
// screen, where it would stand or anywhere else.
TEST(LintaroUnderXvfb, BelowThe256ColoursOnlyTheErrorBoxShows) {
    Server server;
    if (!server.missing.empty()) TOLVAR_MISSING(server.missing);
    forms::harness::XPointer& pointer = server.pointer;
    _XDisplay* display = server.display;

    LauncherFolder folder("lintaro_e2e16_");
    pid_t app = start_lintaro(server.name(), folder, 4);
    ASSERT_GT(app, 0);
    Shown shown;
    wait_for([&] { return (shown = shown_window(pointer, display, "Lintaro")).found; }, 10000);
    server.settle(app);
    shown = shown_window(pointer, display, "Lintaro");
    EXPECT_TRUE(shown.found);
    // The box is centred and smaller than the launcher's window.
    EXPECT_LT(shown.width, 588);
    EXPECT_LT(shown.height, 319);
    // Centred to the pixel: an odd size leaves half a pixel to either side.
    EXPECT_NEAR(shown.x, (1024 - shown.width) / 2.0, 0.5);
    EXPECT_NEAR(shown.y, (768 - shown.height) / 2.0, 0.5);
    kill(app, SIGTERM);
    int status = 0;
    EXPECT_TRUE(wait_for([&] { return waitpid(app, &status, WNOHANG) == app; }, 5000));
    if (!WIFEXITED(status) && !WIFSIGNALED(status)) {
        kill(app, SIGKILL);
        waitpid(app, &status, 0);
    }
    EXPECT_FALSE(fs::exists(folder.dir / "opened.txt"));
}

// On an 800 x 600 screen with no browser opener: the launcher's window carries the program's
// icon and has a task-bar entry (a covered launcher can be found again), and a real click on
// OK brings the "no Internet Browser" box whole onto the screen, its text wrapped, with the
// icon and without an entry of its own.
TEST(LintaroUnderXvfb, TheNoBrowserBoxFitsASmallScreenAndTheWindowsShowOnTheDesktop) {
    Server server("800x600x24");
    if (!server.missing.empty()) TOLVAR_MISSING(server.missing);
    forms::harness::XPointer& pointer = server.pointer;
    _XDisplay* display = server.display;

    LauncherFolder folder("lintaro_e2e800_");
    fs::remove(folder.dir / "bin" / "xdg-open");
    pid_t app = start_lintaro(server.name(), folder, 32, "800x600");
    ASSERT_GT(app, 0);
    const int left = (800 - 588) / 2, top = (600 - 319) / 4;
    std::vector<std::pair<XWindow, Shown>> shown;
    wait_for([&] { return !(shown = shown_windows(pointer, display, "Lintaro")).empty(); }, 10000);
    server.settle(app);
    shown = shown_windows(pointer, display, "Lintaro");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(window_icon(pointer, display, shown[0].first), (std::pair<long, long>{32, 32}));
    EXPECT_FALSE(skips_task_bar(pointer, display, shown[0].first));

    const int x = left + 3 + (1845 + 3330 / 2) / 15, y = top + 3 + (4230 + 420 / 2) / 15;
    for (int attempt = 0; attempt < 5 && shown.size() < 2; ++attempt) {
        pointer.click(x, y);
        wait_for([&] { return (shown = shown_windows(pointer, display, "Lintaro")).size() >= 2; }, 3000);
    }
    ASSERT_GE(shown.size(), 2u);
    const Shown& box = shown.back().second;
    EXPECT_GE(box.x, 0);
    EXPECT_GE(box.y, 0);
    EXPECT_LE(box.x + box.width, 800);
    EXPECT_LE(box.y + box.height, 600);
    // Its text wraps: the box leaves room on the screen beside it.
    EXPECT_LT(box.width, 800 * 7 / 8);
    EXPECT_EQ(window_icon(pointer, display, shown.back().first), (std::pair<long, long>{32, 32}));
    EXPECT_TRUE(skips_task_bar(pointer, display, shown.back().first));

    kill(app, SIGTERM);
    int status = 0;
    if (!wait_for([&] { return waitpid(app, &status, WNOHANG) == app; }, 5000)) {
        kill(app, SIGKILL);
        waitpid(app, &status, 0);
    }
    EXPECT_FALSE(fs::exists(folder.dir / "opened.txt"));
}

}  // namespace
