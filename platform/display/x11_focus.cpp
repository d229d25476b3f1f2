#include "platform/display/x11_focus.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace display {

bool keys_unowned(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* d = info.info.x11.display;
    ::Window focus = None;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    // The root (and "the window under the pointer") is no window of any program.
    return focus == None || focus == PointerRoot || focus == DefaultRootWindow(d);
}

X11Connection x11_connection(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    return {ConnectionNumber(info.info.x11.display), XNextRequest(info.info.x11.display)};
}

}  // namespace display
