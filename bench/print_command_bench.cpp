// The Print command in the program on the headless screen, on a synthetic book that bookc
// compiles (sections of 100 pages), by wall and CPU time (the process's, every thread):
// - twenty pages of a section from the press to the closing message, without pictures and
//   with the pictures as the dialog prints them unless told otherwise (large), printed to a
//   PDF file, against the same command printing to nothing (sheets of the same size whose
//   drawing is kept nowhere): in turns in the same run, medians of the runs and of the
//   paired differences; what the PDF adds is the difference. Two pages in five show a
//   picture, as in the sample book (64 of its 179 pages): eight of the twenty. Goal: 0.1 s
//   CPU with pictures;
// - the Print dialog from the press until its reveal has run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/interleaved.h"
#include "bench/program_on_book.h"
#include "bench/smoke.h"
#include "platform/forms/printer.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"
#include "platform/services/print_job.h"
#include "platform/services/printer_service.h"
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
    ProgramOnSyntheticBook program{"tolvar-print-command-bench", 300, 2};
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

// A printer whose sheets are as large as the PDF's but keep nothing: drawing on them is
// clipped to one pixel.
class NothingDevice : public forms::PrintDevice {
  public:
    NothingDevice() : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1)) {}
    ~NothingDevice() override {
        if (cr_) cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    int dpi() const override { return geometry_.dpi(); }
    double sheet_width_twips() const override { return geometry_.paper_width_twips(); }
    double sheet_height_twips() const override { return geometry_.paper_height_twips(); }
    int printable_width_px() const override { return geometry_.printable_width_px(); }
    int printable_height_px() const override { return geometry_.printable_height_px(); }
    cairo_t* page() override {
        if (!cr_) {
            cr_ = cairo_create(surface_);
            cairo_set_matrix(cr_, &geometry_.base_matrix());
        }
        return cr_;
    }
    void new_page() override { cairo_set_matrix(page(), &geometry_.base_matrix()); }
    bool started() const override { return cr_ != nullptr; }
    forms::PrintOutcome end_doc() override {
        forms::PrintOutcome o;
        o.status = cr_ ? forms::PrintOutcome::Status::Printed : forms::PrintOutcome::Status::Empty;
        o.where = "nothing";
        o.message = "The printout went nowhere.";
        return o;
    }
    void kill_doc() override {}

  private:
    services::PrintJob geometry_;  // never begun: only its sheet's size and resolution
    cairo_surface_t* surface_;
    cairo_t* cr_ = nullptr;
};

// Presses Print for pages 1 to 20 of the open section, with the pictures as the dialog
// offers them (large) or none; the message is closed at once. False when the document did not
// go where it was sent.
bool print_twenty_pages(PrintCommandBench& b, bool pictures) {
    b.screen->on_modal("print_form", [pictures](forms::Form& form) {
        auto& f = static_cast<print_form_form&>(form);
        f.Combo2.ListIndex = 2;
        f.Text1.Text = "1";
        f.Text2.Text = "20";
        // "Print Pictures Large", the dialog's choice until another is made, or none.
        f.Combo3.ListIndex = pictures ? 1 : 3;
        f.Command2_Click();
    });
    b.screen->on_modal("amsgbox", [](forms::Form& f) { f.unload(); });
    chapter().print_topic_mousedown(1, 0, 0, 0);
    const forms::PrintOutcome& outcome = forms::Printer().last_outcome();
    // TOLVAR_KEEP_PRINT=<file> keeps the last printout saved as a PDF as <file>.pdf.
    if (const char* keep = std::getenv("TOLVAR_KEEP_PRINT");
        keep && outcome.status == forms::PrintOutcome::Status::Saved)
        fs::copy_file(outcome.where, std::string(keep) + ".pdf", fs::copy_options::overwrite_existing);
    return outcome.ok();
}

// Pages 1 to 20 of the first section, to a PDF file and to nothing, in turns.
void BM_PrintTwentyPages(benchmark::State& state) {
    auto& b = bench();
    const bool pictures = state.range(0) != 0;
    std::string title = b.first_title;
    GOTO_TOPIC(title, 0);
    const InterleavedTimes t = run_interleaved(
        state, {{"to a PDF", [&b, pictures] { return print_twenty_pages(b, pictures); }},
                {"to nothing", [&b, pictures] {
                     forms::PrintService nothing;
                     nothing.open = [](const forms::PrinterSetup&) -> std::unique_ptr<forms::PrintDevice> {
                         return std::make_unique<NothingDevice>();
                     };
                     nothing.device_name = services::destination_name;
                     forms::install_print_service(std::move(nothing));
                     const bool ok = print_twenty_pages(b, pictures);
                     services::install_printer_service();
                     return ok;
                 }}});
    if (t.runs == 0) return;
    state.counters["pdf_ms"] = t.median_ms(0);
    state.counters["pdf_cpu_ms"] = t.median_cpu_ms(0);
    state.counters["nothing_ms"] = t.median_ms(1);
    state.counters["nothing_cpu_ms"] = t.median_cpu_ms(1);
    std::vector<double> added;
    for (size_t i = 0; i < t.cpu_samples[0].size(); ++i)
        added.push_back(t.cpu_samples[0][i] - t.cpu_samples[1][i]);
    state.counters["pdf_added_cpu_ms"] = InterleavedTimes::median(added) * 1e3;
    double load[1] = {0};
    if (::getloadavg(load, 1) == 1) state.counters["load"] = load[0];
    if (pictures) state.counters["goal_cpu_ms"] = 100;
    state.SetLabel(pictures ? "large pictures, 8 of 20 pages" : "no pictures");
}
BENCHMARK(BM_PrintTwentyPages)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench_iterations(7));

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
