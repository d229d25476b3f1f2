// The go-to dialogs and the picker on the sample book, headless: Go To Page opened and
// painted on a section of 2,000 pages beside 300 update articles, one scroll step of its
// list, and the project picker listing 1,000 project files.
// Absolute timings: no peer or floor runs beside them in the same run.
// The three share one viewer, which ends when the runs are done, before the program's own
// end: its forms' end runs the exit's saving, which needs the run time's objects (the Err
// object among them) that go at the program's end.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/sample_viewer.h"
#include "menus/menus_state.h"
#include "platform/runtime/paths.h"
#include "shell/dialog_frame.h"
#include "shell/program_reset.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "shell/title_index.h"
#include "tests/support/harness.h"
#include "windows/goto_page.h"
#include "windows/picker.h"

namespace {

namespace fs = std::filesystem;

void write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The sample book with a 2,000-page section (chapter 17), 300 update articles and 1,000
// project files, and the program started on a headless screen.
class Viewer : public SampleBookViewer {
  public:
    Viewer() : SampleBookViewer("tolvar99_navigation_bench", {800, 600, 32, 15}, enlarge) {
        CurrentChapter = 17;
        CurrentSection = 1;
        CurrentPage = 1000;
    }

  private:
    static void enlarge(const fs::path& root) {
        const fs::path program = root / "program";
        // Page list records cycle through the title index.
        const auto titles = static_cast<int>(fs::file_size(program / "encyc.inf") / shell::TitleRecordSize);
        std::string list;
        for (int i = 0; i < 2000; ++i) {
            std::string n = std::to_string(i % titles);
            list += std::string(5 - n.size(), ' ') + n + "\r\n";
        }
        write(program / "c17s1n.idx", list);
        for (int i = 0; i < 300; ++i)
            write(program / ("u" + std::to_string(i) + ".w98"),
                  "\"Update Article " + std::to_string(i) + "\",1,,,\r\nText.\r\n#\r\n");
        fs::create_directories(program / "projects");
        for (int i = 0; i < 1000; ++i)
            write(program / "projects" / ("p" + std::to_string(i) + ".kvq"),
                  "[Tolvar Encyclopedia 99]\r\ntitle=Me\r\nname=Project " + std::to_string(i) + "\r\n");
    }
};

std::unique_ptr<Viewer>& shared_viewer() {
    static std::unique_ptr<Viewer> v;
    return v;
}

Viewer& viewer() {
    std::unique_ptr<Viewer>& v = shared_viewer();
    if (!v) v = std::make_unique<Viewer>();
    return *v;
}

void BM_GoToPageOpenAndPaint(benchmark::State& state) {
    viewer();
    for (auto _ : state) {
        pgoto();  // loads: the list read and painted, the current page selected
        forms::release<pgoto_form>();
    }
}
BENCHMARK(BM_GoToPageOpenAndPaint)->Unit(benchmark::kMillisecond);

void BM_GoToPageScrollStep(benchmark::State& state) {
    viewer();
    pgoto_form& d = pgoto();
    int step = 1;
    for (auto _ : state) {
        d.VScroll1.Value = static_cast<int16_t>(d.VScroll1.Value + step);
        step = -step;
    }
    forms::release<pgoto_form>();
}
BENCHMARK(BM_GoToPageScrollStep)->Unit(benchmark::kMicrosecond);

void BM_PickerListsProjects(benchmark::State& state) {
    viewer();
    NavigationMode = "projects";
    for (auto _ : state) {
        hgoto();
        forms::release<hgoto_form>();
    }
    NavigationMode.clear();
}
BENCHMARK(BM_PickerListsProjects)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shared_viewer().reset();
    return 0;
}
