// Image control: loading a 1024 x 768 24-bit BMP into a shown image control, and the
// memory one loaded image holds. Every allocation of the process is counted, so
// "held_per_pixel_byte" (the bytes still allocated after Load and after the control
// has drawn, over the image's pixel bytes) is about 1 when the control keeps one copy
// of the pixels and about 2 or more when it keeps another.
// Absolute timings: no peer or floor runs beside them in the same run.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>

#include "imagecontrol/control/picbuf.h"
#include "platform/display/display.h"
#include "platform/forms/form.h"
#include "platform/user/user.h"

namespace {
std::atomic<int64_t> live_bytes{0};

void* counted_alloc(size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (p) live_bytes += static_cast<int64_t>(malloc_usable_size(p));
    return p;
}
void counted_free(void* p) {
    if (!p) return;
    live_bytes -= static_cast<int64_t>(malloc_usable_size(p));
    std::free(p);
}
}  // namespace

void* operator new(size_t n) {
    if (void* p = counted_alloc(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t n) {
    return operator new(n);
}
void* operator new(size_t n, const std::nothrow_t&) noexcept {
    return counted_alloc(n);
}
void* operator new[](size_t n, const std::nothrow_t&) noexcept {
    return counted_alloc(n);
}
void operator delete(void* p) noexcept {
    counted_free(p);
}
void operator delete[](void* p) noexcept {
    counted_free(p);
}
void operator delete(void* p, size_t) noexcept {
    counted_free(p);
}
void operator delete[](void* p, size_t) noexcept {
    counted_free(p);
}

namespace {

namespace fs = std::filesystem;

class PicForm : public forms::Form {
  public:
    PicForm() : forms::Form("picform") {}
    qz::Picbuf Picbuf1{this, "Picbuf1"};

  protected:
    void design() override {
        Move(0, 0, 9000, 7000);
        Picbuf1.Move(150, 150, 6000, 5000);
    }
};

void put16(std::ofstream& out, uint16_t v) {
    out.put(char(v & 0xFF)).put(char(v >> 8));
}
void put32(std::ofstream& out, uint32_t v) {
    put16(out, uint16_t(v & 0xFFFF)), put16(out, uint16_t(v >> 16));
}

// A 24-bit bottom-up BMP with a gradient.
fs::path write_bmp(int w, int h) {
    const fs::path p = fs::temp_directory_path() / (std::to_string(::getpid()) + "_control_bench.bmp");
    const uint32_t stride = (uint32_t(w) * 3 + 3) & ~3u;
    std::ofstream out(p, std::ios::binary);
    out.write("BM", 2);
    put32(out, 54 + stride * h), put32(out, 0), put32(out, 54);
    put32(out, 40), put32(out, w), put32(out, h), put16(out, 1), put16(out, 24);
    put32(out, 0), put32(out, stride * h), put32(out, 2835), put32(out, 2835), put32(out, 0), put32(out, 0);
    std::vector<char> row(stride);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            row[3 * x] = char(x), row[3 * x + 1] = char(y), row[3 * x + 2] = char(x + y);
        out.write(row.data(), stride);
    }
    return p;
}

void ControlLoad1024x768x24(benchmark::State& state) {
    const fs::path file = write_bmp(1024, 768);
    user::reset();
    display::start("headless", display::Settings{});
    PicForm& form = forms::form<PicForm>();
    form.Show();
    user::do_events();
    qz::Picbuf& pb = form.Picbuf1;
    pb.FileName = file.string();

    const int64_t before = live_bytes;
    pb.Load();
    const int64_t after_load = live_bytes;
    pb.Refresh();
    user::do_events();
    const int64_t after_shown = live_bytes;
    const double pixel_bytes = static_cast<double>(pb.image().bits_size());

    for (auto _ : state) pb.Load();

    state.counters["pixel_MB"] = pixel_bytes / (1 << 20);
    state.counters["held_per_pixel_byte"] = static_cast<double>(after_load - before) / pixel_bytes;
    state.counters["held_per_pixel_byte_shown"] = static_cast<double>(after_shown - before) / pixel_bytes;
    forms::reset_all_forms();
    user::reset();
    display::stop();
    fs::remove(file);
}
BENCHMARK(ControlLoad1024x768x24)->Unit(benchmark::kMillisecond);

// The main window's background on a wide screen: an 800 x 600 texture loaded, a hollow
// rectangle drawn around it, and the result taken as a picture. Done once on a shown
// control, as a window does it: the control keeps every picture it hands out until it goes,
// so each round gets a control of its own (made and shown outside the timing), not a control
// holding the pictures of all the rounds before.
void ControlOutlineAndPicture800x600x24(benchmark::State& state) {
    const fs::path file = write_bmp(800, 600);
    user::reset();
    display::start("headless", display::Settings{});
    for (auto _ : state) {
        state.PauseTiming();
        forms::release<PicForm>();
        forms::collect_released_forms();
        PicForm& form = forms::form<PicForm>();
        form.Show();
        user::do_events();
        qz::Picbuf& pb = form.Picbuf1;
        pb.FileName = file.string();
        state.ResumeTiming();
        pb.Load();
        pb.FillStyle = 1;
        pb.SelectLeft = 0;
        pb.SelectTop = 0;
        pb.SelectWidth = 800;
        pb.SelectHeight = 600;
        pb.ForeColor = 0;
        pb.DrawStyle = 0;
        pb.Rect();
        benchmark::DoNotOptimize(pb.Picture.get());
    }
    forms::reset_all_forms();
    user::reset();
    display::stop();
    fs::remove(file);
}
BENCHMARK(ControlOutlineAndPicture800x600x24)->Unit(benchmark::kMillisecond);

}  // namespace
