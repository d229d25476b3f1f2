#include "platform/display/x11_clipboard.h"

#include "platform/display/x11_lost.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <mutex>
#include <thread>

namespace display {

namespace {

// A pasting program that went away meanwhile makes the server answer with an error: it is
// ours to ignore (the default handler would end the program).
using Guard = IgnoredXErrors;

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

int ms_until(Clock::time_point t) {
    const auto left = std::chrono::duration_cast<milliseconds>(t - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
}

// Latin-1 (STRING) as UTF-8.
std::string latin1_to_utf8(const std::vector<uint8_t>& bytes) {
    std::string out;
    for (uint8_t c : bytes) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

using Bytes = std::shared_ptr<const std::vector<uint8_t>>;

}  // namespace

struct X11Clipboard::State {
    Display* dpy = nullptr;
    ::Window window = 0;
    std::string selection_name;
    Atom clipboard = 0, targets = 0, timestamp = 0, incr = 0, multiple = 0, atom_pair = 0, utf8_string = 0;
    // The properties of our window that pastes arrive in, one after the other: an answer
    // that comes after its paste gave up names another one than the paste after it waits for.
    Atom pasted[4] = {};
    unsigned pastes = 0;
    Time taken = CurrentTime;
    bool owner = false;
    // Each format: the target asked for, the type of the answer, the bytes.
    struct Format {
        Atom target = 0, type = 0;
        Bytes bytes;
    };
    std::vector<Format> formats;
    std::optional<std::string> text;
    // A format handed over in pieces to one pasting program's property: the next piece goes
    // when it has deleted the last one.
    struct Transfer {
        ::Window requestor = 0;
        Atom property = 0, type = 0;
        Bytes data;
        size_t offset = 0;
        Clock::time_point stalls_at;
    };
    std::vector<Transfer> transfers;
    size_t piece = 0;
    // When we last answered a request or sent a piece: the hand-over at the end waits while
    // the manager takes something.
    Clock::time_point served_at;
    ::Window pasting_from = 0;  // the owner a paste waits for
    // The thread that answers while the program does other things, and the pipe that
    // tells it to end. Everything here is touched under `lock`.
    std::mutex lock;
    std::thread watcher;
    int stop_pipe[2] = {-1, -1};
    bool abandoned = false;

    ~State() {
        stop_watching();
        if (!dpy || abandoned) return;
        if (window) XDestroyWindow(dpy, window);
        remove_side_connection(dpy);
        XCloseDisplay(dpy);
    }

    bool open() {
        if (dpy) return true;
        dpy = XOpenDisplay(nullptr);
        if (!dpy) return false;
        add_side_connection(dpy);
        // Programs the viewer starts do not inherit the connection.
        fcntl(ConnectionNumber(dpy), F_SETFD, FD_CLOEXEC);
        window = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
        XSelectInput(dpy, window, PropertyChangeMask);
        clipboard = XInternAtom(dpy, selection_name.c_str(), False);
        targets = XInternAtom(dpy, "TARGETS", False);
        timestamp = XInternAtom(dpy, "TIMESTAMP", False);
        incr = XInternAtom(dpy, "INCR", False);
        multiple = XInternAtom(dpy, "MULTIPLE", False);
        atom_pair = XInternAtom(dpy, "ATOM_PAIR", False);
        utf8_string = XInternAtom(dpy, "UTF8_STRING", False);
        for (int i = 0; i < 4; ++i)
            pasted[i] = XInternAtom(dpy, ("TOLVAR_PASTED" + std::to_string(i)).c_str(), False);
        // Pieces well inside the largest request the server takes.
        long units = XExtendedMaxRequestSize(dpy);
        if (units <= 0) units = XMaxRequestSize(dpy);
        piece = std::clamp<size_t>(static_cast<size_t>(units) * 4 / 2, 4096, 256 * 1024);
        XFlush(dpy);
        // The pipe is not inherited by programs the viewer starts either.
        if (pipe2(stop_pipe, O_CLOEXEC) == 0) watcher = std::thread([this] { watch(); });
        return true;
    }

    // Answers what has come in, then sleeps until the server sends something or a transfer
    // in pieces is due to be dropped, until told to end or the connection closes (the
    // server went away: the program's own window notices that).
    void watch() {
        const int fd = ConnectionNumber(dpy);
        for (;;) {
            int timeout = -1;
            {
                std::lock_guard<std::mutex> hold(lock);
                if (abandoned) return;
                serve();
                if (!transfers.empty()) {
                    Clock::time_point first = transfers.front().stalls_at;
                    for (const Transfer& t : transfers) first = std::min(first, t.stalls_at);
                    timeout = ms_until(first) + 1;
                }
            }
            pollfd fds[2] = {{fd, POLLIN, 0}, {stop_pipe[0], POLLIN, 0}};
            if (poll(fds, 2, timeout) < 0) continue;
            if (fds[1].revents) return;
            if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) return;
            char c;
            if ((fds[0].revents & POLLIN) && recv(fd, &c, 1, MSG_PEEK | MSG_DONTWAIT) == 0) return;
        }
    }
    void stop_watching() {
        if (!watcher.joinable()) return;
        const char c = 0;
        if (write(stop_pipe[1], &c, 1) < 0) {
        }
        watcher.join();
        close(stop_pipe[0]);
        close(stop_pipe[1]);
    }

    // The server's time now, read from a property change of our own window.
    Time now() {
        Atom stamp = XInternAtom(dpy, "TOLVAR_TIMESTAMP", False);
        XChangeProperty(dpy, window, stamp, XA_STRING, 8, PropModeReplace, nullptr, 0);
        XEvent e;
        XIfEvent(
            dpy, &e,
            [](Display*, XEvent* ev, XPointer arg) -> Bool {
                return ev->type == PropertyNotify && ev->xproperty.atom == *reinterpret_cast<Atom*>(arg);
            },
            reinterpret_cast<XPointer>(&stamp));
        return e.xproperty.time;
    }

    // Drops the transfers that `gone` picks; a window left with none is no longer watched.
    template <class Gone>
    void drop_transfers(Gone gone) {
        std::vector<::Window> left;
        for (auto t = transfers.begin(); t != transfers.end();) {
            if (!gone(*t)) {
                ++t;
                continue;
            }
            left.push_back(t->requestor);
            t = transfers.erase(t);
        }
        for (::Window w : left) select_on(w);
    }
    // What our connection hears of another program's window: the deletions in its
    // properties while a transfer goes there, and its end while it has a transfer or we
    // paste from it.
    void select_on(::Window w) {
        const bool receives = std::any_of(transfers.begin(), transfers.end(),
                                          [&](const Transfer& t) { return t.requestor == w; });
        XSelectInput(dpy, w,
                     (receives ? PropertyChangeMask | StructureNotifyMask : NoEventMask) |
                         (w == pasting_from ? StructureNotifyMask : NoEventMask));
    }

    // Puts one format into the requestor's property; false when we have no such target.
    bool convert(::Window requestor, Atom target, Atom property) {
        auto format =
            std::find_if(formats.begin(), formats.end(), [&](const Format& f) { return f.target == target; });
        // A new answer into a property replaces a transfer that still went on there (the
        // window may be a new one under the number of one that has gone).
        drop_transfers([&](const Transfer& t) { return t.requestor == requestor && t.property == property; });
        if (target == targets) {
            std::vector<long> list{static_cast<long>(targets), static_cast<long>(timestamp),
                                   static_cast<long>(multiple)};
            for (const Format& f : formats) list.push_back(static_cast<long>(f.target));
            XChangeProperty(dpy, requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(list.data()),
                            static_cast<int>(list.size()));
        } else if (target == timestamp) {
            long when = static_cast<long>(taken);
            XChangeProperty(dpy, requestor, property, XA_INTEGER, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&when), 1);
        } else if (format != formats.end() && format->bytes->size() > piece) {
            // Too large for one request: announced, then handed over piece by piece. The
            // requestor's window is watched for the deletions and for its end.
            transfers.push_back(Transfer{requestor, property, format->type, format->bytes, 0,
                                         Clock::now() + milliseconds(kTransferStallMs)});
            select_on(requestor);
            long size = static_cast<long>(format->bytes->size());
            XChangeProperty(dpy, requestor, property, incr, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&size), 1);
        } else if (format != formats.end()) {
            XChangeProperty(dpy, requestor, property, format->type, 8, PropModeReplace, format->bytes->data(),
                            static_cast<int>(format->bytes->size()));
        } else {
            return false;
        }
        return true;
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
        if (!owner || r.selection != clipboard) {
            reply.property = None;
        } else if (r.target == multiple && r.property != None) {
            // Several targets at once: pairs of target and property in the requestor's
            // property; a pair we cannot convert gets None for its property.
            Atom type = None;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(dpy, r.requestor, r.property, 0, LONG_MAX / 4, False, AnyPropertyType,
                                   &type, &format, &count, &after, &data) == Success &&
                data && format == 32) {
                auto* pairs = reinterpret_cast<Atom*>(data);
                for (unsigned long i = 0; i + 1 < count; i += 2)
                    if (!convert(r.requestor, pairs[i], pairs[i + 1])) pairs[i + 1] = None;
                XChangeProperty(dpy, r.requestor, r.property, type, 32, PropModeReplace, data,
                                static_cast<int>(count));
            } else {
                reply.property = None;
            }
            if (data) XFree(data);
        } else if (!convert(r.requestor, r.target, reply.property)) {
            reply.property = None;
        }
        XSendEvent(dpy, r.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
        served_at = Clock::now();
    }

    void next_piece(const XPropertyEvent& p) {
        if (p.state != PropertyDelete) return;
        auto t = std::find_if(transfers.begin(), transfers.end(), [&](const Transfer& x) {
            return x.requestor == p.window && x.property == p.atom;
        });
        if (t == transfers.end()) return;
        const size_t n = std::min(piece, t->data->size() - t->offset);
        // The last piece is an empty one: the transfer is complete.
        XChangeProperty(dpy, t->requestor, t->property, t->type, 8, PropModeReplace,
                        t->data->data() + t->offset, static_cast<int>(n));
        t->offset += n;
        served_at = Clock::now();
        t->stalls_at = served_at + milliseconds(kTransferStallMs);
        if (n == 0) {
            const ::Window requestor = t->requestor;
            const Atom property = t->property;
            drop_transfers(
                [&](const Transfer& x) { return x.requestor == requestor && x.property == property; });
        }
    }

    // One event of the selection's connection: a request to answer, the end of our offer,
    // the next piece a pasting program waits for, or the end of its window.
    void handle(XEvent& e) {
        if (e.type == SelectionRequest) {
            answer(e.xselectionrequest);
        } else if (e.type == SelectionClear && e.xselectionclear.selection == clipboard) {
            // Another program has the selection now. The transfers under way go on with the
            // data they began with: a clipboard manager takes the selection as soon as it has
            // asked for our formats, and waits for the pieces of the large ones from us.
            owner = false;
            formats.clear();
            text.reset();
        } else if (e.type == PropertyNotify) {
            next_piece(e.xproperty);
        } else if (e.type == DestroyNotify) {
            const ::Window gone = e.xdestroywindow.window;
            drop_transfers([&](const Transfer& t) { return t.requestor == gone; });
        }
    }

    // Answers what has come in, also what an earlier call read into Xlib's queue without
    // handling it, and drops the transfers whose programs took no piece for too long
    // (under `lock`).
    void serve() {
        if (!dpy || abandoned) return;
        while (XPending(dpy)) {
            Guard guard(dpy);
            while (XPending(dpy)) {
                XEvent e;
                XNextEvent(dpy, &e);
                handle(e);
            }
            // The guard's end reads what the server sent meanwhile into the queue: the
            // outer loop takes it before anyone sleeps on the connection.
        }
        const auto now = Clock::now();
        if (std::any_of(transfers.begin(), transfers.end(),
                        [&](const Transfer& t) { return t.stalls_at <= now; })) {
            Guard guard(dpy);
            drop_transfers([&](const Transfer& t) { return t.stalls_at <= now; });
        }
    }

    // The next event that `wanted` takes, answering the others meanwhile; false when none
    // came before `deadline`, or `wait` gave up (then `interrupted` is set).
    template <class Wanted>
    bool wait_for(XEvent& out, Clock::time_point deadline, const PasteWait& wait, bool& interrupted,
                  Wanted wanted) {
        for (;;) {
            while (XPending(dpy)) {
                XNextEvent(dpy, &out);
                if (wanted(out)) return true;
                Guard guard(dpy);
                handle(out);
            }
            if (wait.serve && !wait.serve()) {
                interrupted = true;
                return false;
            }
            if (XPending(dpy)) continue;
            const int left = ms_until(deadline);
            if (left <= 0) return false;
            std::vector<pollfd> fds{{ConnectionNumber(dpy), POLLIN, 0}};
            for (int fd : wait.fds)
                if (fd >= 0) fds.push_back({fd, POLLIN, 0});
            // The program's own wait looks in at least this often.
            const int step = wait.serve ? std::min(left, 250) : left;
            if (poll(fds.data(), fds.size(), step) < 0) continue;
            if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) return false;
        }
    }

    // Our window's property `property`, taken off the window.
    bool take_pasted(Atom property, Atom& type, std::vector<uint8_t>& bytes) {
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        Guard guard(dpy);
        if (XGetWindowProperty(dpy, window, property, 0, LONG_MAX / 4, True, AnyPropertyType, &type, &format,
                               &count, &after, &data) != Success)
            return false;
        const size_t unit = format == 32 ? sizeof(long) : static_cast<size_t>(format / 8);
        bytes.assign(data, data + count * unit);
        if (data) XFree(data);
        return true;
    }

    // The owner's text as `target`, in pieces where it sends them so, into `out`; the
    // outcome is Text, Nothing (it has no such text), Stalled, TooLarge or Interrupted.
    Paste::Outcome request(::Window owner_window, Atom target, std::vector<uint8_t>& out,
                           Clock::time_point give_up, const PasteWait& wait) {
        const Atom property = pasted[pastes++ % 4];
        bool interrupted = false;
        bool owner_gone = false;
        const auto stalled = [&] {
            return interrupted ? Paste::Outcome::Interrupted : Paste::Outcome::Stalled;
        };
        // The next event for this paste: the answer, a piece, or the owner's end.
        const auto next = [&](XEvent& e, auto wanted) {
            const auto deadline = std::min(give_up, Clock::now() + milliseconds(kPasteStallMs));
            return wait_for(e, deadline, wait, interrupted, [&](const XEvent& ev) {
                if (ev.type == DestroyNotify && ev.xdestroywindow.window == owner_window) owner_gone = true;
                return owner_gone || wanted(ev);
            });
        };
        // The owner's end also ends what went to it.
        const auto ended = [&](XEvent& end) {
            Guard guard(dpy);
            handle(end);
            return Paste::Outcome::Stalled;
        };
        XDeleteProperty(dpy, window, property);
        XConvertSelection(dpy, clipboard, target, property, window, CurrentTime);
        XFlush(dpy);
        XEvent e;
        if (!next(e, [&](const XEvent& ev) {
                if (ev.type != SelectionNotify || ev.xselection.requestor != window ||
                    ev.xselection.selection != clipboard)
                    return false;
                const Atom answered = ev.xselection.property;
                return answered == property || (answered == None && ev.xselection.target == target);
            }))
            return stalled();
        if (owner_gone) return ended(e);
        if (e.xselection.property == None) return Paste::Outcome::Nothing;
        Atom type = None;
        if (!take_pasted(property, type, out)) return Paste::Outcome::Nothing;
        if (type != incr)
            return out.size() > kPasteMaxBytes ? Paste::Outcome::TooLarge : Paste::Outcome::Text;
        // In pieces: the announced size is the least the text holds. Each piece comes as a
        // new value of the property, which we delete to ask for the next; an empty one
        // ends the text.
        if (out.size() >= sizeof(long) &&
            static_cast<unsigned long>(*reinterpret_cast<const long*>(out.data())) > kPasteMaxBytes)
            return Paste::Outcome::TooLarge;
        out.clear();
        for (;;) {
            if (!next(e, [&](const XEvent& ev) {
                    return ev.type == PropertyNotify && ev.xproperty.window == window &&
                           ev.xproperty.atom == property && ev.xproperty.state == PropertyNewValue;
                }))
                return stalled();
            if (owner_gone) return ended(e);
            std::vector<uint8_t> more;
            if (!take_pasted(property, type, more)) return Paste::Outcome::Stalled;
            if (more.empty()) return Paste::Outcome::Text;
            if (out.size() + more.size() > kPasteMaxBytes) {
                out.clear();
                return Paste::Outcome::TooLarge;
            }
            out.insert(out.end(), more.begin(), more.end());
        }
    }

    // At the end: hands what we still own to the clipboard manager (who asks for each format
    // as any pasting program does), and finishes the transfers in pieces still under way (a
    // manager that took the clipboard itself as soon as it was copied, before its pieces came,
    // takes them so). Waits until the manager says it has taken what was handed and no
    // transfer is left: while something is taken at least every kHandOverMs from the end's
    // start on (a large copy goes in pieces, slowly on a busy machine), for at most
    // kHandOverTotalMs.
    void hand_over() {
        const Atom manager = XInternAtom(dpy, "CLIPBOARD_MANAGER", False);
        const Atom save = XInternAtom(dpy, "SAVE_TARGETS", False);
        bool handing = owner && !formats.empty() && XGetSelectionOwner(dpy, manager) != None;
        if (handing) {
            std::vector<long> list;
            for (const Format& f : formats) list.push_back(static_cast<long>(f.target));
            const Atom property = XInternAtom(dpy, "TOLVAR_SAVE_TARGETS", False);
            XChangeProperty(dpy, window, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(list.data()),
                            static_cast<int>(list.size()));
            XConvertSelection(dpy, manager, save, property, window, CurrentTime);
            XFlush(dpy);
        }
        XEvent e;
        bool interrupted = false;
        const auto began = Clock::now();
        const auto give_up = began + milliseconds(kHandOverTotalMs);
        // One event at a time: each answer, piece or end of a window may be the last awaited.
        while (handing || !transfers.empty()) {
            const auto quiet_until = std::max(began, served_at) + milliseconds(kHandOverMs);
            const auto deadline = std::min(give_up, quiet_until);
            if (Clock::now() >= deadline) return;
            if (!wait_for(e, deadline, {}, interrupted, [](const XEvent&) { return true; })) {
                if (Clock::now() < deadline) return;  // the connection broke
                continue;
            }
            if (handing && e.type == SelectionNotify && e.xselection.selection == manager) {
                handing = false;
                continue;
            }
            Guard guard(dpy);
            handle(e);
        }
    }
};

X11Clipboard::X11Clipboard(const char* selection) : s_(std::make_unique<State>()) {
    s_->selection_name = selection;
}
X11Clipboard::~X11Clipboard() {
    s_->stop_watching();
    if (s_->dpy && !s_->abandoned && s_->selection_name == "CLIPBOARD") {
        s_->serve();
        s_->hand_over();
    }
}

void X11Clipboard::abandon() {
    std::lock_guard<std::mutex> hold(s_->lock);
    s_->abandoned = true;
}

bool X11Clipboard::offer(std::vector<std::pair<std::string, std::vector<uint8_t>>> formats) {
    std::lock_guard<std::mutex> hold(s_->lock);
    if (!s_->open()) return false;
    s_->formats.clear();
    s_->text.reset();
    for (auto& [type, bytes] : formats) {
        const Atom atom = XInternAtom(s_->dpy, type.c_str(), False);
        s_->formats.push_back(
            State::Format{atom, atom, std::make_shared<std::vector<uint8_t>>(std::move(bytes))});
    }
    return take();
}

bool X11Clipboard::offer_text(const std::string& utf8) {
    std::lock_guard<std::mutex> hold(s_->lock);
    if (!s_->open()) return false;
    const Bytes bytes = std::make_shared<std::vector<uint8_t>>(utf8.begin(), utf8.end());
    // STRING is Latin-1: what lies beyond it reads as "?". No longer than the UTF-8 text:
    // written through a pointer into a buffer of that size, then cut to what was written.
    auto latin1 = std::make_shared<std::vector<uint8_t>>(utf8.size());
    uint8_t* out = latin1->data();
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        const size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        unsigned code = n == 1 ? c : c & (0xFF >> (n + 1));
        for (size_t k = 1; k < n && i + k < utf8.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        *out++ = code <= 0xFF ? static_cast<uint8_t>(code) : '?';
        i += n;
    }
    latin1->resize(static_cast<size_t>(out - latin1->data()));
    const Atom utf8_string = s_->utf8_string;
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
    std::lock_guard<std::mutex> hold(s_->lock);
    s_->serve();
    return s_->owner ? s_->text : std::nullopt;
}

bool X11Clipboard::take() {
    // Under the lock, the connection open. Transfers of the earlier offer end: their
    // programs never get a mixture of the two.
    {
        Guard guard(s_->dpy);
        s_->drop_transfers([](const State::Transfer&) { return true; });
    }
    s_->taken = s_->now();
    XSetSelectionOwner(s_->dpy, s_->clipboard, s_->window, s_->taken);
    s_->owner = XGetSelectionOwner(s_->dpy, s_->clipboard) == s_->window;
    // What came in meanwhile is answered now: the watcher sees only what is still unread.
    s_->serve();
    return s_->owner;
}

bool X11Clipboard::owns() {
    std::lock_guard<std::mutex> hold(s_->lock);
    s_->serve();
    return s_->owner;
}

size_t X11Clipboard::transfers() {
    std::lock_guard<std::mutex> hold(s_->lock);
    s_->serve();
    return s_->transfers.size();
}

Paste X11Clipboard::paste(const PasteWait& wait) {
    std::lock_guard<std::mutex> hold(s_->lock);
    Paste result;
    if (!s_->open() || s_->abandoned) return result;
    s_->serve();
    const ::Window owner = XGetSelectionOwner(s_->dpy, s_->clipboard);
    if (owner == None) {
        s_->owner = false;
        return result;
    }
    if (owner == s_->window && s_->owner) {
        result.outcome = Paste::Outcome::Own;
        return result;
    }
    // The owner's end is seen at once (its window goes), not after the wait for its answer.
    {
        Guard guard(s_->dpy);
        s_->pasting_from = owner;
        s_->select_on(owner);
    }
    const auto give_up = Clock::now() + milliseconds(kPasteTotalMs);
    std::vector<uint8_t> bytes;
    result.outcome = s_->request(owner, s_->utf8_string, bytes, give_up, wait);
    if (result.outcome == Paste::Outcome::Text) {
        result.text.assign(bytes.begin(), bytes.end());
    } else if (result.outcome == Paste::Outcome::Nothing) {
        // No UTF-8 from it: Latin-1, which every owner of a text gives.
        bytes.clear();
        result.outcome = s_->request(owner, XA_STRING, bytes, give_up, wait);
        if (result.outcome == Paste::Outcome::Text) result.text = latin1_to_utf8(bytes);
    }
    {
        Guard guard(s_->dpy);
        s_->pasting_from = 0;
        s_->select_on(owner);
    }
    s_->serve();
    return result;
}

}  // namespace display
