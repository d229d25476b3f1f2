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
    Atom clipboard = 0, targets = 0, timestamp = 0, incr = 0;
    Time taken = CurrentTime;
    bool owner = false;
    std::vector<std::pair<Atom, std::vector<uint8_t>>> formats;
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
        clipboard = XInternAtom(dpy, "CLIPBOARD", False);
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
        auto format =
            std::find_if(formats.begin(), formats.end(), [&](const auto& f) { return f.first == r.target; });
        if (!owner || r.selection != clipboard) {
            reply.property = None;
        } else if (r.target == targets) {
            std::vector<long> list{static_cast<long>(targets), static_cast<long>(timestamp)};
            for (const auto& f : formats) list.push_back(static_cast<long>(f.first));
            XChangeProperty(dpy, r.requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(list.data()),
                            static_cast<int>(list.size()));
        } else if (r.target == timestamp) {
            long when = static_cast<long>(taken);
            XChangeProperty(dpy, r.requestor, reply.property, XA_INTEGER, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&when), 1);
        } else if (format != formats.end() && format->second.size() > piece) {
            // Too large for one request: announced, then handed over piece by piece.
            XSelectInput(dpy, r.requestor, PropertyChangeMask);
            long size = static_cast<long>(format->second.size());
            XChangeProperty(dpy, r.requestor, reply.property, incr, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&size), 1);
            transfers.push_back(Transfer{r.requestor, reply.property, r.target, format->second, 0});
        } else if (format != formats.end()) {
            XChangeProperty(dpy, r.requestor, reply.property, r.target, 8, PropModeReplace,
                            format->second.data(), static_cast<int>(format->second.size()));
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

X11Clipboard::X11Clipboard() : s_(std::make_unique<State>()) {}
X11Clipboard::~X11Clipboard() = default;

bool X11Clipboard::offer(std::vector<std::pair<std::string, std::vector<uint8_t>>> formats) {
    if (!s_->open()) return false;
    Guard guard(s_->dpy);
    s_->formats.clear();
    for (auto& [type, bytes] : formats)
        s_->formats.emplace_back(XInternAtom(s_->dpy, type.c_str(), False), std::move(bytes));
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
            // Another program (or SDL's text) has the clipboard now.
            s_->owner = false;
            s_->formats.clear();
        } else if (e.type == PropertyNotify) {
            s_->next_piece(e.xproperty);
        }
    }
}

}  // namespace display
