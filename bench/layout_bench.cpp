// The page viewer's window work on the sample book, headless: one whole-window layout on an
// unchanged screen, and a 640 x 480 JPEG shown as a page's picture element (true colour and
// 256 colours).
// Absolute timings: no peer or floor runs beside them in the same run.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/sample_viewer.h"
#include "chrome/chapter_form.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "viewer/viewer_state.h"

namespace {

// The book with a page of pictures open.
class PicturePage : public SampleBookViewer {
  public:
    explicit PicturePage(int bits) : SampleBookViewer("tolvar99_layout_bench", {800, 600, bits, 15}) {
        GOTO_TOPIC("Zoom Gallery: Wide and Tall Pictures", 0);
        screen().advance(20);
    }
};

void BM_WindowLayout(benchmark::State& state) {
    PicturePage book(32);
    chapter_form& m = chapter();
    for (auto _ : state) m.Form_Resize();
}
BENCHMARK(BM_WindowLayout)->Unit(benchmark::kMicrosecond);

void show_photo(benchmark::State& state, int bits) {
    PicturePage book(bits);
    chapter_form& m = chapter();
    for (auto _ : state) {
        PictureFile = "photo.jpg";
        std::string file = PictureFile;
        m.SHOW_MEDIA_ITEM(file);
    }
}

void BM_ShowPictureTrueColour(benchmark::State& state) {
    show_photo(state, 32);
}
BENCHMARK(BM_ShowPictureTrueColour)->Unit(benchmark::kMillisecond);

void BM_ShowPicture256Colours(benchmark::State& state) {
    show_photo(state, 8);
}
BENCHMARK(BM_ShowPicture256Colours)->Unit(benchmark::kMillisecond);

}  // namespace
