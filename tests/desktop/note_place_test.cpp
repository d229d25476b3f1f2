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

Box bounds_of(const std::vector<uint32_t>& screen, int width, uint32_t colour) {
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
    std::vector<uint32_t> film_picture() {
        return t().area(kFilmLeft, kFilmTop, kFilmRight - kFilmLeft, kFilmBottom - kFilmTop);
    }
};

}  // namespace

TEST_F(Note, FilmPlaysBeside) {
    ASSERT_TRUE(start());
    std::ofstream(t().windows() / "tolvar99.uat", std::ios::binary)
        << "[USERTEXT]\r\n\"Earth\"=A note on the Earth's orbit\r\n";
    t().poke("Earth");
    t().wait(6000);  // a film that starts with its page has ended by now
    t().shot("earth-with-note");
    const Box note = bounds_of(t().screen(), t().width(), 0xFFFF00);
    ASSERT_TRUE(note.found()) << "the note does not show";
    EXPECT_FALSE(note.holds(kPlayX, kPlayY)) << "the note covers the film's play button";
    // The film stands still until its play button is pressed.
    const std::vector<uint32_t> still = film_picture();
    t().wait(600);
    ASSERT_EQ(film_picture(), still) << "the film plays before its button is pressed";
    t().click(kPlayX, kPlayY);
    t().wait(1200);  // a quarter of an orbit: the film (4 s) shows one orbit
    EXPECT_NE(film_picture(), still) << "the play button did not start the film";
    t().shot("earth-film-playing-with-note", 200);
    EXPECT_EQ(bounds_of(t().screen(), t().width(), 0xFFFF00).left, note.left) << "the note went away";
}
