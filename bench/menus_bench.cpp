// The popup menus on the headless screen: building the whole tree, opening a menu by key
// with all its items painted, and what the menu hook adds to a message of the main window.
// Absolute timings: no peer or floor runs beside them in the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "chrome/chapter_form.h"
#include "menus/menu_tree.h"
#include "menus/menus_state.h"
#include "menus/subclass_engine.h"
#include "shell/program_reset.h"
#include "tests/support/harness.h"

namespace {

forms::harness::Program& screen() {
    static auto* p = [] {
        program::reset();
        auto* s = new forms::harness::Program();  // the headless screen, kept to the end
        chapter().CreateMenus2();
        std::atexit([] { program::reset(); });  // the forms go before the run time's tables
        return s;
    }();
    return *p;
}

void BM_CreateMenus2(benchmark::State& state) {
    screen();
    chapter_form& c = chapter();
    for (auto _ : state) c.CreateMenus2();
    state.counters["items"] = static_cast<double>(MenuItems.size());
}
BENCHMARK(BM_CreateMenus2)->Unit(benchmark::kMicrosecond);

// Opens the help menu at a point, paints its seven items and closes it.
void BM_OpenMenuByKeyAndPaint(benchmark::State& state) {
    auto& p = screen();
    chapter_form& c = chapter();
    if (!c.MnuClass) c.CreateMenus2();
    if (!c.MnuSubClass) c.SetMessages();
    for (auto _ : state) {
        p.while_menu_open([] {});
        c.ShowMenu(menus::menu_key(5), 1500, 750);
    }
}
BENCHMARK(BM_OpenMenuByKeyAndPaint)->Unit(benchmark::kMicrosecond);

LRESULT plain_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    return m == WM_USER ? static_cast<LRESULT>(wp + 1) : DefWindowProcA(h, m, wp, lp);
}

HWND bench_window() {
    screen();
    user::WindowSpec spec;
    spec.proc = &plain_proc;
    return user::create_window(spec);
}

// A message to a window without a hook, and the same with the menu hook attached.
void BM_MessageWithoutHook(benchmark::State& state) {
    HWND w = bench_window();
    WPARAM n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(SendMessageA(w, WM_USER, ++n, 0));
    DestroyWindow(w);
}
BENCHMARK(BM_MessageWithoutHook);

void BM_MessageThroughMenuHook(benchmark::State& state) {
    HWND w = bench_window();
    auto hook = menus::dwSubClass::create();
    for (UINT m : {WM_COMMAND, WM_DRAWITEM, WM_MEASUREITEM}) hook->AddMessage(m);
    hook->WndMessage = [](HWND, int32_t& Msg, WPARAM& wp, LPARAM& lp, LRESULT& retval, bool& nodef) {
        if (menus::DISPATCH_MENU_MESSAGE(Msg, wp, lp, retval, nodef)) nodef = true;
    };
    hook->HwndParam(w);
    WPARAM n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(SendMessageA(w, WM_USER, ++n, 0));
    hook->HwndParam(nullptr);
    DestroyWindow(w);
}
BENCHMARK(BM_MessageThroughMenuHook);

}  // namespace
