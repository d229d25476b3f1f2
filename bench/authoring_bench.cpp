// The authoring kit on a copy of the sample book whose chapter 3 is padded to 4 MB with a
// long fifth section: finishing a page edit (rewrite, backup, the page shown again) and Add
// Step, each from the click to the page shown again.
// Absolute timings: no peer or floor runs beside them in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "authoring/authoring_state.h"
#include "bench/sample_viewer.h"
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

// The sample book with section 5 of chapter 3 padded with pages of 4 KB each up to 4 MB,
// the program started on it (printing off) and "Glaciers" shown.
class Book : public SampleBookViewer {
  public:
    Book() : SampleBookViewer("tolvar99_authoring_bench", {800, 600, 32, 15}, pad_chapter, "noprint") {
        GOTO_TOPIC("Glaciers", 0);
        screen().pump();
    }

  private:
    static void pad_chapter(const fs::path& root) {
        std::ofstream chap(root / "tolvar99" / "chap3.inf", std::ios::binary | std::ios::app);
        chap << "5#\r\n1,0\r\n";
        const std::string line(4000, 'x');
        for (int p = 1; p <= 1000; ++p)
            chap << "\"Filler " << p << "\"," << p << ",0,a,0\r\n" << line << "\r\n#\r\n";
        chap << "!,!,!,!,!\r\n";
    }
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
