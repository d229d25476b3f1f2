#include "platform/display/x11_pixels.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include "platform/display/x11_lost.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#include <vector>

namespace display {

namespace {

// The most memory shared with the server: a keystroke's or a menu's frame fits; what a frame
// has beyond it (a page turned) goes through the connection.
constexpr size_t kSharedBytes = size_t(1) << 20;

}  // namespace

struct X11Pixels::State {
    Display* dpy = nullptr;
    ::Window window = 0;
    GC gc = nullptr;
    uint32_t background = 0;
    // The part of the screen the window shows (show_part).
    int shown_x = 0, shown_y = 0, shown_w = INT_MAX, shown_h = INT_MAX;

    // Cuts (x, y, w, h) of the screen to the part shown and turns it into the window's
    // places; false when nothing of it is shown. `from_x` and `from_y` move with the cut.
    bool in_window(int& from_x, int& from_y, int& x, int& y, int& w, int& h) const {
        const long left = std::max<long>(x, shown_x), top = std::max<long>(y, shown_y);
        const long right = std::min<long>(long(x) + w, long(shown_x) + shown_w),
                   bottom = std::min<long>(long(y) + h, long(shown_y) + shown_h);
        if (right <= left || bottom <= top) return false;
        from_x += int(left - x);
        from_y += int(top - y);
        x = int(left - shown_x);
        y = int(top - shown_y);
        w = int(right - left);
        h = int(bottom - top);
        return true;
    }
    // Memory shared with a server on this machine: a frame's parts are copied into it one
    // after the other and the server reads them from there, so that a frame is a few short
    // requests sent at once, not its pixels pushed through the connection in several writes
    // (each of which wakes the server). Made at the first frame after the first; not used
    // where the server refuses it.
    enum class Shared { Untried, Refused, Ready } shared = Shared::Untried;
    XShmSegmentInfo segment{};
    size_t used = 0;              // bytes of this frame's parts so far
    bool plain_frame = false;     // this frame goes through the connection
    unsigned long last_read = 0;  // the request of the last frame that read the memory
    bool read_pending = false;    // ... and it may not have been handled yet

    ~State() {
        if (shared == Shared::Ready) {
            XShmDetach(dpy, &segment);
            shmdt(segment.shmaddr);
        }
    }

    bool attach_shared() {
        shared = Shared::Refused;
        if (!XShmQueryExtension(dpy)) return false;
        segment.shmid = shmget(IPC_PRIVATE, kSharedBytes, IPC_CREAT | 0600);
        if (segment.shmid < 0) return false;
        segment.shmaddr = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
        segment.readOnly = True;
        bool attached = false;
        if (segment.shmaddr != reinterpret_cast<char*>(-1)) {
            // A server on another machine cannot attach it: it answers with an error.
            IgnoredXErrors errors(dpy);
            attached = XShmAttach(dpy, &segment) && !errors.failed();
        }
        // Gone from the system once both sides have let it go.
        shmctl(segment.shmid, IPC_RMID, nullptr);
        if (!attached) {
            if (segment.shmaddr != reinterpret_cast<char*>(-1)) shmdt(segment.shmaddr);
            return false;
        }
        shared = Shared::Ready;
        return true;
    }

    // The memory may be written: the server has handled the last frame that read it (an
    // event or reply came after it), or no frame read it yet. Never waits.
    bool shared_free() const {
        return !read_pending || static_cast<long>(LastKnownRequestProcessed(dpy) - last_read) >= 0;
    }

    // Sends a part through the shared memory; false when it does not fit this frame.
    bool put_shared(const uint32_t* pixels, int stride, int from_x, int from_y, int x, int y, int w, int h) {
        if (plain_frame) return false;
        if (used == 0) {
            if (shared == Shared::Untried) attach_shared();
            if (shared != Shared::Ready || !shared_free()) {
                plain_frame = true;
                return false;
            }
        }
        const size_t row = static_cast<size_t>(w) * sizeof(uint32_t);
        const size_t bytes = row * static_cast<size_t>(h);
        if (bytes > kSharedBytes - used) return false;
        char* into = segment.shmaddr + used;
        const char* from = reinterpret_cast<const char*>(pixels) + static_cast<ptrdiff_t>(from_y) * stride +
                           static_cast<ptrdiff_t>(from_x) * 4;
        for (int r = 0; r < h; ++r)
            std::memcpy(into + r * row, from + static_cast<ptrdiff_t>(r) * stride, row);
        XImage* image = XShmCreateImage(dpy, nullptr, 24, ZPixmap, into, &segment, static_cast<unsigned>(w),
                                        static_cast<unsigned>(h));
        if (!image) return false;
        XShmPutImage(dpy, window, gc, image, 0, 0, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h),
                     False);
        image->data = nullptr;  // the shared memory's
        XDestroyImage(image);
        last_read = NextRequest(dpy) - 1;
        read_pending = true;
        // The next part starts on a cache line of its own.
        used += (bytes + 63) & ~size_t(63);
        return true;
    }
};

X11Pixels::X11Pixels(std::unique_ptr<State> state) : s_(std::move(state)) {}

X11Pixels::~X11Pixels() {
    if (s_->gc) XFreeGC(s_->dpy, s_->gc);
}

std::unique_ptr<X11Pixels> X11Pixels::make(SDL_Window* window, uint32_t background) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    // SDL's name for a 24-bit true-colour visual in 32-bit words, red highest.
    if (SDL_GetWindowPixelFormat(window) != SDL_PIXELFORMAT_RGB888) return nullptr;
    Display* dpy = info.info.x11.display;
    int count = 0;
    bool words = false;
    if (XPixmapFormatValues* formats = XListPixmapFormats(dpy, &count)) {
        for (int i = 0; i < count; ++i)
            if (formats[i].depth == 24 && formats[i].bits_per_pixel == 32) words = true;
        XFree(formats);
    }
    if (!words) return nullptr;
    auto s = std::make_unique<State>();
    s->dpy = dpy;
    s->window = info.info.x11.window;
    s->gc = XCreateGC(s->dpy, s->window, 0, nullptr);
    if (!s->gc) return nullptr;
    s->background = background & 0xFFFFFFu;
    XSetWindowBackground(s->dpy, s->window, s->background);
    XClearWindow(s->dpy, s->window);
    return std::unique_ptr<X11Pixels>(new X11Pixels(std::move(s)));
}

void X11Pixels::show_part(int x, int y, int w, int h) {
    s_->shown_x = x;
    s_->shown_y = y;
    s_->shown_w = w;
    s_->shown_h = h;
}

void X11Pixels::put(const uint32_t* pixels, int stride, int width, int height, int x, int y, int w, int h) {
    put_part(pixels, stride, width, height, x, y, x, y, w, h);
    flush();
}

void X11Pixels::put_part(const uint32_t* pixels, int stride, int width, int height, int from_x, int from_y,
                         int x, int y, int w, int h) {
    if (w <= 0 || h <= 0 || !s_->in_window(from_x, from_y, x, y, w, h)) return;
    if (s_->put_shared(pixels, stride, from_x, from_y, x, y, w, h)) return;
    XImage* image =
        XCreateImage(s_->dpy, nullptr, 24, ZPixmap, 0, reinterpret_cast<char*>(const_cast<uint32_t*>(pixels)),
                     static_cast<unsigned>(width), static_cast<unsigned>(height), 32, stride);
    if (!image) return;
    // The words as this machine stores them; Xlib turns them round for a server that stores
    // them the other way.
    const uint32_t probe = 1;
    image->byte_order = *reinterpret_cast<const uint8_t*>(&probe) == 1 ? LSBFirst : MSBFirst;
    image->red_mask = 0xFF0000;
    image->green_mask = 0x00FF00;
    image->blue_mask = 0x0000FF;
    XPutImage(s_->dpy, s_->window, s_->gc, image, from_x, from_y, x, y, static_cast<unsigned>(w),
              static_cast<unsigned>(h));
    image->data = nullptr;  // the caller's own pixels
    XDestroyImage(image);
}

void X11Pixels::clear(int x, int y, int w, int h) {
    int from_x = 0, from_y = 0;
    if (w > 0 && h > 0 && s_->in_window(from_x, from_y, x, y, w, h))
        XClearArea(s_->dpy, s_->window, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h), False);
}

void X11Pixels::flush() {
    XFlush(s_->dpy);
    s_->used = 0;
    s_->plain_frame = false;
}

bool X11Pixels::shares_memory() const {
    return s_->shared == State::Shared::Ready;
}

void X11Pixels::put_first(const uint32_t* pixels, int stride, int width, int height) {
    const uint32_t bg = s_->background;
    const auto row = [&](int y) {
        return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels) +
                                                 static_cast<ptrdiff_t>(y) * stride);
    };
    // Rows of the background alone are found by a whole-row comparison with one such row.
    const std::vector<uint32_t> plain(static_cast<size_t>(width), 0xFF000000u | bg);
    const size_t row_bytes = static_cast<size_t>(width) * sizeof(uint32_t);
    int left = width, right = 0, top = height, bottom = 0;
    for (int y = 0; y < height; ++y) {
        const uint32_t* r = row(y);
        if (std::memcmp(r, plain.data(), row_bytes) == 0) continue;
        int first = 0;
        while (first < width && (r[first] & 0xFFFFFFu) == bg) ++first;
        if (first == width) continue;
        int last = width;
        while ((r[last - 1] & 0xFFFFFFu) == bg) --last;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y + 1;
    }
    if (top >= bottom) return;
    // Sent through the connection: the start does not wait for the server to take the shared
    // memory. put() flushes, which ends the frame.
    s_->plain_frame = true;
    put(pixels, stride, width, height, left, top, right - left, bottom - top);
}

}  // namespace display
