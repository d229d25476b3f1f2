// The other program of the desktop tests' clipboard cases, behaving as badly as a program can
// without breaking the conventions outright. It owns CLIPBOARD (or CLIPBOARD_MANAGER) and
// then, as MODE says (or, in the last two modes, owns nothing):
//
//   hostile_owner silent READY            never answers a paste
//   hostile_owner slow BYTES MS READY     sends its text in pieces of BYTES every MS ms, no end
//   hostile_owner dying PIECES READY      sends PIECES pieces of 64 KB, then ends
//   hostile_owner big MEGABYTES READY     sends MEGABYTES MB of "b" in pieces, at once
//   hostile_owner manager READY           a clipboard manager that asks for the text handed
//                                         over and never takes its pieces
//   hostile_owner ping WINDOW             sends the window manager's ping to WINDOW and prints
//                                         the milliseconds until the answer (-1: none in 10 s)
//   hostile_owner reader PIECES READY     asks for CLIPBOARD's text, takes PIECES of the pieces
//                                         it comes in and then no more: a reader stopped in the
//                                         middle of a large copy, whatever the machine's pace
//
// It writes READY once it owns the selection (the reader: the bytes it took, once it has
// taken its pieces), and ends after two minutes or with its display.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/whole_file.h"

namespace {

using Clock = std::chrono::steady_clock;
Display* dpy = nullptr;
Window self = 0;

// The next event, or false once `until` has passed.
bool next_event(XEvent& e, Clock::time_point until) {
    while (!XPending(dpy)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0) return false;
        pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left));
    }
    XNextEvent(dpy, &e);
    return true;
}

void notify(const XSelectionRequestEvent& r, Atom property) {
    XSelectionEvent n{};
    n.type = SelectionNotify;
    n.requestor = r.requestor;
    n.selection = r.selection;
    n.target = r.target;
    n.property = property;
    n.time = r.time;
    XSendEvent(dpy, r.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&n));
    XFlush(dpy);
}

// Waits until the requestor deletes `property` of its window (it took the last piece).
bool taken(Window requestor, Atom property, Clock::time_point until) {
    XEvent e;
    while (next_event(e, until))
        if (e.type == PropertyNotify && e.xproperty.window == requestor && e.xproperty.atom == property &&
            e.xproperty.state == PropertyDelete)
            return true;
    return false;
}

void put(Window requestor, Atom property, Atom type, const std::string& bytes) {
    XChangeProperty(dpy, requestor, property, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    XFlush(dpy);
}

int ping(Window target) {
    const Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = target;
    e.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    const Atom net_wm_ping = XInternAtom(dpy, "_NET_WM_PING", False);
    e.xclient.data.l[0] = static_cast<long>(net_wm_ping);
    e.xclient.data.l[1] = 4242;
    e.xclient.data.l[2] = static_cast<long>(target);
    const auto sent = Clock::now();
    XSendEvent(dpy, target, False, NoEventMask, &e);
    XFlush(dpy);
    XEvent reply;
    while (next_event(reply, sent + std::chrono::seconds(10)))
        if (reply.type == ClientMessage && reply.xclient.window == root &&
            static_cast<Atom>(reply.xclient.data.l[0]) == net_wm_ping && reply.xclient.data.l[1] == 4242)
            return static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent).count());
    return -1;
}

// Reads CLIPBOARD's text as UTF8_STRING, which must come in pieces, up to `pieces` of them,
// then writes the bytes taken to `ready` and takes no more until it ends. 1 when the text did
// not come in pieces or ended first.
int read_pieces(int pieces, const std::string& ready, Clock::time_point end) {
    self = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(dpy, self, PropertyChangeMask);
    // The property xclip reads into: what the owner kept for this reader after its end would
    // meet the next xclip, whose window the server may number as this one's.
    const Atom property = XInternAtom(dpy, "XCLIP_OUT", False);
    XConvertSelection(dpy, XInternAtom(dpy, "CLIPBOARD", False), XInternAtom(dpy, "UTF8_STRING", False),
                      property, self, CurrentTime);
    XFlush(dpy);
    // The property's type and size in bytes; it stays on the window.
    auto look = [&](unsigned long& bytes) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(dpy, self, property, 0, LONG_MAX / 4, False, AnyPropertyType, &type, &format,
                           &count, &after, &data);
        if (data) XFree(data);
        bytes = count * static_cast<unsigned long>(format / 8);
        return type;
    };
    XEvent e;
    do
        if (!next_event(e, end)) return 1;
    while (e.type != SelectionNotify);
    unsigned long bytes = 0, taken = 0;
    if (e.xselection.property != property || look(bytes) != XInternAtom(dpy, "INCR", False)) return 1;
    for (int i = 0; i < pieces; ++i) {
        // The deletion asks for the next piece.
        XDeleteProperty(dpy, self, property);
        XFlush(dpy);
        do
            if (!next_event(e, end)) return 1;
        while (e.type != PropertyNotify || e.xproperty.atom != property ||
               e.xproperty.state != PropertyNewValue);
        look(bytes);
        if (bytes == 0) return 1;
        taken += bytes;
    }
    test_support::write_whole_file(ready, std::to_string(taken) + "\n");
    while (next_event(e, end)) {
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const std::string mode = argv[1];
    dpy = XOpenDisplay(nullptr);
    if (!dpy) return 1;
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    if (mode == "ping") {
        const int ms = ping(static_cast<Window>(std::strtoul(argv[2], nullptr, 0)));
        std::printf("%d\n", ms);
        return ms < 0 ? 1 : 0;
    }
    const std::string ready = argv[argc - 1];
    const auto end = Clock::now() + std::chrono::minutes(2);
    if (mode == "reader") return argc == 4 ? read_pieces(std::atoi(argv[2]), ready, end) : 2;
    self = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(dpy, self, PropertyChangeMask);
    const Atom clipboard = XInternAtom(dpy, "CLIPBOARD", False),
               manager = XInternAtom(dpy, "CLIPBOARD_MANAGER", False);
    const Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False), incr = XInternAtom(dpy, "INCR", False);
    const Atom targets = XInternAtom(dpy, "TARGETS", False), save = XInternAtom(dpy, "SAVE_TARGETS", False);
    const Atom owned = mode == "manager" ? manager : clipboard;
    XSetSelectionOwner(dpy, owned, self, CurrentTime);
    if (XGetSelectionOwner(dpy, owned) != self) return 1;
    test_support::write_whole_file(ready, "ready\n");
    XEvent e;
    while (next_event(e, end)) {
        if (e.type != SelectionRequest) continue;
        const XSelectionRequestEvent r = e.xselectionrequest;
        if (mode == "silent") continue;
        if (mode == "manager") {
            if (r.target != save) {
                notify(r, None);
                continue;
            }
            // Asks the program handing over for its text, takes the announcement of its
            // pieces and then none of them; never says it is done.
            const Atom into = XInternAtom(dpy, "HOSTILE_SAVED", False);
            XConvertSelection(dpy, clipboard, utf8, into, self, CurrentTime);
            XFlush(dpy);
            continue;
        }
        if (r.target == targets) {
            const long list[] = {static_cast<long>(targets), static_cast<long>(utf8)};
            XChangeProperty(dpy, r.requestor, r.property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(list), 2);
            notify(r, r.property);
            continue;
        }
        if (r.target != utf8) {
            notify(r, None);
            continue;
        }
        // In pieces: announced, then one piece after each deletion.
        XSelectInput(dpy, r.requestor, PropertyChangeMask);
        const long size = mode == "big" ? std::atol(argv[2]) << 20 : 1 << 20;
        XChangeProperty(dpy, r.requestor, r.property, incr, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&size), 1);
        notify(r, r.property);
        if (mode == "slow") {
            const std::string piece(static_cast<size_t>(std::atol(argv[2])), 's');
            const int every = std::atoi(argv[3]);
            while (taken(r.requestor, r.property, end)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(every));
                put(r.requestor, r.property, utf8, piece);
            }
        } else if (mode == "dying") {
            const std::string piece(64 * 1024, 'd');
            for (int i = std::atoi(argv[2]); i > 0 && taken(r.requestor, r.property, end); --i)
                put(r.requestor, r.property, utf8, piece);
            return 0;
        } else if (mode == "big") {
            const std::string piece(256 * 1024, 'b');
            for (long sent = 0; sent < size && taken(r.requestor, r.property, end);
                 sent += long(piece.size()))
                put(r.requestor, r.property, utf8, piece);
            if (taken(r.requestor, r.property, end)) put(r.requestor, r.property, utf8, "");
        }
        XSelectInput(dpy, r.requestor, NoEventMask);
    }
    return 0;
}
