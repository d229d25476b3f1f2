// The dictionary window on the headless screen against sdcv (the console dictionary) on the
// same dictionary converted to its format, and a floor: a command-line dictionary of our own
// on the same two files, in memory, that prints to /dev/null. Two dictionaries: 100,000
// headwords, the short plain entries that `bookc --dictionary 100000` writes (every 50th 4 KB
// long) with every fourth entry full of codes instead, 1 to 4 KB long
// (tests/support/coded_dictionary.h), and one of 2,000 headwords whose definitions are as long as a replace
// pass can handle (about 24 KB, still below 32 KB once formatted) and full of codes: every abbreviation of
// the table after each of its openers, links with hidden targets, numbered senses, removed codes, doubled
// blanks and line breaks. sdcv is timed as it times itself: one process given a list of words (`sdcv -n -e -x
// -0 -1` with the words as arguments), less a run of the same process given no words (loading the dictionary
// only), CPU from the system's account of the ended process (wait4). Every iteration runs the four sides once
// on the same list of words, in turns: ours word by word in this process, sdcv on the list, sdcv loading, the
// floor; the figures are per word, medians of the iterations and of the paired ratios (load average beside
// them):
// - typing words letter by letter into the search box, every keystroke as typed, and the
//   keystrokes that move the list apart (each searches and repaints the list's page; one
//   that leaves the list where it stands draws nothing), against sdcv looking up the typed
//   text and the floor listing the page of headwords from it. Goal: no more than sdcv for
//   the keystrokes that move the list;
// - pasting far-apart prefixes, every page different;
// - looking an entry up by its word as the user sees it (found, brought into the list, its
//   row selected, formatted and painted) against sdcv looking the word up and the floor
//   printing its line. Goal: no more than 3 times sdcv;
// - formatting a 24 KB coded entry into the definition's mark-up (the part of a look-up before
//   its layout), against the floor printing the entry as it stands;
// - laying that mark-up out and painting it (the rest of a look-up: the first page painted,
//   the whole definition measured), against the floor printing the entry;
// - a row click that opens a 4 KB entry (the list brought to it beforehand), against the
//   floor printing the entry;
// - reading an entry by its word (the index searched, the record and the entry's line read),
//   the window's part without drawing, against the floor only.
// A control's Refresh paints that control alone; what else its change left to paint (the
// search box, a scroll bar) waits for the event loop. Each timed step of ours that draws
// ends by painting all that waits, as the event loop does before the next input, so that
// every paint of the step is counted.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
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
#include "dictionary/entry_format.h"
#include "lib/dictionary.h"
#include "platform/runtime/paths.h"
#include "platform/user/user.h"
#include "shell/program_reset.h"
#include "shell/shell_state.h"
#include "tests/support/coded_dictionary.h"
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
            // Only the line's start, up to the end of its headword, is read.
            const std::string_view line = line_of(i, size_t(std::max(0, tag_end(i))));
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
    std::string_view line_of(int32_t i, size_t limit = std::string_view::npos) const {
        const std::string_view rest = text_.substr(size_t(offset(i) - 1), limit);
        return rest.substr(0, rest.find_first_of("\r\n"));
    }
    std::string_view index_, text_;
    int out_;
};

enum Kind { kGenerated = 0, kRich = 1 };

// One dictionary on disk under its own drive letter, with its peers and the words the
// benchmarks use.
struct Book {
    fs::path root;
    std::string drive;
    std::vector<std::string> keys;        // a spread of headwords
    std::vector<std::string> long_keys;   // headwords of 4 KB entries
    std::vector<std::string> keystrokes;  // what the box holds after each keystroke, word by word
    std::vector<std::string> moving;      // the keystrokes among them that move the list
    std::vector<std::string> pasted;      // far-apart prefixes
    CommandLineDictionary* floor = nullptr;
    sdcv_peer::Sdcv* sdcv = nullptr;
    std::string sdcv_error;

    Book(const fs::path& folder, char letter, const bookc::DictionarySet& set, size_t key_step,
         size_t word_step)
        : root(folder), drive(std::string(1, letter) + ":") {
        fs::remove_all(root);
        fs::create_directories(root / "windows");
        for (size_t i = 0; i < set.entries.size(); i += key_step) keys.push_back(set.entries[i].key);
        for (size_t i = 0; i < set.entries.size(); i += 50 * 37)
            if (set.entries[i].line.size() > 4000) long_keys.push_back(set.entries[i].key);
        for (size_t i = 0; i < keys.size(); ++i) pasted.push_back(keys[i].substr(0, 3 + i % 3));
        bookc::write_dictionaries({set}, root, root, false);
        rt::set_drive(letter, root.string());
        floor =
            new CommandLineDictionary(root / "diction" / "maindict.hw", root / "diction" / "maindict.dat");
        // Words typed letter by letter, each from an empty box.
        for (size_t i = 13; i < set.entries.size(); i += word_step) {
            const std::string& word = set.entries[i].key;
            int32_t shown = -1;
            for (size_t n = 1; n <= word.size(); ++n) {
                const int32_t top = floor->find(word.substr(0, n));
                keystrokes.push_back(word.substr(0, n));
                if (top != shown) moving.push_back(word.substr(0, n));
                shown = top;
            }
        }
        if (!sdcv_peer::convert(root / "diction" / "maindict.hw", root / "diction" / "maindict.dat",
                                root / "stardict", "maindict")) {
            sdcv_error = "the dictionary could not be converted for sdcv";
            return;
        }
        sdcv = new sdcv_peer::Sdcv(root / "stardict");
        // sdcv must find the words it is given, and say so.
        double cpu = 0;
        std::string out;
        const std::vector<std::string> probe(keys.begin(), keys.begin() + std::min<size_t>(keys.size(), 5));
        if (!sdcv->run(probe, cpu, &out))
            sdcv_error = "sdcv is not installed (Debian package sdcv) or did not run";
        for (const std::string& w : probe)
            if (sdcv_error.empty() && out.find("-->" + w + "\n") == std::string::npos)
                sdcv_error = "sdcv did not find " + w;
    }
    ~Book() { fs::remove_all(root); }
};

struct Setup {
    fs::path base = fs::temp_directory_path() / ("tolvar-dictionary-bench-" + std::to_string(::getpid()));
    Book generated{base / "generated", 'D', test_support::mixed_dictionary(kHeadwords), 97, 499};
    Book rich{base / "rich", 'E', test_support::coded_dictionary(2000), 10, 19};
    Kind shown = kGenerated;
    forms::harness::Program* screen = nullptr;
    Setup() {
        program::reset();
        static auto* headless = new forms::harness::Program();  // the headless screen, kept to the end
        screen = headless;
        rt::set_windows_dir((generated.root / "windows").string());
        DataDir = generated.drive;
        AppPath = generated.drive;
        DictionaryName = "maindict";
        show();
        std::atexit([] { program::reset(); });
    }
    // The window shown as the user gets it: its first timer tick reveals the search box and
    // the panes, which a look-up then gives the focus.
    void show() {
        Dictionary().Show();
        screen->advance(20);
    }
    ~Setup() { fs::remove_all(base); }
    // The window showing the dictionary of `kind`.
    Book& use(Kind kind) {
        Book& book = kind == kRich ? rich : generated;
        if (kind != shown) {
            Dictionary().unload();
            DataDir = book.drive;
            AppPath = book.drive;
            show();
            shown = kind;
        }
        return book;
    }
};

Setup& setup() {
    static Setup s;
    return s;
}

double load_average() {
    double load[1] = {0};
    return ::getloadavg(load, 1) == 1 ? load[0] : 0;
}

// Paints what waits to be painted, as the event loop does before the next input.
void paint_waiting(Dictionary_form& d) {
    UpdateWindow(d.window());
}

bool peers_ready(benchmark::State& state, const Book& book) {
    if (book.sdcv_error.empty()) return true;
    state.SkipWithError(book.sdcv_error.c_str());
    return false;
}

// Times ours, sdcv and the floor on every word of `words` in each iteration, as the header
// says, and reports the per-word figures.
void time_words(benchmark::State& state, Book& book, const std::vector<std::string>& words,
                const std::function<bool(const std::string&)>& ours,
                const std::function<bool(const std::string&)>& floor) {
    std::vector<double> sdcv_cpu, loading_cpu;
    auto each = [&words](const std::function<bool(const std::string&)>& f) {
        return [&words, &f] {
            for (const std::string& w : words)
                if (!f(w)) return false;
            return true;
        };
    };
    auto sdcv_on = [&book](const std::vector<std::string>& list, std::vector<double>& cpu) {
        return [&book, &list, &cpu] {
            double c = 0;
            const bool ok = book.sdcv->run(list, c);
            cpu.push_back(c);
            return ok;
        };
    };
    static const std::vector<std::string> none;
    const InterleavedTimes t = run_interleaved(state, {{"ours", each(ours)},
                                                       {"sdcv", sdcv_on(words, sdcv_cpu)},
                                                       {"sdcv loading", sdcv_on(none, loading_cpu)},
                                                       {"the floor", each(floor)}});
    if (t.runs == 0) return;
    const double n = double(words.size());
    InterleavedTimes per_word;
    per_word.samples.assign(3, {});
    per_word.cpu_samples.assign(3, {});
    for (size_t i = 0; i < size_t(t.runs); ++i) {
        per_word.samples[0].push_back(t.samples[0][i] / n);
        per_word.cpu_samples[0].push_back(t.cpu_samples[0][i] / n);
        per_word.samples[1].push_back((t.samples[1][i] - t.samples[2][i]) / n);
        per_word.cpu_samples[1].push_back((sdcv_cpu[i] - loading_cpu[i]) / n);
        per_word.samples[2].push_back(t.samples[3][i] / n);
        per_word.cpu_samples[2].push_back(t.cpu_samples[3][i] / n);
    }
    per_word.runs = t.runs;
    per_word.report_side(state, "ours", 0);
    per_word.report_side(state, "sdcv", 1);
    per_word.report_side(state, "floor", 2);
    per_word.report_ratio(state, "ours_vs_sdcv", 0, 1);
    per_word.report_ratio(state, "ours_vs_floor", 0, 2);
    state.counters["sdcv_loading_cpu_ms"] = InterleavedTimes::median(loading_cpu) * 1e3;
    state.counters["words"] = n;
    state.counters["load"] = load_average();
    state.SetLabel(state.range(0) == kRich ? "24 KB coded entries" : "100,000 headwords, a quarter coded");
}

// Keystrokes into the search box: ours shows the box's new text, sdcv looks it up and the
// floor lists the page of headwords from it.
void time_keystrokes(benchmark::State& state, const std::vector<std::string> Book::*list) {
    Book& book = setup().use(Kind(state.range(0)));
    if (!peers_ready(state, book)) return;
    Dictionary_form& d = Dictionary();
    const int rows = d.RowsPerPage + 1;
    time_words(
        state, book, book.*list,
        [&d](const std::string& prefix) {
            d.txtEntry.Text = prefix;
            paint_waiting(d);
            return d.TopEntry > 0;
        },
        [&book, rows](const std::string& prefix) {
            return book.floor->list(book.floor->find(prefix), rows);
        });
}

// Typing words letter by letter, every keystroke; a new word's first letter replaces the
// word before it, as after a look-up the box's text is selected.
void BM_TypingEveryKeystroke(benchmark::State& state) {
    time_keystrokes(state, &Book::keystrokes);
}
BENCHMARK(BM_TypingEveryKeystroke)
    ->Arg(kGenerated)
    ->Arg(kRich)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);

// The same keystrokes, only those that move the list.
void BM_TypingListMovingKeystrokes(benchmark::State& state) {
    time_keystrokes(state, &Book::moving);
    state.counters["goal_ours_vs_sdcv"] = 1;
}
BENCHMARK(BM_TypingListMovingKeystrokes)
    ->Arg(kGenerated)
    ->Arg(kRich)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);

// The worst keystroke: a far-apart prefix pasted each time, so every page differs.
void BM_PastingFarApartPrefixes(benchmark::State& state) {
    time_keystrokes(state, &Book::pasted);
}
BENCHMARK(BM_PastingFarApartPrefixes)
    ->Arg(kGenerated)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);

// Looking an entry up by its word, as the user sees it (a link click does the same): found,
// listed, its row selected, formatted and painted.
void BM_EntryLookUp(benchmark::State& state) {
    Book& book = setup().use(Kind(state.range(0)));
    if (!peers_ready(state, book)) return;
    Dictionary_form& d = Dictionary();
    time_words(
        state, book, book.keys,
        [&d](const std::string& word) {
            d.LookUpEntry(word, true);
            paint_waiting(d);
            return d.txtEntry.Text.get() == word;
        },
        [&book](const std::string& word) { return book.floor->print(book.floor->find(word)); });
    state.counters["goal_ours_vs_sdcv"] = 3;
    state.counters["formatted_bytes"] = double(d.DefinitionText.size());
}
BENCHMARK(BM_EntryLookUp)
    ->Arg(kGenerated)
    ->Arg(kRich)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);

// Times `ours` against the floor printing the entry, on entries of the 24 KB dictionary in turn,
// each looked up beforehand (untimed), and reports both sides; no runs when the bench failed.
InterleavedTimes time_looked_up_entries(benchmark::State& state, const std::string& name,
                                        const std::function<bool()>& ours) {
    Book& book = setup().rich;
    Dictionary_form& d = Dictionary();
    size_t i = 0;
    std::string word;
    const InterleavedTimes t = run_interleaved(
        state, {{name, ours}, {"the floor", [&] { return book.floor->print(book.floor->find(word)); }}}, [&] {
            word = book.keys[i++ % book.keys.size()];
            d.LookUpEntry(word, true);
            paint_waiting(d);
        });
    if (t.runs == 0) return t;
    t.report_side(state, "ours", 0);
    t.report_side(state, "floor", 1);
    t.report_ratio(state, "ours_vs_floor", 0, 1);
    state.counters["load"] = load_average();
    return t;
}

// Formatting an entry of the 24 KB dictionary, looked up beforehand (untimed), as the window
// formats it on a look-up.
void BM_EntryFormat_VsFloor(benchmark::State& state) {
    setup().use(kRich);
    Dictionary_form& d = Dictionary();
    std::string formatted;
    const InterleavedTimes t = time_looked_up_entries(state, "our formatting", [&] {
        formatted = dictionary::format_entry(d.RawDefinition, DictionaryName);
        return formatted == d.DefinitionText;
    });
    if (t.runs == 0) return;
    state.counters["entry_bytes"] = double(d.RawDefinition.size());
    state.counters["ours_cpu_ns_per_byte"] = t.median_cpu_us(0) * 1e3 / double(d.RawDefinition.size());
}
BENCHMARK(BM_EntryFormat_VsFloor)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);

// Laying out and painting an entry of the 24 KB dictionary, looked up beforehand (untimed), as
// the window does on a look-up: the first page painted, the whole definition measured into the
// line table and the scroll range.
void BM_EntryLayout_VsFloor(benchmark::State& state) {
    setup().use(kRich);
    Dictionary_form& d = Dictionary();
    const InterleavedTimes t = time_looked_up_entries(state, "our layout", [&] {
        d.PRINT_STBTEXT();
        paint_waiting(d);
        return d.pane.LineCount > d.pane.LinesPerPage;
    });
    if (t.runs == 0) return;
    state.counters["formatted_bytes"] = double(d.DefinitionText.size());
    state.counters["lines"] = double(d.pane.LineCount);
}
BENCHMARK(BM_EntryLayout_VsFloor)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);

// Reading an entry by its word: what the window reads from its files to show an entry, with
// no drawing; against the floor only (sdcv's look-up always prints).
void BM_EntryReadOnly_VsFloor(benchmark::State& state) {
    Book& book = setup().use(kGenerated);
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
                         {"the floor", [&] { return !book.floor->entry(book.floor->find(word)).empty(); }}},
                        [&] { word = book.keys[i++ % book.keys.size()]; });
    if (t.runs == 0) return;
    t.report_side(state, "ours", 0);
    t.report_side(state, "floor", 1);
    t.report_ratio(state, "ours_vs_floor", 0, 1);
    state.counters["load"] = load_average();
}
BENCHMARK(BM_EntryReadOnly_VsFloor)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A row click that opens a 4 KB entry (the list brought to it beforehand, untimed).
void BM_RowClickToALongEntry_VsFloor(benchmark::State& state) {
    Book& book = setup().use(kGenerated);
    Dictionary_form& d = Dictionary();
    size_t i = 0;
    std::string key;
    float y = 0;
    const InterleavedTimes t =
        run_interleaved(state,
                        {{"our row click",
                          [&] {
                              d.picEntries_MouseDown(1, 0, 1, y);
                              paint_waiting(d);
                              return d.txtEntry.Text.get() == key;
                          }},
                         {"the floor", [&] { return book.floor->print(book.floor->find(key)); }}},
                        [&] {
                            key = book.long_keys[i++ % book.long_keys.size()];
                            const int32_t record = d.FIND_ENTRY(key, true);
                            d.ScrollToEntry(record);
                            paint_waiting(d);
                            y = float((record - d.TopEntry) * (d.RowHeight + 2) + 1);
                        });
    if (t.runs == 0) return;
    t.report_side(state, "ours", 0);
    t.report_side(state, "floor", 1);
    t.report_ratio(state, "ours_vs_floor", 0, 1);
    state.counters["entry_bytes"] = double(d.RawDefinition.size());
    state.counters["load"] = load_average();
}
BENCHMARK(BM_RowClickToALongEntry_VsFloor)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace
