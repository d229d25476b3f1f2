// Start-up of the viewer as a whole process: from exec to its main window shown, on the
// sample book and the headless display, against an empty program (bench/empty_program:
// the same drawing and window libraries, one empty form) timed the same way in the same
// run. Both end through TOLVAR_EXIT_WHEN_SHOWN as soon as their window is drawn; the two
// are started in turns (bench/interleaved.h). The benchmark's time is the viewer's; "empty_program_ms" is the
// peer's and "viewer_vs_empty" the ratio of the two. Run on a 1024 x 768 screen (where the main window draws
// its background texture with an outline through the image control) and on an 800 x 600 one (where it loads
// the texture as it is).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/interleaved.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The sample book's program folder and CD side by side on drive D:, and an empty Windows
// folder, as scripts/run-viewer lays them out, and a runtime folder of the benchmark's own
// (a viewer running beside it would otherwise make each timed one stop at its "already
// running" message); removed at the end.
struct BookDrive {
    fs::path root = fs::temp_directory_path() / ("tolvar-startup-bench-" + std::to_string(::getpid()));
    BookDrive() {
        fs::create_directories(root / "drive");
        fs::create_directory_symlink(fs::path(TOLVAR_SAMPLEBOOK_DIR) / "program", root / "drive" / "program");
        fs::create_directory_symlink(fs::path(TOLVAR_SAMPLEBOOK_DIR) / "cd" / "tolvar99",
                                     root / "drive" / "tolvar99");
        fs::create_directories(root / "windows");
        fs::create_directories(root / "run");
        fs::permissions(root / "run", fs::perms::owner_all, fs::perm_options::replace);
    }
    ~BookDrive() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

// The environment of both programs: this one's, with the display, the book and the form
// to end at set.
class Environment {
  public:
    Environment(const BookDrive& book, const std::string& awaited_form, int screen_width) {
        const std::vector<std::string> ours = {
            "TOLVAR_DISPLAY=headless",
            "TOLVAR_SCREEN=" + std::to_string(screen_width) + "x" + std::to_string(screen_width * 3 / 4) +
                "x32",
            "TOLVAR_DRIVES=D=" + (book.root / "drive").string(),
            "TOLVAR_PROGRAM_DIR=D:\\program",
            "TOLVAR_WINDOWS_DIR=" + (book.root / "windows").string(),
            "TOLVAR_EXIT_WHEN_SHOWN=" + awaited_form,
            "XDG_RUNTIME_DIR=" + (book.root / "run").string(),
        };
        for (char** e = environ; *e; ++e) {
            const char* eq = std::strchr(*e, '=');
            const std::string name(*e, eq ? static_cast<size_t>(eq - *e) : std::strlen(*e));
            if (name.rfind("TOLVAR_", 0) != 0 && name != "XDG_RUNTIME_DIR") texts_.emplace_back(*e);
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

// Runs a program to its end; true when it ended with exit code 0. With `errors` its
// error output goes to that file.
bool run(const char* program, Environment& env, const fs::path& errors = {}) {
    char* argv[] = {const_cast<char*>(program), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!errors.empty())
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    pid_t pid;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, env.get());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void StartupToMainWindowShown_VsEmptyProgram(benchmark::State& state) {
    BookDrive book;
    const int width = static_cast<int>(state.range(0));
    Environment viewer_env(book, "chapter", width), empty_env(book, "empty", width);
    // Warm the page cache for both before timing.
    const fs::path errors = book.root / "warm-up errors.txt";
    for (int i = 0; i < 3; ++i) run(TOLVAR_VIEWER, viewer_env, errors), run(TOLVAR_EMPTY_PROGRAM, empty_env);
    // The viewer ends through the switch only at its main window: without reaching it, it
    // would save its settings at exit, which the switch never does, or stop at a message
    // box, which the headless display reports as waiting for input.
    std::ifstream in(errors);
    const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (fs::exists(book.root / "windows" / "tolvar99.ini") ||
        said.find("waits for input") != std::string::npos) {
        state.SkipWithError("the viewer ended without showing its main window");
        return;
    }
    const InterleavedTimes t =
        run_interleaved(state, {{"the viewer", [&] { return run(TOLVAR_VIEWER, viewer_env); }},
                                {"the empty program", [&] { return run(TOLVAR_EMPTY_PROGRAM, empty_env); }}});
    if (t.runs == 0) return;
    state.counters["viewer_ms"] = t.mean_ms(0);
    state.counters["empty_program_ms"] = t.mean_ms(1);
    state.counters["viewer_vs_empty"] = t.seconds[0] / t.seconds[1];
}
BENCHMARK(StartupToMainWindowShown_VsEmptyProgram)
    ->ArgName("screen_width")
    ->Arg(1024)
    ->Arg(800)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60);

}  // namespace
