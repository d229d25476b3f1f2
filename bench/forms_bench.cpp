// Form run time: the memory a form of 100 labels and buttons holds, and the time to
// paint and compose an 800 x 600 screen of 50 controls.
// Absolute timings: no peer or floor runs beside them in the same run.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/smoke.h"
#include "platform/display/display.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/gdi/surface.h"
#include "platform/user/user.h"

namespace {

// Bytes the allocator has handed out and not got back (heap plus mapped blocks).
long allocated_bytes() {
    struct mallinfo2 m = mallinfo2();
    return static_cast<long>(m.uordblks + m.hblkhd);
}

long resident_bytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4096;
}

// A form of `n` controls in rows: labels and buttons in turn (and a few text boxes and
// lists when `mixed`).
class GridForm : public forms::Form {
  public:
    GridForm(int n, bool mixed) : Form("grid") {
        for (int i = 0; i < n; ++i) {
            std::string name = "C" + std::to_string(i);
            if (mixed && i % 5 == 2)
                controls_.push_back(std::make_unique<forms::TextBox>(this, name));
            else if (mixed && i % 5 == 4)
                controls_.push_back(std::make_unique<forms::ListBox>(this, name));
            else if (i % 2)
                controls_.push_back(std::make_unique<forms::CommandButton>(this, name));
            else
                controls_.push_back(std::make_unique<forms::Label>(this, name));
        }
    }

  protected:
    void design() override {
        BorderStyle = forms::vbBSNone;
        Move(0, 0, 800 * 15, 600 * 15);
        BackColor = RGB(192, 192, 192);
        int i = 0;
        for (auto& c : controls_) {
            int col = i % 10, row = i / 10;
            c->Move(float((10 + col * 78) * 15), float((10 + row * 58) * 15), float(72 * 15), float(50 * 15));
            if (auto* l = dynamic_cast<forms::Label*>(c.get())) l->Caption = "Label " + std::to_string(i);
            if (auto* b = dynamic_cast<forms::CommandButton*>(c.get()))
                b->Caption = "Button " + std::to_string(i);
            if (auto* t = dynamic_cast<forms::TextBox*>(c.get())) t->Text = "Text " + std::to_string(i);
            if (auto* l = dynamic_cast<forms::ListBox*>(c.get()))
                for (int k = 0; k < 4; ++k) l->AddItem("Item " + std::to_string(k));
            ++i;
        }
    }

  private:
    std::vector<std::unique_ptr<forms::Control>> controls_;
};

void start_screen() {
    display::Settings s;
    s.width = 800;
    s.height = 600;
    display::start("headless", s);
}

void BM_FormOf100LabelsAndButtons(benchmark::State& state) {
    start_screen();
    long resident = 0, allocated = 0, surfaces = 0;
    for (auto _ : state) {
        long resident_before = resident_bytes();
        long allocated_before = allocated_bytes();
        long surfaces_before = gdi::Surface::live_count();
        auto f = std::make_unique<GridForm>(100, false);
        f->Show();
        user::do_events();
        // What the shown form holds: the largest of the iterations (later ones reuse pages).
        resident = std::max(resident, resident_bytes() - resident_before);
        allocated = std::max(allocated, allocated_bytes() - allocated_before);
        // Labels and buttons keep no drawing: only the form's window holds a surface.
        surfaces = std::max(surfaces, gdi::Surface::live_count() - surfaces_before);
        f->unload();
        f.reset();
        user::do_events();
    }
    state.counters["resident_bytes"] = static_cast<double>(resident);
    state.counters["allocated_bytes"] = static_cast<double>(allocated);
    state.counters["surfaces"] = static_cast<double>(surfaces);
    display::stop();
}
BENCHMARK(BM_FormOf100LabelsAndButtons)->Iterations(bench_iterations(3))->Unit(benchmark::kMillisecond);

void BM_Compose800x600With50Controls(benchmark::State& state) {
    start_screen();
    auto f = std::make_unique<GridForm>(50, true);
    f->Show();
    user::do_events();
    for (auto _ : state) {
        // Everything repaints and the screen is composed again.
        user::invalidate_all(f->window());
        user::invalidate_screen();
        user::do_events();
        user::compose_screen();
    }
    f->unload();
    f.reset();
    display::stop();
}
BENCHMARK(BM_Compose800x600With50Controls)->Unit(benchmark::kMillisecond);

}  // namespace
