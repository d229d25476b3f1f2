// The desktop's clipboard between the viewer and other programs that misbehave: readers
// killed in the middle of a large copy, owners that never answer a paste, send their text
// slowly, end in the middle of it or offer 50 MB, and a clipboard manager that never takes
// what the viewer hands it at its end. The viewer's window stays alive while it waits, a
// paste that cannot finish ends with a message, the viewer's end is not held up, and a large
// copy outlives the viewer through a clipboard manager, at every end, whether the viewer hands
// it over or the manager took it itself and still takes its pieces.
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/display/x11_clipboard.h"
#include "tests/desktop/viewer_desktop.h"

namespace {

using namespace desktop_test;
using Clock = std::chrono::steady_clock;
// How long the viewer's end may take with a copy to hand over: the hand-over's limit and 10 s
// for the rest of the end.
constexpr int kEndWithHandOverMs = display::kHandOverTotalMs + 10000;

// The search window's title box; the middle of the program's message box and its OK; the
// main window's own close button; a point in the text of Saturn's note window.
constexpr int kTitleX = 232, kTitleY = 513;
constexpr int kBoxOkX = 364, kBoxY = 394;
constexpr int kCloseX = 781, kCloseY = 12;
constexpr int kNoteTextX = 110, kNoteTextY = 330;
// Under a window manager at 1024 x 768: where the main window lies on the screen, and the
// frame's close button at the screen's top right.
constexpr int kMainX = 112, kMainY = 92, kTitleCloseX = 1015, kTitleCloseY = 9;

// A text of `bytes` bytes on one line: numbered words from `first` on.
std::string words_of(size_t bytes, int first = 0) {
    std::string text;
    for (int i = first; text.size() < bytes; ++i) text += "word" + std::to_string(i) + " ";
    return text;
}

long ms_since(Clock::time_point t) {
    return long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

class ClipboardOnDesktop : public ViewerOnDesktop {
  protected:
    void TearDown() override {
        end_beside(owner_);
        ViewerOnDesktop::TearDown();
    }
    // A 3 MB copy handed at the viewer's close to the clipboard manager stand-in run with
    // `manager` (its program, then its arguments after the output file): the manager has it
    // whole.
    void outlives_the_viewer(std::vector<std::string> manager);
    // How the viewer ends, and which clipboard manager runs beside it.
    enum class End { own_close, title_bar_close, sigterm };
    enum class Manager { handed_over, takes_copies };
    // `text` as Saturn's note, copied from the note window with the keys, then Esc and the end:
    // the manager has the whole copy afterwards.
    void note_copy_outlives(const std::string& text, End end, Manager manager);
    // The viewer on Saturn with the keys in the search window's title box.
    bool start_in_title_box() {
        tour::Launch launch;
        launch.arguments = {"/p=\"Saturn\"", "noini"};
        if (!start(launch)) return false;
        t().click(kSearch, kBarY);
        t().click(kTitleX, kTitleY);
        return true;
    }
    // `text` pasted into the box that has the keys from another program, then copied out
    // of it again (Ctrl+A, Ctrl+C): the viewer offers it. The other program (xclip, kept in
    // the foreground) ends when the viewer takes the clipboard from it: nothing reads the
    // clipboard after the copy.
    void paste_and_copy(const std::string& text) {
        const fs::path file = out_ / "offered.txt";
        std::ofstream(file, std::ios::binary) << text;
        const pid_t offerer =
            tour::spawn({"/usr/bin/xclip", "-quiet", "-selection", "clipboard", "-i", file.string()},
                        {{"DISPLAY", display()}}, out_ / "offerer.log");
        ASSERT_GT(offerer, 0);
        // Its offer stands once the targets are xclip's (the viewer's include text/plain).
        const bool offered = forms::harness::wait_for(
            [&] {
                const std::string targets = read_selection("clipboard", "TARGETS");
                return !targets.empty() && targets.find("text/plain") == std::string::npos;
            },
            10000);
        chord("ctrl+a");
        chord("ctrl+v");
        chord("ctrl+a");
        chord("ctrl+c");
        // The keys wait while the viewer takes in a large text.
        int status = 0;
        const bool taken =
            forms::harness::wait_for([&] { return waitpid(offerer, &status, WNOHANG) == offerer; }, 10000);
        if (!taken) end_beside(offerer);
        ASSERT_TRUE(offered) << "xclip did not offer the text";
        ASSERT_TRUE(taken) << "the viewer did not take the clipboard";
    }
    // The hostile program started as `arguments` say, once it is ready: an owner owns its
    // selection, a reader has taken its pieces.
    bool start_owner(std::vector<std::string> arguments) {
        const fs::path ready = out_ / "owner.ready";
        std::error_code ec;
        fs::remove(ready, ec);
        std::vector<std::string> argv{TOUR_HOSTILE_OWNER};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        argv.push_back(ready.string());
        end_beside(owner_);
        owner_ = tour::spawn(argv, {{"DISPLAY", display()}}, out_ / "owner.log");
        return owner_ > 0 && forms::harness::wait_for([&] { return fs::exists(ready); }, 5000);
    }
    // Milliseconds until the viewer's window answers the window manager's ping, -1 when it
    // does not within 10 s.
    int ping() {
        const std::string id = window_of(t().viewer_pid());
        if (id.empty()) return -2;
        const fs::path answer = out_ / "ping.txt";
        [[maybe_unused]] const int pinged = std::system(
            ("DISPLAY=" + display() + " " + TOUR_HOSTILE_OWNER + " ping " + id + " > " + answer.string())
                .c_str());
        int ms = -1;
        std::ifstream(answer) >> ms;
        return ms;
    }
    // The desktop window of process `pid` ("" when it has none).
    std::string window_of(pid_t pid) {
        const fs::path ids = out_ / "window.txt";
        [[maybe_unused]] const int found =
            std::system(("DISPLAY=" + display() + " xdotool search --pid " + std::to_string(pid) + " > " +
                         ids.string() + " 2>/dev/null")
                            .c_str());
        std::string id;
        std::ifstream(ids) >> id;
        return id;
    }
    // The middle of the screen, where the program's message box comes (of the main window
    // `dx`, `dy` from the screen's corner).
    tour::Pixels middle(int dx = 0, int dy = 0) { return t().area(dx + 250, dy + 300, 300, 120); }
    // Waits until the message box shows over what `before` held, up to `ms`.
    bool message_came(const tour::Pixels& before, int ms, int dx = 0, int dy = 0) {
        return forms::harness::wait_for([&] { return middle(dx, dy) != before; }, ms);
    }
    // The close button at (x, y), the program's own unless named, and OK to its question (the
    // main window `dx`, `dy` from the screen's corner).
    void close_viewer(int x = kCloseX, int y = kCloseY, int dx = 0, int dy = 0) {
        const tour::Pixels before = middle(dx, dy);
        t().click(x, y);
        ASSERT_TRUE(message_came(before, 5000, dx, dy)) << "no question";
        // The time to the end is the tests' to measure: the click does not wait for it.
        t().click_and_go_on(dx + kBoxOkX, dy + kBoxY);
    }
    // The box's text is replaced with `probe` and copied: what another program then reads.
    std::string box_after_typing(const std::string& probe) {
        chord("ctrl+a");
        t().type(probe);
        chord("ctrl+a");
        chord("ctrl+c");
        return read_selection();
    }

    pid_t owner_ = -1;
};

// A copy of 5 MB, a reader killed once it has taken the first two pieces (and waits for no
// more), then a new copy of 1.1 MB: the next reader (whose window the server numbers as the
// dead one's) gets the new text whole, read once.
TEST_F(ClipboardOnDesktop, AReaderKilledMidCopyNeverGetsItsTextToTheNext) {
    ASSERT_TRUE(start_in_title_box());
    const std::string old_text = words_of(5 << 20), new_text = words_of(1100 << 10, 1000000);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        paste_and_copy(old_text);
        ASSERT_TRUE(start_owner({"reader", "2"})) << "the reader did not take two pieces";
        size_t taken = 0;
        std::ifstream(out_ / "owner.ready") >> taken;
        EXPECT_GT(taken, 0u);
        EXPECT_LT(taken, old_text.size());
        kill(owner_, SIGKILL);
        waitpid(owner_, nullptr, 0);
        owner_ = -1;
        paste_and_copy(new_text);
        const std::string got = read_selection();
        EXPECT_EQ(got.size(), new_text.size());
        EXPECT_TRUE(got == new_text) << "another copy's text";
    }
}

// Owners that cannot finish a paste: one that never answers, one that ends after three
// pieces, one that offers 50 MB. Each Ctrl+V ends with a message; nothing is pasted.
TEST_F(ClipboardOnDesktop, APasteThatCannotFinishEndsWithAMessage) {
    ASSERT_TRUE(start_in_title_box());
    const struct Case {
        std::vector<std::string> owner;
        const char* shot;
    } cases[] = {
        {{"silent"}, "owner-never-answers"},
        {{"dying", "3"}, "owner-ends-mid-paste"},
        {{"big", "50"}, "owner-offers-fifty-megabytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        t().type("kept");
        ASSERT_TRUE(start_owner(c.owner));
        const tour::Pixels before = middle();
        const auto pressed = Clock::now();
        chord("ctrl+a");
        chord("ctrl+v");
        EXPECT_TRUE(message_came(before, 8000)) << "no message";
        std::printf("%s: the message after %ld ms\n", c.shot, ms_since(pressed));
        t().shot(c.shot);
        chord("Return");  // its OK
        // The selection was replaced by nothing: what is typed next stands alone.
        EXPECT_EQ(box_after_typing("after"), "after");
    }
}

// An owner that sends its text in 200 KB pieces every 2 s: while the paste waits, the
// window answers the window manager's ping; a termination then ends the viewer at once.
TEST_F(ClipboardOnDesktop, ASlowPasteKeepsTheWindowAliveAndATerminationEndsIt) {
    ASSERT_TRUE(start_in_title_box());
    ASSERT_TRUE(start_owner({"slow", "204800", "2000"}));
    chord("ctrl+v");
    const int answer = ping();
    std::printf("ping answered after %d ms during the paste\n", answer);
    EXPECT_GE(answer, 0) << "the window did not answer the ping while the paste waited";
    const auto sent = Clock::now();
    EXPECT_TRUE(t().terminate(5000)) << "the viewer still runs";
    std::printf("the viewer ended %ld ms after SIGTERM\n", ms_since(sent));
}

// Two viewers (each with a lock folder of its own) paste 1 MB texts to each other, each way
// twice: each paste brings the other's latest text whole.
TEST_F(ClipboardOnDesktop, TwoViewersPasteToEachOther) {
    ASSERT_TRUE(start_in_title_box());
    const pid_t a = t().viewer_pid();
    fs::create_directories(out_ / "second-runtime");
    tour::Launch second;
    second.arguments = {"/p=\"Saturn\"", "noini"};
    second.environment = {{"XDG_RUNTIME_DIR", (out_ / "second-runtime").string()}};
    const pid_t b = t().start_another(second);
    ASSERT_GT(b, 0);
    // Each input waits for both viewers: a paste into one waits for the other's copy.
    t().watch(b);
    skip_start_film();
    // B covers A: its search window's title box gets the keys.
    t().click(kSearch, kBarY);
    t().click(kTitleX, kTitleY);
    // Brings the viewer `pid` to the front with the keys in its title box.
    auto to_front = [&](pid_t pid) {
        const std::string id = window_of(pid);
        ASSERT_FALSE(id.empty());
        ASSERT_EQ(
            std::system(("DISPLAY=" + display() + " xdotool windowraise " + id + " >/dev/null 2>&1").c_str()),
            0);
        t().settle();
        t().click(kTitleX, kTitleY);
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // A copies a text of its own; B pastes it and copies it on; A pastes it back.
        to_front(a);
        const std::string text = words_of(1 << 20, round * 1000000);
        paste_and_copy(text);
        to_front(b);
        chord("ctrl+a");
        chord("ctrl+v");
        t().type("B");
        chord("ctrl+a");
        chord("ctrl+c");
        to_front(a);
        chord("ctrl+a");
        chord("ctrl+v");
        chord("ctrl+a");
        chord("ctrl+c");
        const std::string got = read_selection();
        EXPECT_EQ(got.size(), text.size() + 1);
        EXPECT_TRUE(got == text + "B") << "not the other viewer's latest text";
    }
    t().shot("two-viewers");
    end_beside(b);
}

// A clipboard manager that asks for what the viewer hands it at its end and never takes the
// pieces: the viewer ends all the same, within the hand-over's 2 s and its end's own work.
TEST_F(ClipboardOnDesktop, AManagerThatNeverTakesThePiecesHoldsTheEndTwoSecondsAtMost) {
    ASSERT_TRUE(start_in_title_box());
    paste_and_copy(words_of(1 << 20));
    ASSERT_TRUE(start_owner({"manager"}));
    const pid_t first = t().viewer_pid();
    close_viewer();
    const auto closed = Clock::now();
    ASSERT_TRUE(forms::harness::wait_for([&] { return window_of(first).empty(); }, 5000));
    int status = 0;
    const bool ended =
        forms::harness::wait_for([&] { return waitpid(first, &status, WNOHANG) == first; }, 2500);
    std::printf("the viewer ended %ld ms after its close\n", ms_since(closed));
    EXPECT_TRUE(ended) << "the viewer still runs";
}

// The copies handed over at the viewer's end, a suite of their own: each case waits for a
// large copy to go in pieces, which on a busy machine takes minutes.
class ClipboardAtTheEnd : public ClipboardOnDesktop {};

// A copy large enough to go in pieces, handed at the viewer's end to a clipboard manager
// that takes the clipboard as soon as it has asked for the formats, before their pieces have
// come (as the desktops' managers do): the viewer sends the pieces all the same, and the
// text outlives it whole.
TEST_F(ClipboardAtTheEnd, ALargeCopyOutlivesTheViewer) {
    outlives_the_viewer({TOUR_CLIPBOARD_MANAGER});
}

// The same with a manager that takes each piece slowly, as one on a busy machine does: the
// hand-over takes longer than the two seconds the viewer waits for a manager that takes
// nothing, and the viewer waits while the pieces go.
TEST_F(ClipboardAtTheEnd, ASlowManagerGetsALargeCopyWhole) {
    outlives_the_viewer({TOUR_CLIPBOARD_MANAGER, "50"});
}

void ClipboardOnDesktop::outlives_the_viewer(std::vector<std::string> manager) {
    ASSERT_TRUE(start_in_title_box());
    const fs::path saved = out_ / "manager.txt";
    manager.insert(manager.begin() + 1, saved.string());
    owner_ = tour::spawn(manager, {{"DISPLAY", display()}}, out_ / "manager.log");
    ASSERT_TRUE(forms::harness::wait_for([&] { return fs::exists(saved.string() + ".ready"); }, 5000));
    const std::string text = words_of(3 << 20);
    paste_and_copy(text);
    const pid_t first = t().viewer_pid();
    close_viewer();
    const auto closed = Clock::now();
    int status = 0;
    EXPECT_TRUE(forms::harness::wait_for([&] { return waitpid(first, &status, WNOHANG) == first; },
                                         kEndWithHandOverMs))
        << "the viewer still runs";
    std::printf("the viewer ended %ld ms after its close\n", ms_since(closed));
    ASSERT_TRUE(forms::harness::wait_for([&] { return fs::exists(saved); }, 5000))
        << "the manager did not get the text";
    std::ifstream in(saved, std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept.size(), text.size());
    const std::string got = read_selection();
    EXPECT_EQ(got.size(), text.size());
    EXPECT_TRUE(got == text) << "not the viewer's text";
}

// A passage of 1 MB copied from a note (Ctrl+A, Ctrl+C in the note window), Esc, and the
// viewer ended at once: by its own close button, by the window manager's close button (OK to
// the question each time), or by SIGTERM from another process. The clipboard manager beside it
// has the whole copy afterwards, whether the viewer hands it over at its end or the manager has
// taken the clipboard itself as soon as the copy was made (as the managers that keep a history
// do) and still takes its pieces while the viewer ends. Before, the viewer no longer owning the
// clipboard then handed nothing over and closed its connection under the pieces: the copy was
// lost.
TEST_F(ClipboardAtTheEnd, ALargeCopyFromANoteOutlivesEveryEnd) {
    // The note file keeps no blanks at a line's end.
    const std::string text = words_of(1 << 20) + "end";
    const struct Case {
        const char* name;
        End end;
        Manager manager;
    } cases[] = {
        {"own close, handed over", End::own_close, Manager::handed_over},
        {"own close, taken by the manager", End::own_close, Manager::takes_copies},
        {"title bar close, handed over", End::title_bar_close, Manager::handed_over},
        {"title bar close, taken by the manager", End::title_bar_close, Manager::takes_copies},
        {"SIGTERM, handed over", End::sigterm, Manager::handed_over},
        {"SIGTERM, taken by the manager", End::sigterm, Manager::takes_copies},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        note_copy_outlives(text, c.end, c.manager);
    }
}

void ClipboardOnDesktop::note_copy_outlives(const std::string& text, End end, Manager manager) {
    end_window_manager();
    end_beside(owner_);
    owner_ = -1;
    const bool framed = end == End::title_bar_close;
    const int dx = framed ? kMainX : 0, dy = framed ? kMainY : 0;
    if (framed) {
        ASSERT_TRUE(start_under_window_manager("Jupiter"));
    } else {
        tour::Launch launch;
        launch.arguments = {"/p=\"Jupiter\"", "noini"};
        ASSERT_TRUE(start(launch));
    }
    // Saturn's note is the passage: shown in the note window when Saturn opens.
    std::ofstream(t().windows() / "tolvar99.uat", std::ios::binary)
        << "[usertext]\r\n\"Saturn\"=" << text << "\r\n";
    t().poke("Saturn");
    ASSERT_GT(share(t().area(dx + kNoteTextX - 90, dy + kNoteTextY - 80, 180, 160),
                    [](uint32_t p) { return p == 0xFFFF00; }),
              0.3)
        << "Saturn shows no note";
    const pid_t viewer = t().viewer_pid();
    const std::string window = window_of(viewer);
    ASSERT_FALSE(window.empty()) << "the viewer has no window";
    const fs::path saved = out_ / "manager.txt";
    std::error_code ec;
    for (const char* file : {"", ".ready", ".taking"}) fs::remove(saved.string() + file, ec);
    // The manager that takes copies itself takes the first piece as it comes, the others (200 ms
    // apart) only once the viewer's window has gone: they come while the viewer ends.
    std::vector<std::string> argv{TOUR_CLIPBOARD_MANAGER, saved.string()};
    if (manager == Manager::takes_copies) argv.insert(argv.end(), {"200", "takes-copies", window});
    owner_ = tour::spawn(argv, {{"DISPLAY", display()}}, out_ / "manager.log");
    ASSERT_TRUE(forms::harness::wait_for([&] { return fs::exists(saved.string() + ".ready"); }, 5000))
        << "the manager did not start";
    t().click(dx + kNoteTextX, dy + kNoteTextY);
    chord("ctrl+a");
    chord("ctrl+c");
    if (manager == Manager::takes_copies)
        ASSERT_TRUE(forms::harness::wait_for([&] { return fs::exists(saved.string() + ".taking"); }, 10000))
            << "the manager did not take the copy";
    t().key("Escape");
    t().shot("copied");
    switch (end) {
        case End::own_close:
            ASSERT_NO_FATAL_FAILURE(close_viewer());
            break;
        case End::title_bar_close:
            ASSERT_NO_FATAL_FAILURE(close_viewer(kTitleCloseX, kTitleCloseY, dx, dy));
            break;
        case End::sigterm:
            kill(viewer, SIGTERM);
            break;
    }
    EXPECT_TRUE(forms::harness::wait_for([&] { return !t().running(); }, kEndWithHandOverMs))
        << "the viewer still runs";
    EXPECT_EQ(t().how_it_ended(), "code 0");
    ASSERT_TRUE(forms::harness::wait_for([&] { return fs::exists(saved); }, 5000))
        << "the manager did not get the copy";
    std::ifstream in(saved, std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept.size(), text.size());
    EXPECT_TRUE(kept == text) << "not the note's passage";
}

// A copy started while the last one still finishes its end (its hand-over to a clipboard
// manager, held there by the test as a slow manager or a busy machine holds it) runs: it is
// not told "already running!".
TEST_F(ClipboardOnDesktop, ACopyStartedWhileTheLastOneEndsRuns) {
    ASSERT_TRUE(start_in_title_box());
    // The chapter bar and the page's title, as a start shows them.
    const tour::Pixels bar = t().area(0, 0, 800, 90);
    // A copy to hand over at the end, to a manager that holds the end up.
    paste_and_copy(words_of(1 << 20));
    ASSERT_TRUE(start_owner({"manager"}));
    const pid_t first = t().viewer_pid();
    close_viewer();
    ASSERT_TRUE(forms::harness::wait_for([&] { return window_of(first).empty(); }, 5000));
    kill(first, SIGSTOP);
    tour::Launch launch;
    launch.arguments = {"/p=\"Saturn\"", "noini"};
    const pid_t second = t().start_another(launch);
    ASSERT_GT(second, 0);
    // The inputs wait for the second; the first, stopped, does nothing.
    t().watch(second);
    skip_start_film();
    // The second shows its main window, not "already running!".
    const bool shown = forms::harness::wait_for([&] { return t().area(0, 0, 800, 90) == bar; }, 15000);
    t().shot("started-again");
    kill(first, SIGCONT);
    EXPECT_TRUE(shown) << "the copy started after the close did not run";
    int status = 0;
    EXPECT_EQ(waitpid(second, &status, WNOHANG), 0) << "the second copy ended";
    end_beside(second);
}

}  // namespace
