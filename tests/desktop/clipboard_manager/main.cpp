// A clipboard manager as small as the desktop tests need: it owns CLIPBOARD_MANAGER, and
// when a program hands its clipboard over (SAVE_TARGETS) it asks that program for its
// formats and its text (in pieces when they come so), says it has them, writes the text to
// the file named on its command line and then owns CLIPBOARD itself, giving the text to
// every program that pastes. It ends after a minute, or with its display.
//
//   clipboard_manager_standin OUTPUT-FILE
//
// It writes OUTPUT-FILE.ready once it owns CLIPBOARD_MANAGER.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
Display* dpy = nullptr;
Window self = 0;
const auto give_up = Clock::now() + std::chrono::seconds(60);

bool next_event(XEvent& e) {
    while (!XPending(dpy)) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(give_up - Clock::now()).count();
        if (left <= 0) return false;
        pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left));
    }
    XNextEvent(dpy, &e);
    return true;
}

std::vector<unsigned char> take_property(Atom property, Atom& type) {
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned char> out;
    if (XGetWindowProperty(dpy, self, property, 0, LONG_MAX / 4, True, AnyPropertyType, &type, &format,
                           &count, &after, &data) == Success &&
        data) {
        out.assign(data, data + count * (format == 32 ? sizeof(long) : static_cast<size_t>(format / 8)));
        XFree(data);
    }
    return out;
}

// The CLIPBOARD owner's `target`, pieces and all; false when it gives none.
bool fetch(Atom target, std::vector<unsigned char>& out) {
    const Atom clipboard = XInternAtom(dpy, "CLIPBOARD", False), into = XInternAtom(dpy, "STANDIN", False);
    const Atom incr = XInternAtom(dpy, "INCR", False);
    XConvertSelection(dpy, clipboard, target, into, self, CurrentTime);
    XEvent e;
    do {
        if (!next_event(e)) return false;
    } while (e.type != SelectionNotify);
    if (e.xselection.property == None) return false;
    Atom type = None;
    out = take_property(into, type);
    if (type != incr) return true;
    out.clear();
    for (;;) {
        if (!next_event(e)) return false;
        if (e.type != PropertyNotify || e.xproperty.atom != into || e.xproperty.state != PropertyNewValue)
            continue;
        const std::vector<unsigned char> piece = take_property(into, type);
        if (piece.empty()) return true;
        out.insert(out.end(), piece.begin(), piece.end());
    }
}

void reply(const XSelectionRequestEvent& r, Atom property) {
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    dpy = XOpenDisplay(nullptr);
    if (!dpy) return 1;
    // A program that handed its clipboard over may be gone by the time it is answered: the
    // error that brings (its window no longer there) must not end the manager, as Xlib's
    // own handler would, with another program's request unanswered.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    self = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(dpy, self, PropertyChangeMask);
    const Atom manager = XInternAtom(dpy, "CLIPBOARD_MANAGER", False);
    const Atom save = XInternAtom(dpy, "SAVE_TARGETS", False), targets = XInternAtom(dpy, "TARGETS", False);
    const Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False),
               clipboard = XInternAtom(dpy, "CLIPBOARD", False);
    XSetSelectionOwner(dpy, manager, self, CurrentTime);
    if (XGetSelectionOwner(dpy, manager) != self) return 1;
    std::ofstream(std::string(argv[1]) + ".ready") << "ready\n";
    std::string saved;
    bool have = false;
    XEvent e;
    while (next_event(e)) {
        if (e.type != SelectionRequest) continue;
        const XSelectionRequestEvent& r = e.xselectionrequest;
        if (r.selection == manager && r.target == save) {
            // The formats first, then the text among them.
            std::vector<unsigned char> list, text;
            bool ok = fetch(targets, list);
            bool offers_text = false;
            for (size_t i = 0; ok && i + sizeof(long) <= list.size(); i += sizeof(long))
                offers_text |= *reinterpret_cast<const long*>(&list[i]) == static_cast<long>(utf8);
            ok = ok && offers_text && fetch(utf8, text);
            reply(r, ok ? r.property : None);
            if (!ok) continue;
            saved.assign(text.begin(), text.end());
            std::ofstream(argv[1], std::ios::binary) << saved;
            XSetSelectionOwner(dpy, clipboard, self, CurrentTime);
            have = true;
        } else if (have && r.selection == clipboard && r.target == utf8) {
            XChangeProperty(dpy, r.requestor, r.property, utf8, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(saved.data()),
                            static_cast<int>(saved.size()));
            // Every program that pastes is served (not only the first: another one, such as
            // the handing program's own toolkit, may ask before the one that waits).
            reply(r, r.property);
        } else {
            reply(r, None);
        }
    }
    return have ? 0 : 1;
}
