// An X selection of the program's own (CLIPBOARD, or PRIMARY for what the user selected):
// a connection and a hidden window of their own that own the selection and hand the
// offered formats (pictures by media type; text as UTF8_STRING, STRING, TEXT and
// text/plain) to the programs that paste, in pieces (INCR) when they are large. A later
// copy by anyone ends the offer.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace display {

class X11Clipboard {
  public:
    explicit X11Clipboard(const char* selection = "CLIPBOARD");
    ~X11Clipboard();
    X11Clipboard(const X11Clipboard&) = delete;

    // Takes the clipboard with these formats; false when there is no X display.
    bool offer(std::vector<std::pair<std::string, std::vector<uint8_t>>> formats);
    // Takes it with a text (UTF-8) in the formats text is pasted in.
    bool offer_text(const std::string& utf8);
    // The text offered, while the offer stands and is a text.
    std::optional<std::string> text();
    // True while the offer stands (no other program has taken the clipboard since).
    bool owns();
    // Answers the requests of pasting programs that are waiting; cheap when none are.
    void serve();

  private:
    bool take();
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace display
