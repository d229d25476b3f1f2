// The dictionary window on a generated dictionary of 100,000 headwords, on the headless
// screen, against a command-line dictionary of our own on the same two files, timed the
// same way in the same run (each run times both sides, in turn order; the figures are the
// medians of the runs and of the paired ratios):
// - typing a word letter by letter into the search box (each keystroke searches and
//   repaints the list's page) against the command-line dictionary listing the page of
//   headwords from each prefix;
// - pasting far-apart prefixes, the worst keystroke (every page differs);
// - reading an entry by its word (the index searched, the record and the entry's line read)
//   against the command-line dictionary finding the entry and taking its line;
// - looking an entry up (found, brought into the list, selected, formatted and painted)
//   against the command-line dictionary finding the entry and printing its line;
// - a row click that opens a 4 KB entry, against the command-line dictionary printing it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bench/interleaved.h"
#include "dictionary/dictionary_form.h"
#include "dictionary/dictionary_state.h"
#include "lib/dictionary.h"
#include "platform/runtime/paths.h"
#include "shell/program_reset.h"
#include "shell/shell_state.h"
#include "tests/support/harness.h"

namespace {

namespace fs = std::filesystem;

constexpr int kHeadwords = 100000;

// The peer: a command-line dictionary that keeps both files mapped, searches the index by
// halving and prints what it finds to its output (here /dev/null).
class CommandLineDictionary {
  public:
    CommandLineDictionary(const fs::path& index, const fs::path& text)
        : index_(map(index)), text_(map(text)), out_(::open("/dev/null", O_WRONLY | O_CLOEXEC)) {}
    // The record of the first key not before `word` (lower-cased), 1-based; 0 when none.
    int32_t find(std::string word) const {
        for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        int32_t lo = 1, hi = count();
        while (lo <= hi) {
            const int32_t mid = lo + (hi - lo) / 2;
            const std::string_view key = trimmed_key(mid);
            if (word == key) return mid;
            if (std::string_view(word) > key)
                lo = mid + 1;
            else
                hi = mid - 1;
        }
        return count() ? std::min(lo, count()) : 0;
    }
    // Prints `rows` headwords from record `first`, one a line.
    bool list(int32_t first, int rows) const {
        std::string page;
        for (int32_t i = first; i < first + rows && i <= count(); ++i) {
            const std::string_view line = line_of(i);
            const size_t s = line.starts_with("<hw>") ? 4 : 0;
            const size_t end = std::min<size_t>(line.size(), size_t(std::max(0, tag_end(i) - 1)));
            page.append(line.substr(std::min(s, end), end - std::min(s, end))).push_back('\n');
        }
        return ::write(out_, page.data(), page.size()) == ssize_t(page.size());
    }
    // The entry of record `i`.
    std::string entry(int32_t i) const { return i > 0 ? std::string(line_of(i)) : std::string(); }
    // Prints the entry of record `i`.
    bool print(int32_t i) const {
        std::string entry(line_of(i));
        entry.push_back('\n');
        return i > 0 && ::write(out_, entry.data(), entry.size()) == ssize_t(entry.size());
    }

  private:
    static std::string_view map(const fs::path& p) {
        const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        ::fstat(fd, &st);
        void* m = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_SHARED, fd, 0);
        ::close(fd);
        return {static_cast<const char*>(m), size_t(st.st_size)};
    }
    int32_t count() const { return int32_t(index_.size() / 66); }
    std::string_view record(int32_t i) const { return index_.substr(size_t(i - 1) * 66, 66); }
    std::string_view trimmed_key(int32_t i) const {
        std::string_view k = record(i).substr(0, 60);
        while (!k.empty() && k.back() == ' ') k.remove_suffix(1);
        while (!k.empty() && k.front() == ' ') k.remove_prefix(1);
        return k;
    }
    int32_t offset(int32_t i) const {
        int32_t v;
        std::memcpy(&v, record(i).data() + 60, 4);
        return v;
    }
    int tag_end(int32_t i) const {
        int16_t v;
        std::memcpy(&v, record(i).data() + 64, 2);
        return v;
    }
    std::string_view line_of(int32_t i) const {
        const std::string_view rest = text_.substr(size_t(offset(i) - 1));
        return rest.substr(0, rest.find_first_of("\r\n"));
    }
    std::string_view index_, text_;
    int out_;
};

struct Setup {
    fs::path root = fs::temp_directory_path() / ("tolvar-dictionary-bench-" + std::to_string(::getpid()));
    std::vector<std::string> keys;       // a spread of headwords
    std::vector<std::string> long_keys;  // headwords of 4 KB entries
    std::vector<std::string> typed;      // words typed letter by letter
    CommandLineDictionary* peer = nullptr;
    Setup() {
        program::reset();
        static auto* screen = new forms::harness::Program();  // the headless screen, kept to the end
        (void)screen;
        fs::remove_all(root);
        fs::create_directories(root / "windows");
        bookc::DictionarySet set = bookc::synthetic_dictionary(kHeadwords);
        for (size_t i = 0; i < set.entries.size(); i += 997) keys.push_back(set.entries[i].key);
        for (size_t i = 0; i < set.entries.size(); i += 50 * 37) long_keys.push_back(set.entries[i].key);
        for (size_t i = 13; i < set.entries.size(); i += 4999) typed.push_back(set.entries[i].key);
        bookc::write_dictionaries({set}, root, root, false);
        rt::set_drive('D', root.string());
        rt::set_windows_dir((root / "windows").string());
        DataDir = "D:";
        AppPath = "D:";
        DictionaryName = "maindict";
        peer = new CommandLineDictionary(root / "diction" / "maindict.hw", root / "diction" / "maindict.dat");
        Dictionary().Show();
        std::atexit([] { program::reset(); });
    }
    ~Setup() { fs::remove_all(root); }
};

Setup& setup() {
    static Setup s;
    return s;
}

void report(benchmark::State& state, const InterleavedTimes& t) {
    if (t.runs == 0) return;
    state.counters["ours_median_us"] = t.median_us(0);
    state.counters["peer_median_us"] = t.median_us(1);
    state.counters["ours_vs_peer"] = t.median_ratio(0, 1);
}

// One keystroke of typing a word: the box holds one more letter of the word each time.
void BM_TypingAWordLetterByLetter(benchmark::State& state) {
    Setup& s = setup();
    Dictionary_form& d = Dictionary();
    size_t word = 0, letters = 0;
    std::string prefix;
    auto next = [&] {
        if (letters == s.typed[word].size()) letters = 0, word = (word + 1) % s.typed.size();
        prefix = s.typed[word].substr(0, ++letters);
    };
    const int rows = d.RowsPerPage + 1;
    const InterleavedTimes t = run_interleaved(
        state, {{"our search box",
                 [&] {
                     next();
                     d.txtEntry.Text = prefix;
                     return d.TopEntry > 0;
                 }},
                {"command-line dictionary", [&] { return s.peer->list(s.peer->find(prefix), rows); }}});
    report(state, t);
}
BENCHMARK(BM_TypingAWordLetterByLetter)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The worst keystroke: a far-apart prefix pasted each time, so every page differs.
void BM_PastingFarApartPrefixes(benchmark::State& state) {
    Setup& s = setup();
    Dictionary_form& d = Dictionary();
    size_t i = 0;
    std::string prefix;
    const int rows = d.RowsPerPage + 1;
    const InterleavedTimes t = run_interleaved(
        state, {{"our search box",
                 [&] {
                     const std::string& key = s.keys[i++ % s.keys.size()];
                     prefix = key.substr(0, 3 + i % 3);
                     d.txtEntry.Text = prefix;
                     return d.TopEntry > 0;
                 }},
                {"command-line dictionary", [&] { return s.peer->list(s.peer->find(prefix), rows); }}});
    report(state, t);
}
BENCHMARK(BM_PastingFarApartPrefixes)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Reading an entry by its word: what the window reads from its files to show an entry.
void BM_EntryRead(benchmark::State& state) {
    Setup& s = setup();
    Dictionary_form& d = Dictionary();
    size_t i = 0;
    std::string word, key, line;
    int16_t tag_end = 0;
    const InterleavedTimes t = run_interleaved(
        state, {{"our read",
                 [&] {
                     word = s.keys[i++ % s.keys.size()];
                     d.ReadEntry(d.FIND_ENTRY(word, true), key, tag_end, line);
                     return key.starts_with(word) && !line.empty();
                 }},
                {"command-line dictionary", [&] { return !s.peer->entry(s.peer->find(word)).empty(); }}});
    report(state, t);
}
BENCHMARK(BM_EntryRead)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Looking an entry up by its word, as a link click does: found, listed, selected, shown.
void BM_EntryLookUp(benchmark::State& state) {
    Setup& s = setup();
    Dictionary_form& d = Dictionary();
    size_t i = 0;
    std::string word;
    const InterleavedTimes t = run_interleaved(
        state, {{"our look-up",
                 [&] {
                     word = s.keys[i++ % s.keys.size()];
                     d.LookUpEntry(word, true);
                     return d.txtEntry.Text.get() == word;
                 }},
                {"command-line dictionary", [&] { return s.peer->print(s.peer->find(word)); }}});
    report(state, t);
}
BENCHMARK(BM_EntryLookUp)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A row click that opens a 4 KB entry (the list brought to it beforehand, untimed).
void BM_RowClickToALongEntry(benchmark::State& state) {
    Setup& s = setup();
    Dictionary_form& d = Dictionary();
    InterleavedTimes t;
    t.seconds.assign(2, 0.0);
    t.samples.assign(2, {});
    size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string& key = s.long_keys[i++ % s.long_keys.size()];
        const int32_t record = d.FIND_ENTRY(key, true);
        d.ScrollToEntry(record);
        const float y = float((record - d.TopEntry) * (d.RowHeight + 2) + 1);
        double secs[2];
        for (int k = 0; k < 2; ++k) {
            const int side = (int(t.runs) + k) % 2;
            const auto start = std::chrono::steady_clock::now();
            if (side == 0)
                d.picEntries_MouseDown(1, 0, 1, y);
            else
                s.peer->print(s.peer->find(key));
            secs[side] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        state.ResumeTiming();
        if (d.txtEntry.Text.get() != key) {
            state.SkipWithError("the click opened another entry");
            break;
        }
        state.SetIterationTime(secs[0]);
        for (int k = 0; k < 2; ++k) t.seconds[size_t(k)] += secs[k], t.samples[size_t(k)].push_back(secs[k]);
        ++t.runs;
    }
    report(state, t);
    state.counters["entry_bytes"] = double(d.RawDefinition.size());
}
BENCHMARK(BM_RowClickToALongEntry)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
