#include "platform/display/x11_clipboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>

namespace display {

namespace {

// A pasting program that went away meanwhile makes the server answer with an error: it is
// ours to ignore (the default handler would end the program); others go to the handler
// that was there before.
Display* g_serving = nullptr;
XErrorHandler g_previous = nullptr;

int ignore_own_errors(Display* d, XErrorEvent* e) {
    if (d == g_serving) return 0;
    return g_previous ? g_previous(d, e) : 0;
}

struct Guard {
    explicit Guard(Display* d) {
        g_serving = d;
        g_previous = XSetErrorHandler(&ignore_own_errors);
    }
    ~Guard() {
        XSync(g_serving, False);
        XSetErrorHandler(g_previous);
        g_serving = nullptr;
    }
};

}  // namespace

struct X11Clipboard::State {
    Display* dpy = nullptr;
    ::Window window = 0;
    std::string selection_name;
    Atom clipboard = 0, targets = 0, timestamp = 0, incr = 0;
    Time taken = CurrentTime;
    bool owner = false;
    // Each format: the target asked for, the type of the answer, the bytes.
    struct Format {
        Atom target = 0, type = 0;
        std::vector<uint8_t> bytes;
    };
    std::vector<Format> formats;
    std::optional<std::string> text;
    // A format handed over in pieces: the next piece goes when the pasting program has
    // deleted the last one from its window's property.
    struct Transfer {
        ::Window requestor = 0;
        Atom property = 0, type = 0;
        std::vector<uint8_t> data;
        size_t offset = 0;
    };
    std::vector<Transfer> transfers;
    size_t piece = 0;

    ~State() {
        if (!dpy) return;
        if (window) XDestroyWindow(dpy, window);
        XCloseDisplay(dpy);
    }

    bool open() {
        if (dpy) return true;
        dpy = XOpenDisplay(nullptr);
        if (!dpy) return false;
        window = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
        XSelectInput(dpy, window, PropertyChangeMask);
        clipboard = XInternAtom(dpy, selection_name.c_str(), False);
        targets = XInternAtom(dpy, "TARGETS", False);
        timestamp = XInternAtom(dpy, "TIMESTAMP", False);
        incr = XInternAtom(dpy, "INCR", False);
        // Pieces well inside the largest request the server takes.
        long units = XExtendedMaxRequestSize(dpy);
        if (units <= 0) units = XMaxRequestSize(dpy);
        piece = std::clamp<size_t>(static_cast<size_t>(units) * 4 / 2, 4096, 256 * 1024);
        return true;
    }

    // The server's time now, read from a property change of our own window.
    Time now() {
        Atom stamp = XInternAtom(dpy, "TOLVAR_TIMESTAMP", False);
        XChangeProperty(dpy, window, stamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
        XEvent e;
        XWindowEvent(dpy, window, PropertyChangeMask, &e);
        return e.xproperty.time;
    }

    void answer(const XSelectionRequestEvent& r) {
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.display = dpy;
        reply.requestor = r.requestor;
        reply.selection = r.selection;
        reply.target = r.target;
        reply.time = r.time;
        // Programs of the oldest kind name no property: the target's name serves.
        reply.property = r.property != None ? r.property : r.target;
        auto format = std::find_if(formats.begin(), formats.end(),
                                   [&](const Format& f) { return f.target == r.target; });
        if (!owner || r.selection != clipboard) {
            reply.property = None;
        } else if (r.target == targets) {
            std::vector<long> list{static_cast<long>(targets), static_cast<long>(timestamp)};
            for (const Format& f : formats) list.push_back(static_cast<long>(f.target));
            XChangeProperty(dpy, r.requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(list.data()),
                            static_cast<int>(list.size()));
        } else if (r.target == timestamp) {
            long when = static_cast<long>(taken);
            XChangeProperty(dpy, r.requestor, reply.property, XA_INTEGER, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&when), 1);
        } else if (format != formats.end() && format->bytes.size() > piece) {
            // Too large for one request: announced, then handed over piece by piece.
            XSelectInput(dpy, r.requestor, PropertyChangeMask);
            long size = static_cast<long>(format->bytes.size());
            XChangeProperty(dpy, r.requestor, reply.property, incr, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&size), 1);
            transfers.push_back(Transfer{r.requestor, reply.property, format->type, format->bytes, 0});
        } else if (format != formats.end()) {
            XChangeProperty(dpy, r.requestor, reply.property, format->type, 8, PropModeReplace,
                            format->bytes.data(), static_cast<int>(format->bytes.size()));
        } else {
            reply.property = None;
        }
        XSendEvent(dpy, r.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    }

    void next_piece(const XPropertyEvent& p) {
        if (p.state != PropertyDelete) return;
        auto t = std::find_if(transfers.begin(), transfers.end(), [&](const Transfer& x) {
            return x.requestor == p.window && x.property == p.atom;
        });
        if (t == transfers.end()) return;
        const size_t n = std::min(piece, t->data.size() - t->offset);
        // The last piece is an empty one: the transfer is complete.
        XChangeProperty(dpy, t->requestor, t->property, t->type, 8, PropModeReplace,
                        t->data.data() + t->offset, static_cast<int>(n));
        t->offset += n;
        if (n == 0) {
            XSelectInput(dpy, t->requestor, NoEventMask);
            transfers.erase(t);
        }
    }
};

X11Clipboard::X11Clipboard(const char* selection) : s_(std::make_unique<State>()) {
    s_->selection_name = selection;
}
X11Clipboard::~X11Clipboard() = default;

bool X11Clipboard::offer(std::vector<std::pair<std::string, std::vector<uint8_t>>> formats) {
    if (!s_->open()) return false;
    Guard guard(s_->dpy);
    s_->formats.clear();
    s_->text.reset();
    for (auto& [type, bytes] : formats) {
        const Atom atom = XInternAtom(s_->dpy, type.c_str(), False);
        s_->formats.push_back(State::Format{atom, atom, std::move(bytes)});
    }
    return take();
}

bool X11Clipboard::offer_text(const std::string& utf8) {
    if (!s_->open()) return false;
    Guard guard(s_->dpy);
    const std::vector<uint8_t> bytes(utf8.begin(), utf8.end());
    // STRING is Latin-1: what lies beyond it reads as "?".
    std::vector<uint8_t> latin1;
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        const size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        unsigned code = n == 1 ? c : c & (0xFF >> (n + 1));
        for (size_t k = 1; k < n && i + k < utf8.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        latin1.push_back(code <= 0xFF ? static_cast<uint8_t>(code) : '?');
        i += n;
    }
    const Atom utf8_string = XInternAtom(s_->dpy, "UTF8_STRING", False);
    s_->formats.clear();
    s_->formats.push_back(State::Format{utf8_string, utf8_string, bytes});
    s_->formats.push_back(State::Format{XA_STRING, XA_STRING, latin1});
    s_->formats.push_back(State::Format{XInternAtom(s_->dpy, "TEXT", False), utf8_string, bytes});
    for (const char* plain : {"text/plain;charset=utf-8", "text/plain"}) {
        const Atom atom = XInternAtom(s_->dpy, plain, False);
        s_->formats.push_back(State::Format{atom, atom, bytes});
    }
    s_->text = utf8;
    return take();
}

std::optional<std::string> X11Clipboard::text() {
    return owns() ? s_->text : std::nullopt;
}

bool X11Clipboard::take() {
    s_->taken = s_->now();
    XSetSelectionOwner(s_->dpy, s_->clipboard, s_->window, s_->taken);
    s_->owner = XGetSelectionOwner(s_->dpy, s_->clipboard) == s_->window;
    return s_->owner;
}

bool X11Clipboard::owns() {
    serve();
    return s_->owner;
}

void X11Clipboard::serve() {
    if (!s_->dpy || !XPending(s_->dpy)) return;
    Guard guard(s_->dpy);
    while (XPending(s_->dpy)) {
        XEvent e;
        XNextEvent(s_->dpy, &e);
        if (e.type == SelectionRequest) {
            s_->answer(e.xselectionrequest);
        } else if (e.type == SelectionClear && e.xselectionclear.selection == s_->clipboard) {
            // Another program has the selection now.
            s_->owner = false;
            s_->formats.clear();
            s_->text.reset();
        } else if (e.type == PropertyNotify) {
            s_->next_piece(e.xproperty);
        }
    }
}

}  // namespace display
