// The window layer's loop: an empty do_events, and painting plus composing an
// 800 x 600 screen of 50 child windows.
// Absolute timings: no peer or floor runs beside them in the same run.
#include <benchmark/benchmark.h>

#include "platform/display/display.h"
#include "platform/gdi/gdi.h"

namespace {

LRESULT painting_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        RECT r;
        GetClientRect(h, &r);
        HBRUSH b = CreateSolidBrush(RGB(40, 80, 160));
        FillRect(dc, &r, b);
        DeleteObject(b);
        EndPaint(h, &ps);
        return 0;
    }
    return DefWindowProcA(h, m, wp, lp);
}

HWND make(HWND parent, int x, int y, int w, int h) {
    user::WindowSpec s;
    s.style = WS_VISIBLE | (parent ? WS_CHILD : WS_POPUP);
    s.parent = parent;
    s.x = x;
    s.y = y;
    s.width = w;
    s.height = h;
    s.proc = painting_proc;
    s.background = RGB(192, 192, 192);
    return user::create_window(s);
}

void BM_DoEventsWithNothingPending(benchmark::State& state) {
    display::start("headless", display::Settings{800, 600, 32, 15});
    HWND top = make(nullptr, 0, 0, 800, 600);
    SetTimer(top, 1, 1000, nullptr);  // a timer that is not due
    user::do_events();
    for (auto _ : state) user::do_events();
    user::reset();
    display::stop();
}
BENCHMARK(BM_DoEventsWithNothingPending);

void BM_PaintAndCompose50Children(benchmark::State& state) {
    display::start("headless", display::Settings{800, 600, 32, 15});
    HWND top = make(nullptr, 0, 0, 800, 600);
    for (int i = 0; i < 50; ++i) make(top, (i % 10) * 80 + 5, (i / 10) * 120 + 5, 70, 100);
    user::do_events();
    for (auto _ : state) {
        user::invalidate_all(top);
        user::invalidate_screen();
        user::do_events();
    }
    user::reset();
    display::stop();
}
BENCHMARK(BM_PaintAndCompose50Children)->Unit(benchmark::kMillisecond);

}  // namespace
