// What becomes of the program when the X server goes away (the desktop session ended).
//
// Xlib calls one handler for every connection of the process, and by default ends the process
// with exit() after it, running destructors that would wait on the dead connection. Here the
// loss of the main connection (SDL's) runs the termination handler, which keeps the open work
// and saves, and then ends the process; a loss noticed while that handler already runs (a
// termination signal came first) returns to the caller instead, whose calls on the dead
// connection then return at once, so that the handler goes on saving. A side connection (the
// clipboard's) never ends the process: its owner finds it lost and stops using it. A server
// that is there but does not answer (stopped) is found with answers_within, so that the end
// does not wait for it; a main thread held in a write to it is let go by shutting the
// connection down (let_go_of_main_connection).
#pragma once

struct _XDisplay;
struct SDL_Window;

namespace display {

// Installs the handler. Every connection not named a side connection counts as the main one:
// its loss runs `end_now` (the termination handler, at once) and ends the process, unless
// `ending()` says that handler runs already or the program let go of the connection itself.
void handle_lost_connections(void (*end_now)(), bool (*ending)());
// SDL's connection, once a window of it exists: a loss noticed while the termination
// handler runs returns to its caller.
void adopt_main_connection(SDL_Window* window);
// True once the main connection is lost (or let go): nothing may touch it any more.
bool main_connection_lost();
// Shuts the main connection down, from any thread or a signal handler: a call held on it (a
// write to a server that does not read) fails and returns to its caller, as later calls do at
// once. The process goes on: the termination that asked for it ends the program.
void let_go_of_main_connection();
// On X: the server answers on the connection of `window` within `ms` (a request sent now is
// seen handled). A server that is stopped (SIGSTOP, as a suspended or locked desktop may stop
// it) or lost does not; true elsewhere than on X, and without a window.
bool answers_within(SDL_Window* window, int ms);
// A connection of the program's own beside SDL's: losing it ends nothing.
void add_side_connection(_XDisplay* dpy);
void remove_side_connection(_XDisplay* dpy);
// True once that side connection has been lost.
bool side_connection_lost(_XDisplay* dpy);

// While one lives, the X errors of `dpy` are counted and otherwise ignored (the default
// handler would end the program); other connections' errors go to the handler that was there
// before. Xlib's handler is the process's: one lives at a time, the others wait. Its end
// waits for the server to have handled every request made meanwhile.
class IgnoredXErrors {
  public:
    explicit IgnoredXErrors(_XDisplay* dpy);
    ~IgnoredXErrors();
    IgnoredXErrors(const IgnoredXErrors&) = delete;
    IgnoredXErrors& operator=(const IgnoredXErrors&) = delete;
    // Waits for the server; true when a request made meanwhile failed.
    bool failed();

  private:
    _XDisplay* dpy_;
};

}  // namespace display
