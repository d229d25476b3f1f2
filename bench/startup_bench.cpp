// Start-up of the viewer to the main window shown, on the headless display, against a
// synthetic 30,000-article book compiled once with bookc. Each iteration is a fresh run:
// the splash loads, reads menu.dat and the settings, finds the data directory, loads the
// item tables and the main window, and the main window's first timer tick shows it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/synthetic_book.h"
#include "chrome/chapter_form.h"
#include "platform/runtime/error.h"
#include "platform/runtime/paths.h"
#include "shell/dialog_frame.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "shell/startup_tail.h"
#include "tests/support/harness.h"

namespace {

namespace fs = std::filesystem;

struct SyntheticBook {
    TempSyntheticBook book{"tolvar-startup-bench", "book", 30000};
    fs::path root = book.root();
    SyntheticBook() {
        // The program folder and the CD folder side by side on drive D:.
        fs::create_directories(root / "drive");
        fs::create_directory_symlink(root / "book" / "program", root / "drive" / "program");
        for (auto& e : fs::directory_iterator(root / "book" / "cd"))
            fs::create_directory_symlink(e.path(), root / "drive" / e.path().filename());
        fs::create_directories(root / "windows");
    }
};

SyntheticBook& book() {
    static SyntheticBook b;
    return b;
}

void BM_StartupToMainWindowShown(benchmark::State& state) {
    book();
    for (auto _ : state) {
        state.PauseTiming();
        rt::reset_paths();
        rt::set_drive('D', (book().root / "drive").string());
        rt::set_app_path("D:\\program");
        rt::set_windows_dir((book().root / "windows").string());
        SplashShown = 0;
        DataDir.clear();
        ColorCount = 0;
        shell::reset_exit_state();
        shell::set_instance_test([] { return false; });
        auto program = std::make_unique<forms::harness::Program>();
        program->on_modal("vidstart", [](forms::Form& f) { f.unload(); });
        state.ResumeTiming();

        try {
            shell::startup();
            program->advance(2);  // the main window's one-shot timer
        } catch (const rt::EndProgram&) {
            state.SkipWithError("start-up ended the program");
        }
        benchmark::DoNotOptimize(chapter().Visible.get());

        state.PauseTiming();
        if (!chapter().Visible) state.SkipWithError("the main window did not show");
        program.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToMainWindowShown)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
