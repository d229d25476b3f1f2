// An X selection of the program's own (CLIPBOARD, or PRIMARY for what the user selected):
// a connection and a hidden window of their own that own the selection and hand the
// offered formats (pictures by media type; text as UTF8_STRING, STRING, TEXT and
// text/plain, one by one or several at once through MULTIPLE) to the programs that paste,
// in pieces (INCR) when they are large. A later copy by anyone ends the offer. Text another
// program offers is pasted from it, in pieces too when it sends them so.
//
// The requests of pasting programs are answered on a thread of the selection's own, which
// sleeps until the X server sends something: the program's loop need not wake for them.
// At its end a CLIPBOARD still owned is handed to the desktop's clipboard manager, where
// one runs (SAVE_TARGETS), so that what was copied outlives the program.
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
    // Hands a CLIPBOARD still owned to the clipboard manager, then closes.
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
    // What a paste takes from the selection now (UTF-8): nothing (nullopt) while the offer
    // of our own stands; "" when no program owns it, or its owner has no text or does not
    // answer within `timeout_ms`; else the owner's text.
    std::optional<std::string> paste_text(int timeout_ms = 3000);
    // Forgets the connection without a word to it (the X server has gone away).
    void abandon();

  private:
    bool take();
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace display
