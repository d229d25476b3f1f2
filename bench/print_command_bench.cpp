// The Print command in the program on the headless screen, on a synthetic book that bookc
// compiles (sections of 100 pages), printing to PDF files; absolute timings, by wall and
// CPU time (the process's, every thread), against the goal:
// - twenty pages of a section from the press to the closing message, without pictures and
//   with the small pictures of the pages that have one (every fifth page). Goal: 1 s CPU
//   with pictures;
// - the Print dialog from the press until its reveal has run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/interleaved.h"
#include "bench/program_on_book.h"
#include "platform/forms/printer.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"
#include "printing/print_dialog.h"
#include "printing/printing_state.h"
#include "shell/program_reset.h"
#include "shell/shell_state.h"
#include "shell/title_index.h"
#include "shell/topic_opener.h"
#include "tests/support/harness.h"

namespace {

namespace fs = std::filesystem;

struct PrintCommandBench {
    ProgramOnSyntheticBook program{"tolvar-print-command-bench", 300};
    fs::path root = program.root();
    forms::harness::Program* screen = &program.screen();
    std::string first_title;
    PrintCommandBench() {
        fs::create_directories(root / "Documents");
        ::setenv("HOME", root.string().c_str(), 1);
        PrinterFontName = "Times New Roman";
        forms::PrinterSetup setup;
        setup.to_file = true;
        setup.document_name = "bench";
        forms::Printer().set_setup(setup);
        first_title = rt::RTrim(shell::TitleIndex::program_index().record(0)->Title);
    }
};

PrintCommandBench& bench() {
    static PrintCommandBench b;
    return b;
}

// Pages 1 to 20 of the first section, pictures small or none; the message is closed at once.
void BM_PrintTwentyPages(benchmark::State& state) {
    auto& b = bench();
    const bool pictures = state.range(0) != 0;
    std::string title = b.first_title;
    GOTO_TOPIC(title, 0);
    std::vector<double> cpu;
    for (auto _ : state) {
        const double cpu_start = process_cpu_seconds();
        b.screen->on_modal("print_form", [pictures](forms::Form& form) {
            auto& f = static_cast<print_form_form&>(form);
            f.Combo2.ListIndex = 2;
            f.Text1.Text = "1";
            f.Text2.Text = "20";
            f.Combo3.ListIndex = pictures ? 2 : 3;
            f.Command2_Click();
        });
        b.screen->on_modal("amsgbox", [](forms::Form& f) { f.unload(); });
        chapter().print_topic_mousedown(1, 0, 0, 0);
        cpu.push_back(process_cpu_seconds() - cpu_start);
        if (!forms::Printer().last_outcome().ok()) state.SkipWithError("the document was not saved");
    }
    state.counters["cpu_ms_median"] = InterleavedTimes::median(cpu) * 1e3;
    if (pictures) state.counters["goal_cpu_ms"] = 1000;
    state.SetLabel(pictures ? "small pictures" : "no pictures");
}
BENCHMARK(BM_PrintTwentyPages)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(7);

// The press until the dialog has been revealed; then Cancel.
void BM_PrintDialogRevealed(benchmark::State& state) {
    auto& b = bench();
    std::string title = b.first_title;
    GOTO_TOPIC(title, 0);
    for (auto _ : state) {
        b.screen->on_modal("print_form", [&b](forms::Form& form) {
            b.screen->advance(1);
            static_cast<print_form_form&>(form).Command1_Click();
        });
        chapter().print_topic_mousedown(1, 0, 0, 0);
    }
}
BENCHMARK(BM_PrintDialogRevealed)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
