// The note's text box as a reader works it on the real window: a long note scrolled to its
// end and its window made larger by its corner keeps showing its end with its scroll
// thumb, and a click then puts the caret without selecting, so that a key typed there
// replaces nothing.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/desktop/viewer_desktop.h"

namespace {

using namespace desktop_test;

// A rectangle of the screen, its edges' pixels included.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool found() const { return right >= left; }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

class NoteBox : public ViewerOnDesktop {
  protected:
    // The note's text as another program pastes it after Ctrl+A and Ctrl+C in it.
    std::string note_text() {
        chord("ctrl+a");
        chord("ctrl+c");
        return read_selection();
    }
    // The note window's outer edges right of and below a point of its text: its dark outer
    // border (-1 when not found).
    Box window_around(int x, int y) {
        const std::vector<uint32_t> s = t().screen();
        auto at = [&](int px, int py) { return s[size_t(py) * size_t(t().width()) + size_t(px)]; };
        Box b{x, y, -1, -1};
        for (int px = x; px < t().width() && b.right < 0; ++px)
            if (at(px, y) == 0x404040) b.right = px;
        for (int py = y; py < t().height() && b.bottom < 0; ++py)
            if (at(x, py) == 0x404040) b.bottom = py;
        return b;
    }
    // The share of the note's yellow that its text covers (dark pixels) in a band of rows.
    double ink_in(const Box& b, int top, int bottom) {
        const std::vector<uint32_t> s = t().area(b.left, top, b.width(), bottom - top);
        return share(s, [](uint32_t p) { return channel(p, 16) < 100 && channel(p, 8) < 100; });
    }
};

TEST_F(NoteBox, AClickAfterTheNoteIsMadeLargerPlacesTheCaret) {
    tour::Launch launch;
    launch.arguments = {"/p=\"Mercury\"", "noini"};
    ASSERT_TRUE(start(launch));
    t().click(kNote, kBarY);
    t().wait(500);
    // A note of 30 lines, each too long for the small note, and the caret at its end.
    std::string typed;
    for (int i = 1; i <= 30; ++i) {
        if (i > 1) t().key("Return");
        const std::string line = "line " + std::to_string(i) + " of the note with words";
        t().type(line);
        typed += (i > 1 ? "\n" : "") + line;
    }
    chord("ctrl+End");
    t().shot("long-note-at-its-end");
    // The note's window (under its text) made larger by its lower right corner.
    const Box window = window_around(60, 300);
    ASSERT_TRUE(window.right > 0 && window.bottom > 0) << "no note window around its text";
    t().drag(window.right - 1, window.bottom - 1, window.right + 200, window.bottom + 120);
    t().wait(500);
    t().shot("note-made-larger");
    const Box grown = window_around(60, 300);
    ASSERT_GT(grown.right, window.right + 150) << "the note's window did not grow";
    const Box large{60, 230, grown.right - 30, grown.bottom - 10};  // within its text
    // Its end still shows: text in the lower half of the box, not an empty box.
    EXPECT_GT(ink_in(large, (large.top + large.bottom) / 2, large.bottom), 0.005)
        << "the larger note shows no text in its lower half";
    // A click in the middle of the text, then X typed: one X goes in, nothing goes out.
    t().click((large.left + large.right) / 2 - 40, (large.top + large.bottom) / 2);
    t().wait(300);
    t().type("X");
    t().wait(300);
    t().shot("clicked-and-typed");
    const std::string now = note_text();
    EXPECT_EQ(now.size(), typed.size() + 1) << now;
    EXPECT_EQ(std::count(now.begin(), now.end(), 'X'), 1);
}

}  // namespace
