// The program's X selections against real programs on an Xvfb of the test's own: xclip
// reading what we offer (many at once, after a reader that left mid-copy), a reader of the
// test's own that takes a large copy's pieces one at a time (one that leaves mid-copy, one
// that stops taking them, one still reading when another takes the clipboard), another
// selection of ours pasting from us and back, and an owner that never answers. The
// selection's own thread answers while the test's thread offers, pastes and asks; these
// tests also run under ThreadSanitizer (scripts/run-tests). Without Xvfb or xclip they are
// skipped, except under CI.
#include "platform/display/x11_clipboard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/xvfb_tools.h"

#define Window XWindow
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#undef Window

namespace fs = std::filesystem;

namespace {

using display::Paste;
using display::X11Clipboard;
using forms::harness::wait_for;

// A text of `bytes` bytes on one line, numbered words starting at `first`. The texts run to
// megabytes: each is made once for the tests that offer it, appended in place.
const std::string& words_of(size_t bytes, int first = 0) {
    static std::map<std::pair<size_t, int>, std::string> made;
    auto [at, added] = made.try_emplace({bytes, first});
    std::string& text = at->second;
    if (!added) return text;
    text.reserve(bytes + 16);
    char number[12];
    for (int i = first; text.size() < bytes; ++i) {
        const char* end = std::to_chars(number, number + sizeof number, i).ptr;
        text.append("word", 4).append(number, static_cast<size_t>(end - number)).append(1, ' ');
    }
    return text;
}

// In one block by the stream library: unoptimised, byte by byte through iterators, a large
// paste took seconds to read back.
std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A pasting program of the test's own, on a connection of its own, that asks for the
// clipboard's text and takes a large copy's pieces only when told, one at a time: caught in
// the middle of a copy however fast the machine hands the pieces over (xclip takes a copy of
// megabytes whole before a test can look). To the owner and the server it is any other
// reader: one that takes no more pieces has stopped, and its connection closing (the reader
// going out of scope) is a program that was killed.
class PieceReader {
  public:
    PieceReader() : dpy_(XOpenDisplay(nullptr)) {
        if (!dpy_) return;
        window_ = XCreateSimpleWindow(dpy_, DefaultRootWindow(dpy_), 0, 0, 1, 1, 0, 0, 0);
        XSelectInput(dpy_, window_, PropertyChangeMask);
        clipboard_ = XInternAtom(dpy_, "CLIPBOARD", False);
        utf8_ = XInternAtom(dpy_, "UTF8_STRING", False);
        incr_ = XInternAtom(dpy_, "INCR", False);
        // The property xclip reads into: what the owner kept for this reader after its end
        // would meet the next xclip, whose window the server may number as this one's.
        property_ = XInternAtom(dpy_, "XCLIP_OUT", False);
    }
    ~PieceReader() {
        if (dpy_) XCloseDisplay(dpy_);
    }
    PieceReader(const PieceReader&) = delete;

    // Asks for the clipboard as UTF8_STRING; true once the owner has answered that the text
    // comes in pieces (INCR). No piece comes before the first take_piece().
    bool ask() {
        if (!dpy_) return false;
        XConvertSelection(dpy_, clipboard_, utf8_, property_, window_, CurrentTime);
        XEvent e;
        if (!next_event(e, [&](const XEvent& ev) { return ev.type == SelectionNotify; })) return false;
        return e.xselection.property == property_ && read_property(nullptr) == incr_;
    }
    // Deletes the property, which asks for the next piece, and waits for the piece; false
    // when none comes. An empty piece ends the text (complete()).
    bool take_piece() {
        XDeleteProperty(dpy_, window_, property_);
        XEvent e;
        if (!next_event(e, [&](const XEvent& ev) {
                return ev.type == PropertyNotify && ev.xproperty.atom == property_ &&
                       ev.xproperty.state == PropertyNewValue;
            }))
            return false;
        std::string piece;
        read_property(&piece);
        complete_ = piece.empty();
        text_ += piece;
        return true;
    }
    // Takes the pieces left; the text taken, whole when complete().
    const std::string& take_rest() {
        while (!complete_ && take_piece()) {
        }
        return text_;
    }
    bool complete() const { return complete_; }

  private:
    // The next event that `wanted` takes, the others dropped; false when none comes within
    // 5 s (stretched by the patience).
    template <class Wanted>
    bool next_event(XEvent& e, Wanted wanted) {
        const auto end =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(5000 * forms::harness::patience());
        for (;;) {
            while (XPending(dpy_)) {
                XNextEvent(dpy_, &e);
                if (wanted(e)) return true;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
            poll(&p, 1, int(left.count()));
        }
    }
    // The property's type, its bytes appended to `bytes` when given; it stays on the window.
    Atom read_property(std::string* bytes) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(dpy_, window_, property_, 0, LONG_MAX / 4, False, AnyPropertyType, &type,
                               &format, &count, &after, &data) != Success)
            return None;
        if (bytes && data && format == 8) bytes->append(reinterpret_cast<const char*>(data), count);
        if (data) XFree(data);
        return type;
    }

    Display* dpy_;
    XWindow window_ = 0;
    Atom clipboard_ = 0, utf8_ = 0, incr_ = 0, property_ = 0;
    std::string text_;
    bool complete_ = false;
};

class X11ClipboardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (access("/usr/bin/Xvfb", X_OK) != 0) TOLVAR_MISSING("Xvfb is not installed");
        if (access("/usr/bin/xclip", X_OK) != 0) TOLVAR_MISSING("xclip is not installed");
        xvfb_ = std::make_unique<forms::harness::XvfbServer>();
        ASSERT_TRUE(xvfb_->started());
        env_ = std::make_unique<forms::harness::ScopedEnv>(
            std::initializer_list<std::pair<const char*, const char*>>{{"DISPLAY", xvfb_->name().c_str()}});
        // The server takes clients once it has written its number (XvfbServer waits for it).
        Display* d = XOpenDisplay(nullptr);
        ASSERT_TRUE(d) << "Xvfb did not start";
        XCloseDisplay(d);
        dir_ = fs::temp_directory_path() / ("tolvar_x11_clipboard_" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        for (pid_t p : readers_) {
            kill(p, SIGKILL);
            waitpid(p, nullptr, 0);
        }
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    // Starts `xclip -o` on the clipboard writing to `out`; its process id.
    pid_t start_reader(const fs::path& out) {
        const pid_t pid = fork();
        if (pid == 0) {
            const std::string command = "exec xclip -selection clipboard -o -t UTF8_STRING > " + out.string();
            execl("/bin/sh", "sh", "-c", command.c_str(), nullptr);
            _exit(127);
        }
        readers_.push_back(pid);
        return pid;
    }
    // What `xclip -o` reads from the clipboard, once (it may take up to 60 s).
    std::string read_once(const std::string& name = "read.txt") {
        const fs::path out = dir_ / name;
        const pid_t pid = start_reader(out);
        int status = 0;
        if (!wait_for([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 15000)) return "(no end)";
        std::erase(readers_, pid);
        return read_file(out);
    }

    std::unique_ptr<forms::harness::XvfbServer> xvfb_;
    std::unique_ptr<forms::harness::ScopedEnv> env_;
    fs::path dir_;
    std::vector<pid_t> readers_;
};

// A reader killed a few pieces into a large copy leaves nothing behind: the next reader
// (whose window the server may number as the dead one's) gets the newer copy whole, and no
// transfer is kept for the dead one's window.
TEST_F(X11ClipboardTest, AReaderKilledMidCopyNeverPassesItsTextToTheNext) {
    X11Clipboard clipboard;
    const std::string old_text = words_of(5 << 20), new_text = words_of(1100 << 10, 1000000);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(clipboard.offer_text(old_text));
        {
            PieceReader killed;
            ASSERT_TRUE(killed.ask());
            ASSERT_TRUE(killed.take_piece());
            ASSERT_TRUE(killed.take_piece());
            ASSERT_FALSE(killed.complete());
            ASSERT_EQ(clipboard.transfers(), 1u);
        }
        ASSERT_TRUE(wait_for([&] { return clipboard.transfers() == 0; }, 2000))
            << "the dead reader's copy stays";
        ASSERT_TRUE(clipboard.offer_text(new_text));
        const std::string got = read_once();
        EXPECT_EQ(got.size(), new_text.size());
        EXPECT_TRUE(got == new_text) << "another copy's text";
    }
}

// Readers at once, while the program's thread asks about its offer meanwhile: each gets
// the whole text, read once.
TEST_F(X11ClipboardTest, ReadersAtOnceEachGetTheWholeText) {
    X11Clipboard clipboard;
    const std::string text = words_of(5 << 20);
    ASSERT_TRUE(clipboard.offer_text(text));
    std::vector<pid_t> readers;
    for (int i = 0; i < 6; ++i) readers.push_back(start_reader(dir_ / ("reader" + std::to_string(i))));
    for (pid_t pid : readers) {
        int status = 0;
        EXPECT_TRUE(wait_for(
            [&] {
                EXPECT_TRUE(clipboard.owns());
                return waitpid(pid, &status, WNOHANG) == pid;
            },
            15000));
        std::erase(readers_, pid);
    }
    for (int i = 0; i < 6; ++i) {
        const std::string got = read_file(dir_ / ("reader" + std::to_string(i)));
        EXPECT_EQ(got.size(), text.size()) << i;
        EXPECT_TRUE(got == text) << i;
    }
    EXPECT_EQ(clipboard.transfers(), 0u);
}

// A reader that stops taking pieces has its transfer dropped once it has stalled, and not
// before: no sooner than kTransferStallMs after it asked for the last piece it took.
TEST_F(X11ClipboardTest, AStalledReadersTransferIsDropped) {
    X11Clipboard clipboard;
    ASSERT_TRUE(clipboard.offer_text(words_of(5 << 20)));
    PieceReader reader;
    ASSERT_TRUE(reader.ask());
    ASSERT_TRUE(reader.take_piece());
    const auto last_asked = std::chrono::steady_clock::now();
    ASSERT_TRUE(reader.take_piece());
    ASSERT_FALSE(reader.complete());
    EXPECT_EQ(clipboard.transfers(), 1u);
    EXPECT_TRUE(wait_for([&] { return clipboard.transfers() == 0; }, display::kTransferStallMs + 2000));
    EXPECT_GE(std::chrono::steady_clock::now() - last_asked,
              std::chrono::milliseconds(display::kTransferStallMs));
}

// A reader in the middle of a large copy when another program takes the clipboard (as a
// clipboard manager does as soon as it has asked for the formats, before their pieces) gets
// the rest of the pieces: the whole text it asked for.
TEST_F(X11ClipboardTest, ATransferGoesOnAfterAnotherTakesTheClipboard) {
    X11Clipboard clipboard, other;
    const std::string text = words_of(5 << 20);
    ASSERT_TRUE(clipboard.offer_text(text));
    PieceReader reader;
    ASSERT_TRUE(reader.ask());
    ASSERT_TRUE(reader.take_piece());
    ASSERT_FALSE(reader.complete());
    ASSERT_EQ(clipboard.transfers(), 1u);
    ASSERT_TRUE(other.offer_text("taken"));
    EXPECT_FALSE(clipboard.owns());
    const std::string got = reader.take_rest();
    EXPECT_TRUE(reader.complete()) << "the reader waits for pieces that never come";
    EXPECT_EQ(got.size(), text.size());
    EXPECT_TRUE(got == text) << "not the text the reader asked for";
    EXPECT_EQ(clipboard.transfers(), 0u);
}

// A reader in the middle of a large copy when the program ends, another program owning the
// clipboard by then (a clipboard manager that took it as soon as it was copied, before the
// pieces): the end waits while the reader takes the rest, and the reader gets the whole text.
TEST_F(X11ClipboardTest, AtItsEndATransferUnderWayIsFinished) {
    auto clipboard = std::make_unique<X11Clipboard>();
    X11Clipboard manager;
    const std::string& text = words_of(5 << 20);
    ASSERT_TRUE(clipboard->offer_text(text));
    PieceReader reader;
    ASSERT_TRUE(reader.ask());
    ASSERT_TRUE(reader.take_piece());
    ASSERT_TRUE(manager.offer_text("taken"));
    ASSERT_FALSE(clipboard->owns());
    // The program ends on a thread of its own while the reader takes the pieces.
    std::thread end([&] { clipboard.reset(); });
    const std::string got = reader.take_rest();
    end.join();
    EXPECT_TRUE(reader.complete()) << "the end cut the pieces off";
    EXPECT_EQ(got.size(), text.size());
    EXPECT_TRUE(got == text) << "not the text the reader asked for";
}

// Two selections of the program's kind (two programs of ours) paste large texts to each
// other, back and forth, in pieces.
TEST_F(X11ClipboardTest, TwoOwnersPasteToEachOther) {
    X11Clipboard a, b;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const std::string from_a = words_of(1 << 20, round * 1000000), from_b = words_of(1 << 20, round * 7);
        ASSERT_TRUE(a.offer_text(from_a));
        Paste p = b.paste();
        ASSERT_EQ(p.outcome, Paste::Outcome::Text);
        EXPECT_TRUE(p.text == from_a);
        EXPECT_FALSE(a.owns() && a.transfers() > 0);
        ASSERT_TRUE(b.offer_text(from_b));
        EXPECT_FALSE(a.owns());
        p = a.paste();
        ASSERT_EQ(p.outcome, Paste::Outcome::Text);
        EXPECT_TRUE(p.text == from_b);
        EXPECT_EQ(b.paste().outcome, Paste::Outcome::Own);
    }
}

// An owner that never answers: the paste asks it once, keeps the program's own wait going
// meanwhile, and gives up; a paste whose program's wait gives up (a termination) ends then.
TEST_F(X11ClipboardTest, APasteFromAnOwnerThatNeverAnswersGivesUp) {
    Display* owner = XOpenDisplay(nullptr);
    ASSERT_TRUE(owner);
    const XWindow w = XCreateSimpleWindow(owner, DefaultRootWindow(owner), 0, 0, 1, 1, 0, 0, 0);
    const Atom clip = XInternAtom(owner, "CLIPBOARD", False);
    XSetSelectionOwner(owner, clip, w, CurrentTime);
    XSync(owner, False);
    X11Clipboard clipboard;
    std::atomic<int> served{0};
    display::PasteWait wait;
    wait.serve = [&] {
        ++served;
        return true;
    };
    EXPECT_EQ(clipboard.paste(wait).outcome, Paste::Outcome::Stalled);
    EXPECT_GT(served.load(), 3) << "the program's window was not kept alive";
    // Asked once: no second try for another kind of text after the first stalled.
    int requests = 0;
    while (XPending(owner)) {
        XEvent e;
        XNextEvent(owner, &e);
        requests += e.type == SelectionRequest;
    }
    EXPECT_EQ(requests, 1);
    int calls = 0;
    wait.serve = [&] { return ++calls < 3; };
    EXPECT_EQ(clipboard.paste(wait).outcome, Paste::Outcome::Interrupted);
    XCloseDisplay(owner);
}

// The descriptors that programs started by this one would inherit (no close-on-exec).
std::vector<int> inherited_descriptors() {
    std::vector<int> fds;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        const int fd = std::atoi(entry.path().filename().c_str());
        const int flags = fcntl(fd, F_GETFD);
        if (flags >= 0 && !(flags & FD_CLOEXEC)) fds.push_back(fd);
    }
    return fds;
}

// Programs the viewer starts inherit nothing of the selection: neither its connection nor
// the pipe that ends its thread.
TEST_F(X11ClipboardTest, ProgramsStartedInheritNothingOfIt) {
    const std::vector<int> before = inherited_descriptors();
    X11Clipboard clipboard;
    ASSERT_TRUE(clipboard.offer_text("kept to ourselves"));
    EXPECT_EQ(inherited_descriptors(), before);
}

}  // namespace
