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
// - the look-up in two parts: finding the entry and formatting it into the definition's
//   mark-up, nothing drawn, against sdcv (which finds and formats, and paints nothing; goal
//   1.5 times sdcv); and painting the definition (laid out, its first page painted and
//   shown, the rest measured), against cairo drawing the same laid-out lines of the first
//   page into an image surface of the pane's size (goal 1.5 times cairo);
// - formatting a 24 KB coded entry into the definition's mark-up (the part of a look-up before
//   its layout), against the floor printing the entry as it stands;
// - laying that mark-up out and painting it (the rest of a look-up: the first page painted,
//   the whole definition measured), against the floor printing the entry;
// - a row click that opens a 4 KB entry (the list brought to it beforehand), against the
//   floor printing the entry;
// - reading an entry by its word (the index searched, the record and the entry's line read),
//   the window's part without drawing, against the floor only.
// The keystrokes and the look-up are timed in the viewer's real window too (see "The real
// window" below).
// A control's Refresh paints that control alone; what else its change left to paint (the
// search box, a scroll bar) waits for the event loop. Each timed step of ours that draws
// ends by painting all that waits, as the event loop does before the next input, so that
// every paint of the step is counted.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/interleaved.h"
#include "bench/sdcv_peer.h"
#include "bench/smoke.h"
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
#include "textengine/article_lines.h"
#ifdef TOUR_VIEWER
#include "bench/viewer_at_rest.h"
#endif

namespace {

namespace fs = std::filesystem;

constexpr int kHeadwords = 100000;
// A smoke run's dictionary and real-window steps: few, so that the sanitized build runs each
// benchmark in a moment.
constexpr int kSmokeHeadwords = 5000;
size_t real_window_steps(size_t measured) {
    return bench_smoke_run() ? std::min<size_t>(measured, 2) : measured;
}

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
    Book generated{base / "generated", 'D',
                   test_support::mixed_dictionary(bench_smoke_run() ? kSmokeHeadwords : kHeadwords), 97, 499};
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

// What ours took in each run when it times itself (another process, steps left untimed):
// wall and CPU seconds, filled run by run.
struct OwnTimes {
    std::vector<double> wall, cpu;
};

// Times ours, sdcv and the floor on every word of `words` in each iteration, as the header
// says, and reports the per-word figures.
void time_words(benchmark::State& state, Book& book, const std::vector<std::string>& words,
                const std::function<bool(const std::string&)>& ours,
                const std::function<bool(const std::string&)>& floor, const OwnTimes* own = nullptr,
                size_t peer_repeat = 1) {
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
    // A short list is given to sdcv several times over, so that its look-ups outweigh the
    // noise of its loading.
    std::vector<std::string> peer_words;
    for (size_t r = 0; r < peer_repeat; ++r) peer_words.insert(peer_words.end(), words.begin(), words.end());
    const InterleavedTimes t = run_interleaved(state, {{"ours", each(ours)},
                                                       {"sdcv", sdcv_on(peer_words, sdcv_cpu)},
                                                       {"sdcv loading", sdcv_on(none, loading_cpu)},
                                                       {"the floor", each(floor)}});
    if (t.runs == 0) return;
    const double n = double(words.size());
    InterleavedTimes per_word;
    per_word.samples.assign(3, {});
    per_word.cpu_samples.assign(3, {});
    for (size_t i = 0; i < size_t(t.runs); ++i) {
        per_word.samples[0].push_back((own ? own->wall[i] : t.samples[0][i]) / n);
        per_word.cpu_samples[0].push_back((own ? own->cpu[i] : t.cpu_samples[0][i]) / n);
        per_word.samples[1].push_back((t.samples[1][i] - t.samples[2][i]) / (n * double(peer_repeat)));
        per_word.cpu_samples[1].push_back((sdcv_cpu[i] - loading_cpu[i]) / (n * double(peer_repeat)));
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
    ->Iterations(bench_iterations(9));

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
    ->Iterations(bench_iterations(9));

// The worst keystroke: a far-apart prefix pasted each time, so every page differs.
void BM_PastingFarApartPrefixes(benchmark::State& state) {
    time_keystrokes(state, &Book::pasted);
}
BENCHMARK(BM_PastingFarApartPrefixes)
    ->Arg(kGenerated)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench_iterations(9));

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
    ->Iterations(bench_iterations(9));

// The first half of a look-up: the entry found by its word, read, its accents folded and
// formatted into the definition's mark-up, nothing drawn; against sdcv, which finds an entry
// and formats it as text (and paints nothing). Goal: 1.5 times sdcv.
void BM_EntryLookUp_FindAndFormat(benchmark::State& state) {
    Book& book = setup().use(Kind(state.range(0)));
    if (!peers_ready(state, book)) return;
    Dictionary_form& d = Dictionary();
    std::string key;
    time_words(
        state, book, book.keys,
        [&d, &key](const std::string& word) {
            d.ReadDefinition(d.FIND_ENTRY(word, true), key);
            d.FIX_TEXT();
            return key.starts_with(word) && !d.DefinitionText.empty();
        },
        [&book](const std::string& word) { return book.floor->print(book.floor->find(word)); });
    state.counters["goal_ours_vs_sdcv"] = 1.5;
}
BENCHMARK(BM_EntryLookUp_FindAndFormat)
    ->Arg(kGenerated)
    ->Arg(kRich)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench_iterations(9));

// The pieces of a laid-out definition's first page as cairo draws them: each line's runs of
// text in one font and colour, drawn one after the other from the line's left margin.
struct CairoRun {
    std::string text;
    bool bold = false, italic = false, underline = false, symbol = false;
    double size = 0;
    uint32_t colour = 0;  // 0xRRGGBB
};
struct CairoPage {
    int width = 0, height = 0;
    double left = 0, top = 0, line_height = 0;
    std::vector<std::vector<CairoRun>> lines;
};

// The window's first page of the definition, from its line table, with the codes the layout
// applies turned into runs (the link targets between \K and \k are not drawn).
CairoPage laid_out_page(const Dictionary_form& d) {
    const textengine::DictionaryPane& pane = d.pane;
    const double tpp = pane.TwipsPerPixel;
    CairoPage page;
    page.width = int(std::lround(pane.Picture1.Width.get() / tpp));
    page.height = int(std::lround(pane.Picture1.Height.get() / tpp));
    page.left = double(pane.TextLeftMargin) / tpp;
    page.top = double(pane.TextTopMargin) / tpp;
    page.line_height = double(pane.LineHeight) / tpp;
    const double normal = pane.TextFontSize * 96 / 72;
    const auto rgb = [](COLORREF c) { return uint32_t((c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF)); };
    const textengine::LineSource source{std::string_view(pane.EntryText).substr(0, 32767), &pane.LineStarts,
                                        int32_t(pane.LineCount), pane.LastLineStart, true};
    CairoRun run;
    run.size = normal;
    run.colour = rgb(pane.TextColor);
    const int32_t last = std::min<int32_t>(int32_t(pane.LineCount), int32_t(pane.LinesPerPage) - 1);
    for (int32_t k = 0; k <= last; ++k) {
        std::vector<CairoRun>& line = page.lines.emplace_back();
        const std::string_view text = textengine::source_line(source, k);
        bool hidden = false;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '\\' || i + 1 == text.size()) {
                if (!hidden) run.text.push_back(text[i] == '\xBF' ? ' ' : text[i]);
                continue;
            }
            const char code = text[++i];
            if (!run.text.empty()) line.push_back(run);
            run.text.clear();
            switch (code) {
                case 'B':
                case 'b':
                    run.bold = code == 'B';
                    break;
                case 'I':
                case 'i':
                    run.italic = code == 'I';
                    break;
                case 'H':
                    run.size = normal + 2 * 96.0 / 72;
                    run.bold = true;
                    run.colour = rgb(pane.HeadingColor);
                    break;
                case 'h':
                    run.size = normal;
                    run.bold = false;
                    run.colour = rgb(pane.TextColor);
                    break;
                case 'U':
                case 'D':
                    run.size = normal - 2 * 96.0 / 72;
                    break;
                case 'u':
                case 'd':
                    run.size = normal;
                    break;
                case 'F':
                case 'f':
                    run.symbol = true;
                    run.size += 96.0 / 72;
                    break;
                case 'n':
                    run.symbol = false;
                    run.size = normal;
                    break;
                case 'J':
                    run.underline = true;
                    run.colour = rgb(pane.JumpColor);
                    break;
                case 'j':
                case 'c':
                    run.underline = code == 'J';
                    run.colour = rgb(pane.TextColor);
                    break;
                case '1':
                    run.colour = 0xFF0000;
                    break;
                case '2':
                    run.colour = 0xFF00FF;
                    break;
                case '3':
                    run.colour = 0x0000FF;
                    break;
                case '0':
                    run.colour = 0;
                    break;
                case 'K':
                    hidden = true;
                    break;
                case 'k':
                    hidden = false;
                    break;
                default:
                    break;
            }
        }
        if (!run.text.empty()) line.push_back(run);
        run.text.clear();
    }
    return page;
}

// cairo drawing a laid-out page into an image surface of the pane's size: the background
// filled, then each run in its font and colour (links underlined), as a program that has laid
// its text out draws it.
class CairoPane {
  public:
    explicit CairoPane(const CairoPage& page) { resize(page); }
    ~CairoPane() { drop(); }
    bool draw(const CairoPage& page) {
        if (page.width != width_ || page.height != height_) resize(page);
        cairo_set_source_rgb(cr_, 1, 1, 1);
        cairo_paint(cr_);
        double y = page.top;
        for (const std::vector<CairoRun>& line : page.lines) {
            cairo_move_to(cr_, page.left, y + page.line_height * 0.8);
            for (const CairoRun& r : line) {
                cairo_select_font_face(cr_, r.symbol ? "Symbol" : "Arial",
                                       r.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                                       r.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
                cairo_set_font_size(cr_, r.size);
                cairo_set_source_rgb(cr_, (r.colour >> 16 & 0xFF) / 255.0, (r.colour >> 8 & 0xFF) / 255.0,
                                     (r.colour & 0xFF) / 255.0);
                double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
                cairo_get_current_point(cr_, &x0, &y0);
                cairo_show_text(cr_, r.text.c_str());
                cairo_get_current_point(cr_, &x1, &y1);
                if (r.underline) {
                    cairo_rectangle(cr_, x0, y0 + 2, x1 - x0, 1);
                    cairo_fill(cr_);
                    cairo_move_to(cr_, x1, y1);
                }
            }
            y += page.line_height;
        }
        cairo_surface_flush(surface_);
        return cairo_status(cr_) == CAIRO_STATUS_SUCCESS;
    }

  private:
    void resize(const CairoPage& page) {
        drop();
        width_ = page.width;
        height_ = page.height;
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(width_, 1), std::max(height_, 1));
        cr_ = cairo_create(surface_);
    }
    void drop() {
        if (cr_) cairo_destroy(cr_);
        if (surface_) cairo_surface_destroy(surface_);
        cr_ = nullptr;
        surface_ = nullptr;
    }
    int width_ = 0, height_ = 0;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

// The second half of a look-up: the definition laid out and painted as the window does it
// (the first page painted and shown, the rest measured into the line table and the scroll
// range), each entry found and formatted beforehand (untimed); against cairo drawing the
// same laid-out lines of the first page into an image surface of the pane's size. Goal: 1.5
// times cairo.
void BM_EntryLookUp_PaintDefinition_VsCairo(benchmark::State& state) {
    Book& book = setup().use(Kind(state.range(0)));
    Dictionary_form& d = Dictionary();
    size_t i = 0;
    CairoPage page;
    d.LookUpEntry(book.keys.front(), true);
    paint_waiting(d);
    CairoPane cairo(laid_out_page(d));
    size_t runs = 0;
    const InterleavedTimes t = run_interleaved(state,
                                               {{"our painting",
                                                 [&] {
                                                     d.PRINT_STBTEXT();
                                                     paint_waiting(d);
                                                     return d.pane.LineCount > 0;
                                                 }},
                                                {"cairo", [&] { return cairo.draw(page); }}},
                                               [&] {
                                                   d.LookUpEntry(book.keys[i++ % book.keys.size()], true);
                                                   paint_waiting(d);
                                                   page = laid_out_page(d);
                                                   for (const auto& line : page.lines) runs += line.size();
                                               });
    if (t.runs == 0) return;
    t.report_side(state, "ours", 0);
    t.report_side(state, "cairo", 1);
    t.report_ratio(state, "ours_vs_cairo", 0, 1);
    state.counters["goal_ours_vs_cairo"] = 1.5;
    state.counters["runs_per_page"] = double(runs) / double(t.runs);
    state.counters["load"] = load_average();
    state.SetLabel(state.range(0) == kRich ? "24 KB coded entries" : "100,000 headwords, a quarter coded");
}
BENCHMARK(BM_EntryLookUp_PaintDefinition_VsCairo)
    ->Arg(kGenerated)
    ->Arg(kRich)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(bench_iterations(300));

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
BENCHMARK(BM_EntryFormat_VsFloor)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(bench_iterations(300));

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
BENCHMARK(BM_EntryLayout_VsFloor)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(bench_iterations(300));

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
BENCHMARK(BM_RowClickToALongEntry_VsFloor)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(bench_iterations(300));

#ifdef TOUR_VIEWER
// ---- The real window -------------------------------------------------------------------------
// The same 100,000-headword dictionary in the viewer itself, in its real window on the sdl
// backend under an Xvfb of the benchmark's own (the least X program under another), typed into with real keys
// (XTest) as its user types. A step is done when the viewer has handled it, painted what it changed on the X
// screen and sleeps again; ours is the viewer's processor time for the step (all its threads,
// the key's press and release included), what the steps around it take (emptying the box,
// typing a word before its Enter) left out; the X server's time is beside it
// (x_server_cpu_us), and the wall time runs from the press, the key held 40 ms and released
// 40 ms before the next look, to the viewer's rest. Against sdcv (given the short list of
// words many times over) and the floor on the same words, as above:
// - a keystroke into the search box (every keystroke of some words typed letter by letter,
//   and those among them that move the list): the box and the list shown anew. Goal for those
//   that move the list: the viewer and its X server together no more than 2 times the least X
//   program below and its X server (with_server_vs_x_client_cpu);
// - a look-up by Enter after the word is typed: the entry found, listed, its row selected
//   and its definition painted. Goal: no more than 2.5 times the least X program, both again
//   with their X servers.
// (An X program that only wakes for the key already costs many times sdcv, so sdcv is beside
// these figures, not their goal.)
// The viewer sends what it painted to the server without waiting for it to be drawn: the
// step's end (the viewer at rest) is then followed by a check that the screen changed.
// Beside ours, in the same run, the least X program (bench/x_client_floor) under an Xvfb of
// its own gets the same key after each step, timed the same way: once sending the parts of
// its window that the viewer's step changed, as a few rectangles around the changed pixels
// (the viewer sends the changed areas of whole windows, which hold them; x_client_cpu_us, its server's time
// x_client_server_cpu_us; ours_vs_x_client_cpu the programs alone and
// with_server_vs_x_client_cpu each with its server, paired per iteration), once sending nothing
// (x_client_key_only_cpu_us: what a key's press and release cost any X program that wakes for them). Also
// beside it: ours against what `sdcv word` costs from the command line, its loading included
// (ours_vs_sdcv_command_cpu). Only processor times compare: the wall time of a step is mostly the harness's
// holds. Each is run twice: both X servers sharing memory with their programs (MIT-SHM, the
// pixels of a frame read from there, as a desktop on the same machine does), then neither
// (every pixel through the connection, as to a remote server).

// The contents screen's Dictionaries item (the main dictionary is its menu's second entry)
// and the dictionary window's search box, on the 800 x 600 screen.
constexpr int kDictionariesX = 162, kDictionariesY = 400, kBoxX = 305, kBoxY = 206;

class DesktopDictionary {
  public:
    // `shared`: the X servers offer their programs shared memory (MIT-SHM).
    DesktopDictionary(const Book& book, bool shared)
        : out_(fs::temp_directory_path() / ("tolvar-dictionary-desktop-" + std::to_string(::getpid()))),
          tour_(tour::Paths{TOUR_VIEWER, TOUR_POKE, TOUR_LAUNCHER, TOUR_BOOK, out_, server_options(shared)}),
          client_(tour::Paths{TOUR_VIEWER, TOUR_POKE, TOUR_LAUNCHER, TOUR_BOOK, out_ / "client",
                              server_options(shared)}),
          shared_(shared) {
        // A first run writes the settings at its end; the contents screen's music, which
        // plays on under the dictionary window, is turned off in them.
        if (!tour_.start()) {
            error_ = "the viewer could not be started under Xvfb";
            return;
        }
        tour_.skip_start_film();
        tour_.wait(1500);
        tour_.stop();
        tour::Launch launch;
        launch.arguments = {"noini"};
        {
            std::ifstream in(tour_.windows() / "tolvar99.ini", std::ios::binary);
            launch.settings.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        const size_t music = launch.settings.find("\nBSOUND=");
        if (music == std::string::npos) {
            error_ = "the viewer wrote no settings";
            return;
        }
        launch.settings.replace(music, launch.settings.find('\r', music) - music, "\nBSOUND=0");
        // The benchmark's dictionary in place of the book's, then the viewer anew on it.
        std::error_code ec;
        for (const char* ext : {".hw", ".dat"})
            fs::copy_file(book.root / "diction" / (std::string("maindict") + ext),
                          tour_.drive() / "tolvar99" / "diction" / (std::string("maindict") + ext),
                          fs::copy_options::overwrite_existing, ec);
        if (ec || !tour_.relaunch(launch)) {
            error_ = "the benchmark's dictionary could not be laid out for the viewer";
            return;
        }
        tour_.skip_start_film();
        tour_.wait(1500);
        tour_.click(kDictionariesX, kDictionariesY);
        tour_.wait(700);
        tour_.key("Down");
        tour_.key("Down");
        tour_.key("Return");
        tour_.wait(1500);
        tour_.click(kBoxX, kBoxY);
        if (!settle())
            error_ = "the viewer does not come to rest with its dictionary window open";
        else if (!start_client())
            error_ = "the least X program could not be started under Xvfb";
    }
    ~DesktopDictionary() {
        if (client_areas_ >= 0) ::close(client_areas_);
        client_.stop();
        tour_.stop();
        std::error_code ec;
        fs::remove_all(out_, ec);
    }
    const std::string& error() const { return error_; }
    bool shared() const { return shared_; }

    // The box holds `text`, its caret at the end (untimed: the box emptied and the text typed,
    // unless it holds the text already). Keys alone, no selection: a selection made by the
    // user's keys would be offered as the desktop's PRIMARY selection.
    bool hold(const std::string& text) {
        if (box_ == text) return true;
        std::string rest = text;
        if (box_ != kUnknown && text.starts_with(box_)) {
            rest = text.substr(box_.size());
        } else if (box_ != kUnknown && box_.starts_with(text)) {
            tour_.key("End");
            for (size_t n = text.size(); n < box_.size(); ++n) tour_.key("BackSpace");
            rest.clear();
        } else {
            clear();
        }
        box_ = text;
        if (!rest.empty()) tour_.type(rest);
        return settle();
    }
    // Types `key` (an X key name) as one timed step; `typed` is what the box holds after it.
    bool step(const char* key, const std::string& typed, OwnTimes& own, bool first) {
        if (!settle()) return false;
        const tour::Pixels before = tour_.screen();
        const double cpu = cpu_seconds_of(tour_.viewer_pid()), server = cpu_seconds_of(tour_.server_pid());
        const auto began = std::chrono::steady_clock::now();
        tour_.key(key);
        if (!settle()) return false;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        if (first) {
            own.wall.push_back(0);
            own.cpu.push_back(0);
            server_cpu_.push_back(0);
        }
        own.wall.back() += wall;
        own.cpu.back() += cpu_seconds_of(tour_.viewer_pid()) - cpu;
        server_cpu_.back() += cpu_seconds_of(tour_.server_pid()) - server;
        box_ = typed;
        // Something changed on the X screen.
        const tour::Pixels after = tour_.screen();
        if (after == before) return false;
        // The least X program answers the same key, sending the part the step changed, then
        // the key alone.
        const std::vector<std::array<int, 4>> changed = changed_parts(before, after, tour_.width());
        if (first) {
            client_cpu_.push_back(0);
            client_key_cpu_.push_back(0);
        }
        if (first) client_server_cpu_.push_back(0);
        double key_server = 0;
        return client_step(changed, client_cpu_.back(), client_server_cpu_.back()) &&
               client_step({}, client_key_cpu_.back(), key_server);
    }
    // A benchmark's figures start anew.
    void begin() {
        server_cpu_.clear();
        client_cpu_.clear();
        client_server_cpu_.clear();
        client_key_cpu_.clear();
    }
    const std::vector<double>& server_cpu() const { return server_cpu_; }
    // The least X program's processor time in each iteration: sending what the viewer's
    // steps changed, and the keys alone.
    const std::vector<double>& client_cpu() const { return client_cpu_; }
    const std::vector<double>& client_key_cpu() const { return client_key_cpu_; }
    // The least X program's X server's processor time in each iteration, drawing what the
    // program sent.
    const std::vector<double>& client_server_cpu() const { return client_server_cpu_; }

  private:
    static constexpr const char* kUnknown = "\x01";
    void clear() {
        tour_.key("End");
        const size_t n = box_ == kUnknown ? 60 : box_.size();
        for (size_t i = 0; i < n; ++i) tour_.key("BackSpace");
        box_.clear();
    }
    // Waits until the viewer (or the least X program) sleeps: no processor time used for
    // 30 ms (at most 10 s).
    static bool settle(tour::Tour& t) { return viewer_at_rest(t); }
    bool settle() { return settle(tour_); }

    static std::vector<std::string> server_options(bool shared) {
        if (shared) return {};
        return {"-extension", "MIT-SHM"};
    }

    // The parts (x, y, w, h) of the screen that hold every pixel that differs between two
    // screens and little else: the changed cells of a 16-pixel grid, joined into runs along
    // each row of cells and into rectangles down the rows, two rectangles joined where their
    // bounding box adds fewer pixels than a request costs; each then cut to its changed pixels.
    static std::vector<std::array<int, 4>> changed_parts(const tour::Pixels& a, const tour::Pixels& b,
                                                         int width) {
        constexpr int kCell = 16, kRequestPixels = 4096;
        const int height = int(std::min(a.size(), b.size()) / size_t(width));
        const int columns = (width + kCell - 1) / kCell, rows = (height + kCell - 1) / kCell;
        std::vector<char> cell(size_t(columns) * size_t(rows), 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (a[size_t(y) * size_t(width) + size_t(x)] != b[size_t(y) * size_t(width) + size_t(x)])
                    cell[size_t(y / kCell) * size_t(columns) + size_t(x / kCell)] = 1;
        // Rectangles in cells: left, top, right, bottom (exclusive).
        std::vector<std::array<int, 4>> boxes;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns;) {
                if (!cell[size_t(r) * size_t(columns) + size_t(c)]) {
                    ++c;
                    continue;
                }
                const int from = c;
                while (c < columns && cell[size_t(r) * size_t(columns) + size_t(c)]) ++c;
                auto above = std::find_if(boxes.begin(), boxes.end(), [&](const std::array<int, 4>& x) {
                    return x[0] == from && x[2] == c && x[3] == r;
                });
                if (above != boxes.end())
                    (*above)[3] = r + 1;
                else
                    boxes.push_back({from, r, c, r + 1});
            }
        const auto area = [](const std::array<int, 4>& x) {
            return (x[2] - x[0]) * (x[3] - x[1]) * kCell * kCell;
        };
        for (bool joined = true; joined;) {
            joined = false;
            for (size_t i = 0; i < boxes.size() && !joined; ++i)
                for (size_t j = i + 1; j < boxes.size() && !joined; ++j) {
                    const std::array<int, 4> u = {
                        std::min(boxes[i][0], boxes[j][0]), std::min(boxes[i][1], boxes[j][1]),
                        std::max(boxes[i][2], boxes[j][2]), std::max(boxes[i][3], boxes[j][3])};
                    if (area(u) - area(boxes[i]) - area(boxes[j]) < kRequestPixels) {
                        boxes[i] = u;
                        boxes.erase(boxes.begin() + std::ptrdiff_t(j));
                        joined = true;
                    }
                }
        }
        std::vector<std::array<int, 4>> parts;
        for (const std::array<int, 4>& box : boxes) {
            int left = width, right = -1, top = -1, bottom = -1;
            for (int y = box[1] * kCell; y < std::min(height, box[3] * kCell); ++y)
                for (int x = box[0] * kCell; x < std::min(width, box[2] * kCell); ++x)
                    if (a[size_t(y) * size_t(width) + size_t(x)] !=
                        b[size_t(y) * size_t(width) + size_t(x)]) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                        if (top < 0) top = y;
                        bottom = y;
                    }
            if (right >= 0) parts.push_back({left, top, right - left + 1, bottom - top + 1});
        }
        return parts;
    }

    // The least X program is told the part to send, then gets the same key as the viewer.
    bool client_step(const std::vector<std::array<int, 4>>& parts, double& cpu, double& server_cpu) {
        if (client_areas_ < 0 || !settle(client_)) return false;
        std::string line;
        for (const std::array<int, 4>& p : parts)
            for (int v : p) line += std::to_string(v) + " ";
        line += "\n";
        if (::write(client_areas_, line.data(), line.size()) != ssize_t(line.size())) return false;
        const double before = cpu_seconds_of(client_.viewer_pid()),
                     server = cpu_seconds_of(client_.server_pid());
        client_.key("a");
        if (!settle(client_)) return false;
        cpu += cpu_seconds_of(client_.viewer_pid()) - before;
        server_cpu += cpu_seconds_of(client_.server_pid()) - server;
        return true;
    }

    // Starts the least X program under an Xvfb of its own, reading its areas from a pipe.
    bool start_client() {
        const fs::path pipe = out_ / "client-areas";
        fs::create_directories(out_);
        if (::mkfifo(pipe.c_str(), 0600) != 0) return false;
        tour::Launch launch;
        launch.program = TOUR_X_CLIENT;
        launch.arguments = {pipe.string()};
        if (!client_.start(launch)) return false;
        // Opening the pipe waits for the program to open its end.
        client_areas_ = ::open(pipe.c_str(), O_WRONLY);
        client_.wait(500);
        return client_areas_ >= 0 && settle(client_);
    }

    fs::path out_;
    tour::Tour tour_;
    tour::Tour client_;  // the least X program
    int client_areas_ = -1;
    std::string error_;
    bool shared_ = true;
    std::string box_ = kUnknown;  // what the box holds
    std::vector<double> server_cpu_, client_cpu_, client_key_cpu_, client_server_cpu_;
};

// The viewer and the least X program under X servers that share memory with them or not:
// one pair at a time, made anew when the other kind is asked for.
std::unique_ptr<DesktopDictionary>& desktop_made() {
    static auto* d = [] {
        auto* made = new std::unique_ptr<DesktopDictionary>;
        std::atexit([] { desktop_made().reset(); });
        return made;
    }();
    return *d;
}

DesktopDictionary& desktop(bool shared) {
    std::unique_ptr<DesktopDictionary>& d = desktop_made();
    if (!d || d->shared() != shared) {
        d.reset();
        d = std::make_unique<DesktopDictionary>(setup().generated, shared);
    }
    return *d;
}

// The first words of a list of keystrokes (each word from its first letter), about `count`
// keystrokes.
std::vector<std::string> first_keystrokes(const std::vector<std::string>& all, size_t count) {
    std::vector<std::string> out;
    for (const std::string& k : all) {
        if (out.size() >= count && k.size() == 1) break;
        out.push_back(k);
    }
    return out;
}

// The pair of the benchmark's second argument (1: memory shared with the X servers).
bool desktop_ready(benchmark::State& state, const Book& book) {
    if (!peers_ready(state, book)) return false;
    DesktopDictionary& d = desktop(state.range(1) != 0);
    if (d.error().empty()) {
        d.begin();
        return true;
    }
    state.SkipWithError(d.error().c_str());
    return false;
}

// The X server's time and the least X program's beside ours. The wall time of a step is
// mostly the key's 40 ms hold, the 40 ms after its release and the 30 ms that show the
// viewer at rest: only the processor times compare with sdcv.
void report_desktop(benchmark::State& state, const OwnTimes& own, size_t words) {
    state.SetLabel(state.range(1) ? "100,000 headwords, memory shared with the X servers"
                                  : "100,000 headwords, no memory shared with the X servers");
    const double n = double(std::max<size_t>(words, 1));
    DesktopDictionary& d = desktop(state.range(1) != 0);
    state.counters["x_server_cpu_us"] = InterleavedTimes::median(d.server_cpu()) * 1e6 / n;
    state.counters.erase("ours_vs_sdcv");
    state.counters.erase("ours_vs_floor");
    if (d.client_cpu().size() != own.cpu.size() || own.cpu.empty()) return;
    std::vector<double> ratio, with_servers;
    for (size_t i = 0; i < own.cpu.size(); ++i) {
        if (d.client_cpu()[i] > 0) ratio.push_back(own.cpu[i] / d.client_cpu()[i]);
        const double theirs = d.client_cpu()[i] + d.client_server_cpu()[i];
        if (theirs > 0) with_servers.push_back((own.cpu[i] + d.server_cpu()[i]) / theirs);
    }
    const double client = InterleavedTimes::median(d.client_cpu()) * 1e6 / n;
    const double key = InterleavedTimes::median(d.client_key_cpu()) * 1e6 / n;
    state.counters["x_client_cpu_us"] = client;
    state.counters["x_client_key_only_cpu_us"] = key;
    state.counters["ours_vs_x_client_cpu"] = InterleavedTimes::median(ratio);
    state.counters["x_client_server_cpu_us"] = InterleavedTimes::median(d.client_server_cpu()) * 1e6 / n;
    state.counters["with_server_vs_x_client_cpu"] = InterleavedTimes::median(with_servers);
    const double sdcv = state.counters["sdcv_cpu_us"];
    // What `sdcv word` costs its user from the command line: the dictionary loaded, then the
    // look-up.
    const double command = state.counters["sdcv_loading_cpu_ms"] * 1e3 + sdcv;
    if (command > 0) state.counters["ours_vs_sdcv_command_cpu"] = state.counters["ours_cpu_us"] / command;
    if (sdcv > 0) {
        state.counters["x_client_vs_sdcv_cpu"] = client / sdcv;
        state.counters["x_client_key_only_vs_sdcv_cpu"] = key / sdcv;
    }
}

// Keystrokes typed into the real window's search box; with `moving_only`, those of them that
// move the list (the others are typed untimed).
void time_desktop_keystrokes(benchmark::State& state, bool moving_only) {
    Book& book = setup().generated;
    if (!desktop_ready(state, book)) return;
    const std::vector<std::string> typed = first_keystrokes(book.keystrokes, real_window_steps(40));
    std::vector<std::string> timed;
    for (const std::string& k : typed)
        if (!moving_only || std::find(book.moving.begin(), book.moving.end(), k) != book.moving.end())
            timed.push_back(k);
    const int rows = Dictionary().RowsPerPage + 1;
    OwnTimes own;
    DesktopDictionary& d = desktop(state.range(1) != 0);
    time_words(
        state, book, timed,
        [&](const std::string& prefix) {
            const std::string key = prefix.substr(prefix.size() - 1);
            // Each word typed from an empty box.
            if (!d.hold(prefix.substr(0, prefix.size() - 1))) return false;
            return d.step(key.c_str(), prefix, own, &prefix == &timed.front());
        },
        [&book, rows](const std::string& prefix) { return book.floor->list(book.floor->find(prefix), rows); },
        &own, 50);
    report_desktop(state, own, timed.size());
}

// The settings every real-window benchmark runs with; its second argument is 1 with memory
// shared with the X servers, 0 without.
void on_real_window(benchmark::internal::Benchmark* b) {
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench_iterations(5));
}

void BM_RealWindowEveryKeystroke(benchmark::State& state) {
    time_desktop_keystrokes(state, false);
}
BENCHMARK(BM_RealWindowEveryKeystroke)->Args({kGenerated, 1})->Apply(on_real_window);

void BM_RealWindowListMovingKeystrokes(benchmark::State& state) {
    time_desktop_keystrokes(state, true);
    state.counters["goal_with_server_vs_x_client_cpu"] = 2;
}
BENCHMARK(BM_RealWindowListMovingKeystrokes)->Args({kGenerated, 1})->Apply(on_real_window);

// A look-up in the real window: the word typed (untimed), then Enter, until the definition
// is painted.
void BM_RealWindowEntryLookUp(benchmark::State& state) {
    Book& book = setup().generated;
    if (!desktop_ready(state, book)) return;
    const std::vector<std::string> words(
        book.keys.begin(), book.keys.begin() + std::min<size_t>(book.keys.size(), real_window_steps(8)));
    OwnTimes own;
    DesktopDictionary& d = desktop(state.range(1) != 0);
    time_words(
        state, book, words,
        [&](const std::string& word) {
            return d.hold(word) && d.step("Return", word, own, &word == &words.front());
        },
        [&book](const std::string& word) { return book.floor->print(book.floor->find(word)); }, &own, 100);
    report_desktop(state, own, words.size());
    state.counters["goal_with_server_vs_x_client_cpu"] = 2.5;
}
BENCHMARK(BM_RealWindowEntryLookUp)->Args({kGenerated, 1})->Apply(on_real_window);

// The same without shared memory, after all of them with it: the two pairs of programs are
// started once each.
BENCHMARK(BM_RealWindowEveryKeystroke)->Args({kGenerated, 0})->Apply(on_real_window);
BENCHMARK(BM_RealWindowListMovingKeystrokes)->Args({kGenerated, 0})->Apply(on_real_window);
BENCHMARK(BM_RealWindowEntryLookUp)->Args({kGenerated, 0})->Apply(on_real_window);
#endif

}  // namespace

// The sanitized build's leak checker: the font faces that cairo's toy font API makes for the
// cairo peer stay in cairo's cache, with the fontconfig patterns they hold, to the end of the
// program.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
