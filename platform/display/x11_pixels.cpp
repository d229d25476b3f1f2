#include "platform/display/x11_pixels.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace display {

struct X11Pixels::State {
    Display* dpy = nullptr;
    ::Window window = 0;
    GC gc = nullptr;
    uint32_t background = 0;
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

void X11Pixels::put(const uint32_t* pixels, int stride, int width, int height, int x, int y, int w, int h) {
    put_part(pixels, stride, width, height, x, y, x, y, w, h);
    flush();
}

void X11Pixels::put_part(const uint32_t* pixels, int stride, int width, int height, int from_x, int from_y,
                         int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return;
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
    if (w > 0 && h > 0)
        XClearArea(s_->dpy, s_->window, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h), False);
}

void X11Pixels::flush() {
    XFlush(s_->dpy);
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
    if (top < bottom) put(pixels, stride, width, height, left, top, right - left, bottom - top);
}

}  // namespace display
