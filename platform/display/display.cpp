// Choosing, starting and stopping the display backend.
#include "platform/display/display.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/gdi/screen.h"

namespace display {

// Null, and the reason in `why`, when no window can be opened.
std::unique_ptr<Backend> make_sdl(const Settings& s, std::string& why);

namespace {
std::unique_ptr<Backend>& running() {
    static std::unique_ptr<Backend> b;
    return b;
}

int env_int(const char* text, int fallback) {
    if (!text || !*text) return fallback;
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    return (end && *end == 0 && v > 0 && v < 100000) ? static_cast<int>(v) : fallback;
}
}  // namespace

Settings settings_from_env() {
    Settings s;
    if (const char* scr = std::getenv("TOLVAR_SCREEN")) {
        int w = 0, h = 0, bits = 0;
        int n = std::sscanf(scr, "%dx%dx%d", &w, &h, &bits);
        if (n >= 2 && w >= 64 && h >= 64 && w <= 16384 && h <= 16384) {
            s.width = w;
            s.height = h;
            s.size_given = true;
            if (n == 3 && (bits == 4 || bits == 8 || bits == 15 || bits == 16 || bits == 24 || bits == 32))
                s.bits_per_pixel = bits;
        }
    }
    int twips = env_int(std::getenv("TOLVAR_TWIPS"), 15);
    if (twips == 12 || twips == 15) s.twips_per_pixel = twips;
    return s;
}

ScreenSize screen_for_desktop(int width, int height) {
    for (ScreenSize s : {ScreenSize{1024, 768}, ScreenSize{800, 600}})
        if (width >= s.width && height >= s.height) return s;
    return ScreenSize{640, 480};
}

std::string backend_from_env() {
    const char* chosen = std::getenv("TOLVAR_DISPLAY");
    return chosen && std::string(chosen) == "headless" ? "headless" : "sdl";
}

Backend& start() {
    return start(backend_from_env(), settings_from_env());
}

Backend& start(const std::string& name, const Settings& wanted) {
    stop();
    std::unique_ptr<Backend> b;
    if (name == "sdl") {
        const char* x = std::getenv("DISPLAY");
        const char* wl = std::getenv("WAYLAND_DISPLAY");
        if ((!x || !*x) && (!wl || !*wl)) throw NoDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set");
        std::string why;
        b = make_sdl(wanted, why);
        if (!b) throw NoDisplay(why);
    } else {
        b = std::make_unique<Headless>(wanted);
    }
    running() = std::move(b);
    Backend& r = *running();
    // The backend may have taken the desktop's size.
    const Settings& settings = r.settings();
    gdi::ScreenInfo info;
    info.width = settings.width;
    info.height = settings.height;
    info.bits_per_pixel = settings.bits_per_pixel;
    info.planes = 1;
    info.twips_per_pixel = settings.twips_per_pixel;
    gdi::set_screen_info(info);
    user::set_screen(user::ScreenSettings{settings.width, settings.height, settings.bits_per_pixel,
                                          settings.twips_per_pixel});
    user::install_host(&r);
    return r;
}

Backend* start_for_program(std::string_view program, const std::string& name, const Settings& settings) {
    try {
        Backend& b = start(name, settings);
        if (auto* h = dynamic_cast<Headless*>(&b)) h->set_real_time_waits(true);
        return &b;
    } catch (const NoDisplay& e) {
        std::fprintf(stderr,
                     "%.*s: no display could be opened: %s.\n"
                     "Start it in a desktop session; TOLVAR_DISPLAY=headless runs it without a screen.\n",
                     static_cast<int>(program.size()), program.data(), e.what());
        return nullptr;
    }
}

void stop() {
    if (!running()) return;
    user::install_host(nullptr);
    running().reset();
}

Backend* current() {
    return running().get();
}

Headless& headless() {
    if (auto* h = dynamic_cast<Headless*>(current())) return *h;
    return static_cast<Headless&>(start("headless", settings_from_env()));
}

}  // namespace display
