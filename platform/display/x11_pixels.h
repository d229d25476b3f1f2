// The screen shown in an X window straight from the program's own pixels: each present
// sends the changed part to the X server, with no window-sized copy of the screen in
// between (SDL's window pixels would be a second screen's worth of memory, all of it
// written at the first frame).
#pragma once

#include <cstdint>
#include <memory>

struct SDL_Window;

namespace display {

class X11Pixels {
  public:
    // For a window on X whose pixels are 32-bit words 0x00RRGGBB, as the screen holds them
    // (its top byte unused); null elsewhere. The server fills the window with `background`
    // (0xRRGGBB) wherever nothing was sent yet.
    static std::unique_ptr<X11Pixels> make(SDL_Window* window, uint32_t background);
    ~X11Pixels();

    // The window shows the part of the screen `w` x `h` from (x, y): the places below are the
    // screen's, and what falls outside that part is not sent. Until it is set the window
    // shows the screen from its top left corner.
    void show_part(int x, int y, int w, int h);
    // Sends the part (x, y, w, h) of the screen (width x height pixels, rows `stride` bytes
    // apart) to its place in the window at once (flush).
    void put(const uint32_t* pixels, int stride, int width, int height, int x, int y, int w, int h);
    // Queues the part (from_x, from_y, w, h) of an image of width x height pixels for (x, y) of
    // the screen (see flush). The pixels are taken (sent or copied) before it returns.
    void put_part(const uint32_t* pixels, int stride, int width, int height, int from_x, int from_y, int x,
                  int y, int w, int h);
    // Queues the filling of the part (x, y, w, h) of the screen with the background.
    void clear(int x, int y, int w, int h);
    // Sends everything queued to the server, without waiting for it to be drawn: a frame
    // costs no round trip (the server draws the requests in their order).
    void flush();
    // The first frame of the window: only the part that differs from the background the
    // server already shows (the desktop around the first windows is not sent).
    void put_first(const uint32_t* pixels, int stride, int width, int height);
    // True once a frame has gone through memory shared with the server.
    bool shares_memory() const;

  private:
    struct State;
    explicit X11Pixels(std::unique_ptr<State> state);
    std::unique_ptr<State> s_;
};

}  // namespace display
