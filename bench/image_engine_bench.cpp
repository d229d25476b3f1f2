// Image engine: decoding a 1600 x 1200 JPEG (alone, and against djpeg on the same file in
// the same run), loading a 1024 x 768 24-bit BMP, and reducing a 640 x 480 photo-like
// picture to 256 colours.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "bench/interleaved.h"
#include "bench/smoke.h"
#include "imagecontrol/engine/image_file.h"
#include "imagecontrol/engine/processing.h"
#include "imagecontrol/engine/zcolor.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A photo-like picture: soft gradients, a few shapes and fine grain.
qz::ZImage photo(int32_t w, int32_t h) {
    qz::ZImage img;
    img.create(w, h, 24);
    uint32_t seed = 7;
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* p = img.row(y);
        for (int32_t x = 0; x < w; ++x) {
            seed = seed * 1664525 + 1013904223;
            const int grain = static_cast<int>((seed >> 24) % 9) - 4;
            const double u = double(x) / w, v = double(y) / h;
            const double sky = 0.5 + 0.5 * std::sin(u * 5.0 + v * 3.0);
            const bool sun = (u - 0.7) * (u - 0.7) + (v - 0.3) * (v - 0.3) < 0.02;
            const int r = std::clamp(static_cast<int>(sun ? 250 : 80 + 120 * sky * v) + grain, 0, 255);
            const int g = std::clamp(static_cast<int>(sun ? 220 : 60 + 150 * (1 - v) * sky) + grain, 0, 255);
            const int b = std::clamp(static_cast<int>(sun ? 120 : 200 - 140 * v + 30 * sky) + grain, 0, 255);
            p[3 * x] = static_cast<uint8_t>(b), p[3 * x + 1] = static_cast<uint8_t>(g),
                  p[3 * x + 2] = static_cast<uint8_t>(r);
        }
    }
    return img;
}

fs::path write_temp(const char* name, const std::vector<uint8_t>& bytes) {
    const fs::path p = fs::temp_directory_path() / (std::to_string(::getpid()) + "_" + name);
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return p;
}

const std::vector<uint8_t>& jpeg_file() {
    static const std::vector<uint8_t> bytes = qz::encode_jpeg(photo(1600, 1200), 85);
    return bytes;
}

// Decoding from memory: the decoder alone.
void JpegDecode1600x1200_FromMemory(benchmark::State& state) {
    const auto& bytes = jpeg_file();
    for (auto _ : state) benchmark::DoNotOptimize(qz::decode_jpeg(bytes));
}
BENCHMARK(JpegDecode1600x1200_FromMemory)->Unit(benchmark::kMillisecond);

// Runs djpeg on `in` with BMP output to `out` and waits; false when it cannot be started
// or fails.
bool run_djpeg(const std::string& in, const std::string& out) {
    char* argv[] = {const_cast<char*>("djpeg"),    const_cast<char*>("-bmp"),
                    const_cast<char*>("-outfile"), const_cast<char*>(out.c_str()),
                    const_cast<char*>(in.c_str()), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "djpeg", nullptr, nullptr, argv, environ) != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BmpLoad1024x768x24(benchmark::State& state) {
    const fs::path file = write_temp("bench.bmp", qz::encode_bmp(photo(1024, 768)));
    for (auto _ : state) benchmark::DoNotOptimize(qz::load_image(file, qz::ImageFormatByExtension));
    fs::remove(file);
}
BENCHMARK(BmpLoad1024x768x24)->Unit(benchmark::kMillisecond);

void ReduceColors640x480To256(benchmark::State& state) {
    const qz::ZImage src = photo(640, 480);
    const bool dither = state.range(0) != 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(qz::ZColor::reduce_colors(src, 256, {true, dither, dither}));
}
BENCHMARK(ReduceColors640x480To256)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Ours against djpeg, like for like. Both read the same 1600 x 1200 JPEG file and make the
// same picture: 24-bit BGR rows, bottom-up, each padded to 4 bytes (djpeg -bmp; our
// load_image gives that DIB), checked equal pixel for pixel before timing. djpeg writes
// its BMP to /dev/null. Every large block of ours comes from fresh pages (no reuse of the
// last iteration's heap), as a new djpeg process gets. Each iteration runs ours, djpeg on
// the file and djpeg on a 1 x 1 JPEG (its process start and set-up), in turns. It runs last: the allocator
// setting stays for the process. The benchmark's time is ours; "djpeg_decode_ms" is the median of djpeg's
// time less its start in the same run, "ours_vs_djpeg" the median of ours over that, run by run (by wall
// and by CPU time).
void JpegLoad1600x1200_VsDjpeg(benchmark::State& state) {
    const fs::path file = write_temp("bench.jpg", jpeg_file());
    const fs::path tiny = write_temp("bench_1x1.jpg", qz::encode_jpeg(photo(1, 1), 85));
    const fs::path check = fs::temp_directory_path() / (std::to_string(::getpid()) + "_djpeg.bmp");
    struct Cleanup {
        std::vector<fs::path> files;
        ~Cleanup() {
            std::error_code ec;
            for (const auto& f : files) fs::remove(f, ec);
        }
    } cleanup{{file, tiny, check}};

    if (!run_djpeg(file.string(), check.string())) {
        state.SkipWithError("djpeg is not installed or failed");
        return;
    }
    {
        const qz::ZImage theirs = qz::load_image(check, qz::ImageFormatByExtension);
        const qz::ZImage ours = qz::load_image(file, qz::ImageFormatByExtension);
        bool same = ours.width() == theirs.width() && ours.height() == theirs.height() && ours.bits() == 24 &&
                    theirs.bits() == 24;
        for (int32_t y = 0; same && y < ours.height(); ++y)
            same = std::memcmp(ours.row(y), theirs.row(y), static_cast<size_t>(ours.width()) * 3) == 0;
        if (!same) {
            state.SkipWithError("djpeg's picture differs from ours");
            return;
        }
    }

    // Large blocks always mapped afresh and given back when freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    const std::string in = file.string(), in_tiny = tiny.string();
    const InterleavedTimes t =
        run_interleaved(state, {{"our load",
                                 [&] {
                                     qz::ZImage img = qz::load_image(file, qz::ImageFormatByExtension);
                                     benchmark::DoNotOptimize(img.row(0));
                                     return !img.is_empty();
                                 }},
                                {"djpeg", [&] { return run_djpeg(in, "/dev/null"); }},
                                {"djpeg on 1 x 1", [&] { return run_djpeg(in_tiny, "/dev/null"); }}});
    if (t.runs == 0) return;
    // djpeg's decoding in each run: its time on the file less its time on 1 x 1 in that run.
    auto decoding = [&](const std::vector<std::vector<double>>& samples) {
        std::vector<double> d;
        for (size_t i = 0; i < samples[1].size(); ++i)
            d.push_back(std::max(samples[1][i] - samples[2][i], 1e-9));
        return d;
    };
    state.counters["djpeg_ms"] = t.median_ms(1);
    state.counters["djpeg_start_ms"] = t.median_ms(2);
    state.counters["djpeg_decode_ms"] = InterleavedTimes::median(decoding(t.samples)) * 1e3;
    state.counters["ours_vs_djpeg"] = InterleavedTimes::median_of_ratios(t.samples[0], decoding(t.samples));
    state.counters["ours_vs_djpeg_cpu"] =
        InterleavedTimes::median_of_ratios(t.cpu_samples[0], decoding(t.cpu_samples));
}
BENCHMARK(JpegLoad1600x1200_VsDjpeg)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench_iterations(60));

}  // namespace
