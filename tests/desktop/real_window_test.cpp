// The viewer's desktop window as the desktop sizes it: smaller, it shows the whole screen
// scaled into it; at the screen's size again, the screen exactly as before.
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/desktop/viewer_desktop.h"

namespace {

using desktop_test::ViewerOnDesktop;

TEST_F(ViewerOnDesktop, ASizedWindowShowsTheWholeScreenAndSizedBackShowsItAsBefore) {
    ASSERT_TRUE(start());
    const int w = t().width(), h = t().height();
    const tour::Pixels before = t().screen();
    auto size = [&](int width, int height) {
        const std::string command = "DISPLAY=" + display() +
                                    " xdotool search --name 'Tolvar Encyclopedia 99' windowsize " +
                                    std::to_string(width) + " " + std::to_string(height) + " >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    };
    ASSERT_TRUE(size(w / 2, h / 2));
    t().settle();
    // The window keeps its place at the screen's corner: each pixel there stands for a block
    // of two by two of the screen, and where such a block is of one colour, it shows that.
    const tour::Pixels half = t().screen();
    auto at = [&](const tour::Pixels& s, int x, int y) { return s.at(size_t(y) * size_t(w) + size_t(x)); };
    int blocks = 0, shown = 0;
    for (int y = 0; y + 1 < h; y += 6)
        for (int x = 0; x + 1 < w; x += 6) {
            const uint32_t p = at(before, x, y);
            if (at(before, x + 1, y) != p || at(before, x, y + 1) != p || at(before, x + 1, y + 1) != p)
                continue;
            ++blocks;
            shown += at(half, x / 2, y / 2) == p;
        }
    ASSERT_GT(blocks, 1000);
    EXPECT_GT(shown, blocks * 9 / 10) << shown << " of " << blocks;
    ASSERT_TRUE(size(w, h));
    t().settle();
    EXPECT_TRUE(t().screen() == before);
}

}  // namespace
