// Media and print services: opening a 10 MB film and showing its first frame (goal:
// under 50 ms), and a 20-page print job drawn into a PDF and saved (goal: under 1 s).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/services/media.h"
#include "platform/services/print_job.h"
#include "platform/services/tests/media_fixtures.h"
#include "platform/services/tests/test_support.h"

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

void BM_OpenFilmAndFirstFrame(benchmark::State& state) {
    const std::string& film = big_film();
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(film)) / (1 << 20);
    for (auto _ : state) {
        auto decoder = services::MediaDecoder::open(film);
        services::VideoFrame frame;
        if (!decoder || !decoder->video_frame_at(0, frame)) state.SkipWithError("film did not open");
        benchmark::DoNotOptimize(frame.pixels.data());
    }
}
BENCHMARK(BM_OpenFilmAndFirstFrame)->Unit(benchmark::kMillisecond);

void BM_TwentyPagePrintJob(benchmark::State& state) {
    const std::string folder = scratch() / "Documents";
    for (auto _ : state) {
        services::PrintSettings settings;
        settings.paper = services::paper_a4();
        settings.to_file = true;
        settings.documents_folder = folder;
        settings.document_name = "Bench";
        services::PrintJob job(settings);
        for (int page = 0; page < 20; ++page) {
            if (page > 0) job.new_page();
            cairo_t* cr = job.page();
            cairo_select_font_face(cr, "Liberation Serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
            cairo_set_font_size(cr, 100);
            for (int line = 0; line < 50; ++line) {
                cairo_move_to(cr, 0, 120 + line * 125);
                cairo_show_text(cr, "The planets of the solar system move round the sun on nearly flat orbits.");
            }
            cairo_rectangle(cr, 0, 0, job.printable_width_px(), job.printable_height_px());
            cairo_stroke(cr);
        }
        services::PrintResult r = job.end_doc();
        if (!r.ok()) state.SkipWithError(r.message.c_str());
        std::filesystem::remove(r.where);
    }
}
BENCHMARK(BM_TwentyPagePrintJob)->Unit(benchmark::kMillisecond);

}  // namespace
