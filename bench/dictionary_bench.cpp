// The dictionary window on a generated dictionary of 100,000 headwords, on the headless
// screen: a keystroke in the search box (the search and the list page repainted) and a row
// click that formats and paints a 4 KB entry of the main dictionary.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "dictionary/dictionary_form.h"
#include "dictionary/dictionary_state.h"
#include "lib/dictionary.h"
#include "platform/runtime/paths.h"
#include "shell/program_reset.h"
#include "shell/shell_state.h"
#include "tests/support/harness.h"

namespace {

namespace fs = std::filesystem;

struct Setup {
    fs::path root = fs::temp_directory_path() / ("tolvar-dictionary-bench-" + std::to_string(::getpid()));
    std::vector<std::string> keys;       // a spread of headwords
    std::vector<std::string> long_keys;  // headwords of 4 KB entries
    Setup() {
        program::reset();
        static auto* screen = new forms::harness::Program();  // the headless screen, kept to the end
        (void)screen;
        fs::remove_all(root);
        fs::create_directories(root / "windows");
        bookc::DictionarySet set = bookc::synthetic_dictionary(100000);
        for (size_t i = 0; i < set.entries.size(); i += 997) keys.push_back(set.entries[i].key);
        for (size_t i = 0; i < set.entries.size(); i += 50 * 37) long_keys.push_back(set.entries[i].key);
        bookc::write_dictionaries({set}, root, root, false);
        rt::set_drive('D', root.string());
        rt::set_windows_dir((root / "windows").string());
        DataDir = "D:";
        AppPath = "D:";
        DictionaryName = "maindict";
        Dictionary().Show();
        std::atexit([] { program::reset(); });
    }
    ~Setup() { fs::remove_all(root); }
};

Setup& setup() {
    static Setup s;
    return s;
}

void BM_SearchBoxKeystroke(benchmark::State& state) {
    Setup& s = setup();
    Dictionary_form& d = Dictionary();
    size_t i = 0;
    for (auto _ : state) {
        const std::string& key = s.keys[i++ % s.keys.size()];
        d.txtEntry.Text = key.substr(0, 3 + i % 3);  // a keystroke: the box's text changes
    }
}
BENCHMARK(BM_SearchBoxKeystroke)->Unit(benchmark::kMicrosecond);

void BM_RowClickToALongEntry(benchmark::State& state) {
    Setup& s = setup();
    Dictionary_form& d = Dictionary();
    size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        d.ScrollToEntry(d.FIND_ENTRY(s.long_keys[i++ % s.long_keys.size()], true));
        state.ResumeTiming();
        d.picEntries_MouseDown(1, 0, 1, 1);
    }
    state.counters["entry_bytes"] = double(d.RawDefinition.size());
}
BENCHMARK(BM_RowClickToALongEntry)->Unit(benchmark::kMicrosecond);

}  // namespace
