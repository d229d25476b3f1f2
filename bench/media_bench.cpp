// The page film and the media timer on the sample book, headless: the request on the movie
// channel to the placed movie window with its first frame drawn, for a 10 MB film (goal:
// 60 ms), and one tick of the media timer on a timed documentary page (goal: 50 µs; it runs
// every 10 ms).
// Absolute timings: no peer or floor runs beside them in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/sample_viewer.h"
#include "chrome/chapter_form.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/paths.h"
#include "platform/services/tests/media_fixtures.h"
#include "projects/projects_state.h"
#include "shell/dialog_frame.h"
#include "shell/named_words.h"
#include "shell/program_reset.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "shell/topic_opener.h"
#include "tests/support/harness.h"
#include "viewer/viewer_state.h"

namespace {

namespace fs = std::filesystem;

class Viewer : public SampleBookViewer {
  public:
    Viewer() : SampleBookViewer("tolvar99_media_bench", {800, 600, 32, 15}) {}
    fs::path movies() const { return root() / "tolvar99" / "movies"; }
};

void BM_TrigToPlacedFilm(benchmark::State& state) {
    Viewer v;
    // 46 uncompressed 320 x 240 frames with a sound track: a little over 10 MB.
    const fs::path film = v.movies() / "big.avi";
    services::testing::write_avi(film.string(), 46, 320, 240, 15, true);
    state.counters["file_MB"] = static_cast<double>(fs::file_size(film)) / (1 << 20);
    std::string title = "Zoom Gallery: Film of Orbits";
    GOTO_TOPIC(title, 0);
    v.screen().advance(20);
    MediaFile = "big.avi";
    chapter_form& m = chapter();
    for (auto _ : state) {
        m.Label4.Caption = shell::word(MovieRequest::page_movie);
        v.screen().pump();  // the placed window paints its first frame
    }
}
BENCHMARK(BM_TrigToPlacedFilm)->Unit(benchmark::kMillisecond);

void BM_MediaTimerTickOnATimedPage(benchmark::State& state) {
    Viewer v;
    std::string title = "Zoom Gallery: Three Pictures";
    GOTO_TOPIC(title, 0);
    v.screen().advance(20);
    MediaFile = "0";
    TourRunning = 1;
    StepDuration = 1000000;
    StepStartTick = static_cast<int32_t>(GetTickCount());
    LastTick = StepStartTick;
    chapter_form& m = chapter();
    for (auto _ : state) m.Timer3_Timer();
    TourRunning = 0;
}
BENCHMARK(BM_MediaTimerTickOnATimedPage)->Unit(benchmark::kMicrosecond);

}  // namespace
