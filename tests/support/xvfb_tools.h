// What the end-to-end tests under their own Xvfb share: waiting for a condition in real
// time, functions of the X libraries opened at run time, and the rule for a missing tool
// (skipped on a developer's machine, a failure under CI, where the CI variable is set).
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

struct _XDisplay;  // Xlib's Display

namespace forms::harness {

inline bool wait_for(const std::function<bool()>& cond, int ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        if (cond()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return cond();
}

template <class F>
F sym(void* lib, const char* name) {
    return reinterpret_cast<F>(dlsym(lib, name));
}

// An Xvfb of its own (1024 x 768 x 24) on the first free display number from `base` on
// (no socket and no lock file); stopped when it goes out of scope.
class XvfbServer {
  public:
    explicit XvfbServer(int base) {
        int number = base;
        while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number)) ||
               std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock"))
            ++number;
        name_ = ":" + std::to_string(number);
        pid_ = fork();
        if (pid_ == 0) {
            execl("/usr/bin/Xvfb", "Xvfb", name_.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                  nullptr);
            _exit(127);
        }
    }
    ~XvfbServer() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    XvfbServer(const XvfbServer&) = delete;
    bool started() const { return pid_ > 0; }
    const std::string& name() const { return name_; }

  private:
    std::string name_;
    pid_t pid_ = -1;
};

// A client of such a server that moves and presses the real pointer (XTest), with libX11
// and libXtst opened at run time. Make it after the server: it closes its display when it
// goes, which needs the server still running.
class XPointer {
  public:
    XPointer() : x11_(dlopen("libX11.so.6", RTLD_NOW)), xtst_(dlopen("libXtst.so.6", RTLD_NOW)) {
        if (!x11_ || !xtst_) return;
        open_ = sym<_XDisplay* (*)(const char*)>(x11_, "XOpenDisplay");
        close_ = sym<int (*)(_XDisplay*)>(x11_, "XCloseDisplay");
        sync_ = sym<int (*)(_XDisplay*, int)>(x11_, "XSync");
        motion_ = sym<int (*)(_XDisplay*, int, int, int, unsigned long)>(xtst_, "XTestFakeMotionEvent");
        button_ = sym<int (*)(_XDisplay*, unsigned, int, unsigned long)>(xtst_, "XTestFakeButtonEvent");
    }
    ~XPointer() {
        if (display_) close_(display_);
    }
    XPointer(const XPointer&) = delete;

    // Both libraries load; complete(): every function the pointer uses is in them.
    bool libraries() const { return x11_ && xtst_; }
    bool complete() const { return open_ && close_ && sync_ && motion_ && button_; }
    void* x11() const { return x11_; }
    // Opens the server's display, waiting up to `ms` for it; null when it does not answer.
    _XDisplay* open(const std::string& name, int ms) {
        wait_for([&] { return (display_ = open_(name.c_str())) != nullptr; }, ms);
        return display_;
    }
    // A press and release of the first button at (x, y) on the screen.
    void click(int x, int y) {
        motion_(display_, -1, x, y, 0);
        sync_(display_, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        button_(display_, 1, 1, 0);
        sync_(display_, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        button_(display_, 1, 0, 0);
        sync_(display_, 0);
    }

  private:
    void* x11_;
    void* xtst_;
    _XDisplay* (*open_)(const char*) = nullptr;
    int (*close_)(_XDisplay*) = nullptr;
    int (*sync_)(_XDisplay*, int) = nullptr;
    int (*motion_)(_XDisplay*, int, int, int, unsigned long) = nullptr;
    int (*button_)(_XDisplay*, unsigned, int, unsigned long) = nullptr;
    _XDisplay* display_ = nullptr;
};

}  // namespace forms::harness

#define TOLVAR_MISSING(what)                                          \
    do {                                                              \
        if (std::getenv("CI")) FAIL() << what << " (required in CI)"; \
        GTEST_SKIP() << what;                                         \
    } while (0)
