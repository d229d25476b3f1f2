// The keyboard focus on an X desktop, asked of the X server itself (SDL knows only whether
// one of its own windows has it), and the connection SDL's windows get their events on.
#pragma once

struct SDL_Window;

namespace display {

// On X: the keys belong to no window (the window that had them went, and no window manager
// handed them on). False elsewhere and while some window has them.
bool keys_unowned(SDL_Window* window);

// On X, the connection that brings the window's events: its file descriptor (readable when
// the server has sent something) and the serial number its next request gets (it grows with
// every request sent). Elsewhere fd is -1.
struct X11Connection {
    int fd = -1;
    unsigned long next_request = 0;
};
X11Connection x11_connection(SDL_Window* window);

}  // namespace display
