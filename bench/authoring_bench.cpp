// The authoring kit on a copy of the sample book whose chapter 3 is padded to 4 MB with a
// long fifth section: finishing a page edit (rewrite, backup, the page shown again) and Add
// Step, each from the click to the page shown again.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "authoring/authoring_state.h"
#include "chrome/chapter_form.h"
#include "platform/runtime/paths.h"
#include "shell/dialog_frame.h"
#include "shell/program_reset.h"
#include "shell/startup.h"
#include "shell/topic_opener.h"
#include "tests/support/harness.h"
#include "windows/textarea.h"

namespace {

namespace fs = std::filesystem;

class Book {
  public:
    Book() {
        root_ = fs::temp_directory_path() / ("tolvar99_authoring_bench_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "windows");
        const fs::path book = TOLVAR_SAMPLEBOOK_DIR;
        fs::copy(book / "program", root_ / "program", fs::copy_options::recursive);
        fs::copy(book / "cd" / "tolvar99", root_ / "tolvar99", fs::copy_options::recursive);
        // Section 5 of chapter 3: pages of 4 KB each up to 4 MB.
        std::ofstream chap(root_ / "tolvar99" / "chap3.inf", std::ios::binary | std::ios::app);
        chap << "5#\r\n1,0\r\n";
        const std::string line(4000, 'x');
        for (int p = 1; p <= 1000; ++p)
            chap << "\"Filler " << p << "\"," << p << ",0,a,0\r\n" << line << "\r\n#\r\n";
        chap << "!,!,!,!,!\r\n";
        chap.close();
        program::reset();
        rt::reset_paths();
        rt::set_drive('D', root_.string());
        rt::set_app_path("D:\\program");
        rt::set_windows_dir((root_ / "windows").string());
        shell::set_instance_test([] { return false; });
        shell::set_help_display([](const std::string&, int16_t) {});
        screen_ = std::make_unique<forms::harness::Program>(forms::harness::ScreenSetup{800, 600, 32, 15});
        screen_->on_modal("vidstart", [](forms::Form& f) { f.unload(); });
        shell::set_command_line("noprint");
        shell::startup();
        screen_->advance(20);
        GOTO_TOPIC("Glaciers", 0);
        screen_->pump();
    }
    ~Book() {
        screen_.reset();
        program::reset();
        rt::reset_paths();
        fs::remove_all(root_);
    }
    forms::harness::Program& screen() { return *screen_; }

  private:
    fs::path root_;
    std::unique_ptr<forms::harness::Program> screen_;
};

void BM_FinishPageEdit(benchmark::State& state) {
    Book b;
    chapter_form& m = chapter();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        m.Command4_Click();  // opens the edit
        textarea().Text3.Text = "Glaciers, edit " + std::to_string(++n) + ".";
        state.ResumeTiming();
        m.Command4_Click();  // writes it and shows the page again
        b.screen().pump();
    }
}
BENCHMARK(BM_FinishPageEdit)->Unit(benchmark::kMillisecond);

void BM_AddStep(benchmark::State& state) {
    Book b;
    chapter_form& m = chapter();
    for (auto _ : state) {
        state.PauseTiming();
        GOTO_TOPIC("Glaciers", 0);
        b.screen().pump();
        state.ResumeTiming();
        m.Command6_Click();
        b.screen().pump();
    }
}
BENCHMARK(BM_AddStep)->Unit(benchmark::kMillisecond);

}  // namespace
