// A clipboard manager as small as the desktop tests need, working as the desktops' own
// managers do: it owns CLIPBOARD_MANAGER, and when a program hands its clipboard over
// (SAVE_TARGETS) it asks that program for the formats it names (all at once, MULTIPLE),
// takes CLIPBOARD as soon as the answer is there (before the pieces of large formats have
// come: the program goes on sending them), says it has everything once the last piece is in,
// writes the UTF-8 text to the file named on its command line and gives it to every program
// that pastes. It ends after a minute, or with its display. Given PIECE-DELAY-MS it waits so
// long before it takes each piece, as a manager on a busy machine is slow to.
//
// With "takes-copies" it also takes each copy by itself, as the managers that keep a history
// do: when another program takes CLIPBOARD, it asks for the UTF-8 text and takes CLIPBOARD as
// soon as the answer is there. A large text's first piece it takes as it comes, the others
// only once the window WINDOW (a number: the copying program's window) has gone, so that they
// come while that program ends.
//
//   clipboard_manager_standin OUTPUT-FILE [PIECE-DELAY-MS]
//   clipboard_manager_standin OUTPUT-FILE PIECE-DELAY-MS takes-copies WINDOW
//
// It writes OUTPUT-FILE.ready once it owns CLIPBOARD_MANAGER (and watches CLIPBOARD), and
// OUTPUT-FILE.taking once it has taken a copy's first piece by itself.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/support/whole_file.h"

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

std::vector<unsigned char> take_property(Window w, Atom property, Atom& type, bool remove = true) {
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned char> out;
    if (XGetWindowProperty(dpy, w, property, 0, LONG_MAX / 4, remove, AnyPropertyType, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
        out.assign(data, data + count * (format == 32 ? sizeof(long) : static_cast<size_t>(format / 8)));
        XFree(data);
    }
    return out;
}

std::vector<Atom> atoms_in(const std::vector<unsigned char>& bytes) {
    std::vector<Atom> list(bytes.size() / sizeof(long));
    for (size_t i = 0; i < list.size(); ++i)
        list[i] = static_cast<Atom>(reinterpret_cast<const long*>(bytes.data())[i]);
    return list;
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

// One format being saved: its target (and the property of ours it comes in), its type and
// bytes, and whether its pieces are still coming.
struct Saved {
    Atom target = 0, type = 0;
    std::vector<unsigned char> bytes;
    bool in_pieces = false;
};

}  // namespace

int main(int argc, char** argv) {
    const bool takes_copies = argc == 5 && std::string_view(argv[3]) == "takes-copies";
    if (argc != 2 && argc != 3 && !takes_copies) return 2;
    const auto piece_delay = std::chrono::milliseconds(argc >= 3 ? std::stoi(argv[2]) : 0);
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
    const Atom multiple = XInternAtom(dpy, "MULTIPLE", False), pair = XInternAtom(dpy, "ATOM_PAIR", False);
    const Atom incr = XInternAtom(dpy, "INCR", False), timestamp = XInternAtom(dpy, "TIMESTAMP", False);
    const Atom null = XInternAtom(dpy, "NULL", False);
    const Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False),
               clipboard = XInternAtom(dpy, "CLIPBOARD", False);
    XSetSelectionOwner(dpy, manager, self, CurrentTime);
    if (XGetSelectionOwner(dpy, manager) != self) return 1;
    // Taking copies by itself: told of each new owner of CLIPBOARD, and of the end of the
    // window after whose end it takes the pieces.
    int fixes_event = 0, fixes_error = 0;
    const Window held_by = takes_copies ? static_cast<Window>(std::strtoul(argv[4], nullptr, 0)) : 0;
    bool held_by_gone = !takes_copies;
    if (takes_copies) {
        if (!XFixesQueryExtension(dpy, &fixes_event, &fixes_error)) return 1;
        XFixesSelectSelectionInput(dpy, self, clipboard, XFixesSetSelectionOwnerNotifyMask);
        XSelectInput(dpy, held_by, StructureNotifyMask);
        XWindowAttributes attributes;
        held_by_gone = !XGetWindowAttributes(dpy, held_by, &attributes);
    }
    XSync(dpy, False);
    test_support::write_whole_file(std::string(argv[1]) + ".ready", "ready\n");
    std::vector<Saved> saved;
    XSelectionRequestEvent handing{};  // the SAVE_TARGETS request being served
    bool serving = false, have = false;
    // A copy it takes by itself: asked for, its pieces under way, the next piece held until
    // the window `held_by` has gone.
    bool fetching = false, piece_held = false;
    int pieces_taken = 0;
    // Asks the handing program for `names` at once, each into a property named as its target.
    const auto ask_for = [&](const std::vector<Atom>& names) {
        std::vector<long> pairs;
        saved.clear();
        for (Atom t : names) {
            if (t == targets || t == multiple || t == timestamp || t == save) continue;
            saved.push_back(Saved{t, 0, {}, false});
            pairs.push_back(static_cast<long>(t));
            pairs.push_back(static_cast<long>(t));
        }
        XChangeProperty(dpy, self, multiple, pair, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(pairs.data()), static_cast<int>(pairs.size()));
        XConvertSelection(dpy, clipboard, multiple, multiple, self, CurrentTime);
        XFlush(dpy);
    };
    // Everything saved is there: the UTF-8 text goes to the output file.
    const auto keep = [&] {
        for (const Saved& s : saved)
            if (s.target == utf8)
                test_support::write_whole_file(
                    argv[1], std::string_view(reinterpret_cast<const char*>(s.bytes.data()), s.bytes.size()));
        have = true;
    };
    const auto finish = [&](bool ok) {
        reply(handing, ok ? handing.property : None);
        serving = false;
        if (ok) keep();
    };
    // The next piece of `s`, which waits in our property; the copy is complete with an empty one.
    const auto take_piece = [&](Saved& s) {
        std::this_thread::sleep_for(piece_delay);
        const std::vector<unsigned char> piece = take_property(self, s.target, s.type);
        s.bytes.insert(s.bytes.end(), piece.begin(), piece.end());
        s.in_pieces = !piece.empty();
        if (std::any_of(saved.begin(), saved.end(), [](const Saved& x) { return x.in_pieces; })) return;
        if (serving) {
            finish(true);
        } else {
            fetching = false;
            keep();
        }
    };
    XEvent e;
    while (next_event(e)) {
        if (takes_copies && e.type == fixes_event + XFixesSelectionNotify) {
            // Another program copied: its text is asked for, into our property UTF8_STRING.
            const auto& n = reinterpret_cast<const XFixesSelectionNotifyEvent&>(e);
            if (n.owner == None || n.owner == self || serving) continue;
            saved = {Saved{utf8, 0, {}, false}};
            fetching = true;
            piece_held = false;
            pieces_taken = 0;
            XConvertSelection(dpy, clipboard, utf8, utf8, self, CurrentTime);
            XFlush(dpy);
        } else if (e.type == SelectionNotify && fetching && e.xselection.selection == clipboard &&
                   e.xselection.target == utf8) {
            if (e.xselection.property == None) {
                fetching = false;
                continue;
            }
            Saved& s = saved.front();
            s.bytes = take_property(self, utf8, s.type);
            s.in_pieces = s.type == incr;
            if (s.in_pieces) s.bytes.clear();
            // The clipboard is ours from now on, while the pieces still come.
            XSetSelectionOwner(dpy, clipboard, self, CurrentTime);
            XFlush(dpy);
            if (!s.in_pieces) {
                fetching = false;
                keep();
            }
        } else if (e.type == DestroyNotify && e.xdestroywindow.window == held_by) {
            held_by_gone = true;
            if (piece_held) {
                piece_held = false;
                take_piece(saved.front());
            }
        } else if (e.type == SelectionNotify && serving) {
            Atom type = None;
            if (e.xselection.property == None) {
                finish(false);
            } else if (e.xselection.target == targets) {
                ask_for(atoms_in(take_property(self, e.xselection.property, type)));
            } else if (e.xselection.target == multiple) {
                // Each format as it came: whole, or announced in pieces that follow.
                for (Saved& s : saved) {
                    s.bytes = take_property(self, s.target, s.type);
                    s.in_pieces = s.type == incr;
                    if (s.in_pieces) s.bytes.clear();
                }
                // The clipboard is ours from now on, while the pieces still come.
                XSetSelectionOwner(dpy, clipboard, self, CurrentTime);
                XChangeProperty(dpy, handing.requestor, handing.property, XA_ATOM, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(&null), 1);
                if (std::none_of(saved.begin(), saved.end(), [](const Saved& s) { return s.in_pieces; }))
                    finish(true);
            }
        } else if (e.type == PropertyNotify && (serving || fetching) && e.xproperty.window == self &&
                   e.xproperty.state == PropertyNewValue) {
            auto s = std::find_if(saved.begin(), saved.end(), [&](const Saved& x) {
                return x.in_pieces && x.target == e.xproperty.atom;
            });
            if (s == saved.end()) continue;
            // A copy taken by itself: the first piece as it comes, the others once `held_by` has
            // gone.
            if (fetching && pieces_taken++ == 1) {
                test_support::write_whole_file(std::string(argv[1]) + ".taking", "taking\n");
                if (!held_by_gone) {
                    piece_held = true;
                    continue;
                }
            }
            take_piece(*s);
        } else if (e.type == SelectionRequest) {
            const XSelectionRequestEvent& r = e.xselectionrequest;
            if (r.selection == manager && r.target == save && !serving) {
                // The formats the program names in its property, or else those it offers.
                serving = true;
                handing = r;
                Atom type = None;
                const std::vector<Atom> named =
                    r.property != None ? atoms_in(take_property(r.requestor, r.property, type, false))
                                       : std::vector<Atom>{};
                if (named.empty()) {
                    XConvertSelection(dpy, clipboard, targets, targets, self, CurrentTime);
                    XFlush(dpy);
                } else {
                    ask_for(named);
                }
                continue;
            }
            const auto text = std::find_if(saved.begin(), saved.end(),
                                           [&](const Saved& s) { return s.target == utf8 && !s.in_pieces; });
            if (have && r.selection == clipboard && r.target == utf8 && text != saved.end()) {
                XChangeProperty(dpy, r.requestor, r.property, utf8, 8, PropModeReplace, text->bytes.data(),
                                static_cast<int>(text->bytes.size()));
                // Every program that pastes is served (not only the first: another one, such as
                // the handing program's own toolkit, may ask before the one that waits).
                reply(r, r.property);
            } else {
                reply(r, None);
            }
        }
    }
    return have ? 0 : 1;
}
