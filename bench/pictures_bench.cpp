// The picture pane on the sample book, headless on a 1024 x 768 screen: "Next Image" on a page
// of three 1024 x 768 JPEG pictures, from the button's release to the next picture painted,
// and the full-screen view of a 640 x 480 picture, from the command to the view shown.
// Absolute timings: no peer or floor runs beside them in the same run.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/sample_viewer.h"
#include "chrome/chapter_form.h"
#include "chrome/chrome_state.h"
#include "media/fullscreen.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "tests/support/harness.h"
#include "viewer/viewer_state.h"

namespace {

// The program on the sample book on a 1024 x 768 screen, the three-picture page's pictures
// and Saturn's replaced by large JPEG files.
class Viewer : public SampleBookViewer {
  public:
    Viewer() : SampleBookViewer("tolvar99_pictures_bench", {1024, 768, 32, 15}) {
        auto& scratch = chapter().forqt;
        const COLORREF colours[] = {0x00406080, 0x00804020, 0x00208040};
        int i = 0;
        for (const char* name : {"telescope.jpg", "eclipse.jpg", "comet.jpg", "saturn.jpg"}) {
            const bool small = std::string(name) == "saturn.jpg";
            scratch.Init(24, small ? 640 : 1024, small ? 480 : 768, colours[i++ % 3]);
            scratch.SelectLeft = 100;
            scratch.SelectTop = 100;
            scratch.SelectWidth = 300;
            scratch.SelectHeight = 200;
            scratch.FillColor = 0x00F0F0F0;
            scratch.FillStyle = 0;
            scratch.Rect();
            scratch.FileName = PictureDir + name;
            scratch.ImageFormat = 0;
            scratch.Store();
        }
        scratch.Clear();
    }
};

void BM_NextImageOfLargePictures(benchmark::State& state) {
    Viewer v;
    chapter_form& m = chapter();
    std::string title = "Zoom Gallery: Three Pictures";
    GOTO_TOPIC(title, 0);
    v.screen().advance(20);
    for (auto _ : state) {
        state.PauseTiming();
        PressedButton = "nextpic";
        state.ResumeTiming();
        m.picbar_mouseup(1, 0, 1, 1);
        v.screen().pump();  // the new picture painted
    }
    state.counters["width"] = double(m.picbuf1.Xresolution.get());
}
BENCHMARK(BM_NextImageOfLargePictures)->Unit(benchmark::kMillisecond);

void BM_FullScreenView(benchmark::State& state) {
    Viewer v;
    std::string title = "Saturn";
    GOTO_TOPIC(title, 0);
    v.screen().advance(20);
    for (auto _ : state) {
        v.screen().on_modal("fullscreen", [](forms::Form& f) { f.unload(); });
        SHOW_PICTURE_FULL_SCREEN();
    }
    state.counters["width"] = double(chapter().picbuf1.Xresolution.get());
}
BENCHMARK(BM_FullScreenView)->Unit(benchmark::kMillisecond);

}  // namespace
