// Image engine: decoding a 1600 x 1200 JPEG (against djpeg on the same file, in the
// same run), loading a 1024 x 768 24-bit BMP, and reducing a 640 x 480 photo-like
// picture to 256 colours.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>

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

double our_jpeg_seconds = 0;

void JpegDecode1600x1200(benchmark::State& state) {
    const auto& bytes = jpeg_file();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(qz::decode_jpeg(bytes));
    our_jpeg_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                       static_cast<double>(state.iterations());
}
BENCHMARK(JpegDecode1600x1200)->Unit(benchmark::kMillisecond);

// Runs djpeg on `path` (to /dev/null) and waits; false when it cannot be started.
bool run_djpeg(const std::string& path) {
    char* argv[] = {const_cast<char*>("djpeg"), const_cast<char*>("-outfile"), const_cast<char*>("/dev/null"),
                    const_cast<char*>(path.c_str()), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "djpeg", nullptr, nullptr, argv, environ) != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return true;
}

// djpeg decoding the same file. Each run also pays for starting a process, so the same
// number of runs on a 1 x 1 JPEG is timed as well and taken off: "djpeg_decode_ms" is
// djpeg's own decoding, "ours_vs_djpeg" our time over that (like for like).
void DjpegSameFile(benchmark::State& state) {
    const fs::path file = write_temp("bench.jpg", jpeg_file());
    const fs::path tiny = write_temp("bench_1x1.jpg", qz::encode_jpeg(photo(1, 1), 85));
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (!run_djpeg(file.string())) {
            state.SkipWithError("djpeg is not installed");
            break;
        }
    }
    const double runs = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    const double whole =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
    start = std::chrono::steady_clock::now();
    for (benchmark::IterationCount k = 0; k < state.iterations(); ++k) run_djpeg(tiny.string());
    const double spawn =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
    const double decode = std::max(whole - spawn, 1e-6);
    state.counters["djpeg_spawn_ms"] = spawn * 1e3;
    state.counters["djpeg_decode_ms"] = decode * 1e3;
    if (our_jpeg_seconds > 0) state.counters["ours_vs_djpeg"] = our_jpeg_seconds / decode;
    fs::remove(file);
    fs::remove(tiny);
}
BENCHMARK(DjpegSameFile)->Unit(benchmark::kMillisecond);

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

}  // namespace
