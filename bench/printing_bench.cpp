// The page print engine to a PDF file, in the program with its main window loaded on the
// headless screen: a 32 KB article in mode 0, and a mode-1 page with an 800 x 600 JPEG
// (load, colour reduction to 256 colours, stretch onto the sheet). Each iteration prints the
// page and ends the document, so the PDF is written every time. Absolute timings, ten runs
// each, CPU time of the whole process.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/smoke.h"
#include "chrome/chapter_form.h"
#include "platform/forms/printer.h"
#include "printing/page_print.h"
#include "printing/printing_state.h"
#include "shell/program_reset.h"
#include "shell/shell_state.h"
#include "tests/support/harness.h"
#include "viewer/viewer_state.h"

namespace {

namespace fs = std::filesystem;

struct PrintBench {
    fs::path root = fs::temp_directory_path() / ("tolvar-print-bench-" + std::to_string(::getpid()));
    PrintBench() {
        program::reset();
        static auto* screen = new forms::harness::Program();  // the headless screen, kept to the end
        (void)screen;
        fs::create_directories(root / "Documents");
        ::setenv("HOME", root.string().c_str(), 1);
        chapter();
        std::atexit([] { program::reset(); });
        PictureDir = root.string() + "/";
        PrinterFontName = "Times New Roman";
        ProgramTitle = "Bench Book";
        auto& buffer = chapter().Picbuf2;
        buffer.Init(24, 800, 600, 0x3080C0);
        buffer.FileName = (root / "photo.jpg").string();
        buffer.ImageFormat = 0;
        buffer.Store();
        buffer.Clear();
        auto& P = forms::Printer();
        P.set_announce(false);
        forms::PrinterSetup setup;
        setup.to_file = true;
        setup.document_name = "bench";
        P.set_setup(setup);
    }
    ~PrintBench() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

PrintBench& bench() {
    static PrintBench b;
    return b;
}

void page(const std::string& body) {
    PageTitle = "Benchmark Page";
    PageHeading = PageTitle;
    PageFooter = "";
    PageText = "\\H" + PageTitle + "\\h\\b\\p" + body;
    CurrentPage = 1;
    PageCount = 1;
}

void BM_PrintLongArticleModeZero(benchmark::State& state) {
    bench();
    std::string body;
    const std::string paragraph =
        "The \\Bplanet\\b has a \\Jthin atmosphere\\j of carbon dioxide, and its \\Cdred\\c dust "
        "storms can cover the whole surface for months at a time.\\p";
    while (body.size() < 32000) body += paragraph;
    page(body);
    MediaCount = 0;
    for (auto _ : state) {
        rt::Integer mode = 0;
        PRINT_PAGE(mode);
        forms::Printer().EndDoc();
    }
}
BENCHMARK(BM_PrintLongArticleModeZero)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench_iterations(10))
    ->MeasureProcessCPUTime();

void BM_PrintPictureModeOne(benchmark::State& state) {
    bench();
    page("A photograph of the surface.");
    MediaItems.ReDim(0, 2);
    MediaItems(0, 0) = "photo.jpg";
    MediaItems(0, 1) = "0";
    MediaItems(0, 2) = "The surface";
    MediaCount = 1;
    MediaIndex = 0;
    for (auto _ : state) {
        rt::Integer mode = 1;
        PRINT_PAGE(mode);
        forms::Printer().EndDoc();
    }
}
BENCHMARK(BM_PrintPictureModeOne)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench_iterations(10))
    ->MeasureProcessCPUTime();

}  // namespace
