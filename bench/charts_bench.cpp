// Tables and charts on the headless screen: SHOW_CHART of a ten-row, five-series chart at
// 500 x 360 (goal: under 15 ms), alone and against gnuplot (Debian's gnuplot-nox) drawing
// the same chart; DRAW_TABLE's new display of a 1000-row, 8-column block (goal: under 15 ms)
// and a scroll redraw (goal: under 4 ms). The tables' timings are absolute: no peer or floor
// runs beside them (the previous version of the program is their floor in
// scripts/bench-compare). Each benchmark draws once before it times: the first chart or table
// loads the fonts and makes the canvas.
//
// gnuplot is timed as its users time it: one process that runs a script drawing a number of
// charts of the block (clustered bars, 500 x 360, the title, the value axis and the legend)
// into PNG files through cairo and ends, less a run of the same process that draws none; CPU
// from the system's account of the ended process (wait4).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/interleaved.h"
#include "bench/smoke.h"

#include "charts/charts.h"
#include "charts/charts_state.h"
#include "chrome/chapter_form.h"
#include "shell/program_reset.h"
#include "shell/shell_state.h"
#include "tests/support/harness.h"
#include "viewer/viewer_state.h"

namespace {

void prepare() {
    static auto* screen = new forms::harness::Program();  // the headless screen, kept to the end
    (void)screen;
    static bool done = false;
    if (done) return;
    done = true;
    program::reset();
    chapter();  // its load reads the settings
    TwipsPerPixel = 15;
    SmallPictures = 0;
    PageHeading = "Bench";
    PageFooter.clear();
}

// The values of the chart: ten rows of five series.
std::vector<std::vector<int>> chart_values() {
    std::vector<std::vector<int>> rows(10);
    for (int r = 0; r < 10; ++r)
        for (int s = 0; s < 5; ++s) rows[size_t(r)].push_back((r * 7 + s * 13) % 100);
    return rows;
}

std::string chart_block() {
    std::string b =
        "[CHART]\r\nheading=Ten rows\r\nrowcnt=10\r\nminx=0\r\nmaxx=100\r\nincrements=5\r\n"
        "yseries=5\r\nOne,Two,Three,Four,Five\r\n";
    const auto rows = chart_values();
    for (size_t r = 0; r < rows.size(); ++r) {
        b += "Row " + std::to_string(r + 1);
        for (int v : rows[r]) b += "," + std::to_string(v);
        b += "\r\n";
    }
    return b;
}

std::string table_block(int rows, int columns) {
    std::string b = "[TABLE]\r\n";
    for (int c = 1; c < columns; ++c) b += "\t";
    b += "\r\n";
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c < columns; ++c)
            b += (c ? "\t" : "") + ("Cell " + std::to_string(r) + "." + std::to_string(c));
        b += "\r\n";
    }
    return b;
}

void BM_ShowChart(benchmark::State& state) {
    prepare();
    PageText = "\\HBench\\h\\b\\p" + chart_block();
    // The first chart loads the fonts and makes the canvas: not timed, or the benchmark
    // would stop at that one slow iteration (it takes longer than the least time of a run).
    SHOW_CHART();
    for (auto _ : state) SHOW_CHART();
    state.counters["width"] = double(chapter().Picbuf2.Xresolution.get());
    state.counters["height"] = double(chapter().Picbuf2.Yresolution.get());
}
BENCHMARK(BM_ShowChart)->Unit(benchmark::kMillisecond);

namespace fs = std::filesystem;

// gnuplot drawing `charts` charts of the block into PNG files in `folder`; its CPU seconds
// from wait4. False when it could not run or failed.
bool gnuplot(const fs::path& folder, int charts, double& cpu) {
    const fs::path script = folder / ("charts" + std::to_string(charts) + ".gp");
    if (!fs::exists(script)) {
        std::ofstream gp(script);
        gp << "$data << EOD\n";
        const auto rows = chart_values();
        for (size_t r = 0; r < rows.size(); ++r) {
            gp << "\"Row " << r + 1 << "\"";
            for (int v : rows[r]) gp << " " << v;
            gp << "\n";
        }
        gp << "EOD\n"
              "set terminal pngcairo size 500,360\n"
              "set title 'Ten rows'\n"
              "set style data histograms\n"
              "set style histogram clustered gap 1\n"
              "set style fill solid border -1\n"
              "set yrange [0:100]\n"
              "set ytics 20\n"
              "set key outside right\n";
        for (int c = 0; c < charts; ++c)
            gp << "set output '" << (folder / ("chart" + std::to_string(c) + ".png")).string() << "'\n"
               << "plot $data using 2:xtic(1) title 'One', '' using 3 title 'Two', '' using 4 title 'Three', "
                  "'' using 5 title 'Four', '' using 6 title 'Five'\n";
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string home = "HOME=" + folder.string();
    std::vector<char*> env = {const_cast<char*>(home.c_str()), nullptr};
    std::string path = script.string();
    char* argv[] = {const_cast<char*>("gnuplot"), path.data(), nullptr};
    pid_t pid = -1;
    const bool spawned = posix_spawnp(&pid, "gnuplot", &actions, nullptr, argv, env.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return spawned && wait_for_program(pid, cpu);
}

// Ours and gnuplot drawing kCharts charts each, and gnuplot drawing none, in turns; the
// figures are per chart: medians of the runs and of the paired ratios.
void BM_ShowChart_VsGnuplot(benchmark::State& state) {
    constexpr int kCharts = 5;
    prepare();
    PageText = "\\HBench\\h\\b\\p" + chart_block();
    SHOW_CHART();
    const fs::path folder = fs::temp_directory_path() / ("tolvar-charts-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    double probe = 0;
    if (!gnuplot(folder, 1, probe) || !fs::exists(folder / "chart0.png")) {
        fs::remove_all(folder);
        state.SkipWithError("gnuplot is not installed (Debian package gnuplot-nox) or did not draw");
        return;
    }
    std::vector<double> drawing_cpu, starting_cpu;
    auto run_gnuplot = [&folder](int charts, std::vector<double>& cpu) {
        return [&folder, charts, &cpu] {
            double c = 0;
            const bool ok = gnuplot(folder, charts, c);
            cpu.push_back(c);
            return ok;
        };
    };
    const InterleavedTimes t = run_interleaved(state, {{"ours",
                                                        [] {
                                                            for (int c = 0; c < kCharts; ++c) SHOW_CHART();
                                                            return true;
                                                        }},
                                                       {"gnuplot", run_gnuplot(kCharts, drawing_cpu)},
                                                       {"gnuplot starting", run_gnuplot(0, starting_cpu)}});
    fs::remove_all(folder);
    if (t.runs == 0) return;
    InterleavedTimes per_chart;
    per_chart.samples.assign(2, {});
    per_chart.cpu_samples.assign(2, {});
    for (size_t i = 0; i < size_t(t.runs); ++i) {
        per_chart.samples[0].push_back(t.samples[0][i] / kCharts);
        per_chart.cpu_samples[0].push_back(t.cpu_samples[0][i] / kCharts);
        per_chart.samples[1].push_back((t.samples[1][i] - t.samples[2][i]) / kCharts);
        per_chart.cpu_samples[1].push_back((drawing_cpu[i] - starting_cpu[i]) / kCharts);
    }
    per_chart.runs = t.runs;
    per_chart.report_side(state, "ours", 0);
    per_chart.report_side(state, "gnuplot", 1);
    per_chart.report_ratio(state, "ours_vs_gnuplot", 0, 1);
    state.counters["gnuplot_starting_cpu_ms"] = InterleavedTimes::median(starting_cpu) * 1e3;
    state.counters["goal_ours_cpu_us"] = 15000;
}
BENCHMARK(BM_ShowChart_VsGnuplot)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench_iterations(15));

void BM_DrawTableNewDisplay(benchmark::State& state) {
    prepare();
    PageText = "\\HBench\\h\\b\\p" + table_block(1000, 8);
    BusyFlag = -1;
    DRAW_TABLE(0);  // the first, not timed
    for (auto _ : state) {
        BusyFlag = -1;
        DRAW_TABLE(0);
    }
    BusyFlag = 0;
    state.counters["rows"] = double(TableRowCount);
    state.counters["width"] = double(chapter().Picbuf2.Xresolution.get());
}
BENCHMARK(BM_DrawTableNewDisplay)->Unit(benchmark::kMillisecond);

void BM_DrawTableScroll(benchmark::State& state) {
    prepare();
    PageText = "\\HBench\\h\\b\\p" + table_block(1000, 8);
    BusyFlag = -1;
    DRAW_TABLE(0);
    BusyFlag = 0;
    int16_t first = 0;
    for (auto _ : state) {
        DRAW_TABLE(first);
        first = static_cast<int16_t>((first + 17) % 990);
    }
}
BENCHMARK(BM_DrawTableScroll)->Unit(benchmark::kMillisecond);

}  // namespace
