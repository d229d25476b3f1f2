// An X selection of the program's own (CLIPBOARD, or PRIMARY for what the user selected):
// a connection and a hidden window of their own that own the selection and hand the
// offered formats (pictures by media type; text as UTF8_STRING, STRING, TEXT and
// text/plain, one by one or several at once through MULTIPLE) to the programs that paste,
// in pieces (INCR) when they are large. A later copy by anyone ends the offer. Text another
// program offers is pasted from it, in pieces too when it sends them so.
//
// The requests of pasting programs are answered on a thread of the selection's own, which
// sleeps until the X server sends something: the program's loop need not wake for them.
// Each pasting program's transfer in pieces goes on apart from the others, with the data it
// began with, also after another program has taken the selection (a clipboard manager takes
// it before the pieces have come); it is dropped when its window goes, when it takes no
// piece for kTransferStallMs, or when a new copy of ours replaces the offer.
// At its end a CLIPBOARD still owned is handed to the desktop's clipboard manager, where
// one runs (SAVE_TARGETS), and the transfers in pieces still under way are finished (a
// manager that took the clipboard itself as soon as it was copied takes its pieces so), so
// that what was copied outlives the program: while something is taken at least every
// kHandOverMs, for at most kHandOverTotalMs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace display {

// How long a pasting program may leave a piece untaken before its transfer is dropped.
inline constexpr int kTransferStallMs = 10000;
// The hand-over at the end (with the transfers it finishes) gives up when nothing is taken
// for kHandOverMs, and when it has taken kHandOverTotalMs in all: a manager that keeps taking
// pieces gets a large copy whole also on a busy machine, where its pieces took more than 10 s,
// and one that stops taking them holds the end 2 s.
inline constexpr int kHandOverMs = 2000;
inline constexpr int kHandOverTotalMs = 60000;
// A paste from another program gives up when the owner sends nothing new (no answer, no
// next piece) for kPasteStallMs, when the whole paste takes longer than kPasteTotalMs, or
// when the text is larger than kPasteMaxBytes.
inline constexpr int kPasteStallMs = 3000;
inline constexpr int kPasteTotalMs = 20000;
inline constexpr size_t kPasteMaxBytes = size_t{16} << 20;

// What a paste from the selection came to.
struct Paste {
    enum class Outcome {
        Text,         // the owner's text (possibly "")
        Own,          // the offer of our own stands: nothing to take from outside
        Nothing,      // no program owns the selection, or its owner has no text
        Stalled,      // the owner did not answer or send the next piece in time, or ended
        TooLarge,     // the text is larger than kPasteMaxBytes
        Interrupted,  // the program's own wait gave up (a termination)
    };
    Outcome outcome = Outcome::Nothing;
    std::string text;  // UTF-8, for Text
};

// While a paste waits for the other program: the descriptors to wake for as well (the
// program's own display connection, its wake pipe) and what to do then, or at least every
// few hundred milliseconds; `serve` returns false to give the paste up.
struct PasteWait {
    std::vector<int> fds;
    std::function<bool()> serve;
};

class X11Clipboard {
  public:
    explicit X11Clipboard(const char* selection = "CLIPBOARD");
    // Hands a CLIPBOARD still owned to the clipboard manager and finishes its transfers under
    // way, then closes.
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
    // What a paste takes from the selection now, within the bounds above; `wait` keeps the
    // program's window alive meanwhile.
    Paste paste(const PasteWait& wait = {});
    // Transfers in pieces to pasting programs still going on.
    size_t transfers();
    // Forgets the connection without a word to it (the X server has gone away).
    void abandon();

  private:
    bool take();
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace display
