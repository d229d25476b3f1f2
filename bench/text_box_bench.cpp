// The text box with long texts: CPU per keystroke, per click and per drag step (each with
// its painting and the screen's presenting) at the start and at the end of a note of 2,000
// lines and of a line of 200 KB, against the same in a box holding one short line, in
// alternate runs of every case. The note is the viewer's note box (many lines, word-wrapped,
// a vertical bar); the line, a box of one line (Create Bookmark's name, Go To Page Named).
// Goal: every case at most 2x its one-line floor, no step over 50 ms.
// And a paste of one long line (200, 400 and 800 KB, from the desktop's clipboard by Ctrl+V)
// into an empty note, with its painting: goal, time linear in the line's length and the
// 400 KB line under 1 CPU-s; on the headless screen in this process, and in the viewer itself
// in its real window under Xvfb, the line put on the X clipboard by xclip and Ctrl+V pressed
// as real keys (the viewer's processor time and the X server's, see "The real window" below).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/interleaved.h"
#include "bench/smoke.h"
#ifdef TOUR_VIEWER
#include "bench/viewer_at_rest.h"
#endif
#include "platform/display/display.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/window_binding.h"
#include "platform/user/user.h"

namespace {

class BoxesForm : public forms::Form {
  public:
    BoxesForm() : Form("boxes") {}
    // A note of one line and one of 2,000; a box of one line holding a few words and one
    // holding 200 KB.
    forms::TextBox ShortNote{this, "ShortNote"}, LongNote{this, "LongNote"};
    forms::TextBox ShortLine{this, "ShortLine"}, LongLine{this, "LongLine"};
    // The note that long lines are pasted into.
    forms::TextBox PasteNote{this, "PasteNote"};

  protected:
    void design() override {
        Move(0, 0, 12000, 9000);
        for (forms::TextBox* b : {&ShortNote, &LongNote, &PasteNote}) {
            b->MultiLine = true;
            b->ScrollBars = 2;
        }
        ShortNote.Move(150, 150, 3900, 4500);
        LongNote.Move(4200, 150, 3900, 4500);
        ShortLine.Move(150, 5000, 3900, 285);
        LongLine.Move(4200, 5000, 3900, 285);
        PasteNote.Move(8200, 150, 3600, 4500);
        PasteNote.Text = "";
        ShortNote.Text = "A note of one line";
        std::string note;
        for (int i = 1; i <= 2000; ++i)
            note += (i > 1 ? "\r\n" : "") + std::string("Line ") + std::to_string(i) +
                    " of the note, with a few words more than fit";
        LongNote.Text = note;
        ShortLine.Text = "Jupiter";
        std::string line;
        for (int i = 0; line.size() < 200000; ++i) line += "word" + std::to_string(i) + " ";
        LongLine.Text = line;
    }
};

display::Headless* g_screen = nullptr;

BoxesForm& boxes() {
    if (!g_screen) {
        display::Settings s;
        s.width = 800;
        s.height = 600;
        g_screen = &static_cast<display::Headless&>(display::start("headless", s));
        forms::form<BoxesForm>().Show();
        g_screen->advance(10);
    }
    return forms::form<BoxesForm>();
}

// A case: a box, with its caret at the start of its text or at its end.
struct Case {
    std::string name;
    forms::TextBox* box;
    bool at_end;
};

std::vector<Case> cases() {
    BoxesForm& f = boxes();
    return {{"one_line_note", &f.ShortNote, true},   {"note_start", &f.LongNote, false},
            {"note_end", &f.LongNote, true},         {"one_short_line", &f.ShortLine, true},
            {"long_line_start", &f.LongLine, false}, {"long_line_end", &f.LongLine, true}};
}

// A point of a box on the screen: `across` of its width, in a line at the case's place (the
// first line shown at the start; at the end the line before the last, which the text fills
// across).
POINT point_in(const Case& c, double across) {
    const forms::TextBox& box = *c.box;
    const int lh = forms::detail::font_line_height(box.font());
    const int row = c.at_end ? std::max(0, box.line_count() - 2 - box.top_line()) : 0;
    POINT p = forms::detail::offset_in_host(box);
    p.x += static_cast<int>(box.client_pixels().cx * across);
    p.y += box.border_pixels() + 1 + row * lh + lh / 2;
    ClientToScreen(forms::detail::host_window(box), &p);
    return p;
}

// Runs `step` on each case in turn, an order that turns each round, after `ready` (untimed)
// puts the caret where the case wants it; reports each case's median CPU per step and its
// ratio to the floor of its kind (the box of one line of the same shape).
void run_cases(benchmark::State& state, const std::function<void(const Case&, int)>& ready,
               const std::function<void(const Case&, int)>& step) {
    const std::vector<Case> all = cases();
    InterleavedTimes t;
    t.samples.assign(all.size(), {});
    t.cpu_samples.assign(all.size(), {});
    for (auto _ : state) {
        for (size_t k = 0; k < all.size(); ++k) {
            const size_t i = (static_cast<size_t>(t.runs) + k) % all.size();
            const Case& c = all[i];
            c.box->SetFocus();
            c.box->SelStart = c.at_end ? static_cast<int32_t>(c.box->get_Text().size()) : 0;
            g_screen->advance(600);  // past a double click's time
            ready(c, static_cast<int>(t.runs));
            user::do_events();  // what the preparing changed is painted before the step
            double wall = 0, cpu = 0;
            time_side(Side{c.name,
                           [&] {
                               step(c, static_cast<int>(t.runs));
                               user::do_events();
                               return true;
                           }},
                      wall, cpu);
            t.samples[i].push_back(wall);
            t.cpu_samples[i].push_back(cpu);
        }
        state.SetIterationTime(t.samples[0].back());
        ++t.runs;
    }
    for (size_t i = 0; i < all.size(); ++i) {
        t.report_side(state, all[i].name, i);
        const size_t floor = i < 3 ? 0 : 3;
        if (i != floor) t.report_ratio(state, all[i].name + "_vs_one_line", i, floor);
    }
}

// A character typed at the caret, and taken back with Backspace the next round, so that
// the text stays as long.
void BM_Keystroke(benchmark::State& state) {
    run_cases(
        state,
        [](const Case& c, int round) {
            if (round % 2) {  // the caret after the character typed the round before
                const int32_t at = c.at_end ? static_cast<int32_t>(c.box->get_Text().size()) : 1;
                c.box->SelStart = at;
            }
        },
        [](const Case& c, int round) {
            if (round % 2)
                g_screen->key(VK_BACK);
            else
                g_screen->type("x");
        });
}
BENCHMARK(BM_Keystroke)->Iterations(bench_iterations(400))->UseManualTime()->Unit(benchmark::kMicrosecond);

// A click in the line of the case's place, at a third or two thirds of the box's width in
// turn.
void BM_Click(benchmark::State& state) {
    run_cases(
        state, [](const Case&, int) {},
        [](const Case& c, int round) {
            const POINT p = point_in(c, round % 2 ? 2.0 / 3 : 1.0 / 3);
            g_screen->click(p.x, p.y);
        });
}
BENCHMARK(BM_Click)->Iterations(bench_iterations(400))->UseManualTime()->Unit(benchmark::kMicrosecond);

// A step of a drag that selects along the line of the case's place: the button went down at
// a quarter of the box's width (untimed) and the pointer moves to a half or three quarters
// of it in turn.
void BM_DragStep(benchmark::State& state) {
    run_cases(
        state,
        [](const Case& c, int) {
            const POINT p = point_in(c, 0.25);
            g_screen->mouse_up(p.x, p.y);  // the last round's drag ends
            user::do_events();
            g_screen->mouse_down(p.x, p.y);
            user::do_events();
        },
        [](const Case& c, int round) {
            const POINT p = point_in(c, round % 2 ? 0.75 : 0.5);
            g_screen->mouse_move(p.x, p.y);
        });
    // The button is let go after the last step.
    const POINT p = point_in(cases()[0], 0.5);
    g_screen->mouse_up(p.x, p.y);
    user::do_events();
}
BENCHMARK(BM_DragStep)->Iterations(bench_iterations(400))->UseManualTime()->Unit(benchmark::kMicrosecond);

// A line of `bytes` bytes: numbered words, as a long paragraph copied from elsewhere.
std::string long_line(size_t bytes, int round) {
    std::string line = "r" + std::to_string(round) + " ";
    for (int i = 0; line.size() < bytes; ++i) line += "word" + std::to_string(i) + " ";
    line.resize(bytes);
    return line;
}

// Ctrl+V of a long line into the empty note, its painting included; each round a line of
// its own, so that its conversion from the desktop's UTF-8 is timed too.
void BM_PasteLongLine(benchmark::State& state) {
    BoxesForm& f = boxes();
    const std::vector<size_t> sizes = {200000, 400000, 800000};
    InterleavedTimes t;
    t.samples.assign(sizes.size(), {});
    t.cpu_samples.assign(sizes.size(), {});
    for (auto _ : state) {
        for (size_t k = 0; k < sizes.size(); ++k) {
            const size_t i = (static_cast<size_t>(t.runs) + k) % sizes.size();
            f.PasteNote.Text = "";
            f.PasteNote.SetFocus();
            g_screen->set_desktop_clipboard(long_line(sizes[i], static_cast<int>(t.runs)));
            user::do_events();
            double wall = 0, cpu = 0;
            time_side(Side{"paste",
                           [&] {
                               g_screen->key_down(VK_CONTROL);
                               g_screen->key('V');
                               g_screen->key_up(VK_CONTROL);
                               user::do_events();
                               return f.PasteNote.get_Text().size() == sizes[i];
                           }},
                      wall, cpu);
            t.samples[i].push_back(wall);
            t.cpu_samples[i].push_back(cpu);
        }
        state.SetIterationTime(t.samples[1].back());
        ++t.runs;
    }
    for (size_t i = 0; i < sizes.size(); ++i)
        t.report_side(state, "paste_" + std::to_string(sizes[i] / 1000) + "kb", i);
    // Linear: 800 KB takes about twice as long as 400 KB, and that twice 200 KB.
    t.report_ratio(state, "paste_800kb_vs_400kb", 2, 1);
    t.report_ratio(state, "paste_400kb_vs_200kb", 1, 0);
}
BENCHMARK(BM_PasteLongLine)->Iterations(bench_iterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);

#ifdef TOUR_VIEWER
// ---- The real window -------------------------------------------------------------------------
// The same pastes in the viewer itself: tolvar99 in its real window on the sdl backend under an
// Xvfb of the benchmark's own, on
// Mercury with its NOTE window open. Each line is put on the desktop's CLIPBOARD by xclip
// (`xclip -i -selection clipboard`, as another program's copy) and Ctrl+V pressed as real keys
// (XTest). Timed from the press until the viewer sleeps again (no processor time for 30 ms):
// its processor time (all its threads, from /proc: the keys, the transfer from xclip in its
// pieces, the conversion from UTF-8, the layout and the painting sent to the server) and the X
// server's beside it; the wall time is mostly the keys' holds and the wait that shows the rest.
// The note is emptied (Ctrl+A, Delete) before each paste, and what it then holds is read back
// (Ctrl+A, Ctrl+C, xclip -o), untimed.

// The chapter bar's NOTE button on the 800 x 600 screen.
constexpr int kNoteX = 191, kBarY = 43;

class RealNote {
  public:
    RealNote()
        : out_(std::filesystem::temp_directory_path() /
               ("tolvar-text-box-desktop-" + std::to_string(::getpid()))),
          tour_(tour::Paths{TOUR_VIEWER, TOUR_POKE, TOUR_LAUNCHER, TOUR_BOOK, out_}) {
        tour::Launch launch;
        launch.arguments = {"/p=\"Mercury\"", "noini"};
        if (!tour_.start(launch)) {
            error_ = "the viewer could not be started under Xvfb";
            return;
        }
        tour_.skip_start_film();
        tour_.wait(1500);
        tour_.click(kNoteX, kBarY);
        tour_.wait(800);
        if (!viewer_at_rest(tour_)) error_ = "the viewer does not come to rest with its note open";
    }
    ~RealNote() {
        tour_.stop();
        std::error_code ec;
        std::filesystem::remove_all(out_, ec);
    }
    const std::string& error() const { return error_; }

    // Pastes `line` into the emptied note: the viewer's and the X server's processor seconds and
    // the wall seconds from the key to the viewer's rest; false when the note does not then hold
    // the line.
    bool paste(const std::string& line, double& cpu, double& server, double& wall) {
        tour_.key_holding("a", "Control_L");
        tour_.key("Delete");
        const std::filesystem::path file = out_ / "line.txt";
        std::ofstream(file, std::ios::binary) << line;
        if (!xclip("-i " + file.string()) || !viewer_at_rest(tour_)) return false;
        const tour::Pixels empty = note_area();
        const double cpu_before = cpu_seconds_of(tour_.viewer_pid());
        const double server_before = cpu_seconds_of(tour_.server_pid());
        const auto began = std::chrono::steady_clock::now();
        tour_.key_holding("v", "Control_L");
        // At rest with the text shown: a rest before it shows (the viewer waiting for xclip's
        // next piece) is no end.
        for (int rests = 0;; ++rests) {
            if (rests == 100 || !viewer_at_rest(tour_, 60)) return false;
            wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
            cpu = cpu_seconds_of(tour_.viewer_pid()) - cpu_before;
            server = cpu_seconds_of(tour_.server_pid()) - server_before;
            if (note_area() != empty) break;
        }
        // What the note holds, as another program reads it after a copy.
        tour_.key_holding("a", "Control_L");
        tour_.key_holding("c", "Control_L");
        if (!viewer_at_rest(tour_) || !xclip("-o > " + (out_ / "held.txt").string())) return false;
        return std::filesystem::file_size(out_ / "held.txt") == line.size();
    }

  private:
    // The part of the screen where the note shows.
    tour::Pixels note_area() { return tour_.area(0, 190, 250, 250); }
    bool xclip(const std::string& rest) {
        const std::string command = "DISPLAY=" + tour_.display_name() +
                                    " timeout 60 xclip -selection clipboard " + rest + " 2>/dev/null";
        return std::system(command.c_str()) == 0;
    }
    std::filesystem::path out_;
    tour::Tour tour_;
    std::string error_;
};

void BM_RealWindowPasteLongLine(benchmark::State& state) {
    static RealNote* note = [] {
        auto* made = new RealNote();
        std::atexit([] { delete note; });
        return made;
    }();
    if (!note->error().empty()) {
        state.SkipWithError(note->error().c_str());
        return;
    }
    const std::vector<size_t> sizes = {200000, 400000, 800000};
    InterleavedTimes t;
    t.samples.assign(sizes.size(), {});
    t.cpu_samples.assign(sizes.size(), {});
    std::vector<std::vector<double>> server(sizes.size());
    for (auto _ : state) {
        for (size_t k = 0; k < sizes.size(); ++k) {
            const size_t i = (static_cast<size_t>(t.runs) + k) % sizes.size();
            double wall = 0, cpu = 0, x = 0;
            if (!note->paste(long_line(sizes[i], static_cast<int>(t.runs)), cpu, x, wall)) {
                state.SkipWithError("a paste did not finish or the note does not hold the line");
                return;
            }
            t.samples[i].push_back(wall);
            t.cpu_samples[i].push_back(cpu);
            server[i].push_back(x);
        }
        state.SetIterationTime(t.samples[1].back());
        ++t.runs;
    }
    for (size_t i = 0; i < sizes.size(); ++i) {
        const std::string name = "paste_" + std::to_string(sizes[i] / 1000) + "kb";
        state.counters[name + "_cpu_ms"] = t.median_cpu_ms(i);
        state.counters[name + "_x_server_cpu_ms"] = InterleavedTimes::median(server[i]) * 1e3;
    }
    // Linear: each doubling of the line about doubles the viewer's processor time.
    state.counters["paste_800kb_vs_400kb_cpu"] = t.median_cpu_ratio(2, 1);
    state.counters["paste_400kb_vs_200kb_cpu"] = t.median_cpu_ratio(1, 0);
    state.counters["goal_400kb_cpu_ms"] = 1000;
    double load[1] = {0};
    if (::getloadavg(load, 1) == 1) state.counters["load"] = load[0];
}
BENCHMARK(BM_RealWindowPasteLongLine)
    ->Iterations(bench_iterations(15))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
#endif

}  // namespace
