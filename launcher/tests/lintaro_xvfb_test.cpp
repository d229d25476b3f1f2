// End to end: the real Lintaro executable on the sdl backend under its own Xvfb, a real
// click on OK (XTest), the gateway handed to a stand-in browser opener on PATH and the
// program ending by itself. Without Xvfb or the X libraries the test is skipped, except
// under CI (the CI variable set), where that is a failure.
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

#include "tests/support/xvfb_tools.h"

#define Window XWindow
#include <X11/Xlib.h>
#undef Window

namespace fs = std::filesystem;

namespace {

using forms::harness::wait_for;

TEST(LintaroUnderXvfb, OKOpensTheGatewayAndTheProgramEnds) {
    if (access("/usr/bin/Xvfb", X_OK) != 0) TOLVAR_MISSING("Xvfb is not installed");
    forms::harness::XvfbServer xvfb(300 + getpid() % 200);
    ASSERT_TRUE(xvfb.started());
    forms::harness::XPointer pointer;
    if (!pointer.libraries()) TOLVAR_MISSING("libX11 or libXtst missing");
    ASSERT_TRUE(pointer.complete());
    const std::string& name = xvfb.name();
    if (!pointer.open(name, 10000)) TOLVAR_MISSING("Xvfb did not start");

    // The program folder with the launcher's pictures, a Windows folder and the opener.
    fs::path dir = fs::temp_directory_path() / ("lintaro_e2e_" + std::to_string(getpid()));
    fs::remove_all(dir);
    for (const char* sub : {"program", "windows", "bin"}) fs::create_directories(dir / sub);
    const fs::path book = fs::path(TOLVAR_SAMPLEBOOK_DIR) / "program";
    for (const char* f : {"bback.bmp", "bback256.bmp", "internet.jpg", "lintaro.ico", "menu.dat"})
        fs::copy_file(book / f, dir / "program" / f);
    std::ofstream(dir / "bin" / "xdg-open")
        << "#!/bin/sh\nprintf '%s|' \"$@\" >> '" << (dir / "opened.txt").string() << "'\n";
    fs::permissions(dir / "bin" / "xdg-open", fs::perms::owner_all);

    pid_t app = fork();
    if (app == 0) {
        setenv("DISPLAY", name.c_str(), 1);
        setenv("TOLVAR_DISPLAY", "sdl", 1);
        setenv("TOLVAR_SCREEN", "1024x768x32", 1);
        setenv("TOLVAR_PROGRAM_DIR", (dir / "program").c_str(), 1);
        setenv("TOLVAR_WINDOWS_DIR", (dir / "windows").c_str(), 1);
        setenv("PATH", (dir / "bin").c_str(), 1);
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        execl(LINTARO_EXE, "Lintaro", nullptr);
        _exit(127);
    }
    ASSERT_GT(app, 0);
    // The window: 588 x 319 pixels, centred, a quarter of the free height down; OK at
    // (1845, 4230) twips, 3330 x 420, inside a 3-pixel frame.
    const int left = (1024 - 588) / 2, top = (768 - 319) / 4;
    const int x = left + 3 + (1845 + 3330 / 2) / 15, y = top + 3 + (4230 + 420 / 2) / 15;
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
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
    wait_for([&] { return fs::exists(dir / "opened.txt"); }, 3000);
    std::ifstream in(dir / "opened.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              "http://www.corvane.example/cgi-bin/lintaro.cgi?password=k2v7dmq0zbla5nxe8cuhs1jfgt6ybr|");
    EXPECT_FALSE(fs::exists(dir / "program" / "temp.url"));
    fs::remove_all(dir);
}

}  // namespace
