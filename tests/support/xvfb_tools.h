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

}  // namespace forms::harness

#define TOLVAR_MISSING(what)                                          \
    do {                                                              \
        if (std::getenv("CI")) FAIL() << what << " (required in CI)"; \
        GTEST_SKIP() << what;                                         \
    } while (0)
