// The dictionary window on a generated dictionary of 100,000 headwords, on the headless
// screen, against sdcv (the console dictionary) on the same dictionary converted to its
// format, and a floor: a command-line dictionary of our own on the same two files, in
// memory, that prints to /dev/null. The three are timed on the same input in the same run,
// in turns, by wall and CPU time (sdcv's own CPU time added to ours for driving it); the
// figures are the medians of the runs and of the paired ratios:
// - typing a word letter by letter into the search box, the keystrokes that move the list
//   (each searches and repaints the list's page; a keystroke that leaves the list where it
//   stands draws nothing) against sdcv looking up the typed letters and the floor listing
//   the page of headwords from them. Goal: no more than sdcv per keystroke;
// - pasting far-apart prefixes, every page different;
// - looking an entry up by its word as the user sees it (found, brought into the list, its
//   row selected, formatted and painted) against sdcv looking the word up and the floor
//   printing its line. Goal: no more than 3 times sdcv;
// - a row click that opens a 4 KB entry, against sdcv and the floor on that entry's word;
// - reading an entry by its word (the index searched, the record and the entry's line read),
//   the window's part without drawing, against the floor only.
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
#include "bench/sdcv_peer.h"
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
    std::vector<std::string> typed;      // what the box holds after each keystroke that moves the list
    CommandLineDictionary* peer = nullptr;
    sdcv_peer::Sdcv* sdcv = nullptr;
    Setup() {
        program::reset();
        static auto* screen = new forms::harness::Program();  // the headless screen, kept to the end
        (void)screen;
        fs::remove_all(root);
        fs::create_directories(root / "windows");
        bookc::DictionarySet set = bookc::synthetic_dictionary(kHeadwords);
        for (size_t i = 0; i < set.entries.size(); i += 997) keys.push_back(set.entries[i].key);
        for (size_t i = 0; i < set.entries.size(); i += 50 * 37) long_keys.push_back(set.entries[i].key);
        bookc::write_dictionaries({set}, root, root, false);
        rt::set_drive('D', root.string());
        rt::set_windows_dir((root / "windows").string());
        DataDir = "D:";
        AppPath = "D:";
        DictionaryName = "maindict";
        peer = new CommandLineDictionary(root / "diction" / "maindict.hw", root / "diction" / "maindict.dat");
        // Words typed letter by letter; a keystroke that finds the same first headword as the
        // one before leaves the list as it is, and is left out.
        for (size_t i = 13; i < set.entries.size(); i += 4999) {
            const std::string& word = set.entries[i].key;
            int32_t shown = -1;
            for (size_t n = 1; n <= word.size(); ++n) {
                const int32_t top = peer->find(word.substr(0, n));
                if (top != shown) typed.push_back(word.substr(0, n));
                shown = top;
            }
        }
        if (sdcv_peer::convert(root / "diction" / "maindict.hw", root / "diction" / "maindict.dat",
                               root / "stardict", "maindict"))
            sdcv = new sdcv_peer::Sdcv(root / "stardict");
        Dictionary().Show();
        std::atexit([] { program::reset(); });
    }
    ~Setup() { fs::remove_all(root); }
};

Setup& setup() {
    static Setup s;
    return s;
}

// The sides every comparison has: sdcv and the floor, on the input of the iteration.
// sdcv's own CPU time of each run (without ours of driving it), for the report.
std::vector<double> sdcv_own_cpu;

std::vector<Side> with_peers(Side ours, const std::string& word, std::function<bool()> floor) {
    Setup& s = setup();
    static double sdcv_cpu = 0;
    static std::string answer;
    sdcv_own_cpu.clear();
    return {std::move(ours),
            {"sdcv",
             [&s, &word] {
                 const double before = s.sdcv->cpu_seconds();
                 const bool ok = s.sdcv->look_up(word, answer);
                 sdcv_cpu = s.sdcv->cpu_seconds() - before;
                 sdcv_own_cpu.push_back(sdcv_cpu);
                 return ok;
             },
             [] { return sdcv_cpu; }},
            {"the floor", std::move(floor)}};
}

bool peers_ready(benchmark::State& state) {
    if (setup().sdcv && setup().sdcv->running()) return true;
    state.SkipWithError("sdcv is not installed (Debian package sdcv) or did not start");
    return false;
}

void report(benchmark::State& state, const InterleavedTimes& t) {
    if (t.runs == 0) return;
    t.report_side(state, "ours", 0);
    t.report_side(state, "sdcv", 1);
    t.report_side(state, "floor", 2);
    state.counters["sdcv_own_cpu_us"] = InterleavedTimes::median(sdcv_own_cpu) * 1e6;
    t.report_ratio(state, "ours_vs_sdcv", 0, 1);
    t.report_ratio(state, "ours_vs_floor", 0, 2);
}

// Keystrokes into the search box: `next` (untimed) puts the box's new text into `prefix`;
// ours shows it, sdcv looks it up and the floor lists the page of headwords from it.
InterleavedTimes time_keystrokes(benchmark::State& state, std::string& prefix,
                                 const std::function<void()>& next) {
    Setup& s = setup();
    Dictionary_form& d = Dictionary();
    const int rows = d.RowsPerPage + 1;
    return run_interleaved(state,
                           with_peers({"our search box",
                                       [&] {
                                           d.txtEntry.Text = prefix;
                                           return d.TopEntry > 0;
                                       }},
                                      prefix, [&] { return s.peer->list(s.peer->find(prefix), rows); }),
                           next);
}

// One keystroke of typing a word that moves the list.
void BM_TypingAWordLetterByLetter(benchmark::State& state) {
    if (!peers_ready(state)) return;
    Setup& s = setup();
    size_t i = 0;
    std::string prefix;
    const InterleavedTimes t = time_keystrokes(state, prefix, [&] {
        // A new word starts from an empty box, as a reader clears it (untimed).
        prefix = s.typed[i++ % s.typed.size()];
        if (prefix.size() == 1) Dictionary().txtEntry.Text = std::string();
    });
    report(state, t);
    state.counters["goal_ours_vs_sdcv"] = 1;
}
BENCHMARK(BM_TypingAWordLetterByLetter)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

// The worst keystroke: a far-apart prefix pasted each time, so every page differs.
void BM_PastingFarApartPrefixes(benchmark::State& state) {
    if (!peers_ready(state)) return;
    Setup& s = setup();
    size_t i = 0;
    std::string prefix;
    const InterleavedTimes t = time_keystrokes(state, prefix, [&] {
        const std::string& key = s.keys[i % s.keys.size()];
        ++i;
        prefix = key.substr(0, 3 + i % 3);
    });
    report(state, t);
}
BENCHMARK(BM_PastingFarApartPrefixes)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1000);

// Looking an entry up by its word, as the user sees it (a link click does the same): found,
// listed, its row selected, formatted and painted.
void BM_EntryLookUp(benchmark::State& state) {
    if (!peers_ready(state)) return;
    Setup& s = setup();
    Dictionary_form& d = Dictionary();
    size_t i = 0;
    std::string word;
    const InterleavedTimes t =
        run_interleaved(state,
                        with_peers({"our look-up",
                                    [&] {
                                        d.LookUpEntry(word, true);
                                        return d.txtEntry.Text.get() == word;
                                    }},
                                   word, [&] { return s.peer->print(s.peer->find(word)); }),
                        [&] { word = s.keys[i++ % s.keys.size()]; });
    report(state, t);
    state.counters["goal_ours_vs_sdcv"] = 3;
}
BENCHMARK(BM_EntryLookUp)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1000);

// Reading an entry by its word: what the window reads from its files to show an entry, with
// no drawing; against the floor only (sdcv's look-up always prints).
void BM_EntryReadOnly_VsFloor(benchmark::State& state) {
    Setup& s = setup();
    Dictionary_form& d = Dictionary();
    size_t i = 0;
    std::string word, key, line;
    int16_t tag_end = 0;
    const InterleavedTimes t =
        run_interleaved(state,
                        {{"our read",
                          [&] {
                              d.ReadEntry(d.FIND_ENTRY(word, true), key, tag_end, line);
                              return key.starts_with(word) && !line.empty();
                          }},
                         {"the floor", [&] { return !s.peer->entry(s.peer->find(word)).empty(); }}},
                        [&] { word = s.keys[i++ % s.keys.size()]; });
    if (t.runs == 0) return;
    t.report_side(state, "ours", 0);
    t.report_side(state, "floor", 1);
    t.report_ratio(state, "ours_vs_floor", 0, 1);
}
BENCHMARK(BM_EntryReadOnly_VsFloor)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A row click that opens a 4 KB entry (the list brought to it beforehand, untimed).
void BM_RowClickToALongEntry(benchmark::State& state) {
    if (!peers_ready(state)) return;
    Setup& s = setup();
    Dictionary_form& d = Dictionary();
    size_t i = 0;
    std::string key;
    float y = 0;
    const InterleavedTimes t =
        run_interleaved(state,
                        with_peers({"our row click",
                                    [&] {
                                        d.picEntries_MouseDown(1, 0, 1, y);
                                        return d.txtEntry.Text.get() == key;
                                    }},
                                   key, [&] { return s.peer->print(s.peer->find(key)); }),
                        [&] {
                            key = s.long_keys[i++ % s.long_keys.size()];
                            const int32_t record = d.FIND_ENTRY(key, true);
                            d.ScrollToEntry(record);
                            y = float((record - d.TopEntry) * (d.RowHeight + 2) + 1);
                        });
    report(state, t);
    state.counters["entry_bytes"] = double(d.RawDefinition.size());
}
BENCHMARK(BM_RowClickToALongEntry)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace
