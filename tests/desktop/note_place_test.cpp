// The note window over a page with a film, on the real window: it leaves the film's play bar
// and the picture bar uncovered, so that a click on the play button plays the film while
// the note shows.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <vector>

#include "tests/desktop/viewer_desktop.h"

namespace {

using desktop_test::ViewerOnDesktop;

// The note's yellow text box: the bounds of its pixels on the screen.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool found() const { return right >= left; }
    bool holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

Box bounds_of(const tour::Pixels& screen, int width, uint32_t colour) {
    Box b;
    for (size_t i = 0; i < screen.size(); ++i) {
        if (screen[i] != colour) continue;
        const int x = int(i % size_t(width)), y = int(i / size_t(width));
        b.left = std::min(b.left, x), b.right = std::max(b.right, x);
        b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
    }
    return b;
}

// Earth's film window on the 800 x 600 screen: the right part of its picture (clear of the
// note) and its play button.
constexpr int kFilmLeft = 240, kFilmTop = 256, kFilmRight = 392, kFilmBottom = 368;
constexpr int kPlayX = 122, kPlayY = 383;

class Note : public ViewerOnDesktop {
  protected:
    tour::Pixels film_picture() {
        return t().area(kFilmLeft, kFilmTop, kFilmRight - kFilmLeft, kFilmBottom - kFilmTop);
    }
};

}  // namespace

TEST_F(Note, FilmPlaysBeside) {
    ASSERT_TRUE(start());
    std::ofstream(t().windows() / "tolvar99.uat", std::ios::binary)
        << "[USERTEXT]\r\n\"Earth\"=A note on the Earth's orbit\r\n";
    t().poke("Earth");
    // A film that starts with its page keeps the viewer busy until it has played.
    ASSERT_TRUE(t().settle_until_nothing_due());
    t().shot("earth-with-note");
    const Box note = bounds_of(t().screen(), t().width(), 0xFFFF00);
    ASSERT_TRUE(note.found()) << "the note does not show";
    EXPECT_FALSE(note.holds(kPlayX, kPlayY)) << "the note covers the film's play button";
    // The film stands still until its play button is pressed: the viewer rests, its
    // picture as it was.
    const tour::Pixels still = film_picture();
    ASSERT_TRUE(t().settle_until_nothing_due());
    ASSERT_EQ(film_picture(), still) << "the film plays before its button is pressed";
    // Pressed, it plays (one orbit in 4 s): looked at while it plays, not once it has ended.
    t().click_and_go_on(kPlayX, kPlayY);
    EXPECT_TRUE(forms::harness::wait_for([&] { return film_picture() != still; }, 3000))
        << "the play button did not start the film";
    t().shot("earth-film-playing-with-note", 0);
    EXPECT_EQ(bounds_of(t().screen(), t().width(), 0xFFFF00).left, note.left) << "the note went away";
}
