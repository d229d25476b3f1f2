// The go-to dialogs and the picker on the sample book, headless: Go To Page opened and
// painted on a section of 2,000 pages beside 300 update articles, one scroll step of its
// list, and the project picker listing 1,000 project files.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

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
class Viewer {
  public:
    Viewer() {
        root_ = fs::temp_directory_path() / ("tolvar99_navigation_bench_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "windows");
        const fs::path book = TOLVAR_SAMPLEBOOK_DIR;
        fs::copy(book / "program", root_ / "program", fs::copy_options::recursive);
        fs::copy(book / "cd" / "tolvar99", root_ / "tolvar99", fs::copy_options::recursive);
        const fs::path program = root_ / "program";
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
        program::reset();
        rt::reset_paths();
        rt::set_drive('D', root_.string());
        rt::set_app_path("D:\\program");
        rt::set_windows_dir((root_ / "windows").string());
        shell::set_instance_test([] { return false; });
        shell::set_help_display([](const std::string&, int16_t) {});
        screen_ = std::make_unique<forms::harness::Program>(forms::harness::ScreenSetup{800, 600, 32, 15});
        screen_->on_modal("vidstart", [](forms::Form& f) { f.unload(); });
        shell::set_command_line("");
        shell::startup();
        screen_->advance(20);
        CurrentChapter = 17;
        CurrentSection = 1;
        CurrentPage = 1000;
    }
    ~Viewer() {
        screen_.reset();
        program::reset();
        rt::reset_paths();
        fs::remove_all(root_);
    }

  private:
    fs::path root_;
    std::unique_ptr<forms::harness::Program> screen_;
};

Viewer& viewer() {
    static Viewer v;
    return v;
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
