#include "tools/screentour/tour.h"

#include <cairo.h>
#include <errno.h>
#include <fcntl.h>
#include <sanitizer/asan_interface.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <iostream>
#include <mutex>
#include <new>
#include <stdexcept>
#include <thread>

// X's own "Window" type kept apart from any other of that name.
#define Window XWindow
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#undef Window

namespace tour {

namespace {

using forms::harness::sym;

std::string numbered(int n, const std::string& name) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return std::string(buf) + "-" + name;
}

bool save_png(const Pixels& pixels, int w, int h, const fs::path& path) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y)
        std::copy_n(pixels.data() + size_t(y) * size_t(w), w,
                    reinterpret_cast<uint32_t*>(data + size_t(y) * stride));
    cairo_surface_mark_dirty(s);
    const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

// Copies `n` pixels of 32 bits as this machine stores them, less their top byte (the server
// leaves there what was drawn). Left out of the address checks: it reads the server's image
// row by row, many times a second, and checked each word took several times as long.
__attribute__((no_sanitize("address"))) void copy_pixels(const char* from, size_t n, uint32_t* to) {
    const auto* words = reinterpret_cast<const uint32_t*>(from);
    for (size_t i = 0; i < n; ++i) to[i] = words[i] & 0xFFFFFF;
}

// The program's section of the settings file.
constexpr const char* kProgramSection = "[Tolvar Encyclopedia 99]";

// `settings` as a returning reader's settings file has them: with a MOVIE_DIR line in the
// program's section (the viewer's first exit writes one; a start that finds none plays the start
// film), added at the section's end where it has none, in the lines' own ending.
std::string with_movie_folder(const std::string& settings) {
    const std::string end = settings.empty() || settings.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    const std::string line = "MOVIE_DIR=D:\\tolvar99\\movies\\" + end;
    const size_t section = settings.find(kProgramSection);
    if (section == std::string::npos) return kProgramSection + end + line + settings;
    const size_t body = settings.find('\n', section);
    if (body == std::string::npos) return settings + end + line;
    const size_t next = settings.find("\n[", body);
    const size_t section_end = next == std::string::npos ? settings.size() : next + 1;
    if (settings.substr(body, section_end - body).find("\nMOVIE_DIR=") != std::string::npos) return settings;
    std::string ended = settings.substr(0, section_end);
    if (ended.back() != '\n') ended += end;
    return ended + line + settings.substr(section_end);
}

// Seconds as a reader counts them: "12 s", "2.5 s".
std::string seconds_since(std::chrono::steady_clock::time_point since) {
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
    char buf[32];
    std::snprintf(buf, sizeof buf, s < 10 ? "%.1f s" : "%.0f s", s);
    return buf;
}

}  // namespace

// Pictures of the screen, taken through memory shared with the server (MIT-SHM) where it
// offers it: the server writes the pixels straight into it, with no copy through the
// connection and no new block for each picture. Else (a server without it) with XGetImage.
class Tour::Grabber {
  public:
    Grabber(forms::harness::XPointer& x, int width, int height) {
        dpy_ = x.display();
        get_image_ = sym<XImage* (*)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int)>(
            x.x11(), "XGetImage");
        auto root = sym<XWindow (*)(Display*, int)>(x.x11(), "XRootWindow");
        if (!dpy_ || !root) return;
        root_ = root(dpy_, 0);
        share(x, size_t(width) * size_t(height) * 4);
    }
    // The server lets the memory go when the connection closes (after this).
    ~Grabber() {
        if (segment_.shmaddr) shmdt(segment_.shmaddr);
    }
    Grabber(const Grabber&) = delete;

    // The part (x, y, w, h) of the screen as 0x00RRGGBB pixels, row by row, into `to`; false
    // when the server gave no picture.
    bool grab(int x, int y, int w, int h, uint32_t* to) {
        if (!dpy_ || !root_) return false;
        const size_t bytes = size_t(w) * size_t(h) * 4;
        if (segment_.shmaddr && bytes <= shared_bytes_) {
            XImage* img = create_image_(dpy_, DefaultVisual(dpy_, 0), unsigned(DefaultDepth(dpy_, 0)),
                                        ZPixmap, segment_.shmaddr, &segment_, unsigned(w), unsigned(h));
            if (img) {
                const bool got = get_shared_(dpy_, root_, img, x, y, AllPlanes) != 0;
                if (got) copy(img, w, h, to);
                img->data = nullptr;  // the shared memory's
                XDestroyImage(img);
                if (got) return true;
            }
        }
        if (!get_image_) return false;
        XImage* img = get_image_(dpy_, root_, x, y, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
        if (!img) return false;
        copy(img, w, h, to);
        XDestroyImage(img);
        return true;
    }

  private:
    // Memory of `bytes` shared with the server, if it takes it.
    void share(forms::harness::XPointer& x, size_t bytes) {
        void* xext = dlopen("libXext.so.6", RTLD_NOW);
        if (!xext) return;
        auto query = sym<int (*)(Display*)>(xext, "XShmQueryExtension");
        auto attach = sym<int (*)(Display*, XShmSegmentInfo*)>(xext, "XShmAttach");
        create_image_ =
            sym<XImage* (*)(Display*, Visual*, unsigned, int, char*, XShmSegmentInfo*, unsigned, unsigned)>(
                xext, "XShmCreateImage");
        get_shared_ =
            sym<int (*)(Display*, Drawable, XImage*, int, int, unsigned long)>(xext, "XShmGetImage");
        auto on_error = sym<int (*(*)(int (*)(Display*, XErrorEvent*)))(Display*, XErrorEvent*)>(
            x.x11(), "XSetErrorHandler");
        auto sync = sym<int (*)(Display*, int)>(x.x11(), "XSync");
        if (!query || !attach || !create_image_ || !get_shared_ || !on_error || !sync || !query(dpy_)) return;
        segment_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (segment_.shmid < 0) return;
        segment_.shmaddr = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
        segment_.readOnly = False;
        bool attached = false;
        if (segment_.shmaddr != reinterpret_cast<char*>(-1)) {
            // A server that cannot reach the memory answers with an error: noted, not fatal.
            attach_failed_ = false;
            auto before = on_error([](Display*, XErrorEvent*) {
                attach_failed_ = true;
                return 0;
            });
            attached = attach(dpy_, &segment_) != 0;
            sync(dpy_, 0);
            on_error(before);
            attached = attached && !attach_failed_;
        }
        // Gone from the system once both sides have let it go.
        shmctl(segment_.shmid, IPC_RMID, nullptr);
        if (!attached) {
            if (segment_.shmaddr != reinterpret_cast<char*>(-1)) shmdt(segment_.shmaddr);
            segment_.shmaddr = nullptr;
            return;
        }
        shared_bytes_ = bytes;
    }

    static void copy(XImage* img, int w, int h, uint32_t* to) {
        const uint32_t probe = 1;
        const bool lsb_first = *reinterpret_cast<const uint8_t*>(&probe) == 1;
        if (img->bits_per_pixel == 32 && img->byte_order == (lsb_first ? LSBFirst : MSBFirst)) {
            // Words as this machine stores them: the rows are read as they are.
            for (int row = 0; row < h; ++row)
                copy_pixels(img->data + size_t(row) * size_t(img->bytes_per_line), size_t(w),
                            to + size_t(row) * size_t(w));
        } else {
            for (int row = 0; row < h; ++row)
                for (int col = 0; col < w; ++col)
                    to[size_t(row) * size_t(w) + size_t(col)] = XGetPixel(img, col, row) & 0xFFFFFF;
        }
    }

    static inline bool attach_failed_ = false;
    Display* dpy_ = nullptr;
    XWindow root_ = 0;
    XImage* (*get_image_)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int) = nullptr;
    XImage* (*create_image_)(Display*, Visual*, unsigned, int, char*, XShmSegmentInfo*, unsigned,
                             unsigned) = nullptr;
    int (*get_shared_)(Display*, Drawable, XImage*, int, int, unsigned long) = nullptr;
    XShmSegmentInfo segment_{};
    size_t shared_bytes_ = 0;
};

namespace {

// A large block of its own, left out of the copy that fork() makes of this process: the
// tests start programs often, and after each fork every page of memory that the child shares
// faults on the parent's next write to it, and a grab writes every page of its block.
void* map_block(size_t bytes) {
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) throw std::bad_alloc();
    madvise(block, bytes, MADV_DONTFORK);
    return block;
}

// Blocks given back, the latest last; at most kKeptBytes of them, the oldest let go first
// (a test's pictures change size as it goes).
class KeptBlocks {
  public:
    static constexpr size_t kKeptBytes = size_t(32) << 20;
    void* take(size_t bytes) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto kept = kept_.rbegin(); kept != kept_.rend(); ++kept) {
            if (kept->bytes != bytes) continue;
            void* block = kept->block;
            kept_.erase(std::next(kept).base());
            total_ -= bytes;
            ASAN_UNPOISON_MEMORY_REGION(block, bytes);
            return block;
        }
        return nullptr;
    }
    void keep(void* block, size_t bytes) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (; !kept_.empty() && total_ + bytes > kKeptBytes; kept_.pop_front()) {
            ASAN_UNPOISON_MEMORY_REGION(kept_.front().block, kept_.front().bytes);
            munmap(kept_.front().block, kept_.front().bytes);
            total_ -= kept_.front().bytes;
        }
        if (bytes > kKeptBytes) {
            munmap(block, bytes);
            return;
        }
        // Poisoned while kept: a test that reads a picture it let go is still caught.
        ASAN_POISON_MEMORY_REGION(block, bytes);
        kept_.push_back({bytes, block});
        total_ += bytes;
    }

  private:
    struct Kept {
        size_t bytes;
        void* block;
    };
    std::mutex mutex_;
    std::deque<Kept> kept_;
    size_t total_ = 0;
};

// Never destroyed: a picture may be let go as late as the end of the program.
KeptBlocks& kept_blocks() {
    static KeptBlocks* kept = new KeptBlocks;
    return *kept;
}

// Smaller blocks come as cheaply new from the allocator.
constexpr size_t kKeptFrom = size_t(64) << 10;

// A block for `bytes` of pixels, and one given back.
void* take_pixel_block(size_t bytes) {
    if (bytes < kKeptFrom) return ::operator new(bytes);
    void* block = kept_blocks().take(bytes);
    return block ? block : map_block(bytes);
}

void give_back_pixel_block(void* block, size_t bytes) noexcept {
    if (!block) return;
    if (bytes < kKeptFrom)
        ::operator delete(block);
    else
        kept_blocks().keep(block, bytes);
}

}  // namespace

Pixels::Pixels(std::initializer_list<uint32_t> values) : Pixels(values.begin(), values.end()) {}

Pixels::Pixels(const uint32_t* first, const uint32_t* last) {
    append(first, last);
}

void Pixels::append(const uint32_t* first, const uint32_t* last) {
    const size_t n = size_t(last - first);
    if (size_ + n > capacity_) reserve(std::max(size_ + n, 2 * capacity_));
    if (n) std::memcpy(data_ + size_, first, n * sizeof(uint32_t));
    size_ += n;
}

Pixels::~Pixels() {
    give_back_pixel_block(data_, capacity_ * sizeof(uint32_t));
}

Pixels Pixels::unwritten(size_t n) {
    Pixels p;
    p.reserve(n);
    p.size_ = n;
    return p;
}

const uint32_t& Pixels::at(size_t i) const {
    if (i >= size_)
        throw std::out_of_range("Pixels::at: " + std::to_string(i) + " >= " + std::to_string(size_));
    return data_[i];
}

void Pixels::reserve(size_t n) {
    if (n <= capacity_) return;
    auto* grown = static_cast<uint32_t*>(take_pixel_block(n * sizeof(uint32_t)));
    if (size_) std::memcpy(grown, data_, size_ * sizeof(uint32_t));
    give_back_pixel_block(data_, capacity_ * sizeof(uint32_t));
    data_ = grown;
    capacity_ = n;
}

bool operator==(const Pixels& a, const Pixels& b) {
    return a.size_ == b.size_ &&
           (a.size_ == 0 || std::memcmp(a.data_, b.data_, a.size_ * sizeof(uint32_t)) == 0);
}

std::strong_ordering operator<=>(const Pixels& a, const Pixels& b) {
    const auto [in_a, in_b] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (in_a != a.end() && in_b != b.end()) return *in_a <=> *in_b;
    return a.size_ <=> b.size_;
}

pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::pair<std::string, std::string>>& env,
            const fs::path& log, int output, const std::vector<std::string>& unset) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    // A driver that dies leaves no program behind.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Started as from a terminal: the signals a terminal sends do what they do by default,
    // whatever the test runner ignores.
    for (int sig : {SIGHUP, SIGINT, SIGTERM}) signal(sig, SIG_DFL);
    for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
    for (const std::string& k : unset) unsetenv(k.c_str());
    int fd = output >= 0 ? dup(output) : open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) {
        dup2(fd, 1);
        dup2(fd, 2);
        close(fd);
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
}

Tour::Tour(Paths paths) : paths_(std::move(paths)) {
    run_ = paths_.out / "run";
    screens_ = paths_.out / "screens";
    // The waits count the time the server, the viewer and the programs beside them sat ready
    // to run while other work held the processors.
    forms::harness::programs_under_test() = [this] {
        std::vector<pid_t> programs = watched_;
        programs.push_back(server_pid());
        programs.push_back(viewer_);
        return programs;
    };
}

Tour::~Tour() {
    forms::harness::programs_under_test() = nullptr;
    stop();
    close_server();
    std::error_code ec;
    if (own_runtime_) fs::remove_all(runtime_, ec);
}

void Tour::use_runtime(fs::path folder) {
    std::error_code ec;
    if (own_runtime_) fs::remove_all(runtime_, ec);
    own_runtime_ = false;
    runtime_ = std::move(folder);
}

void Tour::close_display() {
    delete grabber_;
    grabber_ = nullptr;
    delete x_;
    x_ = nullptr;
}

void Tour::close_server() {
    close_display();
    delete xvfb_;
    xvfb_ = nullptr;
}

bool Tour::start(const Launch& launch) {
    for (const fs::path& p : {paths_.viewer, paths_.poke, paths_.launcher}) {
        if (access(p.c_str(), X_OK) != 0) {
            std::cerr << "screen tour: " << p << " is not built\n";
            return false;
        }
    }
    if (!fs::exists(paths_.book / "program" / "menu.dat")) {
        std::cerr << "screen tour: the sample book is not built in " << paths_.book << "\n";
        return false;
    }
    if (access("/usr/bin/Xvfb", X_OK) != 0) {
        std::cerr << "screen tour: Xvfb is not installed (scripts/install-deps installs it)\n";
        return false;
    }
    // A start after a start begins again: a viewer and a server of before go first, and
    // the programs watched beside them are forgotten.
    stop();
    watched_.clear();
    close_server();
    // A fresh copy of the book laid out as the run script lays it: D:\program and D:\tolvar99.
    std::error_code ec;
    fs::remove_all(run_, ec);
    fs::remove_all(screens_, ec);
    held_.clear();
    fs::remove(paths_.out / "tour.log", ec);
    fs::create_directories(screens_);
    for (const char* sub : {"drive", "windows", "home/Documents"}) fs::create_directories(run_ / sub);
    // The runtime folder holds the page pokes' socket, whose path an address holds only up to
    // 108 bytes: a short one of the tour's own in the temporary folder, rather than one deep in
    // the tour's folder.
    if (runtime_.empty()) {
        std::string made = (fs::temp_directory_path() / "tolvar-rt-XXXXXX").string();
        if (!mkdtemp(made.data())) {
            std::cerr << "screen tour: cannot make a runtime folder in " << fs::temp_directory_path() << "\n";
            return false;
        }
        runtime_ = made;
        own_runtime_ = true;
    }
    if (own_runtime_) {
        // Emptied for the fresh start, the folder kept: its name stays the tour's.
        std::vector<fs::path> left;
        for (const auto& e : fs::directory_iterator(runtime_, ec)) left.push_back(e.path());
        for (const fs::path& p : left) fs::remove_all(p, ec);
    }
    fs::create_directories(runtime_);
    fs::permissions(runtime_, fs::perms::owner_all);
    fs::copy(paths_.book / "program", run_ / "drive" / "program", fs::copy_options::recursive);
    fs::copy(paths_.book / "cd" / "tolvar99", run_ / "drive" / "tolvar99", fs::copy_options::recursive);
    put_start_film();
    return open_server(launch.width, launch.height) && launch_viewer(launch);
}

void Tour::use_start_film(fs::path film) {
    start_film_ = std::move(film);
    if (fs::exists(drive() / "tolvar99" / "movies")) put_start_film();
}

void Tour::put_start_film() {
    const fs::path own = paths_.book / "cd" / "tolvar99" / "movies" / "startupi.avi";
    fs::copy_file(start_film_.empty() ? own : start_film_, drive() / "tolvar99" / "movies" / "startupi.avi",
                  fs::copy_options::overwrite_existing);
}

bool Tour::relaunch(const Launch& launch) {
    stop();
    if (launch.width != width_ || launch.height != height_) {
        close_server();
        if (!open_server(launch.width, launch.height)) return false;
    }
    return launch_viewer(launch);
}

bool Tour::open_server(int width, int height) {
    width_ = width;
    height_ = height;
    xvfb_ = new forms::harness::XvfbServer(std::to_string(width) + "x" + std::to_string(height) + "x24",
                                           paths_.server_options);
    x_ = new forms::harness::XPointer();
    x_->settle_with([this] { settle(); });
    if (!x_->libraries() || !x_->complete()) {
        std::cerr << "screen tour: the X libraries (libX11, libXtst) are missing\n";
        return false;
    }
    if (!xvfb_->started()) {
        std::cerr << "screen tour: Xvfb did not start: " << xvfb_->failure() << "\n";
        return false;
    }
    if (!x_->open(xvfb_->name())) {
        std::cerr << "screen tour: Xvfb on " << xvfb_->name() << " took no connection\n";
        return false;
    }
    return true;
}

bool Tour::launch_viewer(const Launch& launch) {
    ended_.clear();
    viewer_ = start_another(launch);
    return viewer_ > 0;
}

pid_t Tour::start_another(const Launch& launch) {
    const fs::path settings = run_ / "windows" / (paths_.viewer.stem().string() + ".ini");
    std::error_code ec;
    const std::string text = returning_ ? with_movie_folder(launch.settings) : launch.settings;
    if (text.empty())
        fs::remove(settings, ec);
    else
        std::ofstream(settings, std::ios::binary) << text;
    if (!text.empty() && launch.settings_owner != uid_t(-1) &&
        ::chown(settings.c_str(), launch.settings_owner, gid_t(-1)) != 0)
        std::cerr << "screen tour: cannot give " << settings << " to the user " << launch.settings_owner
                  << "\n";
    const fs::path program = launch.program.empty() ? paths_.viewer : launch.program;
    std::vector<std::string> argv{program.string()};
    argv.insert(argv.end(), launch.arguments.begin(), launch.arguments.end());
    std::vector<std::pair<std::string, std::string>> env{
        {"DISPLAY", xvfb_->name()},
        {"TOLVAR_DISPLAY", "sdl"},
        {"TOLVAR_DRIVES", "D=" + (run_ / "drive").string()},
        {"TOLVAR_PROGRAM_DIR", "D:\\program"},
        {"TOLVAR_WINDOWS_DIR", (run_ / "windows").string()},
        {"HOME", (run_ / "home").string()},
        {"XDG_RUNTIME_DIR", runtime_.string()},
        // The X libraries keep blocks until exit that no leak check can name.
        {"ASAN_OPTIONS", "detect_leaks=0"}};
    if (launch.screen_named)
        env.emplace_back("TOLVAR_SCREEN", std::to_string(width_) + "x" + std::to_string(height_) + "x32");
    env.insert(env.end(), launch.environment.begin(), launch.environment.end());
    const pid_t viewer =
        spawn(argv, env, run_ / "viewer.log", launch.output,
              launch.screen_named ? std::vector<std::string>{} : std::vector<std::string>{"TOLVAR_SCREEN"});
    std::string line = program.filename().string() + " started on " + xvfb_->name() + " (" +
                       std::to_string(width_) + "x" + std::to_string(height_) + ")";
    for (const std::string& a : launch.arguments) line += " " + a;
    note(line + "; its output: " + (run_ / "viewer.log").string());
    return viewer;
}

std::string Tour::display_name() const {
    return xvfb_ ? xvfb_->name() : std::string();
}

bool Tour::running() {
    if (viewer_ <= 0) return false;
    int status = 0;
    const pid_t got = waitpid(viewer_, &status, WNOHANG);
    if (got < 0 && errno == ECHILD) {
        // A test waited for it itself: it has ended, how is the test's to know.
        note("the viewer has ended");
        viewer_ = -1;
        return false;
    }
    if (got == viewer_) {
        ended_ = WIFEXITED(status) ? "code " + std::to_string(WEXITSTATUS(status))
                                   : "signal " + std::to_string(WTERMSIG(status));
        note(WIFEXITED(status) ? "the viewer ended with code " + std::to_string(WEXITSTATUS(status))
                               : "the viewer stopped on signal " + std::to_string(WTERMSIG(status)));
        viewer_ = -1;
        return false;
    }
    return true;
}

void Tour::stop() {
    if (!running()) return;
    kill(viewer_, SIGTERM);
    const auto sent = std::chrono::steady_clock::now();
    if (!forms::harness::wait_for([&] { return !running(); }, 5000)) {
        gave_up("the viewer to end after SIGTERM (it is killed)", sent);
        kill(viewer_, SIGKILL);
        waitpid(viewer_, nullptr, 0);
        viewer_ = -1;
    }
}

void Tour::click(int x, int y, unsigned button) {
    x_->click(x, y, button);
}
void Tour::click_and_go_on(int x, int y, unsigned button) {
    x_->move(x, y);
    x_->settle_with({});
    x_->click(x, y, button);
    x_->settle_with([this] { settle(); });
}
void Tour::move_and_click_at_once(int x, int y, unsigned button) {
    x_->move_and_click_at_once(x, y, button);
}
bool Tour::terminate(int ms, int sig) {
    if (!running()) return false;
    kill(viewer_, sig);
    const auto sent = std::chrono::steady_clock::now();
    if (forms::harness::wait_for([&] { return !running(); }, ms)) return true;
    gave_up("the viewer to end after signal " + std::to_string(sig), sent);
    return false;
}
bool Tour::end_session(int ms, bool viewer_first) {
    if (!xvfb_ || viewer_ <= 0) return false;
    // The driver's own connection closes first: no input follows.
    close_display();
    if (viewer_first) kill(viewer_, SIGTERM);
    kill(xvfb_->pid(), SIGTERM);
    if (!viewer_first) kill(viewer_, SIGTERM);
    const auto sent = std::chrono::steady_clock::now();
    if (forms::harness::wait_for([&] { return !running(); }, ms)) return true;
    gave_up("the viewer to end with its desktop session", sent);
    return false;
}
void Tour::double_click(int x, int y) {
    x_->double_click(x, y);
}
void Tour::drag(int x0, int y0, int x1, int y1) {
    x_->press(x0, y0);
    for (int i = 1; i <= 8; ++i) x_->move(x0 + (x1 - x0) * i / 8, y0 + (y1 - y0) * i / 8);
    x_->release(x1, y1);
}
void Tour::move(int x, int y) {
    x_->move(x, y);
}
void Tour::key(const char* name, bool shift) {
    x_->key(name, shift);
}
void Tour::key_holding(const char* name, const char* held) {
    x_->key_holding(name, held);
}
void Tour::type(const std::string& text) {
    x_->type(text);
}
bool Tour::type_letters(const std::string& utf8) {
    return x_->type_letters(utf8);
}
bool Tour::chord(const std::string& keys) {
    std::vector<std::string> held;
    size_t from = 0;
    for (size_t plus; (plus = keys.find('+', from)) != std::string::npos; from = plus + 1) {
        const std::string modifier = keys.substr(from, plus - from);
        held.push_back(modifier == "ctrl"    ? "Control_L"
                       : modifier == "shift" ? "Shift_L"
                       : modifier == "alt"   ? "Alt_L"
                                             : modifier);
    }
    return x_->key_holding(keys.substr(from).c_str(), held);
}
void Tour::wait(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool Tour::settle(int ms) {
    // An ended viewer is at rest; the programs watched beside it are still waited for.
    running();
    const auto start = std::chrono::steady_clock::now();
    if (forms::harness::settle(server_pid(), viewer_, watched_, ms)) return true;
    // A look without waiting (a shot of a film) gives nothing up.
    if (ms > 0) gave_up("the viewer and the X server to come to rest", start);
    return false;
}
bool Tour::settle_until_nothing_due(int ms) {
    running();
    const auto start = std::chrono::steady_clock::now();
    if (forms::harness::settle(server_pid(), viewer_, watched_, ms, forms::harness::Rest::NothingDue))
        return true;
    gave_up("the viewer to come to rest with no timer due within half a second", start);
    return false;
}
void Tour::watch(pid_t pid) {
    if (pid > 0) watched_.push_back(pid);
}

unsigned long Tour::selection_owner(const std::string& selection) {
    auto intern = sym<Atom (*)(Display*, const char*, int)>(x_->x11(), "XInternAtom");
    auto owner = sym<XWindow (*)(Display*, Atom)>(x_->x11(), "XGetSelectionOwner");
    Display* dpy = x_->display();
    if (!intern || !owner || !dpy) return 0;
    std::string name = selection;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return owner(dpy, intern(dpy, name.c_str(), 0));
}

bool Tour::window_manager_runs() {
    auto intern = sym<Atom (*)(Display*, const char*, int)>(x_->x11(), "XInternAtom");
    auto root = sym<XWindow (*)(Display*, int)>(x_->x11(), "XRootWindow");
    auto property = sym<int (*)(Display*, XWindow, Atom, long, long, int, Atom, Atom*, int*, unsigned long*,
                                unsigned long*, unsigned char**)>(x_->x11(), "XGetWindowProperty");
    auto release = sym<int (*)(void*)>(x_->x11(), "XFree");
    Display* dpy = x_->display();
    if (!intern || !root || !property || !release || !dpy) return false;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const bool named = property(dpy, root(dpy, 0), intern(dpy, "_NET_SUPPORTING_WM_CHECK", 0), 0, 1, 0,
                                AnyPropertyType, &type, &format, &items, &after, &data) == Success &&
                       items == 1;
    if (data) release(data);
    return named;
}

int Tour::skip_button_row() {
    // Only the band where the button shows is fetched: it is looked at every 20 ms.
    const int x = width_ / 2, band = 101, top = height_ / 2;
    const Pixels s = area(x - 50, top, band, height_ - top);
    for (int row = top; row < height_; ++row) {
        int face = 0;
        for (int dx = -50; dx <= 50; dx += 5)
            face += skip_button_face(s.at(size_t(row - top) * size_t(band) + size_t(50 + dx)));
        if (face > 10) return row;
    }
    return -1;
}

bool Tour::skip_start_film() {
    const int x = width_ / 2;
    int y = -1;
    auto showing = [&] { return (y = skip_button_row()) >= 0; };
    // A start without the film comes to rest without the button, no timer due.
    auto resting = [&] {
        return forms::harness::settle(server_pid(), viewer_, watched_, 0, forms::harness::Rest::NothingDue);
    };
    // A start reads the book and draws its first screen (the film's window, or the page): the
    // longest step of a test.
    const auto start = std::chrono::steady_clock::now();
    if (!forms::harness::wait_for([&] { return showing() || resting(); }, 15000)) {
        gave_up("the start film's Skip button, or the viewer at rest after its start", start);
        return false;
    }
    if (!showing()) return true;
    click(x, y + 4);
    const auto clicked = std::chrono::steady_clock::now();
    if (forms::harness::wait_for([&] { return !showing(); }, 5000)) return true;
    gave_up("the start film's window to close after a click on its Skip button", clicked);
    return false;
}

int Tour::poke(const std::string& title) {
    // "--": a title may begin with "-".
    pid_t p = spawn({paths_.poke.string(), "--", title}, {{"XDG_RUNTIME_DIR", runtime_.string()}},
                    run_ / "poke.log");
    int status = 0;
    const auto start = std::chrono::steady_clock::now();
    if (p > 0 && !forms::harness::wait_for([&] { return waitpid(p, &status, WNOHANG) == p; }, 10000)) {
        gave_up("the poke tool to end (it is killed)", start);
        kill(p, SIGKILL);
        waitpid(p, &status, 0);
        status = -1;
    }
    const int code = p > 0 && status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code != 0) note("the page \"" + title + "\" could not be poked");
    // The poke has reached the viewer once the program that sends it has ended.
    settle();
    return code;
}

Pixels Tour::screen() {
    return area(0, 0, width_, height_);
}

void Tour::shot(const std::string& name, int settle_ms) {
    // A film or a slide show never comes to rest: the wait ends at `settle_ms`.
    settle(settle_ms);
    Held shot{numbered(++count_, name), width_, height_, screen()};
    note(shot.file + (running() ? "" : "  (the viewer is not running)"));
    held_.push_back(std::move(shot));
    if (!hold_) write_shots();
}

void Tour::write_shots() {
    for (const Held& shot : held_) {
        const fs::path file = screens_ / (shot.file + ".png");
        if (save_png(shot.pixels, shot.width, shot.height, file))
            shots_.push_back(shot.file);
        else
            note("could not write " + file.string());
    }
    held_.clear();
}

void Tour::note(const std::string& line) {
    std::cout << "screen tour: " << line << std::endl;
    std::ofstream(paths_.out / "tour.log", std::ios::app) << line << "\n";
}

void Tour::gave_up(const std::string& what, std::chrono::steady_clock::time_point since) {
    const std::string line = "gave up waiting for " + what + " after " + seconds_since(since) +
                             " (TOLVAR_TEST_PATIENCE " + std::to_string(forms::harness::patience()) +
                             "): " + doings();
    std::cerr << "screen tour: " << line << std::endl;
    std::ofstream(paths_.out / "tour.log", std::ios::app) << line << "\n";
}

std::string Tour::doings() {
    auto doing = [](const char* name, pid_t pid) -> std::string {
        if (pid <= 0) return std::string(name) + " not running";
        const forms::harness::ProcessLook look = forms::harness::look_at(pid);
        if (look.gone) return std::string(name) + " ended";
        const std::string at = name + std::string(" (pid ") + std::to_string(pid) + ")";
        if (look.in_poll)
            return at + " asleep in poll" +
                   (look.poll_ms >= 0 ? ", a timer due in " + std::to_string(look.poll_ms) + " ms"
                                      : std::string());
        return at + (look.sleeping ? " asleep outside its event loop" : " running or ready to run");
    };
    std::string all = doing("the viewer", viewer_) + "; " + doing("the X server", server_pid());
    for (pid_t p : watched_) all += "; " + doing("a watched program", p);
    return all;
}

bool Tour::contact_sheet() {
    if (shots_.empty()) return false;
    const int columns = 5, tw = 240, th = 180, label = 18, gap = 8;
    const int rows = (int(shots_.size()) + columns - 1) / columns;
    const int w = columns * (tw + gap) + gap, h = rows * (th + label + gap) + gap;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.22);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11);
    for (size_t i = 0; i < shots_.size(); ++i) {
        const int x = gap + int(i % columns) * (tw + gap), y = gap + int(i / columns) * (th + label + gap);
        cairo_surface_t* pic = cairo_image_surface_create_from_png((screens_ / (shots_[i] + ".png")).c_str());
        if (cairo_surface_status(pic) == CAIRO_STATUS_SUCCESS) {
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_scale(cr, double(tw) / cairo_image_surface_get_width(pic),
                        double(th) / cairo_image_surface_get_height(pic));
            cairo_set_source_surface(cr, pic, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        cairo_surface_destroy(pic);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_move_to(cr, x, y + th + 13);
        cairo_show_text(cr, shots_[i].c_str());
    }
    cairo_destroy(cr);
    const bool ok =
        cairo_surface_write_to_png(sheet, (screens_ / "contact-sheet.png").c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(sheet);
    return ok;
}

Pixels Tour::area(int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return {};
    Pixels pixels = Pixels::unwritten(size_t(w) * size_t(h));
    if (!grabber_ && x_ && x_->display()) grabber_ = new Grabber(*x_, width_, height_);
    // No picture (no display, or none from the server): all black.
    if (!grabber_ || !grabber_->grab(x, y, w, h, pixels.data())) std::fill(pixels.begin(), pixels.end(), 0);
    return pixels;
}

}  // namespace tour
