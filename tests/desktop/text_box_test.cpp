// The viewer's text boxes with real keys, pointer and wheel: a long note and a long
// article scroll to their ends, a paragraph dragged in Copy Text reaches the X clipboard,
// and text another program copied pastes into the search window's title box.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "tests/desktop/viewer_desktop.h"

namespace {

class TextBoxOnDesktop : public desktop_test::ViewerOnDesktop {
  protected:
    struct Box {
        int left, top, right, bottom;
    };
    // The smallest rectangle that holds every pixel of this colour.
    Box bounds_of(uint32_t colour) {
        const tour::Pixels s = t().screen();
        Box b{t().width(), t().height(), -1, -1};
        for (int y = 0; y < t().height(); ++y)
            for (int x = 0; x < t().width(); ++x)
                if (s[size_t(y) * size_t(t().width()) + size_t(x)] == colour) {
                    b.left = std::min(b.left, x), b.top = std::min(b.top, y);
                    b.right = std::max(b.right, x + 1), b.bottom = std::max(b.bottom, y + 1);
                }
        return b;
    }
    // Where two screens differ inside `within` (right < left when they do not).
    Box changed(const tour::Pixels& a, const tour::Pixels& b, Box within) {
        Box d{within.right, within.bottom, -1, -1};
        for (int y = within.top; y < within.bottom; ++y)
            for (int x = within.left; x < within.right; ++x)
                if (a.at(size_t(y) * size_t(t().width()) + size_t(x)) !=
                    b.at(size_t(y) * size_t(t().width()) + size_t(x))) {
                    d.left = std::min(d.left, x), d.top = std::min(d.top, y);
                    d.right = std::max(d.right, x + 1), d.bottom = std::max(d.bottom, y + 1);
                }
        return d;
    }
    // Types `lines` numbered lines, each after a Return.
    void type_lines(int lines) {
        for (int i = 1; i <= lines; ++i) {
            t().key("Return");
            t().type("line " + std::to_string(i));
        }
    }
    // Ctrl+A and Ctrl+C in the box that has the keys: what another program then pastes.
    std::string copy_all() {
        chord("ctrl+a");
        chord("ctrl+c");
        return read_selection();
    }
    // The search window opened from the chapter bar, and a click at (x, y) in it.
    void click_in_search_window(int x, int y) {
        t().click(desktop_test::kSearch, desktop_test::kBarY);
        t().click(x, y);
    }
    bool start_on(const char* page) {
        tour::Launch launch;
        launch.arguments = {std::string("/p=\"") + page + "\"", "noini"};
        return start(launch);
    }
};

}  // namespace

namespace {

// The chapter bar's buttons (the fixture's); the authoring bar's Edit Text; a place in the
// article's text; the Copy Text dialog's Copy; the search window's title box.
using namespace desktop_test;
constexpr int kEditTextX = 146, kEditTextY = 9, kInTextX = 652, kInTextY = 300;
constexpr int kCopyX = 359, kCopyY = 475, kSearchTitleX = 232, kSearchTitleY = 513;

TEST_F(TextBoxOnDesktop, LongNoteShowsItsEndAndTheWheelScrollsIt) {
    ASSERT_TRUE(start_on("Mercury"));
    t().click(kNote, kBarY);
    const Box note = bounds_of(0xFFFF00);  // the note's yellow box
    ASSERT_GT(note.right - note.left, 50);
    t().type("WWWWWWWW");
    type_lines(14);
    t().shot("note-of-fifteen-lines");
    // What is typed on the fifteenth line shows, in the box's last rows.
    const tour::Pixels before = t().screen();
    t().type("WWWWWWWW");
    t().shot("note-end-typed");
    const Box typed = changed(before, t().screen(), note);
    ASSERT_GT(typed.right, typed.left) << "nothing typed showed";
    EXPECT_GT(typed.top, note.top + (note.bottom - note.top) * 2 / 3);
    // The wheel over the note scrolls it: a notch towards the reader and one back.
    chord("ctrl+Home");
    const tour::Pixels top = t().screen();
    const int x = (note.left + note.right) / 2, y = (note.top + note.bottom) / 2;
    t().click(x, y, 5);
    t().shot("note-wheeled");
    EXPECT_GT(changed(top, t().screen(), note).right, 0) << "the wheel did not scroll the note";
    t().click(x, y, 4);
    EXPECT_LT(changed(top, t().screen(), note).right, 0) << "the wheel did not scroll the note back";
}

TEST_F(TextBoxOnDesktop, EditTextEnd) {
    ASSERT_TRUE(start_authoring_on("Minerals"));
    t().shot("minerals-for-editing");
    t().click(kEditTextX, kEditTextY);
    t().click(kInTextX, kInTextY);
    chord("ctrl+End");
    type_lines(14);
    t().shot("edit-text-fourteen-lines");
    const tour::Pixels before = t().screen();
    t().type("WWWWWWWW");
    t().shot("edit-text-end-typed");
    const Box typed = changed(before, t().screen(), Box{0, 0, t().width(), t().height()});
    ASSERT_GT(typed.right, typed.left) << "nothing typed showed";
    EXPECT_GT(typed.left, t().width() / 2);  // in the article window
}

TEST_F(TextBoxOnDesktop, ADraggedParagraphOfCopyTextReachesTheClipboard) {
    ASSERT_TRUE(start_on("Saturn"));
    t().click(kEdit, kBarY);
    for (int i = 0; i <= 1; ++i) t().key("Down");
    t().key("Return");  // Copy Text to Clipboard...
    t().shot("copy-text");
    // From the paragraph's first letter to past the end of its fifth line.
    t().drag(293, 201, 495, 253);
    t().shot("copy-text-paragraph-dragged");
    const std::string paragraph =
        "Saturn is the sixth planet from the Sun and the second largest. It is famous for its bright rings, "
        "which are made of countless pieces of ice and rock, from grains of dust to blocks as large as a "
        "house.";
    EXPECT_EQ(read_selection("primary"), paragraph);
    t().click(kCopyX, kCopyY);
    for (const char* target : {"UTF8_STRING", "STRING", "TEXT", "text/plain"})
        EXPECT_EQ(read_selection("clipboard", target), paragraph) << target;
}

// The word search dialog: Tab leaves the first phrase's box for the join's list and then for
// the second phrase's box, so each phrase is typed into its own box.
TEST_F(TextBoxOnDesktop, TabMovesOnInWordSearch) {
    constexpr int kWordX = 45, kWordY = 161, kPhraseX = 373, kPhrase1Y = 179, kPhrase2Y = 205;
    ASSERT_TRUE(start_on("Saturn"));
    t().click(kSearch, kBarY);
    t().click(kWordX, kWordY);
    t().click(kPhraseX, kPhrase1Y);
    chord("ctrl+a");
    t().type("storm");
    chord("Tab");
    chord("Tab");
    t().type("jupiter");
    t().shot("word-search-tabbed");
    for (auto [y, phrase] : {std::pair{kPhrase1Y, "storm"}, std::pair{kPhrase2Y, "jupiter"}}) {
        t().click(kPhraseX, y);
        chord("ctrl+a");
        chord("ctrl+c");
        EXPECT_EQ(read_selection(), phrase);
    }
}

TEST_F(TextBoxOnDesktop, SearchTitleBoxPastesTheDesktopsTextAndFollowsTheCaret) {
    ASSERT_TRUE(start_on("Saturn"));
    t().click(kSearch, kBarY);
    t().click(kSearchTitleX, kSearchTitleY);
    ASSERT_TRUE(offer_selection("Jupiter\n"));
    chord("ctrl+v");
    chord("shift+Insert");
    t().shot("search-title-pasted");
    // One line: the pasted text up to its line break, twice.
    chord("ctrl+a");
    chord("ctrl+c");
    EXPECT_EQ(read_selection(), "JupiterJupiter");
    // Typed past the box's width, the end of the text shows.
    chord("End");
    t().type(" and a long way on past the end of the box");
    const tour::Pixels before = t().screen();
    t().type("WWW");
    t().shot("search-title-long");
    const Box typed = changed(before, t().screen(), Box{0, 0, t().width(), t().height()});
    ASSERT_GT(typed.right, typed.left) << "nothing typed showed";
    EXPECT_GT(typed.bottom, kSearchTitleY - 10);
    EXPECT_LT(typed.top, kSearchTitleY + 10);
}

}  // namespace

namespace {

TEST_F(TextBoxOnDesktop, TheBoxsMenuSelectsCopiesDeletesAndPastes) {
    ASSERT_TRUE(start_on("Saturn"));
    t().click(kNote, kBarY);
    t().type("A note");
    const Box note = bounds_of(0xFFFF00);
    ASSERT_GT(note.right - note.left, 50);
    // The menu opens at the pointer; its items are 18 pixels apart, with a gap after Undo
    // and before Select All.
    const int x = (note.left + note.right) / 2, y = note.top + 40;
    auto choose = [&](int below) {
        t().click(x, y, 3);
        t().click(x + 30, y + below);
    };
    constexpr int kCopy = 54, kPaste = 72, kDelete = 90, kSelectAll = 116;
    t().click(x, y, 3);
    t().shot("note-menu");
    t().key("Escape");
    choose(kSelectAll);
    choose(kCopy);
    EXPECT_EQ(read_selection(), "A note");
    choose(kDelete);
    choose(kPaste);
    choose(kPaste);
    choose(kSelectAll);
    choose(kCopy);
    t().shot("note-pasted-twice");
    EXPECT_EQ(read_selection(), "A noteA note");
}

}  // namespace

namespace {

using namespace desktop_test;

// A text of `bytes` bytes on one line: numbered words.
std::string words_of(size_t bytes) {
    std::string text;
    text.reserve(bytes + 16);
    for (int i = 0; text.size() < bytes; ++i) text.append("word").append(std::to_string(i)).append(" ");
    return text;
}

// 5 MB copied in another program pastes whole into the search window's title box, and
// copied out of it pastes whole into the other program: both ways in pieces (INCR), as X
// programs hand over large texts.
TEST_F(TextBoxOnDesktop, AFiveMegabyteTextCrossesTheClipboardBothWays) {
    ASSERT_TRUE(start_on("Saturn"));
    click_in_search_window(kSearchTitleX, kSearchTitleY);
    const std::string text = words_of(5 * 1024 * 1024);
    ASSERT_TRUE(offer_selection(text));
    chord("ctrl+a");
    chord("ctrl+v");
    t().shot("five-megabytes-pasted");
    chord("ctrl+a");
    chord("ctrl+c");
    // Read once: the whole text, also on a busy machine.
    const std::string back = read_selection();
    EXPECT_EQ(back.size(), text.size());
    EXPECT_TRUE(back == text) << "the text came back changed";
}

// A copy in the viewer, then one in another program that then ends: nobody owns the
// clipboard, and Ctrl+V pastes nothing (not the viewer's older copy).
TEST_F(TextBoxOnDesktop, NothingPastesOnceTheClipboardsOwnerHasEnded) {
    ASSERT_TRUE(start_on("Saturn"));
    click_in_search_window(kSearchTitleX, kSearchTitleY);
    t().type("from A");
    ASSERT_EQ(copy_all(), "from A");
    // The other program serves one paste and ends.
    const fs::path file = out_ / "other.txt";
    std::ofstream(file, std::ios::binary) << "from B";
    ASSERT_EQ(std::system(("DISPLAY=" + display() + " xclip -loops 1 -selection clipboard -i " +
                           file.string() + " >/dev/null 2>&1")
                              .c_str()),
              0);
    ASSERT_EQ(read_selection(), "from B");
    // Once it has served that paste it ends, and nobody owns the clipboard.
    ASSERT_TRUE(forms::harness::wait_for([&] { return read_selection().empty(); }, 10000));
    chord("End");
    chord("ctrl+v");
    t().shot("nothing-pasted");
    EXPECT_EQ(copy_all(), "from A");
}

// At its end the viewer hands what it copied to the desktop's clipboard manager, which
// gives it to the next program that pastes.
TEST_F(TextBoxOnDesktop, TheClipboardOutlivesTheViewerThroughAClipboardManager) {
    ASSERT_TRUE(start_on("Saturn"));
    const fs::path saved = out_ / "manager.txt";
    ASSERT_EQ(std::system(("DISPLAY=" + display() + " " + TOUR_CLIPBOARD_MANAGER + " " + saved.string() +
                           " >/dev/null 2>&1 &")
                              .c_str()),
              0);
    ASSERT_TRUE(forms::harness::wait_for([&] { return fs::exists(saved.string() + ".ready"); }, 5000));
    click_in_search_window(kSearchTitleX, kSearchTitleY);
    t().type("Kept after the end");
    chord("ctrl+a");
    chord("ctrl+c");
    t().stop();
    ASSERT_TRUE(forms::harness::wait_for([&] { return fs::exists(saved); }, 20000));
    EXPECT_EQ(read_selection(), "Kept after the end");
}

// The context switches of every thread of a process so far: each one a wake-up.
long wake_ups(pid_t pid) {
    long total = 0;
    std::error_code ec;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
                line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                total += std::atol(line.substr(line.find(':') + 1).c_str());
    }
    return total;
}

// Waiting with text it owns on the clipboard and as PRIMARY, the viewer wakes no more than
// it does with nothing copied: it answers the clipboard when asked, and polls for nothing.
TEST_F(TextBoxOnDesktop, AWaitingViewerThatOwnsTheClipboardWakesNoMore) {
    ASSERT_TRUE(start_on("Saturn"));
    click_in_search_window(kSearchTitleX, kSearchTitleY);
    t().type("owned");
    const pid_t viewer = t().viewer_pid();
    auto idle_wake_ups = [&] {
        const long before = wake_ups(viewer);
        // The time watched, not a wait for anything: that a waiting viewer does not wake shows
        // only over a span of time.
        std::this_thread::sleep_for(std::chrono::seconds(3));
        return wake_ups(viewer) - before;
    };
    const long without = idle_wake_ups();
    ASSERT_EQ(copy_all(), "owned");
    ASSERT_EQ(read_selection("primary"), "owned");
    t().settle();
    const long owning = idle_wake_ups();
    EXPECT_LE(owning, without + 10) << "idle for 3 s: " << without << " wake-ups with nothing copied";
    EXPECT_EQ(read_selection(), "owned");
}

// Selections made with Shift and Up, Down, PgUp or PgDn reach PRIMARY as the others do.
TEST_F(TextBoxOnDesktop, EverySelectionReachesPrimary) {
    ASSERT_TRUE(start_on("Mercury"));
    t().click(kNote, kBarY);
    t().type("first");
    type_lines(30);
    // From the end, Shift+Up and Shift+PgUp select back over the last line break to the end
    // of the text; from the start, Shift+Down and Shift+PgDn select on from the first word.
    const struct Case {
        const char* from;  // where the caret goes first
        const char* keys;
        bool from_end;
    } cases[] = {
        {"ctrl+End", "shift+Up", true},
        {"ctrl+Home", "shift+Down", false},
        {"ctrl+End", "shift+Prior", true},
        {"ctrl+Home", "shift+Next", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        chord(c.from);
        chord(c.keys);
        const std::string primary = read_selection("primary");
        ASSERT_GT(primary.size(), 5u);
        EXPECT_NE(primary.find('\n'), std::string::npos) << primary;
        if (c.from_end)
            EXPECT_EQ(primary.substr(primary.size() - 7), "line 30") << primary;
        else
            EXPECT_EQ(primary.substr(0, 6), "first\n") << primary;
    }
}

}  // namespace

namespace {

using namespace desktop_test;

// The Projects window (PROJECT on the chapter bar) and its boxes; the page's heading strip.
constexpr int kProjectX = 246, kTitleX = 325, kTitleY = 151, kOpenX = 262, kOpenY = 410;
constexpr int kFileNameX = 296, kFileNameY = 174;

// The editing keys typed in the Projects window's Project Title box stay in the box: the
// book's page stays Saturn, and Home, End and the others move the box's caret.
TEST_F(TextBoxOnDesktop, TheProjectWindowsBoxesKeepTheEditingKeys) {
    ASSERT_TRUE(start_on("Saturn"));
    t().click(kProjectX, kBarY);
    t().click(kTitleX, kTitleY);
    t().type("Moons");
    const tour::Pixels heading = t().area(0, 64, 500, 22);
    for (const char* keys :
         {"Home", "End", "Prior", "Next", "shift+Home", "shift+End", "shift+Prior", "shift+Next", "ctrl+Home",
          "ctrl+End", "ctrl+shift+End", "ctrl+Prior", "ctrl+Next"}) {
        SCOPED_TRACE(keys);
        chord(keys);
        EXPECT_TRUE(t().area(0, 64, 500, 22) == heading) << "the page changed";
    }
    t().shot("project-title-keys");
    chord("Home");
    t().type("My ");
    chord("End");
    t().type(" of Saturn");
    EXPECT_EQ(copy_all(), "My Moons of Saturn");
}

// Escape on the File Name box's menu in Project > Open... closes the menu and only the menu:
// the dialog stays with what was typed; a second Escape closes it.
TEST_F(TextBoxOnDesktop, EscapeOnABoxsMenuClosesOnlyTheMenu) {
    ASSERT_TRUE(start_on("Saturn"));
    t().click(kProjectX, kBarY);
    t().click(kOpenX, kOpenY);
    t().click(kFileNameX, kFileNameY);
    chord("ctrl+a");
    t().type("planets");
    const tour::Pixels dialog = t().area(190, 100, 420, 20);  // its title bar
    t().click(kFileNameX, kFileNameY, 3);
    t().shot("file-name-menu");
    t().key("Escape");
    t().shot("file-name-menu-escaped");
    EXPECT_TRUE(t().area(190, 100, 420, 20) == dialog) << "the dialog closed with the menu";
    EXPECT_EQ(copy_all(), "planets");
    t().key("Escape");
    EXPECT_FALSE(t().area(190, 100, 420, 20) == dialog) << "Escape no longer closes the dialog";
}

// With a note open and its text selected, the main window minimised by its "_" button and
// restored from its bar at the foot of the screen: typed keys reach the note at once.
TEST_F(TextBoxOnDesktop, KeysReachTheNoteAfterAMinimiseAndRestore) {
    constexpr int kMinX = 762, kMinY = 12, kBarX = 60;
    ASSERT_TRUE(start_on("Saturn"));
    t().click(kNote, kBarY);
    t().type("A note");
    chord("shift+Home");
    t().click(kMinX, kMinY);
    t().shot("minimised-with-a-note");
    t().click(kBarX, t().height() - 12);
    t().type("Typed");
    t().shot("restored-and-typed");
    EXPECT_EQ(copy_all(), "Typed");
}

}  // namespace
