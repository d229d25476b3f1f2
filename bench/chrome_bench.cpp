// The main window's chrome on the sample book, headless: the contents screen shown from a
// page (true colour and 256 colours), one rollover step, a hover on the chapter bar up to its
// tip, and the toolbar's dressing without its closing layout.
// Absolute timings: no peer or floor runs beside them in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/sample_viewer.h"
#include "chrome/chapter_form.h"
#include "chrome/chrome_state.h"
#include "chrome/toolbar.h"
#include "platform/runtime/error.h"
#include "platform/runtime/paths.h"
#include "shell/dialog_frame.h"
#include "shell/program_reset.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "shell/topic_opener.h"
#include "tests/support/harness.h"

namespace {

namespace fs = std::filesystem;

// The program on the sample book on an 800 x 600 headless screen of the given depth.
class Viewer : public SampleBookViewer {
  public:
    explicit Viewer(int bits) : SampleBookViewer("tolvar99_chrome_bench", {800, 600, bits, 15}) {}
};

void contents_from_page(benchmark::State& state, int bits) {
    Viewer v(bits);
    chapter_form& m = chapter();
    for (auto _ : state) {
        state.PauseTiming();
        std::string title = "Bach, Johann Sebastian";
        GOTO_TOPIC(title, 0);
        v.screen().pump();
        m.tcontents.Visible = false;
        state.ResumeTiming();
        m.return_to_mousedown(1, 0, 0, 0);
    }
}

void BM_ContentsScreenTrueColour(benchmark::State& state) {
    contents_from_page(state, 32);
}
BENCHMARK(BM_ContentsScreenTrueColour)->Unit(benchmark::kMillisecond);

void BM_ContentsScreen256Colours(benchmark::State& state) {
    contents_from_page(state, 8);
}
BENCHMARK(BM_ContentsScreen256Colours)->Unit(benchmark::kMillisecond);

// One rollover step: from one item to the next, the first restored and the second lit.
void BM_RolloverStep(benchmark::State& state) {
    Viewer v(32);
    chapter_form& m = chapter();
    auto centre = [&m](int i) {
        forms::Shape& a = m.cborder(static_cast<int16_t>(i));
        return std::pair<float, float>{a.Left + a.Width / 2, a.Top + a.Height / 2};
    };
    const auto a = centre(0), b = centre(2);
    bool flip = false;
    for (auto _ : state) {
        const auto& p = flip ? a : b;
        m.tcontents_mousemove(0, 0, p.first, p.second);
        flip = !flip;
    }
}
BENCHMARK(BM_RolloverStep)->Unit(benchmark::kMicrosecond);

// A hover that moves to another chapter-bar button and shows its tip.
void BM_HoverToTip(benchmark::State& state) {
    Viewer v(32);
    chapter_form& m = chapter();
    bool flip = false;
    for (auto _ : state) {
        m.sound_mousemove(0, 0, (flip ? 80 : 140) * 15.0f, 10 * 15.0f);
        flip = !flip;
    }
}
BENCHMARK(BM_HoverToTip)->Unit(benchmark::kMicrosecond);

// The toolbar dressed and placed, without the closing layout (a command is running).
void BM_BuildToolbar(benchmark::State& state) {
    Viewer v(32);
    BusyFlag = -1;
    for (auto _ : state) BUILD_TOOLBAR("yes");
    BusyFlag = 0;
}
BENCHMARK(BM_BuildToolbar)->Unit(benchmark::kMillisecond);

}  // namespace
