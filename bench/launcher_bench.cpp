// The web-link launcher on the headless screen with the sample book's pictures: from the
// start to the gateway text painted (goal: 150 ms), and from OK to the browser opener
// started (goal: 20 ms; a stand-in opener on PATH that exits at once).
// Absolute timings: no peer or floor runs beside them in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "launcher/launcher_form.h"
#include "launcher/launcher_state.h"
#include "platform/forms/form.h"
#include "platform/runtime/paths.h"
#include "tests/support/harness.h"
#include "weblink/web_service.h"

namespace {

namespace fs = std::filesystem;

struct Setup {
    fs::path root = fs::temp_directory_path() / ("lintaro-bench-" + std::to_string(::getpid()));
    forms::harness::Program* screen = nullptr;
    Setup() {
        fs::remove_all(root);
        for (const char* sub : {"program", "windows", "bin"}) fs::create_directories(root / sub);
        const fs::path book = fs::path(TOLVAR_SAMPLEBOOK_DIR) / "program";
        for (const char* f : {"bback.bmp", "bback256.bmp", "internet.jpg", "lintaro.ico", "menu.dat"})
            fs::copy_file(book / f, root / "program" / f);
        std::ofstream(root / "bin" / "xdg-open") << "#!/bin/sh\nexit 0\n";
        fs::permissions(root / "bin" / "xdg-open", fs::perms::owner_all);
        setenv("PATH", (root / "bin").c_str(), 1);
        rt::set_app_path((root / "program").string());
        rt::set_windows_dir((root / "windows").string());
        screen = new forms::harness::Program();  // the headless screen, kept to the end
    }
    ~Setup() { fs::remove_all(root); }
};

Setup& setup() {
    static Setup s;
    return s;
}

void BM_StartToGatewayPainted(benchmark::State& state) {
    Setup& s = setup();
    for (auto _ : state) {
        launcher::start();
        s.screen->advance(1);  // the reveal timer: the text is laid out and painted
        benchmark::DoNotOptimize(launcher::internet_linker().pane.LineCount);
        state.PauseTiming();
        forms::release<launcher::internet_linker_form>();
        forms::collect_released_forms();  // as the message loop does next
        launcher::reset_state();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToGatewayPainted)->Unit(benchmark::kMillisecond);

void BM_OKToOpenerStarted(benchmark::State& state) {
    Setup& s = setup();
    launcher::start();
    s.screen->advance(1);
    launcher::internet_linker_form& w = launcher::internet_linker();
    const std::string gateway = weblink::gateway_address(LauncherWebService);
    for (auto _ : state) w.GOTO_INTERNET(gateway);
    forms::release<launcher::internet_linker_form>();
    forms::collect_released_forms();
    launcher::reset_state();
}
BENCHMARK(BM_OKToOpenerStarted)->Unit(benchmark::kMillisecond);

}  // namespace
