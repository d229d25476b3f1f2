// The reader's notes on a note file of 10,000 notes (about 2 MB): the read of one page's
// note, as the page display makes it, and the store of a changed note, as the note save
// makes it (the file rewritten through its temporary copy).
// Absolute timings: no peer or floor runs beside them in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/runtime/paths.h"
#include "projects/projects_state.h"
#include "shell/helpers.h"
#include "shell/program_reset.h"
#include "shell/shell_state.h"
#include "usertools/notes.h"

namespace {

namespace fs = std::filesystem;

struct Setup {
    fs::path root = fs::temp_directory_path() / ("tolvar-usertools-bench-" + std::to_string(::getpid()));
    Setup() {
        program::reset();
        fs::remove_all(root);
        fs::create_directories(root / "windows");
        rt::set_windows_dir((root / "windows").string());
        WindowsDir = GET_WINDOWS_FOLDER() + "\\";
        ProgramFileName = "tolvar99.exe";
        std::string file = "[USERTEXT]\r\n";
        for (int i = 0; i < 10000; ++i)
            file +=
                "\"Page " + std::to_string(i) + "\"=" + std::string(190, 'a' + i % 26) + "##second line\r\n";
        std::ofstream(root / "windows" / "tolvar99.uat", std::ios::binary) << file;
        std::atexit([] { program::reset(); });
    }
    ~Setup() { fs::remove_all(root); }
};

Setup& setup() {
    static Setup s;
    return s;
}

void BM_ReadPageNote(benchmark::State& state) {
    setup();
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(usertools::read_note("Page " + std::to_string(i++ * 7919 % 10000)));
}
BENCHMARK(BM_ReadPageNote)->Unit(benchmark::kMicrosecond);

void BM_StoreChangedNote(benchmark::State& state) {
    setup();
    int i = 0;
    for (auto _ : state) {
        ++i;
        usertools::store_note("Page " + std::to_string(i * 7919 % 10000),
                              "changed\r\nnote " + std::to_string(i), ProjectFile);
    }
}
BENCHMARK(BM_StoreChangedNote)->Unit(benchmark::kMillisecond);

}  // namespace
