// The note's text box as a reader works it on the real window: a long paste shows its end with
// the scroll thumb there; a long note scrolled to its end and its window made larger by its
// corner keeps showing its end with its scroll thumb, and a click then puts the caret without
// selecting, so that a key typed there replaces nothing.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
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
    // The viewer on Mercury with its NOTE window open, the keys in its text.
    bool open_note() {
        tour::Launch launch;
        launch.arguments = {"/p=\"Mercury\"", "noini"};
        if (!start(launch)) return false;
        t().click(kNote, kBarY);
        return true;
    }
    // The note's text as another program pastes it after Ctrl+A and Ctrl+C in it.
    std::string note_text() {
        chord("ctrl+a");
        chord("ctrl+c");
        return read_selection();
    }
    // The note window's outer edges right of and below a point of its text: its dark outer
    // border (-1 when not found).
    Box window_around(int x, int y) {
        const tour::Pixels s = t().screen();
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
        const tour::Pixels s = t().area(b.left, top, b.width(), bottom - top);
        return share(s, [](uint32_t p) { return channel(p, 16) < 100 && channel(p, 8) < 100; });
    }
    // The note's vertical scroll bar, between its yellow text area and its window's right
    // edge at a point (x, y) of its text, as tall as that area: the gaps in pixels between its
    // thumb and its upper and lower arrows ({-1, -1} when it shows no thumb). A raised part of
    // the bar (an arrow, the thumb) is grey across; its track between them is a pattern of
    // grey and white that never is.
    std::pair<int, int> thumb_gaps(int x, int y) {
        const int right = window_around(x, y).right;
        if (right < 0) return {-1, -1};
        const tour::Pixels s = t().screen();
        auto at = [&](int px, int py) { return s[size_t(py) * size_t(t().width()) + size_t(px)]; };
        constexpr uint32_t kYellow = 0xFFFF00, kFace = 0xC0C0C0;
        int bar = right, top = y, bottom = y;
        while (bar > x && at(bar - 1, y) != kYellow) --bar;
        while (top > 0 && at(bar - 1, top - 1) == kYellow) --top;
        while (bottom + 1 < t().height() && at(bar - 1, bottom + 1) == kYellow) ++bottom;
        std::vector<std::pair<int, int>> raised;  // runs of grey rows, top to bottom
        for (int row = top; row <= bottom; ++row) {
            if (at(bar + 2, row) != kFace || at(bar + 3, row) != kFace) continue;
            if (raised.empty() || raised.back().second != row - 1)
                raised.emplace_back(row, row);
            else
                raised.back().second = row;
        }
        if (raised.size() != 3) return {-1, -1};  // the two arrows and the thumb between them
        return {raised[1].first - raised[0].second, raised[2].first - raised[1].second};
    }
};

// Rows between a thumb's grey face and an arrow's when they touch: the thumb's dark edge and
// the arrow's light one, and one row to spare.
constexpr int kThumbTouches = 3;

// Another program's text pasted into the note by Ctrl+V, a line of 100 KB and 3,000 short lines:
// the note shows the text's end, with the scroll thumb against the lower arrow; Ctrl+Home shows
// its start, the thumb against the upper arrow.
TEST_F(NoteBox, ALongPasteShowsItsEndAndItsThumb) {
    ASSERT_TRUE(open_note());
    std::string line, lines;
    for (int i = 0; line.size() < 100000; ++i) line += "word" + std::to_string(i) + " ";
    for (int i = 1; i <= 3000; ++i) lines += "line " + std::to_string(i) + " of many\n";
    const Box text = window_around(60, 300);
    ASSERT_TRUE(text.right > 0 && text.bottom > 0) << "no note window around its text";
    const Box within{20, 230, text.right - 30, text.bottom - 10};
    for (const auto& [name, pasted] : {std::pair{"one-long-line", line}, std::pair{"many-lines", lines}}) {
        SCOPED_TRACE(name);
        chord("ctrl+a");
        t().key("Delete");
        ASSERT_TRUE(offer_selection(pasted));
        chord("ctrl+v");
        // The paste ends with its end in view.
        EXPECT_TRUE(forms::harness::wait_for(
            [&] {
                const auto gaps = thumb_gaps(60, 300);
                return gaps.first > 0 && gaps.second <= kThumbTouches;
            },
            5000))
            << "the thumb is not at the end: " << thumb_gaps(60, 300).first << " and "
            << thumb_gaps(60, 300).second << " pixels from the arrows";
        t().shot(std::string(name) + "-pasted");
        EXPECT_GT(ink_in(within, within.top, within.bottom), 0.01) << "the note shows no text";
        chord("ctrl+Home");
        t().shot(std::string(name) + "-at-its-start");
        const auto [above, below] = thumb_gaps(60, 300);
        EXPECT_LE(above, kThumbTouches) << "the thumb is not at the start";
        EXPECT_GT(below, 50);
        EXPECT_GT(ink_in(within, within.top, within.bottom), 0.01) << "the note shows no text";
    }
}

TEST_F(NoteBox, AClickAfterTheNoteIsMadeLargerPlacesTheCaret) {
    ASSERT_TRUE(open_note());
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
    t().shot("note-made-larger");
    const Box grown = window_around(60, 300);
    ASSERT_GT(grown.right, window.right + 150) << "the note's window did not grow";
    const Box large{60, 230, grown.right - 30, grown.bottom - 10};  // within its text
    // Its end still shows: text in the lower half of the box, not an empty box, and the
    // scroll thumb against the lower arrow.
    EXPECT_GT(ink_in(large, (large.top + large.bottom) / 2, large.bottom), 0.005)
        << "the larger note shows no text in its lower half";
    const auto [above, below] = thumb_gaps(60, 300);
    EXPECT_GT(above, 0) << "no scroll thumb";
    EXPECT_LE(below, kThumbTouches) << "the scroll thumb is not at the end";
    // A click in the middle of the text, then X typed: one X goes in, nothing goes out.
    t().click((large.left + large.right) / 2 - 40, (large.top + large.bottom) / 2);
    t().type("X");
    t().shot("clicked-and-typed");
    const std::string now = note_text();
    EXPECT_EQ(now.size(), typed.size() + 1) << now;
    EXPECT_EQ(std::count(now.begin(), now.end(), 'X'), 1);
}

}  // namespace
