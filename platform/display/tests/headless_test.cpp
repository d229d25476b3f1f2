#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/display.h"
#include "platform/gdi/png.h"
#include "platform/gdi/screen.h"
#include "platform/runtime/datetime.h"
#include "tests/support/xvfb_tools.h"

namespace {

std::vector<std::pair<UINT, WPARAM>> g_log;

LRESULT proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_TIMER || m == WM_LBUTTONDOWN || m == WM_CHAR) g_log.emplace_back(m, wp);
    if (m == WM_LBUTTONDOWN) ShowWindow(h, SW_HIDE);  // answers a modal dialog
    return DefWindowProcA(h, m, wp, lp);
}

class Headless : public ::testing::Test {
  protected:
    display::Headless* hl = nullptr;
    void SetUp() override {
        user::reset();
        hl =
            &static_cast<display::Headless&>(display::start("headless", display::Settings{800, 600, 32, 15}));
        g_log.clear();
    }
    void TearDown() override {
        user::reset();
        display::stop();
    }
    HWND window(RECT r) {
        user::WindowSpec s;
        s.style = WS_VISIBLE;
        s.x = r.left;
        s.y = r.top;
        s.width = r.right - r.left;
        s.height = r.bottom - r.top;
        s.proc = proc;
        s.background = RGB(200, 0, 0);
        return user::create_window(s);
    }
};

TEST_F(Headless, AdvanceRunsEachTimerAsItFallsDue) {
    HWND w = window(RECT{0, 0, 100, 100});
    SetTimer(w, 1, 300, nullptr);
    uint32_t t0 = GetTickCount();
    hl->advance(1000);
    EXPECT_EQ(g_log.size(), 3u);
    EXPECT_EQ(GetTickCount() - t0, 1000u);  // the run time's tick count is the virtual clock
    EXPECT_EQ(rt::tick_ms(), hl->now());
}

TEST_F(Headless, ScreenFactsComeFromTheSettings) {
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(gdi::screen_info().twips_per_pixel, 15);
    setenv("TOLVAR_SCREEN", "640x480x8", 1);
    setenv("TOLVAR_TWIPS", "12", 1);
    display::Settings s = display::settings_from_env();
    EXPECT_EQ(s.width, 640);
    EXPECT_EQ(s.bits_per_pixel, 8);
    EXPECT_EQ(s.twips_per_pixel, 12);
    setenv("TOLVAR_SCREEN", "huge", 1);
    setenv("TOLVAR_TWIPS", "13", 1);
    s = display::settings_from_env();
    EXPECT_EQ(s.width, 1024);
    EXPECT_EQ(s.twips_per_pixel, 15);
    unsetenv("TOLVAR_SCREEN");
    unsetenv("TOLVAR_TWIPS");
    setenv("TOLVAR_DISPLAY", "headless", 1);
    EXPECT_EQ(display::backend_from_env(), "headless");
    unsetenv("TOLVAR_DISPLAY");
}

// Without TOLVAR_SCREEN the real display takes the largest screen of the program's day that the
// desktop holds whole: both sides count, and a desktop smaller than all gets the smallest.
TEST(ScreenForDesktop, TheLargestScreenOfTheDayThatTheDesktopHolds) {
    struct Case {
        int width, height;
        display::ScreenSize screen;
    };
    const Case cases[] = {
        {1920, 1080, {1024, 768}}, {1024, 768, {1024, 768}}, {1023, 768, {800, 600}},
        {1024, 767, {800, 600}},   {1024, 600, {800, 600}},  {800, 600, {800, 600}},
        {800, 599, {640, 480}},    {640, 480, {640, 480}},   {320, 200, {640, 480}},
    };
    for (const Case& c : cases) {
        const display::ScreenSize got = display::screen_for_desktop(c.width, c.height);
        EXPECT_EQ(got, c.screen) << c.width << "x" << c.height << " gave " << got.width << "x" << got.height;
    }
}

// Without a desktop a program runs headless only when asked to: the real display is the
// default, and a program that cannot open its window says so and gets no display at all.
TEST_F(Headless, WithoutADesktopTheRealDisplayFailsWithItsReason) {
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    };
    std::vector<Saved> saved;
    for (const char* name : {"TOLVAR_DISPLAY", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(name);
        saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
        unsetenv(name);
    }
    EXPECT_EQ(display::backend_from_env(), "sdl");
    struct Case {
        const char* what;
        const char* display;  // DISPLAY, or none
        const char* reason;   // in the message
    };
    for (const Case& c :
         {Case{"no desktop", nullptr, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
          Case{"a desktop that is not there", ":4711", "the desktop at DISPLAY=:4711 does not answer"}}) {
        SCOPED_TRACE(c.what);
        if (c.display) setenv("DISPLAY", c.display, 1);
        EXPECT_THROW(display::start("sdl", display::Settings{}), display::NoDisplay);
        EXPECT_EQ(display::current(), nullptr);
        testing::internal::CaptureStderr();
        EXPECT_EQ(display::start_for_program("tolvar99", "sdl", display::Settings{}), nullptr);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("tolvar99: no display could be opened: "), std::string::npos) << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        EXPECT_NE(said.find("TOLVAR_DISPLAY=headless"), std::string::npos) << said;
        unsetenv("DISPLAY");
    }
    // Asked for, the headless display starts with no desktop.
    setenv("TOLVAR_DISPLAY", "headless", 1);
    ASSERT_NE(display::start_for_program("tolvar99", display::backend_from_env(), display::Settings{}),
              nullptr);
    EXPECT_STREQ(display::current()->name(), "headless");
    for (const Saved& s : saved) {
        if (s.value)
            setenv(s.name, s.value->c_str(), 1);
        else
            unsetenv(s.name);
    }
}

TEST_F(Headless, IdleActionsAnswerAModalWindow) {
    HWND dialog = window(RECT{100, 100, 300, 200});
    hl->on_idle([this] { hl->click(150, 150); });
    user::run_modal(dialog);
    EXPECT_FALSE(IsWindowVisible(dialog));
    ASSERT_EQ(g_log.size(), 1u);
    EXPECT_EQ(g_log[0].first, WM_LBUTTONDOWN);
}

TEST_F(Headless, KeysTypeCharactersAndTheScreenSavesAsPng) {
    HWND w = window(RECT{10, 20, 110, 120});
    SetFocus(w);
    hl->key('A');
    hl->type("b!");
    user::do_events();
    std::vector<WPARAM> chars;
    for (auto& [m, wp] : g_log)
        if (m == WM_CHAR) chars.push_back(wp);
    EXPECT_EQ(chars, (std::vector<WPARAM>{'a', 'b', '!'}));
    auto path = std::filesystem::temp_directory_path() /
                ("tolvar_headless_screen_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(hl->save_screen_png(path.string()));
    auto png = gdi::load_png(path.string());
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width(), 800);
    EXPECT_EQ(png->row(50)[50] & 0xFFFFFF, 0xC80000u);  // the window
    EXPECT_EQ(png->row(5)[5] & 0xFFFFFF, 0x008080u);    // the desktop
    std::filesystem::remove(path);
}

}  // namespace

// A run with no one at the screen: a timer that does the work every half second (as a
// page walk does) goes on for as long as it runs, far past the minute a window waiting for
// an answer gets. The window nobody answers is given up once, after its own minute.
int g_ticks = 0;
HWND g_unanswered = nullptr;

void walk_tick(HWND, UINT, UINT_PTR, DWORD) {
    ++g_ticks;
    if (g_ticks == 300) PostQuitMessage(7);
    if (g_ticks == 2 && g_unanswered) {
        HWND dialog = g_unanswered;
        g_unanswered = nullptr;
        user::run_modal(dialog);
    }
}

TEST_F(Headless, TheMainLoopRunsItsTimersForAsLongAsTheyRun) {
    std::vector<std::string> reported;
    user::set_error_reporter([&](const std::string& e) { reported.push_back(e); });
    g_ticks = 0;
    g_unanswered = window(RECT{100, 100, 300, 200});
    SetTimer(nullptr, 0, 500, &walk_tick);
    const int64_t t0 = hl->now();
    EXPECT_EQ(user::run_message_loop(), 7);
    EXPECT_EQ(g_ticks, 300);
    EXPECT_EQ(hl->now() - t0, 150000);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], "A modal window waits for input that cannot come; it is left open.");
}

// A program's own headless run, with nobody at the screen and nothing due but an idle
// timer: its main loop sleeps until the timer is due, its clock moving with real time, and
// a termination signal ends the sleep. (A loop that skipped its clock to each timer would
// run the five-second timer over and over, and never sleep for it.)
int g_idle_ticks = 0;

// Waits until this process's main thread sleeps in its loop's wait, as /proc shows it (at
// most 5 s, stretched by the patience); false when it never does.
bool main_loop_sleeps() {
    return forms::harness::wait_for([] { return forms::harness::look_at(::getpid()).in_poll; }, 5000);
}

TEST_F(Headless, AProgramsIdleMainLoopSleepsUntilItsTimerIsDue) {
    hl = static_cast<display::Headless*>(
        display::start_for_program("tolvar99", "headless", display::Settings{800, 600, 32, 15}));
    ASSERT_NE(hl, nullptr);
    user::set_termination_handler([] { PostQuitMessage(5); });
    g_idle_ticks = 0;
    SetTimer(nullptr, 0, 5000, [](HWND, UINT, UINT_PTR, DWORD) { ++g_idle_ticks; });
    const int64_t t0 = hl->now();
    bool slept = false;
    std::thread signaller([&slept] {
        slept = main_loop_sleeps();
        ::kill(::getpid(), SIGTERM);
    });
    const int code = user::run_message_loop();
    signaller.join();
    user::set_termination_handler(nullptr);
    EXPECT_TRUE(slept) << "the loop never slept";
    EXPECT_EQ(code, 5);
    EXPECT_EQ(g_idle_ticks, 0);
    EXPECT_LT(hl->now() - t0, 5000);
}

// Another thread's news (a poke received) wakes the sleeping main loop at once, and its task
// runs on the loop's thread; nothing else is due for five seconds.
TEST_F(Headless, ATaskPostedFromAnotherThreadWakesTheSleepingLoop) {
    hl = static_cast<display::Headless*>(
        display::start_for_program("tolvar99", "headless", display::Settings{800, 600, 32, 15}));
    ASSERT_NE(hl, nullptr);
    SetTimer(nullptr, 0, 5000, [](HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(9); });
    std::thread::id ran_on;
    const auto began = std::chrono::steady_clock::now();
    bool slept = false;
    std::thread poster([&ran_on, &slept] {
        slept = main_loop_sleeps();
        user::post_from_thread([&ran_on] {
            ran_on = std::this_thread::get_id();
            PostQuitMessage(6);
        });
    });
    const int code = user::run_message_loop();
    poster.join();
    EXPECT_TRUE(slept) << "the loop never slept";
    EXPECT_EQ(code, 6);
    EXPECT_EQ(ran_on, std::this_thread::get_id());
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(4));
}
