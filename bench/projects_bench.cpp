// Projects: Open and Save of a project of 501 pages with 501 notes of 1 KB each, as the
// project window reads and writes it; the title page drawn on a 640 x 480 picture.
// Absolute timings: no peer or floor runs beside them in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/runtime/paths.h"
#include "projects/projects_state.h"
#include "projects/slide_show.h"
#include "shell/program_reset.h"
#include "shell/shell_state.h"
#include "tests/support/harness.h"

namespace {

namespace fs = std::filesystem;

struct Setup {
    fs::path root = fs::temp_directory_path() / ("tolvar-projects-bench-" + std::to_string(::getpid()));
    forms::harness::Program* screen = nullptr;
    Setup() {
        program::reset();
        screen = new forms::harness::Program();  // the headless screen, kept to the end
        fs::remove_all(root);
        fs::create_directories(root / "program" / "projects");
        rt::set_app_path((root / "program").string());
        AppPath = rt::app_path();
        ProgramTitle = "Tolvar Encyclopedia 99";
        TwipsPerPixel = 15;
        std::string file = "[" + ProgramTitle + "]\r\ntitle=Reader\r\nname=Big\r\ndescript=one##two\r\n";
        for (int i = 0; i < 501; ++i)
            file += "Page " + std::to_string(i) + "00=Heading " + std::to_string(i) + "\r\n";
        file += "[Notes]\r\n";
        for (int i = 0; i < 501; ++i)
            file += "\"Page " + std::to_string(i) + "\"=" + std::string(1024, 'a' + i % 26) + "\r\n";
        std::ofstream(root / "program" / "projects" / "big.kvq", std::ios::binary) << file;
        slide_show();
        std::atexit([] { program::reset(); });
    }
    ~Setup() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    std::string big() const { return AppPath + "\\projects\\big.kvq"; }
};

Setup& setup() {
    static Setup s;
    return s;
}

void BM_OpenProject501(benchmark::State& state) {
    Setup& s = setup();
    for (auto _ : state) benchmark::DoNotOptimize(READ_PROJECT_FILE(s.big()));
}
BENCHMARK(BM_OpenProject501)->Unit(benchmark::kMillisecond);

void BM_SaveProject501(benchmark::State& state) {
    Setup& s = setup();
    READ_PROJECT_FILE(s.big());
    for (auto _ : state) benchmark::DoNotOptimize(WRITE_PROJECT_FILE(s.big(), s.big()));
}
BENCHMARK(BM_SaveProject501)->Unit(benchmark::kMillisecond);

void BM_TitlePage640x480(benchmark::State& state) {
    setup();
    auto& pic = slide_show().aheading;  // any image control: the drawing is the same
    for (auto _ : state) {
        pic.Init(24, 640, 480, 0xF0E0C0);
        projects::draw_title_blocks(
            pic, "A Tour of the Planets", "Sample Reader",
            "The inner and the outer planets, from the Sun outwards.\r\nMade with the "
            "project window.",
            "Press Esc to return to normal operation.");
    }
}
BENCHMARK(BM_TitlePage640x480)->Unit(benchmark::kMillisecond);

}  // namespace
