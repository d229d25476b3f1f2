// The viewer as a user meets it: the real program on the sdl backend under an Xvfb of the
// test's own, on a fresh copy of the sample book, driven with real pointer and key input
// (XTest; xdotool finds and moves windows) and read back from the X screen and the X
// clipboard (xclip). Without Xvfb, the X libraries, xclip or xdotool the tests are skipped,
// except under CI, where that is a failure.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "lib/media.h"
#include "tools/screentour/tour.h"

namespace desktop_test {

namespace fs = std::filesystem;

using tour::skip_button_face;

// A colour channel of a 0xRRGGBB pixel: 16 red, 8 green, 0 blue.
inline int channel(uint32_t p, int shift) {
    return int((p >> shift) & 0xFF);
}

// The share of pixels (0 to 1) that meet `test`.
template <class Test>
double share(const tour::Pixels& pixels, Test test) {
    if (pixels.empty()) return 0;
    return double(std::count_if(pixels.begin(), pixels.end(), test)) / double(pixels.size());
}

// The start film the tests' book plays at a first start: five minutes of a plain dark picture,
// made once, when a test first plays it. The book's own lasts five seconds, and on a busy
// machine it could end between the look that saw its Skip button and the click, which then
// landed on the page beneath (and opened a table's menu there), or before a close meant for it
// came.
inline const std::string& long_start_film() {
    static const std::string avi = [] {
        const bookc::Image frame(320, 240, {24, 24, 64});
        return bookc::encode_avi(320, 240, 1, 300, bookc::AviCodec::Mjpeg, [&](int) { return frame; });
    }();
    return avi;
}

// The chapter bar's row and the middles of its buttons on the 800 x 600 screen.
constexpr int kBarY = 43, kSearch = 81, kNote = 191, kContents = 428, kEdit = 610, kActs = 775;

class ViewerOnDesktop : public ::testing::Test {
  protected:
    // The settings file that turns the authoring kit on.
    static constexpr const char* kAuthoringSettings = "[Tolvar Encyclopedia 99]\r\nAUTHORING=1\r\n";
    void SetUp() override {
        if (access("/usr/bin/Xvfb", X_OK) != 0) TOLVAR_MISSING("Xvfb is not installed");
        if (access("/usr/bin/xclip", X_OK) != 0) TOLVAR_MISSING("xclip is not installed");
        if (access("/usr/bin/xdotool", X_OK) != 0) TOLVAR_MISSING("xdotool is not installed");
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        out_ = fs::temp_directory_path() / ("tolvar_desktop_" + std::string(info->test_suite_name()) + "_" +
                                            info->name() + "_" + std::to_string(getpid()));
        std::error_code ec;
        fs::remove_all(out_, ec);
        fs::create_directories(out_);
        tour_ =
            std::make_unique<tour::Tour>(tour::Paths{TOUR_VIEWER, TOUR_POKE, TOUR_LAUNCHER, TOUR_BOOK, out_});
        tour_->hold_shots();
        // The reader has started the viewer before: no start film plays (a test of the film
        // asks for it, play_start_film()). A start waits for nothing it is not about, and on a
        // busy machine the film took long to come and to go.
        tour_->start_as_returning_reader(true);
    }
    void TearDown() override {
        end_window_manager();
        if (tour_) tour_->stop();
        // The pictures and the viewer's output stay for a look when the test failed: in the
        // build's test-output/desktop/<suite>.<test>, not in the temporary folder.
        if (HasFailure() && tour_) {
            tour_->write_shots();
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            const fs::path kept = fs::path(TOUR_BUILD) / "test-output" / "desktop" /
                                  (std::string(info->test_suite_name()) + "." + info->name());
            keep_for_a_look(kept);
            std::printf("desktop test: the screens and the viewer's output are in %s\n", kept.c_str());
        }
        tour_.reset();
        std::error_code ec;
        fs::remove_all(out_, ec);
    }
    // The test's files (screens, logs, the reader's folders) copied to `kept`, anew; not the
    // copies of the book and installs of the build, which the build holds.
    void keep_for_a_look(const fs::path& kept) const {
        std::error_code walk, ec;
        fs::remove_all(kept, ec);
        for (auto e =
                 fs::recursive_directory_iterator(out_, fs::directory_options::skip_permission_denied, walk);
             !walk && e != fs::recursive_directory_iterator(); e.increment(walk)) {
            const fs::path relative = e->path().lexically_relative(out_);
            if (relative == fs::path("run") / "drive" || relative == "prefix") {
                e.disable_recursion_pending();
            } else if (e->is_regular_file(ec) && !e->is_symlink(ec)) {
                fs::create_directories((kept / relative).parent_path(), ec);
                fs::copy_file(e->path(), kept / relative, fs::copy_options::overwrite_existing, ec);
            }
        }
    }

    // Starts the viewer (800 x 600 unless `launch` says otherwise), presses Skip on the start
    // film where one plays (play_start_film()), and waits until it is at rest. False, with a
    // failure that says what did not come, when something did not start.
    bool start(const tour::Launch& launch = {}) {
        if (!tour_->start(launch)) return false;
        if (!skip_start_film()) return false;
        tour_->shot("started");
        return tour_->running();
    }
    tour::Tour& t() { return *tour_; }
    // Starts the viewer on `page` at 1024 x 768 under a window manager of its own (openbox):
    // its frame's title bar above the viewer's desktop window, its close button at the
    // screen's top right. With `panel_height`, a panel reserves that many rows at the foot of
    // the screen before the viewer starts again; with `desktop_height`, the desktop is that
    // high and the viewer's screen stays 1024 x 768. With `authoring`, the viewer has the
    // authoring kit on (its settings file kept as it is). False when something did not start.
    bool start_under_window_manager(const std::string& page, int panel_height = 0, int desktop_height = 768,
                                    bool authoring = false) {
        tour::Launch at_1024;
        at_1024.arguments = {"/p=\"" + page + "\""};
        if (authoring) {
            at_1024.arguments.push_back("noini");
            at_1024.settings = kAuthoringSettings;
        }
        at_1024.width = 1024;
        at_1024.height = desktop_height;
        at_1024.environment = {{"TOLVAR_SCREEN", "1024x768x32"}};
        return start_under_window_manager(at_1024, panel_height);
    }
    // Starts the viewer as `launch` says under a window manager of its own (openbox), with a
    // panel reserving `panel_height` rows at the screen's foot when that is not 0. False when
    // something did not start.
    bool start_under_window_manager(const tour::Launch& launch, int panel_height) {
        if (!start(launch)) return false;
        manager_ =
            tour::spawn({"/usr/bin/openbox", "--sm-disable"},
                        {{"DISPLAY", display()}, {"HOME", (out_ / "home").string()}}, out_ / "openbox.log");
        if (manager_ <= 0) return false;
        tour_->watch(manager_);
        if (!forms::harness::wait_for([&] { return tour_->window_manager_runs(); }, 10000)) {
            ADD_FAILURE() << "openbox did not take the screen (its output: " << (out_ / "openbox.log") << ")";
            return false;
        }
        if (panel_height > 0) {
            const fs::path ready = out_ / "panel.ready";
            panel_ = tour::spawn({TOUR_PANEL, std::to_string(panel_height), ready.string()},
                                 {{"DISPLAY", display()}}, out_ / "panel.log");
            if (panel_ <= 0 || !forms::harness::wait_for([&] { return fs::exists(ready); }, 5000)) {
                ADD_FAILURE() << "the panel did not reserve its rows (its output: " << (out_ / "panel.log")
                              << ")";
                return false;
            }
        }
        // The viewer starts again under the window manager.
        return tour_->relaunch(launch) && skip_start_film();
    }
    // Ends a program started beside the viewer, if it still runs.
    static void end_beside(pid_t pid) {
        if (pid <= 0) return;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return;
        kill(pid, SIGTERM);
        if (!forms::harness::wait_for([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 5000)) {
            std::fprintf(stderr, "desktop test: program %d did not end after SIGTERM: killed\n", int(pid));
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
    }
    void end_window_manager() {
        end_beside(panel_);
        panel_ = -1;
        end_beside(manager_);
        manager_ = -1;
    }
    // Starts the viewer with the authoring kit on `page`, its page buttons woken: they wake
    // when a page replaces the contents screen. With `noini` the settings file is not written;
    // `launch` adds to the start (its environment).
    bool start_authoring_on(const std::string& page, bool noini = true, tour::Launch launch = {}) {
        launch.arguments.push_back("/p=\"" + page + "\"");
        if (noini) launch.arguments.push_back("noini");
        launch.settings = kAuthoringSettings;
        if (!start(launch)) return false;
        tour_->click(kContents, kBarY);
        tour_->poke(page);
        return true;
    }

    // Presses Skip on the start film where one plays, or waits for the start to come to rest;
    // false, with a failure naming what did not come, when neither came in time.
    bool skip_start_film() {
        if (tour_->skip_start_film()) return true;
        ADD_FAILURE() << "the viewer's start did not come to rest, or its start film's Skip button did not "
                         "come or go (the line \"gave up waiting for\" above says which)";
        return false;
    }
    // From the next start (or relaunch) on, the viewer starts as a first-time reader, with no
    // movie folder named in its settings, and plays the start film: the tests' long one (see
    // long_start_film()), or with `the_books_own` the book's, which ends by itself.
    void play_start_film(bool the_books_own = false) {
        tour_->start_as_returning_reader(false);
        tour_->use_start_film(the_books_own ? fs::path() : start_film());
    }
    // The start film of the tests' book (see long_start_film()), written once it is asked for.
    fs::path start_film() const {
        const fs::path film = out_ / "start-film.avi";
        if (!fs::exists(film)) std::ofstream(film, std::ios::binary) << long_start_film();
        return film;
    }

    // A pixel of the X screen, 0xRRGGBB: only it is fetched.
    uint32_t pixel(int x, int y) {
        if (x < 0 || y < 0 || x >= tour_->width() || y >= tour_->height())
            throw std::out_of_range("pixel " + std::to_string(x) + "," + std::to_string(y) +
                                    " is off the screen");
        return tour_->area(x, y, 1, 1).at(0);
    }

    // The program's message box shows on the 800 x 600 screen: its dark blue text panel fills
    // the screen's middle.
    bool message_shows() {
        return share(t().area(290, 240, 220, 120), [](uint32_t p) { return p == 0x1E3298; }) > 0.5;
    }

    // A chapter file of the viewer's copy of the book ("chap1.inf"), read whole.
    std::string chapter_bytes(const std::string& name) {
        std::ostringstream bytes;
        bytes << std::ifstream(tour_->drive() / "tolvar99" / name, std::ios::binary).rdbuf();
        return bytes.str();
    }
    // That chapter file with the "#" line before the page titled `next` changed: `change` gets
    // the file's bytes and where that line starts. The bytes before the change; "" when the file
    // has no such line.
    std::string change_end_line(const std::string& name, const std::string& next,
                                const std::function<void(std::string& bytes, size_t line)>& change) {
        const std::string before = chapter_bytes(name);
        const size_t end_line = before.find("\r\n#\r\n\"" + next + "\",");
        if (end_line == std::string::npos) return {};
        std::string bytes = before;
        change(bytes, end_line + 2);
        write_chapter(name, bytes);
        return before;
    }
    // That chapter file of the viewer's copy of the book written whole.
    void write_chapter(const std::string& name, const std::string& bytes) {
        std::ofstream(tour_->drive() / "tolvar99" / name, std::ios::binary) << bytes;
    }

    // What another program reads from a selection ("clipboard" or "primary") as `target`;
    // empty when nothing is offered (xclip then ends at once). It is an X tool like the others
    // and has their limit: on a busy machine, a read of 3 MB from a clipboard manager gave
    // nothing within 10 s.
    std::string read_selection(const char* selection = "clipboard", const char* target = "UTF8_STRING") {
        return x_tool(std::string("xclip -selection ") + selection + " -o -t " + target);
    }
    // Another program puts `text` on a selection, as a desktop user's copy does; true once it
    // owns the selection (xclip goes into the background before its claim reaches the server).
    bool offer_selection(const std::string& text, const char* selection = "clipboard") {
        const fs::path file = out_ / "offered.txt";
        std::ofstream(file, std::ios::binary) << text;
        const unsigned long before = tour_->selection_owner(selection);
        const std::string command = "DISPLAY=" + display() + " xclip -selection " + selection + " -i " +
                                    file.string() + " >/dev/null 2>&1";
        auto taken = [&] {
            const unsigned long now = tour_->selection_owner(selection);
            return now != 0 && now != before;
        };
        return std::system(command.c_str()) == 0 && forms::harness::wait_for(taken, 5000);
    }
    std::string display() { return tour_->display_name(); }
    // What the X tool `command` (xprop, xwininfo, xdotool) prints on the test's display; "" when
    // it fails. One that has not ended after 30 s on a quiet machine, times the patience, is
    // ended: a tool's start is work too, which on a busy machine took more than 10 s.
    std::string x_tool(const std::string& command) {
        const fs::path file = out_ / "x-tool.txt";
        const std::string line = "DISPLAY=" + display() + " timeout " +
                                 std::to_string(30 * forms::harness::patience()) + " " + command + " > " +
                                 file.string() + " 2>/dev/null";
        if (std::system(line.c_str()) != 0) return {};
        // Read whole by the library, not letter by letter: a selection read may be megabytes.
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        if (in.peek() != std::ifstream::traits_type::eof()) text << in.rdbuf();
        return text.str();
    }
    // The build installed into `prefix` with `cmake --install` (its output in install.log),
    // the install and the test's folder readable and enterable by every user, as an install
    // under /usr is, whatever this process's umask: a program another user runs from there
    // reaches all it needs wherever the build folder lies (one under a folder only its owner
    // may enter is closed to them). False when the install failed.
    bool install_for_all(const fs::path& prefix) {
        const std::string install = std::string(TOUR_CMAKE) + " --install " + TOUR_BUILD + " --prefix " +
                                    prefix.string() + " > " + (out_ / "install.log").string() + " 2>&1";
        if (std::system(install.c_str()) != 0) return false;
        const fs::perms all_read = fs::perms::group_read | fs::perms::others_read;
        const fs::perms all_enter = fs::perms::group_exec | fs::perms::others_exec;
        for (const auto& e : fs::recursive_directory_iterator(prefix))
            if (!e.is_symlink())
                fs::permissions(e.path(), e.is_directory() ? all_read | all_enter : all_read,
                                fs::perm_options::add);
        for (const fs::path& folder : {out_, prefix})
            fs::permissions(folder, all_read | all_enter, fs::perm_options::add);
        return true;
    }
    // The first folder above the test's own that other users may not pass through (the
    // temporary folder under one only its owner may enter); empty when they may pass them all.
    std::string closed_to_others() const {
        for (fs::path p = out_.parent_path();; p = p.parent_path()) {
            struct stat st {};
            if (stat(p.c_str(), &st) != 0 || !(st.st_mode & S_IXOTH)) return p.string();
            if (p == p.parent_path()) return {};
        }
    }
    // Keys with modifiers ("ctrl+v", "shift+Insert"), pressed as a keyboard does.
    void chord(const std::string& keys) { ASSERT_TRUE(tour_->chord(keys)) << keys; }

    fs::path out_;
    std::unique_ptr<tour::Tour> tour_;
    pid_t manager_ = -1;  // the window manager, when the test started one
    pid_t panel_ = -1;    // the panel beside it, when the test started one
};

}  // namespace desktop_test
