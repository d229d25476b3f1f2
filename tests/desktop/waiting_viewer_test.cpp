// The viewer waiting on the desktop with nothing to do sleeps until something happens: it
// uses next to no processor time and hardly wakes (a loop that looked for events 40 times a
// second spent 14-33 ms of processor time every second doing nothing). Asleep, it still
// answers at once: a poke shows its page, and a termination signal ends it.
#include <signal.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/desktop/viewer_desktop.h"

namespace {

using desktop_test::ViewerOnDesktop;
namespace fs = std::filesystem;

// What a process has used so far: processor time of all its threads, and how often its main
// thread went to sleep and was woken (its voluntary context switches).
struct Used {
    double cpu_ms = 0;
    long main_wakes = 0;
};

Used used_by(pid_t pid) {
    Used u;
    const fs::path proc = "/proc/" + std::to_string(pid);
    std::error_code ec;
    for (const auto& task : fs::directory_iterator(proc / "task", ec)) {
        // Nanoseconds on a processor, then waiting to run, then time slices.
        unsigned long long ns = 0;
        if (std::ifstream(task.path() / "schedstat") >> ns) u.cpu_ms += double(ns) / 1e6;
    }
    std::ifstream status(proc / "task" / std::to_string(pid) / "status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) u.main_wakes = std::stol(line.substr(24));
    return u;
}

// On a page (the contents screen plays its music over and over), with nothing to do.
TEST_F(ViewerOnDesktop, AWaitingViewerSleeps) {
    tour::Launch launch;
    launch.arguments = {"/p=\"Jupiter\"", "noini"};
    ASSERT_TRUE(start(launch));
    const pid_t viewer = t().viewer_pid();
    ASSERT_GT(viewer, 0);
    // Three seconds with nothing to do. The bounds are far above what a sleeping program uses
    // (well under a millisecond a second) and below what a loop that wakes every 100 ms or
    // less does, on a busy machine too.
    const Used before = used_by(viewer);
    t().wait(3000);  // the time watched, not a wait for anything
    const Used after = used_by(viewer);
    EXPECT_LT(after.main_wakes - before.main_wakes, 15);
    EXPECT_LT(after.cpu_ms - before.cpu_ms, 15.0);

    // A poke wakes it: its page shows.
    const tour::Pixels jupiter = t().screen();
    t().poke("Saturn");
    EXPECT_TRUE(forms::harness::wait_for([&] { return t().screen() != jupiter; }, 3000));
    t().shot("poked");
    // So does a termination signal: the viewer ends.
    ::kill(viewer, SIGTERM);
    EXPECT_TRUE(forms::harness::wait_for([&] { return !t().running(); }, 3000));
}

// Waits until the viewer sleeps with no timer due within a second (at most 10 s, times the
// patience); false when it does not come to that.
bool nothing_due_within_a_second(pid_t viewer) {
    return forms::harness::wait_for(
        [viewer] {
            const forms::harness::ProcessLook look = forms::harness::look_at(viewer);
            return look.in_poll && (look.poll_ms < 0 || look.poll_ms > 1000);
        },
        10000);
}

// Nothing to do on the screens where a timer used to run on: the contents screen right after
// start, whose title music plays over and over unheard (no sound device here) and unseen, and
// a film's page once its film has played, the pointer resting on the play button that started
// it. A timer whose tick can change nothing rests, so the viewer sleeps: it wakes for what
// the X server sends it, a few times in 3 s (a loop polling every 40 ms woke some 75 times,
// one watching the pointer every 100 ms some 30).
TEST_F(ViewerOnDesktop, TheViewerSleepsOnTheContentsAndAfterAFilm) {
    struct Case {
        const char* screen;
        std::vector<std::string> arguments;
        std::function<void()> then;
    } cases[] = {
        // The scene watched comes after the contents screen's timer of one second has run.
        {"the contents screen after start",
         {"noini"},
         [this] { ASSERT_TRUE(nothing_due_within_a_second(t().viewer_pid())); }},
        {"a film's page once the film has played",
         {"/p=\"Earth\"", "noini"},
         [this] {
             // The film's play button; the film lasts 4 s, and the viewer comes to rest once it
             // has played.
             t().click(122, 383);
             ASSERT_TRUE(t().settle_until_nothing_due());
             t().shot("film-played");
         }},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        tour::Launch launch;
        launch.arguments = c.arguments;
        if (first) {
            ASSERT_TRUE(start(launch));
        } else {
            ASSERT_TRUE(t().relaunch(launch));
            skip_start_film();
        }
        first = false;
        c.then();
        t().shot("waiting");
        const pid_t viewer = t().viewer_pid();
        ASSERT_GT(viewer, 0);
        const Used before = used_by(viewer);
        t().wait(3000);  // the time watched
        const Used after = used_by(viewer);
        const long wakes = after.main_wakes - before.main_wakes;
        const double cpu_ms = after.cpu_ms - before.cpu_ms;
        std::printf("%s: %ld wakes, %.1f ms of processor time in 3 s\n", c.screen, wakes, cpu_ms);
        EXPECT_LE(wakes, 5);
        EXPECT_LT(cpu_ms, 15.0);
    }
}

}  // namespace
