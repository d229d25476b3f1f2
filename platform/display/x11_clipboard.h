// The X desktop's clipboard for pictures: a connection and a hidden window of their own
// that own the CLIPBOARD selection and hand the offered formats (by media type) to the
// programs that paste, in pieces (INCR) when they are large. Text stays with SDL's
// clipboard; a later copy by anyone (SDL's text too) ends the offer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace display {

class X11Clipboard {
  public:
    X11Clipboard();
    ~X11Clipboard();
    X11Clipboard(const X11Clipboard&) = delete;

    // Takes the clipboard with these formats; false when there is no X display.
    bool offer(std::vector<std::pair<std::string, std::vector<uint8_t>>> formats);
    // True while the offer stands (no other program has taken the clipboard since).
    bool owns();
    // Answers the requests of pasting programs that are waiting; cheap when none are.
    void serve();

  private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace display
