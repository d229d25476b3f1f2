// Media and print services, absolute timings: opening a 10 MB film and showing its first
// frame (goal: under 50 ms), and the Printer object alone printing twenty pages of text
// lines into a PDF, saved (the run time's part of printing; the Print command with its
// pages and pictures is print_command_bench).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdlib>
#include <filesystem>

#include "platform/display/display.h"
#include "platform/forms/printer.h"
#include "platform/services/media.h"
#include "platform/services/tests/media_fixtures.h"
#include "platform/services/tests/test_support.h"
#include "platform/user/user.h"

namespace {

using services::testing::TempDir;

const TempDir& scratch() {
    static TempDir dir;
    return dir;
}

// 46 uncompressed 320 x 240 frames with a sound track: a little over 10 MB.
const std::string& big_film() {
    static const std::string path = [] {
        std::string p = scratch() / "big.avi";
        services::testing::write_avi(p, 46, 320, 240, 15, true);
        return p;
    }();
    return path;
}

// Through the run time's Printer, as the program prints: Print lines, NewPage, EndDoc,
// saved as a PDF in a documents folder of the scratch folder.
void BM_PrinterObjectTwentyPagesOfTextLines(benchmark::State& state) {
    const std::string folder = scratch() / "Documents";
    std::filesystem::create_directories(folder);
    services::testing::write_script(scratch() / "xdg-user-dir", "echo '" + folder + "'\n");
    const char* old_path = std::getenv("PATH");
    const std::string saved_path = old_path ? old_path : "/usr/bin:/bin";
    ::setenv("PATH", (scratch().path() + ":" + saved_path).c_str(), 1);
    user::reset();
    display::start("headless", display::Settings{});
    forms::PrinterObject& printer = forms::Printer();
    printer.reset();
    forms::PrinterSetup setup;
    setup.to_file = true;
    setup.document_name = "Bench";
    printer.set_setup(setup);
    printer.set_announce(false);
    for (auto _ : state) {
        printer.FontName = "Liberation Serif";
        printer.FontSize = 10;
        for (int page = 0; page < 20; ++page) {
            if (page > 0) printer.NewPage();
            for (int line = 0; line < 50; ++line)
                printer.Print("The planets of the solar system move round the sun on nearly flat orbits.");
        }
        printer.EndDoc();
        const forms::PrintOutcome& r = printer.last_outcome();
        if (!r.ok()) state.SkipWithError(r.message.c_str());
        std::filesystem::remove(r.where);
    }
    printer.reset();
    user::reset();
    display::stop();
    ::setenv("PATH", saved_path.c_str(), 1);
}
BENCHMARK(BM_PrinterObjectTwentyPagesOfTextLines)->Unit(benchmark::kMillisecond);

void BM_OpenFilmAndFirstFrame(benchmark::State& state) {
    const std::string& film = big_film();
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(film)) / (1 << 20);
    // An open takes blocks of a few hundred kilobytes of heap and gives them back. Left to
    // itself, the C library hands them back to the system or keeps them by thresholds that it
    // raises as large blocks are freed, so that the pages faulted in again at each open (130 to
    // 230 of them) followed what the process had freed before, not the film. The thresholds are
    // fixed above those blocks, where a program that has freed larger blocks has them: each
    // open is timed on the heap the one before left. Last in the program, so that the
    // benchmarks before it run on the heap as it comes.
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    mallopt(M_TRIM_THRESHOLD, 8 << 20);
    for (auto _ : state) {
        auto decoder = services::MediaDecoder::open(film);
        services::VideoFrame frame;
        if (!decoder || !decoder->video_frame_at(0, frame)) state.SkipWithError("film did not open");
        benchmark::DoNotOptimize(frame.pixels.data());
    }
}
BENCHMARK(BM_OpenFilmAndFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
