// Films and screens on the real window: the start film at the first start, with its
// frames on the screen, its Skip button and the contents screen after it.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <set>
#include <thread>
#include <vector>

#include "tests/desktop/viewer_desktop.h"

namespace {

using desktop_test::channel;
using desktop_test::share;
using desktop_test::ViewerOnDesktop;

struct Area {
    int left, top, width, height;
};

// The pixels of an area of a screen picture `screen_width` wide, row by row.
tour::Pixels pixels_of(const tour::Pixels& screen, int screen_width, Area a) {
    tour::Pixels out;
    out.reserve(size_t(a.width) * size_t(a.height));
    for (int y = a.top; y < a.top + a.height; ++y) {
        const size_t row = size_t(y) * screen_width + a.left;
        out.append(&screen.at(row), &screen.at(row + a.width - 1) + 1);
    }
    return out;
}

bool dark(uint32_t p) {
    return channel(p, 16) + channel(p, 8) + channel(p, 0) < 120;
}
bool light(uint32_t p) {
    return channel(p, 16) > 170 && channel(p, 8) > 170 && channel(p, 0) > 170;
}

// The start film's window: its 398 x 373 background picture in a 1-pixel frame, centred on
// the screen; the film (320 x 240) 39 pixels from its left and 26 from its top; the Skip
// button centred 16 pixels above its bottom.
struct StartFilmWindow {
    struct Point {
        int x, y;
    };
    int left, top;
    StartFilmWindow(int screen_width, int screen_height)
        : left((screen_width - 400) / 2), top((screen_height - 375) / 2) {}
    // The middle of the film, clear of its edges.
    Area film() const { return {left + 1 + 39 + 40, top + 1 + 26 + 40, 240, 160}; }
    Area skip_button() const { return {left + 200 - 60, top + 375 - 16 - 24, 120, 18}; }
    Point skip_button_middle() const { return {left + 200, top + 375 - 16 - 15}; }
};

TEST_F(ViewerOnDesktop, TheStartFilmsFramesReachTheScreenThenTheContentsFollow) {
    struct Case {
        int width, height;
        bool skip;  // the reader presses Skip Introductory Movie while the film plays
    };
    for (const Case c : {Case{1024, 768, false}, Case{800, 600, true}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (c.skip ? " skipped" : ""));
        tour::Launch launch;  // no settings file: the first start
        launch.width = c.width;
        launch.height = c.height;
        play_start_film(/*the_books_own=*/true);  // which ends by itself
        ASSERT_TRUE(c.width == 1024 ? t().start(launch) : t().relaunch(launch));
        const StartFilmWindow window(c.width, c.height);
        // The screen, every 5 ms (many looks at each of the film's frames, a tenth of a second
        // each), until the film's window has come and gone: the part of it from the film down
        // to the Skip button, each time one picture.
        const Area in_film = window.film(), in_button = window.skip_button();
        const Area looked_at{in_film.left, in_film.top, in_film.width,
                             in_button.top + in_button.height - in_film.top};
        ASSERT_TRUE(in_button.left >= in_film.left &&
                    in_button.left + in_button.width <= in_film.left + in_film.width);
        auto within = [&](Area a) {
            return Area{a.left - looked_at.left, a.top - looked_at.top, a.width, a.height};
        };
        std::set<tour::Pixels> frames;  // distinct pictures of the film with its button
        bool skipped = false, gone = false;
        // Its five seconds, and its start before them, are waited for as the waits stretch:
        // 10 s on a quiet machine.
        const forms::harness::Deadline deadline(10000);
        while (!deadline.passed() && t().running()) {
            const tour::Pixels s = t().area(looked_at.left, looked_at.top, looked_at.width, looked_at.height);
            const tour::Pixels film = pixels_of(s, looked_at.width, within(in_film));
            const bool button =
                share(pixels_of(s, looked_at.width, within(in_button)), desktop_test::skip_button_face) > 0.5;
            if (button && share(film, dark) > 0.4) frames.insert(film);
            if (!frames.empty() && !button) {
                gone = true;
                break;
            }
            if (c.skip && !skipped && frames.size() >= 3) {
                t().shot("start-film-playing");
                const auto middle = window.skip_button_middle();
                t().click(middle.x, middle.y);
                skipped = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_GE(frames.size(), 3u) << "the film's frames did not reach the screen";
        EXPECT_TRUE(gone) << "the film's window did not close";
        EXPECT_EQ(skipped, c.skip);
        // The contents screen follows: the main window's title strip, with its title, across
        // the top of the window (800 x 600, centred).
        t().shot("contents-after-the-start-film");
        const Area title{(c.width - 800) / 2 + 4, (c.height - 600) / 2 + 4, 300, 14};
        const tour::Pixels strip = pixels_of(t().screen(), c.width, title);
        EXPECT_GT(share(strip, [](uint32_t p) { return channel(p, 0) > 120 && channel(p, 16) < 100; }), 0.5);
        EXPECT_GT(share(strip, light), 0.02);
    }
}

// The start film over the main window of an 800 x 600 screen: its window shows the film's
// frames and nothing of the main window's cream background between them. The film's middle
// column is read as fast as the screen can be read while the window shows its Skip button.
TEST_F(ViewerOnDesktop, TheStartFilmShowsNoBackgroundBetweenItsFrames) {
    tour::Launch launch;  // no settings file: the first start
    play_start_film(/*the_books_own=*/true);
    ASSERT_TRUE(t().start(launch));
    const StartFilmWindow window(800, 600);
    const Area film = window.film(), button = window.skip_button();
    const int x = window.skip_button_middle().x;
    const int top = film.top, bottom = button.top + button.height;
    int samples = 0, cream = 0;
    bool seen = false, background = false;           // the last reading showed the background
    const forms::harness::Deadline deadline(10000);  // as above
    while (!deadline.passed() && t().running()) {
        const tour::Pixels column = t().area(x, top, 1, bottom - top);
        const tour::Pixels button_rows(column.end() - button.height, column.end());
        if (share(button_rows, desktop_test::skip_button_face) <= 0.5) {
            if (seen) break;  // the film's window has gone
            continue;
        }
        seen = true;
        ++samples;
        const tour::Pixels picture(column.begin(), column.begin() + film.height);
        // Background counts only between two pictures of the film: the window's closing, read
        // half drawn, is no frame.
        if (background && share(picture, dark) > 0.4) ++cream;
        background = share(picture, [](uint32_t p) {
                         return channel(p, 16) > 230 && channel(p, 8) > 200 && channel(p, 0) > 160 &&
                                channel(p, 0) < 235;
                     }) > 0.2;
    }
    ASSERT_GT(samples, 20) << "the film's window was not seen";
    EXPECT_EQ(cream, 0) << "of " << samples << " readings of the film, " << cream
                        << " showed the background between its frames";
}

}  // namespace
