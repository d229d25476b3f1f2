// The screen tour's driver: the viewer on the sdl backend under an Xvfb of its own, driven
// with real pointer and key input, one picture of the screen saved after each step.
#pragma once

#include <sys/types.h>

#include <csignal>

#include <chrono>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/xvfb_tools.h"

namespace tour {

namespace fs = std::filesystem;

// Pixels of the screen, 0x00RRGGBB, row by row: a vector of them whose large blocks are kept,
// once let go, for the next picture of that size. Tests look at the screen many times a
// second, and a new large block each time cost more than the look (under AddressSanitizer
// each is fresh pages from the system, poisoned when let go). Copies, comparisons and growth
// are whole blocks at a time, however the code using it is built.
class Pixels {
  public:
    using value_type = uint32_t;
    using size_type = size_t;
    using difference_type = std::ptrdiff_t;
    using reference = uint32_t&;
    using const_reference = const uint32_t&;
    using iterator = uint32_t*;
    using const_iterator = const uint32_t*;

    Pixels() = default;
    Pixels(std::initializer_list<uint32_t> values);
    Pixels(const uint32_t* first, const uint32_t* last);
    Pixels(const Pixels& other) : Pixels(other.begin(), other.end()) {}
    Pixels(Pixels&& other) noexcept { swap(other); }
    Pixels& operator=(Pixels other) noexcept {
        swap(other);
        return *this;
    }
    ~Pixels();
    // `n` pixels left as they are, for a grab that writes them all.
    static Pixels unwritten(size_t n);

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    uint32_t* data() { return data_; }
    const uint32_t* data() const { return data_; }
    iterator begin() { return data_; }
    iterator end() { return data_ + size_; }
    const_iterator begin() const { return data_; }
    const_iterator end() const { return data_ + size_; }
    uint32_t& operator[](size_t i) { return data_[i]; }
    const uint32_t& operator[](size_t i) const { return data_[i]; }
    const uint32_t& at(size_t i) const;
    const uint32_t& front() const { return at(0); }
    void reserve(size_t n);
    // The pixels [first, last) added at the end.
    void append(const uint32_t* first, const uint32_t* last);
    void push_back(uint32_t p) {
        if (size_ == capacity_) reserve(capacity_ ? 2 * capacity_ : 16);
        data_[size_++] = p;
    }
    void swap(Pixels& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

    friend bool operator==(const Pixels& a, const Pixels& b);
    friend std::strong_ordering operator<=>(const Pixels& a, const Pixels& b);

  private:
    uint32_t* data_ = nullptr;
    size_t size_ = 0, capacity_ = 0;
};

// Starts a program (`argv[0]` its path) with `env` added to its environment and the variables
// `unset` taken out of it; its output goes to the end of `log`, or to the descriptor `output`
// when one is given. The child's process id, or -1.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::pair<std::string, std::string>>& env,
            const fs::path& log, int output = -1, const std::vector<std::string>& unset = {});

// Where the programs and the book are, and where the tour writes.
struct Paths {
    fs::path viewer, poke, launcher, book, out;
    std::vector<std::string> server_options = {};  // given to Xvfb (e.g. "-extension", "MIT-SHM")
};

// How the viewer is started.
struct Launch {
    fs::path program;                    // the program to start; empty: the viewer
    std::vector<std::string> arguments;  // its command line
    // The settings file's text; empty: the file is removed (see start_as_returning_reader).
    std::string settings;
    // The user the settings file belongs to, where the program runs the viewer as another user
    // (setpriv as root): the file is that reader's own, as their earlier start left it. -1:
    // the tour's.
    uid_t settings_owner = uid_t(-1);
    int width = 800, height = 600;  // the screen's size
    // TOLVAR_SCREEN names that size to the viewer; false: it is left out, and the viewer
    // takes its screen from the desktop's size.
    bool screen_named = true;
    std::vector<std::pair<std::string, std::string>> environment;  // added to its environment
    int output = -1;  // where its standard output and error go (a pipe's end); -1: its log
};

// The start film's Skip button face: light blue, unlike the main window's cream background.
inline bool skip_button_face(uint32_t p) {
    const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
    return r > 170 && g > 170 && b > r + 20;
}

class Tour {
  public:
    explicit Tour(Paths paths);
    ~Tour();
    Tour(const Tour&) = delete;

    // Starts the server, lays the book out and starts the viewer (anew, after a start
    // before); false (with the reason on stderr) when something the tour needs is missing.
    bool start(const Launch& launch = {});
    // The film the book's copy plays at a first start, in place of the book's own (empty: the
    // book's own): from the next start() on, and at once in a copy already laid out.
    void use_start_film(fs::path film);
    // From the next start (or relaunch) on, the viewer starts as a reader who has started it
    // before (`true`): the settings file each start writes names the movie folder in the
    // program's section, as the viewer's first exit writes it, and no start film plays (a
    // Launch without settings gets a file of that line alone). With `false`, as at first, a
    // Launch's settings are written as they are: without a MOVIE_DIR line the film plays.
    void start_as_returning_reader(bool returning) { returning_ = returning; }
    // Ends the viewer and starts it again as `launch` says, on the book as the runs before
    // left it (on a new server when the screen's size changes).
    bool relaunch(const Launch& launch);
    // Starts another copy of the viewer as `launch` says on the same server and book, the
    // running one left as it is; its process id (-1: it did not start). The tour does not
    // end it.
    pid_t start_another(const Launch& launch);
    // The viewer still runs.
    bool running();
    // The viewer's process id (-1 when it is not running), and the X server's.
    pid_t viewer_pid() const { return viewer_; }
    pid_t server_pid() const { return xvfb_ ? xvfb_->pid() : -1; }
    // Ends the viewer (if it still runs) and waits for it.
    void stop();
    // Sends the viewer `sig` from this process, as another program ending it does (a closing
    // terminal sends SIGHUP), and waits up to `ms` for it to end by itself: false when it
    // still runs.
    bool terminate(int ms, int sig = SIGTERM);
    // How the viewer's last run ended: "code N" or "signal N" ("" while it runs).
    const std::string& how_it_ended() const { return ended_; }
    const Paths& paths() const { return paths_; }
    // The folders of the run: the drive the book lies on and the Windows folder.
    fs::path drive() const { return run_ / "drive"; }
    fs::path windows() const { return run_ / "windows"; }
    fs::path run_folder() const { return run_; }
    // The folder of the viewer's sockets and locks (its XDG_RUNTIME_DIR, the poke tool's too):
    // a short one of the tour's own in the temporary folder, made at the first start and removed
    // with the tour, unless `use_runtime` named another before the start.
    const fs::path& runtime() const { return runtime_; }
    void use_runtime(fs::path folder);
    // The X display the viewer runs on (":N"), and the screen's size in pixels.
    std::string display_name() const;
    int width() const { return width_; }
    int height() const { return height_; }

    // ---- Input -------------------------------------------------------------------------
    void click(int x, int y, unsigned button = 1);
    // A click that goes on once the server has it, without waiting for the viewer to come
    // to rest: for a click that starts a film, looked at while it plays.
    void click_and_go_on(int x, int y, unsigned button = 1);
    void double_click(int x, int y);
    // A press at (x0, y0), moves in steps to (x1, y1) and the release there.
    void drag(int x0, int y0, int x1, int y1);
    void move(int x, int y);
    void key(const char* name, bool shift = false);
    // A key pressed with another held around it: key_holding("v", "Control_L") is Ctrl+V.
    void key_holding(const char* name, const char* held);
    // Keys with modifiers written as xdotool writes them ("ctrl+v", "ctrl+shift+End", "Tab");
    // false when the server has no such key.
    bool chord(const std::string& keys);
    void type(const std::string& text);
    // UTF-8 letters typed as a keyboard that has them types them; false when they could not be.
    bool type_letters(const std::string& utf8);
    // The start film's Skip button (light blue) below the middle of the screen, wherever a
    // window manager's frame puts it: waits for it and presses it, then for it to go; a start
    // without the film goes on once the viewer is at rest, no timer due. False (and standard
    // error says what it waited for) when neither came in time or the button stayed.
    bool skip_start_film();
    // The top row of the start film's Skip button below the middle of the screen; -1 when it
    // does not show.
    int skip_button_row();
    // Opens a page by title in the running viewer, as another program would, and waits
    // until the viewer has shown it (see settle). The poke tool's exit status (-1 when it did
    // not end by itself within 10 s, stretched as the waits are: it is then ended).
    int poke(const std::string& title);
    // Real time passes: the screen tour's pace for a reader to look (a film plays on). The
    // tests wait for conditions instead.
    void wait(int ms);

    // ---- Waiting -------------------------------------------------------------------------
    // Waits until the viewer has taken all input sent to it and the server has drawn what
    // it sent back (forms::harness::settle: the viewer asleep in its event loop, the server
    // and the watched programs asleep, none having run since the look before), up to `ms`
    // (stretched by TOLVAR_TEST_PATIENCE and by the time the programs waited for a processor:
    // forms::harness::wait_for); false, and standard error says who kept busy, when one of
    // them keeps busy that long. Every input above ends with it. What a timer draws later is a
    // condition of its own.
    bool settle(int ms = 5000);
    // The same, and no timer of the viewer due within half a second: a film, a slide show
    // or another animation has ended (a blinking caret never ends).
    bool settle_until_nothing_due(int ms = 10000);
    // Another program on the server (a window manager) that settle() waits for too.
    void watch(pid_t pid);
    // A window manager manages the screen: it has named its check window on the root window
    // (_NET_SUPPORTING_WM_CHECK), as it does once it has taken the screen.
    bool window_manager_runs();
    // The window that owns a selection ("clipboard" or "primary"); 0: none.
    unsigned long selection_owner(const std::string& selection);

    // ---- Pictures ------------------------------------------------------------------------
    // Waits until the viewer is at rest (settle(), up to `settle_ms`), then saves the screen
    // as "NN-name.png" (or holds it, see hold_shots).
    void shot(const std::string& name, int settle_ms = 5000);
    // From now on the shots are held as they are and written only by write_shots(): a test
    // keeps its pictures only when it failed.
    void hold_shots() { hold_ = true; }
    // Writes the shots held so far.
    void write_shots();
    // The screen as 0x00RRGGBB pixels, row by row.
    Pixels screen();
    // One picture of every shot, in a grid of small copies with their names.
    bool contact_sheet();
    const fs::path& screens() const { return screens_; }
    // The tour's log line, also on stdout.
    void note(const std::string& line);
    // A wait that gave up, `since` its start: "gave up waiting for <what> after N s", in the
    // tour's log and on standard error, with what the viewer and the X server were doing.
    void gave_up(const std::string& what, std::chrono::steady_clock::time_point since);

    // The pointer moved to (x, y) and `button` clicked there in the same breath (4 and 5:
    // the wheel), as a quick hand or xdotool does.
    void move_and_click_at_once(int x, int y, unsigned button);
    // The desktop session ends: the X server and the viewer are told to end at the same
    // moment (the viewer first with `viewer_first`). True when the viewer then ends within `ms`.
    bool end_session(int ms, bool viewer_first = false);
    // A part of the screen, `w` x `h` pixels from (x, y), as 0x00RRGGBB pixels row by row: a
    // look at a few pixels without fetching the whole screen from the server.
    Pixels area(int x, int y, int w, int h);

  private:
    class Grabber;
    bool open_server(int width, int height);
    // The driver's connection closed (and the server ended, close_server).
    void close_display();
    void close_server();
    bool launch_viewer(const Launch& launch);
    // The start film the book's copy plays (use_start_film) put in its movies folder.
    void put_start_film();
    // What the viewer, the X server and the watched programs are doing, for a wait's message.
    std::string doings();

    Paths paths_;
    fs::path run_, screens_, runtime_;
    bool own_runtime_ = false;  // runtime_ was made by the tour
    int width_ = 0, height_ = 0;
    forms::harness::XvfbServer* xvfb_ = nullptr;
    forms::harness::XPointer* x_ = nullptr;
    Grabber* grabber_ = nullptr;  // made at the first picture
    pid_t viewer_ = -1;
    std::vector<pid_t> watched_;
    std::string ended_;
    int count_ = 0;
    std::vector<std::string> shots_;
    struct Held {
        std::string file;
        int width, height;
        Pixels pixels;
    };
    bool hold_ = false;
    fs::path start_film_;
    bool returning_ = false;
    std::vector<Held> held_;
};

}  // namespace tour
