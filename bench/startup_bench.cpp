// Start-up of the viewer as a whole process, from exec to its first usable screen: the
// contents screen with the title strip, the chapter bar, the info strip and the toolbar
// drawn and presented, the splash gone. The peers are an empty SDL program
// (bench/empty_program: linked to the same libraries, it opens a window of the same size,
// fills it with one colour, presents that frame and ends) and the plain SDL program (the same
// without the fill, which is about a fifth of its CPU time), timed the same way in the same
// run. The viewer ends through TOLVAR_EXIT_WHEN_READY once that screen is presented; the three
// are started in turns (bench/interleaved.h), and the figures to read are "viewer_vs_empty"
// and "viewer_vs_empty_cpu" (the goal's), "viewer_vs_plain_sdl" and "viewer_vs_plain_sdl_cpu",
// the medians over the runs of the viewer's wall and CPU time over each peer's in the same
// run (CPU time: the ended process's own, from its rusage).
//
// The reader is a returning one (a settings file as the viewer writes it at exit, so no
// start video plays; the font files of the book's face names remembered in the user's cache
// folder by the warm-up runs), on the sample book. With a real window: the sdl backend on an Xvfb
// of the benchmark's own, on the default 1024 x 768 screen (where the main window's
// texture gets its outline through the image control) and on an 800 x 600 one (the
// texture as it is); and the headless display on the default screen, for comparison
// (against the same empty program in its real window).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/interleaved.h"
#include "bench/smoke.h"
#include "tests/support/xvfb_tools.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The sample book's program folder and CD side by side on drive D:, as scripts/run-viewer
// lays them out; a Windows folder with a returning reader's settings; and a runtime
// folder of the benchmark's own (a viewer running beside it would otherwise make each
// timed one stop at its "already running" message). Removed at the end.
struct BookDrive {
    fs::path root = fs::temp_directory_path() / ("tolvar-startup-bench-" + std::to_string(::getpid()));
    fs::path settings = root / "windows" / "tolvar99.ini";
    BookDrive() {
        fs::create_directories(root / "drive");
        // A copy of the book: what the viewer writes into it stays out of the build's own.
        fs::copy(fs::path(TOLVAR_SAMPLEBOOK_DIR) / "program", root / "drive" / "program",
                 fs::copy_options::recursive);
        fs::copy(fs::path(TOLVAR_SAMPLEBOOK_DIR) / "cd" / "tolvar99", root / "drive" / "tolvar99",
                 fs::copy_options::recursive);
        fs::create_directories(root / "windows");
        fs::create_directories(root / "run");
        fs::permissions(root / "run", fs::perms::owner_all, fs::perm_options::replace);
        // What the viewer writes at its first exit on this book with the default settings.
        std::ofstream(settings) << "[Tolvar Encyclopedia 99]\r\n"
                                   "path=D:\\program\\tolvar99.exe\r\n"
                                   "path16=D:\\program\\tolvar99.exe\r\n"
                                   "SOUND_ON=1\r\n"
                                   "MAIN_POS=1680,1260,12000,9000\r\n"
                                   "TEXT_POS=4290,7500\r\n"
                                   "FONT_USED=Verdana\r\n"
                                   "FONT_SIZE=11.5\r\n"
                                   "FONT_BOLD=False\r\n"
                                   "FONT_ITALIC=False\r\n"
                                   "FONT_COLOR=0\r\n"
                                   "BACK_COLOR=16777215\r\n"
                                   "PRINTER_FONT=Times New Roman\r\n"
                                   "SOUND_DIR=D:\\tolvar99\\sounds\\\r\n"
                                   "MOVIE_DIR=D:\\tolvar99\\movies\\\r\n"
                                   "PIC_DIR=D:\\tolvar99\\pics\\\r\n"
                                   "RES=1536011520\r\n"
                                   "ADUAT=0\r\n"
                                   "HEADCOL=8388608\r\n"
                                   "MOVIE=0\r\n"
                                   "POPUPCOL=32768\r\n"
                                   "JUMPCOL=32768\r\n"
                                   "BSOUND=10\r\n"
                                   "SMALLPICS=-1\r\n"
                                   "ALLSOUND=\r\n"
                                   "ALLSOUND2=\r\n"
                                   "SHS=1\r\n"
                                   "aduh=1\r\n"
                                   "poht=0\r\n"
                                   "vidspeed=1000\r\n"
                                   "success=1005003\r\n"
                                   "NOWARN=0\r\n"
                                   "WEBADDR=HTTP://www.corvane.example\r\n"
                                   "UPDUSER=tarnix\r\n";
    }
    ~BookDrive() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

// The environment of both programs: this one's, with the display, the screen and the book
// set, and the end at the first usable screen.
class Environment {
  public:
    Environment(const BookDrive& book, const std::string& display, const std::string& x_display,
                int screen_width) {
        std::vector<std::string> ours = {
            "TOLVAR_DISPLAY=" + display,
            "TOLVAR_SCREEN=" + std::to_string(screen_width) + "x" + std::to_string(screen_width * 3 / 4) +
                "x32",
            "TOLVAR_DRIVES=D=" + (book.root / "drive").string(),
            "TOLVAR_PROGRAM_DIR=D:\\program",
            "TOLVAR_WINDOWS_DIR=" + (book.root / "windows").string(),
            "TOLVAR_EXIT_WHEN_READY=1",
            "XDG_RUNTIME_DIR=" + (book.root / "run").string(),
        };
        if (!x_display.empty()) ours.push_back("DISPLAY=" + x_display);
        for (char** e = environ; *e; ++e) {
            const char* eq = std::strchr(*e, '=');
            const std::string name(*e, eq ? static_cast<size_t>(eq - *e) : std::strlen(*e));
            if (name.rfind("TOLVAR_", 0) != 0 && name != "XDG_RUNTIME_DIR" && name != "DISPLAY" &&
                name != "WAYLAND_DISPLAY")
                texts_.emplace_back(*e);
        }
        texts_.insert(texts_.end(), ours.begin(), ours.end());
        for (std::string& t : texts_) pointers_.push_back(t.data());
        pointers_.push_back(nullptr);
    }
    char** get() { return pointers_.data(); }

  private:
    std::vector<std::string> texts_;
    std::vector<char*> pointers_;
};

// How a run of a program ended, in words: "exit code N", "killed by signal N" or "killed
// after 20 s".
std::string how_it_ended(int status, bool timed_out) {
    if (timed_out) return "killed after 20 s (waiting, perhaps at a message box)";
    if (WIFEXITED(status)) return "exit code " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    return "wait status " + std::to_string(status);
}

std::string file_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs a program (with one argument, when given) to its end; true when it ended with exit
// code 0 within 20 seconds (a program waiting at a message box in a real window is ended and
// counts as failed). Its error output goes to `errors` (emptied first); when it fails, how it
// ended and that output are printed to stderr, so that a failed benchmark says why.
bool run(const char* program, Environment& env, const fs::path& errors, const char* argument = nullptr) {
    char* argv[] = {const_cast<char*>(program), const_cast<char*>(argument), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, env.get());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::cerr << program << " could not be started: " << std::strerror(spawned) << "\n";
        return false;
    }
    std::mutex m;
    std::condition_variable cv;
    bool ended = false, timed_out = false;
    std::thread watchdog([&] {
        std::unique_lock lock(m);
        if (!cv.wait_for(lock, std::chrono::seconds(20), [&] { return ended; })) {
            timed_out = true;
            ::kill(pid, SIGKILL);
        }
    });
    int status = 0;
    ::waitpid(pid, &status, 0);
    {
        std::lock_guard lock(m);
        ended = true;
    }
    cv.notify_one();
    watchdog.join();
    const bool ok = !timed_out && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ok)
        std::cerr << program << (argument ? std::string(" ") + argument : std::string())
                  << " failed: " << how_it_ended(status, timed_out) << "; its error output:\n"
                  << file_text(errors) << "(end of its error output)\n";
    return ok;
}

void StartupToFirstUsableScreen_VsEmptyProgram(benchmark::State& state, const std::string& display) {
    const int width = static_cast<int>(state.range(0));
    BookDrive book;
    // The empty program always opens its window, on the benchmark's own Xvfb.
    forms::harness::XvfbServer x;
    if (!x.started()) {
        state.SkipWithError("no Xvfb could be started");
        return;
    }
    Environment viewer_env(book, display, x.name(), width), empty_env(book, "sdl", x.name(), width);
    // Warm the page cache for both before timing, and check that the viewer gets to its
    // first usable screen: otherwise it would stop at a message box or save its settings
    // at an exit, which the first usable screen never does.
    // Each side's error output goes to a file of its own.
    const fs::path viewer_errors = book.root / "viewer errors.txt",
                   empty_errors = book.root / "empty errors.txt",
                   plain_errors = book.root / "plain errors.txt";
    const auto settings_time = fs::last_write_time(book.settings);
    bool warm = true;
    std::string said;
    for (int i = 0; i < 3; ++i) {
        warm = run(TOLVAR_VIEWER, viewer_env, viewer_errors) && warm;
        said += file_text(viewer_errors);
        warm = run(TOLVAR_EMPTY_PROGRAM, empty_env, empty_errors) &&
               run(TOLVAR_EMPTY_PROGRAM, empty_env, plain_errors, "plain") && warm;
    }
    if (!warm || fs::last_write_time(book.settings) != settings_time ||
        said.find("waits for input") != std::string::npos) {
        std::cerr << "the viewer's error output in the warm-up runs:\n"
                  << said << "(end of its error output)\n";
        state.SkipWithError("the viewer ended without showing its first usable screen");
        return;
    }
    const InterleavedTimes t = run_interleaved(
        state, {{"the viewer", [&] { return run(TOLVAR_VIEWER, viewer_env, viewer_errors); }},
                {"the empty program", [&] { return run(TOLVAR_EMPTY_PROGRAM, empty_env, empty_errors); }},
                {"the plain SDL program",
                 [&] { return run(TOLVAR_EMPTY_PROGRAM, empty_env, plain_errors, "plain"); }}});
    if (t.runs == 0) return;
    state.counters["viewer_ms"] = t.median_ms(0);
    state.counters["empty_program_ms"] = t.median_ms(1);
    state.counters["plain_sdl_ms"] = t.median_ms(2);
    state.counters["viewer_cpu_ms"] = t.median_cpu_ms(0);
    state.counters["empty_program_cpu_ms"] = t.median_cpu_ms(1);
    state.counters["plain_sdl_cpu_ms"] = t.median_cpu_ms(2);
    // By wall time and by CPU time (the started process's own, once it has ended).
    t.report_ratio(state, "viewer_vs_empty", 0, 1);
    t.report_ratio(state, "viewer_vs_plain_sdl", 0, 2);
    state.counters["goal_viewer_vs_empty"] = 1.2;
}

void StartupToFirstUsableScreen_RealWindow_VsEmptyProgram(benchmark::State& state) {
    StartupToFirstUsableScreen_VsEmptyProgram(state, "sdl");
}
BENCHMARK(StartupToFirstUsableScreen_RealWindow_VsEmptyProgram)
    ->ArgName("screen_width")
    ->Arg(1024)
    ->Arg(800)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench_iterations(30));

// The viewer on the headless display against the empty program in its real window: what
// the real window adds to the viewer's start.
void StartupToFirstUsableScreen_Headless_VsEmptyProgram(benchmark::State& state) {
    StartupToFirstUsableScreen_VsEmptyProgram(state, "headless");
}
BENCHMARK(StartupToFirstUsableScreen_Headless_VsEmptyProgram)
    ->ArgName("screen_width")
    ->Arg(1024)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench_iterations(30));

}  // namespace
