// The authoring kit's Insert File on a page of 20 elements (the answer to the page shown
// again) and Check of a 10,000-title headword list, on a synthetic book of 30,000 articles.
// Goals: Insert File within 20 ms, Check within 2 s.
// Absolute timings: no peer or floor runs beside them in the same run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/program_on_book.h"
#include "bench/smoke.h"
#include "chrome/chapter_form.h"
#include "platform/forms/screen.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"
#include "shell/shell_state.h"
#include "shell/title_index.h"
#include "shell/topic_opener.h"
#include "viewer/viewer_state.h"

namespace {

namespace fs = std::filesystem;

struct SyntheticBook {
    ProgramOnSyntheticBook program{"tolvar-authoring-bench", 30000};
    std::vector<std::string> titles;
    SyntheticBook() {
        auto& index = shell::TitleIndex::program_index();
        for (int32_t n = 0; n < index.count(); n += 3) titles.push_back(rt::RTrim(index.record(n)->Title));
        // Every dialog is answered at once: the file name typed, Cancel (replace) at the placement
        // question, OK at "Done".
        forms::add_modal_hook([](forms::Form& f) {
            if (auto* in = dynamic_cast<forms::InputBoxForm*>(&f)) {
                in->Text1.Text = "bench.tbl";
                in->OK.Click();
            } else if (auto* box = dynamic_cast<forms::MsgBoxForm*>(&f)) {
                box->answer(box->cancel_code == forms::vbCancel ? forms::vbCancel : forms::vbOK);
            }
        });
    }
};

SyntheticBook& book() {
    static SyntheticBook b;
    return b;
}

void write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

void BM_InsertFileOnTwentyElements(benchmark::State& state) {
    SyntheticBook& b = book();
    std::string title = b.titles[1];
    GOTO_TOPIC(title, 0);
    const std::string path = rt::map_path(DataDir + "\\data\\" + ElementFileName);
    std::string list = "20\r\n";
    for (int i = 0; i < 20; ++i)
        list += "table" + std::to_string(i) + ".tbl,0,\"Caption " + std::to_string(i) + "\"\r\n";
    list += "#Related\r\n";
    for (auto _ : state) {
        state.PauseTiming();
        write(path, list);
        RequestedMediaIndex = 10;
        std::string again = b.titles[1];
        GOTO_TOPIC(again, 0);
        state.ResumeTiming();
        chapter().Command16_Click();
        benchmark::DoNotOptimize(MediaCount);
    }
    state.counters["elements"] = static_cast<double>(static_cast<int>(MediaCount));
}
BENCHMARK(BM_InsertFileOnTwentyElements)->Unit(benchmark::kMillisecond);

void BM_CheckTenThousandTitles(benchmark::State& state) {
    SyntheticBook& b = book();
    const fs::path folder = fs::path(rt::map_path(WindowsDir)) / "headwords";
    fs::create_directories(folder);
    std::string list;
    for (int i = 0; i < 10000; ++i)
        list += i % 2 ? "\"" + b.titles[static_cast<size_t>(i) % b.titles.size()] + "\"\r\n"
                      : "Missing title " + std::to_string(i) + "\r\n";
    write((folder / "bench.hw").string(), list);
    for (auto _ : state) chapter().Command24_Click();
    std::ifstream er(folder / "bench.er");
    std::string line;
    int missing = 0;
    while (std::getline(er, line)) ++missing;
    state.counters["titles"] = 10000;
    state.counters["missing"] = missing;  // the half that the book does not hold
}
BENCHMARK(BM_CheckTenThousandTitles)->Unit(benchmark::kMillisecond)->Iterations(bench_iterations(3));

}  // namespace
