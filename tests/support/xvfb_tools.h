// What the end-to-end tests and the screen tour under their own Xvfb share: waiting for a
// condition in real time, functions of the X libraries opened at run time, and the rule for
// a missing tool in a test (skipped on a developer's machine, a failure under CI, where the
// CI variable is set).
#pragma once

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct _XDisplay;  // Xlib's Display

namespace forms::harness {

// How much longer than a quiet machine a wait may take: TOLVAR_TEST_PATIENCE, 4 unless set.
inline int patience() {
    const char* given = std::getenv("TOLVAR_TEST_PATIENCE");
    return given && std::atoi(given) > 0 ? std::atoi(given) : 4;
}

// The text of a small file of /proc (its first 511 bytes) in `buf`, ended with a 0; false
// when it cannot be read. Plain system calls: settle() reads a few dozen of these files every
// 25 ms, and a stream for each cost more than the reading.
inline bool read_proc_file(const char* path, char (&buf)[512]) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const ssize_t n = read(fd, buf, sizeof buf - 1);
    ::close(fd);
    buf[n > 0 ? n : 0] = 0;
    return n >= 0;
}

// The programs a test drives besides itself (an X server, the program under test, a window
// manager), named by the driver that started them: the waits below count the time they sit
// ready to run but wait for a processor. Empty unless a driver names them.
inline std::function<std::vector<pid_t>()>& programs_under_test() {
    static std::function<std::vector<pid_t>()> programs;
    return programs;
}

// How long a process's main thread has sat ready to run while other work held the processors
// (the run-queue delay of /proc/PID/schedstat), in nanoseconds; 0 once it is gone.
inline uint64_t time_kept_from_running(pid_t pid) {
    char path[64], text[512];
    std::snprintf(path, sizeof path, "/proc/%d/schedstat", int(pid));
    if (!read_proc_file(path, text)) return 0;
    unsigned long long ran = 0, kept = 0;
    return std::sscanf(text, "%llu %llu", &ran, &kept) == 2 ? kept : 0;
}

// The time, from its making on, that this process and the programs it drives (`programs`, or
// programs_under_test()) sat ready to run while other work held every processor, added up:
// a machine busy with other work makes a wait longer by as much, so that it fails for the work
// waited for, not for the load beside it. On a quiet machine it stays near nothing.
class TimeKeptFromRunning {
  public:
    explicit TimeKeptFromRunning(std::vector<pid_t> programs = {}) : given_(std::move(programs)) {
        for (pid_t p : programs_now()) at_start_[p] = time_kept_from_running(p);
    }
    std::chrono::milliseconds since_start() const {
        uint64_t kept = 0;
        for (pid_t p : programs_now()) {
            // A program started since counts from its start.
            const auto start = at_start_.find(p);
            const uint64_t before = start == at_start_.end() ? 0 : start->second;
            const uint64_t now = time_kept_from_running(p);
            if (now > before) kept += now - before;
        }
        return std::chrono::milliseconds(int64_t(kept / 1000000));
    }

  private:
    std::vector<pid_t> programs_now() const {
        std::vector<pid_t> all = given_.empty() && programs_under_test() ? programs_under_test()() : given_;
        all.push_back(getpid());
        all.erase(std::remove_if(all.begin(), all.end(), [](pid_t p) { return p <= 0; }), all.end());
        return all;
    }
    std::vector<pid_t> given_;
    std::map<pid_t, uint64_t> at_start_;
};

// The end of a wait of `ms` milliseconds as a quiet machine needs them, stretched by
// patience() for a slow or busy one, and by the time the test and the programs it drives
// (`programs`, or programs_under_test()) were kept from running meanwhile
// (TimeKeptFromRunning). For a wait that looks in a way of its own (as fast as it can, or down
// a pipe) until it has seen what it waits for or the deadline has passed.
class Deadline {
  public:
    explicit Deadline(int ms, std::vector<pid_t> programs = {})
        : start_(std::chrono::steady_clock::now()),
          limit_(std::chrono::milliseconds(int64_t(ms) * patience())),
          kept_(std::move(programs)) {}
    bool passed() const {
        const auto waited = this->waited();
        // The load is read only once the plain limit has passed.
        return waited >= limit_ && waited >= limit_ + kept_.since_start();
    }
    // How long the wait has taken so far.
    std::chrono::steady_clock::duration waited() const { return std::chrono::steady_clock::now() - start_; }

  private:
    std::chrono::steady_clock::time_point start_;
    std::chrono::milliseconds limit_;
    TimeKeptFromRunning kept_;
};

// Waits until `cond` holds, up to `ms` milliseconds as a quiet machine needs them, stretched
// as Deadline says: a wait that ends in time returns at once, so only a failing wait takes the
// whole stretch.
inline bool wait_for(const std::function<bool()>& cond, int ms) {
    // A look without waiting (0 ms) is one look.
    if (ms <= 0) return cond();
    const Deadline deadline(ms);
    while (!deadline.passed()) {
        if (cond()) return true;
        // Every 20 ms at first; after a second, every 100 ms: each look is work of its own (a
        // settle() reads some dozens of files), which on a busy machine the programs under
        // test need more.
        std::this_thread::sleep_for(
            std::chrono::milliseconds(deadline.waited() < std::chrono::seconds(1) ? 20 : 100));
    }
    return cond();
}

// What a process is doing, read from /proc: whether all its threads sleep, the processor time
// they have used, and (for its main thread) whether it sleeps in poll, the wait of an event
// loop (asleep there), on how many descriptors and with what timeout (-1: none).
struct ProcessLook {
    bool gone = true;
    bool sleeping = false;
    uint64_t run_ns = 0;
    bool in_poll = false;
    int poll_fds = 0;
    int poll_ms = -1;
};

inline ProcessLook look_at(pid_t pid) {
    ProcessLook look;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/task", int(pid));
    // The thread list read straight into a buffer on the stack (opendir takes a new block of
    // 32 KiB for each list).
    const int tasks = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (tasks < 0) return look;
    look.gone = false;
    look.sleeping = true;
    bool main_sleeps = false;
    char text[512];
    alignas(dirent64) char entries[4096];
    for (ssize_t n; (n = getdents64(tasks, entries, sizeof entries)) > 0;) {
        for (ssize_t at = 0; at < n;) {
            const auto* task = reinterpret_cast<const dirent64*>(entries + at);
            at += task->d_reclen;
            const int tid = std::atoi(task->d_name);
            if (tid <= 0) continue;  // "." and ".."
            std::snprintf(path, sizeof path, "/proc/%d/task/%d/stat", int(pid), tid);
            const bool read = read_proc_file(path, text);
            // "pid (name) S ...": the state follows the name's closing parenthesis.
            const char* close = read ? std::strrchr(text, ')') : nullptr;
            const char state = close && close[1] == ' ' && close[2] ? close[2] : '?';
            // A zombie thread of an ending process is no work left.
            if (state != 'S' && state != 'Z') look.sleeping = false;
            if (tid == pid) {
                main_sleeps = state == 'S';
                // Ended and not yet waited for, or stopped: it does nothing (more).
                if (state == 'Z' || state == 'X' || state == 'T' || state == 't') {
                    ::close(tasks);
                    return ProcessLook{};
                }
            }
            std::snprintf(path, sizeof path, "/proc/%d/task/%d/schedstat", int(pid), tid);
            if (read_proc_file(path, text)) look.run_ns += std::strtoull(text, nullptr, 10);
        }
    }
    ::close(tasks);
    // "7 0xFDS 0xN 0xTIMEOUT ...": poll and its timeout in milliseconds; ppoll (271) and
    // epoll_wait (232) counted as waits whose timeout is not read. Unreadable: taken as a wait.
    std::snprintf(path, sizeof path, "/proc/%d/task/%d/syscall", int(pid), int(pid));
    char number[16] = "", fds[24], count[24], timeout[24];
    const int fields = read_proc_file(path, text)
                           ? std::sscanf(text, "%15s %23s %23s %23s", number, fds, count, timeout)
                           : 0;
    if (fields < 1) {
        look.in_poll = true;
    } else if (std::strcmp(number, "7") == 0 && fields == 4) {
        look.in_poll = true;
        look.poll_fds = int(std::strtoull(count, nullptr, 16));
        look.poll_ms = int(int32_t(std::strtoull(timeout, nullptr, 16)));
    } else {
        const std::string n = number;
        look.in_poll = n == "271" || n == "232" || n == "281";
    }
    look.in_poll = look.in_poll && main_sleeps;
    return look;
}

// What settle() waits for beyond the input taken and drawn.
enum class Rest {
    // Nothing more: what a timer draws later (a menu that opens a moment after the pointer
    // rests, a caret's blink, a film's next frame) is a condition of its own to wait for.
    Now,
    // No timer set for within half a second either: a film or an animation has ended.
    NothingDue,
};

// Waits until a program on an X server has taken all the input sent to it and the server has
// drawn what it sent back: the program's main thread sleeps in its event loop's poll, the
// server and each of `others` (a window manager) sleep, and none of them has run between two
// looks 5 ms apart. The server runs as long as it has events to hand on, and a program it
// hands them to is woken at once, so all of them asleep means all is done; beyond that, as
// `rest` says. Up to `ms` (stretched by patience()); false when the program keeps busy that
// long. A program that has ended or is stopped is at rest (the others are still waited for).
inline bool settle(pid_t server, pid_t program, const std::vector<pid_t>& others, int ms,
                   Rest rest = Rest::Now) {
    auto look_all = [&] {
        std::vector<ProcessLook> all{look_at(server), look_at(program)};
        for (pid_t p : others) all.push_back(look_at(p));
        return all;
    };
    return wait_for(
        [&] {
            const std::vector<ProcessLook> before = look_all();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const std::vector<ProcessLook> now = look_all();
            bool quiet = now[1].gone || now[1].in_poll;
            for (size_t i = 0; i < now.size(); ++i)
                quiet = quiet &&
                        (now[i].gone || ((i == 1 || now[i].sleeping) && now[i].run_ns == before[i].run_ns));
            const bool timer_soon = !now[1].gone && now[1].poll_ms >= 0 && now[1].poll_ms <= 500;
            return quiet && (rest == Rest::Now || !timer_soon);
        },
        ms);
}

template <class F>
F sym(void* lib, const char* name) {
    return reinterpret_cast<F>(dlsym(lib, name));
}

// An Xvfb of its own (1024 x 768 x 24 unless `screen` says otherwise), stopped when it goes
// out of scope. The server picks a free display number itself and writes it down a pipe once
// it takes clients (-displayfd): no guess that another server starting at the same moment
// could take first, and no polling for the server to come up. It never resets (-noreset):
// by default a server resets when its last client leaves, and a connection opened while it
// does is refused, so a test that opened and closed a connection (a probe, a program that
// ended) would find the next one refused at random.
class XvfbServer {
  public:
    // `options` go to Xvfb after the usual ones (e.g. "-extension", "MIT-SHM" to leave one out).
    explicit XvfbServer(const std::string& screen = "1024x768x24",
                        const std::vector<std::string>& options = {}) {
        int ready[2];
        if (pipe2(ready, O_CLOEXEC) != 0) {
            failure_ = "no pipe for its display number";
            return;
        }
        // The pipe's end the server writes to, kept open across its start (dup2 clears
        // close-on-exec); the command line is made before the fork.
        const int fd = ready[1] == 3 ? 4 : 3;
        // It repeats no key by itself (-r): a key's press and release are sent together, but a
        // server kept from running between the two, on a busy machine, repeated the key (a
        // letter typed twice).
        std::vector<std::string> args = {"Xvfb",     "-displayfd", std::to_string(fd), "-screen",
                                         "0",        screen,       "-nolisten",        "tcp",
                                         "-noreset", "-r"};
        args.insert(args.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            // A test that dies leaves no server behind.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            dup2(ready[1], fd);
            // Its notes on the display numbers it finds taken are no news.
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            dup2(quiet, 2);
            execv("/usr/bin/Xvfb", argv.data());
            _exit(127);
        }
        close(ready[1]);
        if (pid_ > 0)
            name_ = read_display(ready[0]);
        else
            failure_ = "it could not be started";
        close(ready[0]);
    }
    ~XvfbServer() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    XvfbServer(const XvfbServer&) = delete;
    // The server runs and takes clients.
    bool started() const { return pid_ > 0 && !name_.empty(); }
    // Why it did not start ("" when it did).
    const std::string& failure() const { return failure_; }
    pid_t pid() const { return pid_; }
    // ":N" (empty when the server did not start).
    const std::string& name() const { return name_; }

  private:
    // The number the server writes once it is ready, as ":N"; empty (with the reason in
    // failure_) when it ends first or stays silent for 30 s, stretched as wait_for() stretches
    // (its start runs the keyboard compiler, a program of its own whose wait for a processor
    // is not counted: the time is ample for it).
    std::string read_display(int fd) {
        std::string number;
        const Deadline deadline(30000, {pid_});
        while (number.find('\n') == std::string::npos) {
            if (deadline.passed()) {
                failure_ = "it had not said its display number after " + seconds(deadline.waited()) + " s";
                return {};
            }
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 100) < 0 && errno != EINTR) {
                failure_ = "its pipe could not be read";
                return {};
            }
            if (!(p.revents & (POLLIN | POLLHUP))) continue;
            char buf[16];
            const ssize_t n = read(fd, buf, sizeof buf);
            if (n <= 0) {
                failure_ =
                    "it ended before it took clients (" + seconds(deadline.waited()) + " s after its start)";
                return {};
            }
            number.append(buf, size_t(n));
        }
        number.resize(number.find('\n'));
        if (number.empty()) failure_ = "it said no display number";
        return number.empty() ? std::string() : ":" + number;
    }
    static std::string seconds(std::chrono::steady_clock::duration d) {
        return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(d).count());
    }

    std::string name_, failure_;
    pid_t pid_ = -1;
};

// A client of such a server that moves and presses the real pointer and presses real keys
// (XTest), with libX11 and libXtst opened at run time. Make it after the server: it closes
// its display when it goes, which needs the server still running. After each press, release
// and move it waits for what settle_with() names (the program under test at rest, see
// settle()); without one it goes straight on.
class XPointer {
  public:
    XPointer() : x11_(dlopen("libX11.so.6", RTLD_NOW)), xtst_(dlopen("libXtst.so.6", RTLD_NOW)) {
        if (!x11_ || !xtst_) return;
        open_ = sym<_XDisplay* (*)(const char*)>(x11_, "XOpenDisplay");
        close_ = sym<int (*)(_XDisplay*)>(x11_, "XCloseDisplay");
        sync_ = sym<int (*)(_XDisplay*, int)>(x11_, "XSync");
        motion_ = sym<int (*)(_XDisplay*, int, int, int, unsigned long)>(xtst_, "XTestFakeMotionEvent");
        button_ = sym<int (*)(_XDisplay*, unsigned, int, unsigned long)>(xtst_, "XTestFakeButtonEvent");
        key_ = sym<int (*)(_XDisplay*, unsigned, int, unsigned long)>(xtst_, "XTestFakeKeyEvent");
        keysym_ = sym<unsigned long (*)(const char*)>(x11_, "XStringToKeysym");
        keycode_ = sym<unsigned char (*)(_XDisplay*, unsigned long)>(x11_, "XKeysymToKeycode");
        display_keycodes_ = sym<int (*)(_XDisplay*, int*, int*)>(x11_, "XDisplayKeycodes");
        get_mapping_ =
            sym<unsigned long* (*)(_XDisplay*, unsigned char, int, int*)>(x11_, "XGetKeyboardMapping");
        change_mapping_ =
            sym<int (*)(_XDisplay*, int, int, unsigned long*, int)>(x11_, "XChangeKeyboardMapping");
        free_ = sym<int (*)(void*)>(x11_, "XFree");
    }
    ~XPointer() {
        if (display_) close_(display_);
    }
    XPointer(const XPointer&) = delete;

    // Both libraries load; complete(): every function the pointer uses is in them.
    bool libraries() const { return x11_ && xtst_; }
    bool complete() const {
        return open_ && close_ && sync_ && motion_ && button_ && key_ && keysym_ && keycode_;
    }
    void* x11() const { return x11_; }
    _XDisplay* display() const { return display_; }
    // Opens the display of a server that takes clients (an XvfbServer once started());
    // null when it does not answer.
    _XDisplay* open(const std::string& name) {
        display_ = open_(name.c_str());
        return display_;
    }
    // What the pointer and the keys wait for after each input (none: they go straight on).
    void settle_with(std::function<void()> settle) { settle_ = std::move(settle); }
    // The input sent so far has reached the server, and what settle_with() names holds.
    void sync() {
        sync_(display_, 0);
        if (settle_) settle_();
    }
    // The pointer moved to (x, y) on the screen.
    void move(int x, int y) {
        motion_(display_, -1, x, y, 0);
        sync();
    }
    // A press and release of a button (1 the first, 3 the right one) at (x, y) on the screen,
    // sent together: however long the program takes over the press, the button is not held
    // (a scroll arrow held repeats).
    void click(int x, int y, unsigned button = 1) {
        move(x, y);
        button_(display_, button, 1, 0);
        button_(display_, button, 0, 0);
        sync();
    }
    // A press of a button at (x, y) on the screen, and its release (a drag moves between).
    void press(int x, int y, unsigned button = 1) {
        move(x, y);
        button_(display_, button, 1, 0);
        sync();
    }
    void release(int x, int y, unsigned button = 1) {
        move(x, y);
        button_(display_, button, 0, 0);
        sync();
    }
    // A button pressed (down) or released where the pointer is: 1 the first, 3 the right
    // one, 4 and 5 the wheel's notch away from and towards the user.
    void button(unsigned button, bool down) {
        button_(display_, button, down ? 1 : 0, 0);
        sync();
    }
    // The pointer moved to (x, y) and a button clicked there at once, before the program
    // has had time to take the move.
    void move_and_click_at_once(int x, int y, unsigned button) {
        motion_(display_, -1, x, y, 0);
        button_(display_, button, 1, 0);
        button_(display_, button, 0, 0);
        sync();
    }
    // Two presses of the first button in quick succession: sent together, so that however
    // slowly the program reads them they come within its double-click time.
    void double_click(int x, int y) {
        move(x, y);
        for (int i = 0; i < 2; ++i) {
            button_(display_, 1, 1, 0);
            button_(display_, 1, 0, 0);
        }
        sync();
    }
    // A press and release of a key named by its X keysym name ("Escape", "Return", "a",
    // "F1"), with Shift held when `shift`; false when the server has no such key.
    bool key(const char* name, bool shift = false) { return key_holding(name, shift ? "Shift_L" : nullptr); }
    // The same with the key `held` ("Control_L") held down around it, when not null.
    bool key_holding(const char* name, const char* held) {
        return key_holding(name, held ? std::vector<std::string>{held} : std::vector<std::string>());
    }
    // The same with each of the keys `held` ({"Control_L", "Shift_L"}) held down around it.
    bool key_holding(const char* name, const std::vector<std::string>& held) {
        const unsigned char code = keycode_(display_, keysym_(name));
        std::vector<unsigned char> held_codes;
        for (const std::string& h : held) held_codes.push_back(keycode_(display_, keysym_(h.c_str())));
        if (!code || std::count(held_codes.begin(), held_codes.end(), 0)) return false;
        press_key(code, held_codes);
        return true;
    }
    // Types plain text: letters, digits, blanks and the marks . , ' - / (a capital with Shift).
    void type(const std::string& text) {
        for (char c : text) {
            const bool capital = c >= 'A' && c <= 'Z';
            std::string name(1, capital ? char(c - 'A' + 'a') : c);
            switch (c) {
                case ' ':
                    name = "space";
                    break;
                case '.':
                    name = "period";
                    break;
                case ',':
                    name = "comma";
                    break;
                case '\'':
                    name = "apostrophe";
                    break;
                case '-':
                    name = "minus";
                    break;
                case '/':
                    name = "slash";
                    break;
                default:
                    break;
            }
            key(name.c_str(), capital);
        }
    }
    // Types UTF-8 text letter by letter as a keyboard that has those letters does: a letter
    // that no key gives is given a spare key for good first (a key given only for the moment
    // of its press, as xdotool gives it, may be taken back before the program reads the key,
    // and the letter is then lost). False when the server has no spare key left or a function
    // is missing.
    bool type_letters(const std::string& utf8) {
        if (!display_keycodes_ || !get_mapping_ || !change_mapping_ || !free_) return false;
        for (size_t i = 0; i < utf8.size();) {
            const auto lead = static_cast<unsigned char>(utf8[i]);
            const size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            unsigned long cp = n == 1 ? lead : lead & (0x7F >> n);
            for (size_t k = 1; k < n && i + k < utf8.size(); ++k)
                cp = cp << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
            i += n;
            char name[16];
            std::snprintf(name, sizeof name, "U%04lX", cp);
            const unsigned long sym = keysym_(name);
            unsigned char& code = letter_keys_[sym];
            if (!code) code = unshifted_key(sym);
            if (!code) {
                code = spare_keycode();
                if (!code) return false;
                unsigned long both[2] = {sym, sym};  // the letter with and without Shift
                change_mapping_(display_, code, 2, both, 1);
                sync();
            }
            press_key(code);
        }
        return true;
    }

  private:
    // The key `code` pressed and let go, with the keys `held` held around it, sent together:
    // a key held while the program works would repeat (the server's autorepeat).
    void press_key(unsigned char code, const std::vector<unsigned char>& held = {}) {
        for (unsigned char h : held) key_(display_, h, 1, 0);
        key_(display_, code, 1, 0);
        key_(display_, code, 0, 0);
        for (auto h = held.rbegin(); h != held.rend(); ++h) key_(display_, *h, 0, 0);
        sync();
    }
    // The key that gives `sym` without Shift (0: none does).
    unsigned char unshifted_key(unsigned long sym) {
        const unsigned char code = keycode_(display_, sym);
        if (!code) return 0;
        int per = 0;
        unsigned long* map = get_mapping_(display_, code, 1, &per);
        if (!map) return 0;
        const bool first = per > 0 && map[0] == sym;
        free_(map);
        return first ? code : 0;
    }
    // A key of the server's keyboard that gives nothing (0: none is left).
    unsigned char spare_keycode() {
        int low = 0, high = 0;
        display_keycodes_(display_, &low, &high);
        int per = 0;
        unsigned long* map = get_mapping_(display_, static_cast<unsigned char>(low), high - low + 1, &per);
        if (!map) return 0;
        unsigned char spare = 0;
        for (int code = high; code >= low && !spare; --code) {
            bool empty = true;
            for (int k = 0; k < per; ++k) empty = empty && map[(code - low) * per + k] == 0;
            if (empty) spare = static_cast<unsigned char>(code);
        }
        free_(map);
        return spare;
    }

    void* x11_;
    void* xtst_;
    _XDisplay* (*open_)(const char*) = nullptr;
    int (*close_)(_XDisplay*) = nullptr;
    int (*sync_)(_XDisplay*, int) = nullptr;
    int (*motion_)(_XDisplay*, int, int, int, unsigned long) = nullptr;
    int (*button_)(_XDisplay*, unsigned, int, unsigned long) = nullptr;
    int (*key_)(_XDisplay*, unsigned, int, unsigned long) = nullptr;
    unsigned long (*keysym_)(const char*) = nullptr;
    unsigned char (*keycode_)(_XDisplay*, unsigned long) = nullptr;
    int (*display_keycodes_)(_XDisplay*, int*, int*) = nullptr;
    unsigned long* (*get_mapping_)(_XDisplay*, unsigned char, int, int*) = nullptr;
    int (*change_mapping_)(_XDisplay*, int, int, unsigned long*, int) = nullptr;
    int (*free_)(void*) = nullptr;
    _XDisplay* display_ = nullptr;
    std::function<void()> settle_;
    std::map<unsigned long, unsigned char> letter_keys_;  // the key typing each letter so far
};

// Starts `program` with the folder argument on the sdl backend, on the server named
// `display` (a 1024 x 768 x 32 screen). The X and message-bus libraries keep blocks until
// exit that no leak check can name; the run time's own leaks are checked by the headless
// tests.
inline pid_t start_sdl_program(const std::string& display, const char* program, const std::string& folder) {
    pid_t pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        setenv("TOLVAR_DISPLAY", "sdl", 1);
        setenv("TOLVAR_SCREEN", "1024x768x32", 1);
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        execl(program, program, folder.c_str(), nullptr);
        _exit(127);
    }
    return pid;
}

// Waits up to 10 s for a program started so to end (then kills it); its wait status.
inline int wait_for_exit(pid_t pid) {
    int status = 0;
    if (!wait_for([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 10000)) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    return status;
}

// Environment variables set (or, given no value, removed) for as long as it lives; each is
// as it was again after.
class ScopedEnv {
  public:
    ScopedEnv(std::initializer_list<std::pair<const char*, const char*>> changes) {
        for (const auto& [name, value] : changes) {
            const char* was = std::getenv(name);
            saved_.push_back({name, was != nullptr, was ? was : ""});
            if (value)
                setenv(name, value, 1);
            else
                unsetenv(name);
        }
    }
    ~ScopedEnv() {
        for (const Saved& s : saved_) {
            if (s.set)
                setenv(s.name, s.value.c_str(), 1);
            else
                unsetenv(s.name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    struct Saved {
        const char* name;
        bool set;
        std::string value;
    };
    std::vector<Saved> saved_;
};

}  // namespace forms::harness

#define TOLVAR_MISSING(what)                                          \
    do {                                                              \
        if (std::getenv("CI")) FAIL() << what << " (required in CI)"; \
        GTEST_SKIP() << what;                                         \
    } while (0)

// What only root can set up (a full folder, a program run as other users): skipped for anyone
// else, in CI too (CI runs as root, but a developer may run its command as themselves); as root,
// missing it is TOLVAR_MISSING.
#define TOLVAR_NEEDS_ROOT(what)                                      \
    do {                                                             \
        if (::geteuid() != 0) GTEST_SKIP() << what << " (not root)"; \
        TOLVAR_MISSING(what);                                        \
    } while (0)
