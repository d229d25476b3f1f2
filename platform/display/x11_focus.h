// The keyboard focus on an X desktop, asked of the X server itself (SDL knows only whether
// one of its own windows has it), and the connection SDL's windows get their events on.
#pragma once

struct SDL_Window;

namespace display {

// On X: the keys belong to no window (the window that had them went, and no window manager
// handed them on). False elsewhere and while some window has them.
bool keys_unowned(SDL_Window* window);

// On X: the file descriptor of the connection that brings the window's events (readable when
// the server has sent something); -1 elsewhere.
int x11_connection_fd(SDL_Window* window);

}  // namespace display
