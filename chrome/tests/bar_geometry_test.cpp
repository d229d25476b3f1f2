// The chapter bar's hit test: pixels to buttons and gaps on both screen classes.
#include <gtest/gtest.h>

#include "chrome/toolbar.h"

namespace {

TEST(ChapterBarHitTest, PixelsToButtonsAndGaps) {
    struct Case {
        double x;
        int u, g, button;  // -1: a gap
    };
    const Case cases[] = {
        {0, 55, 17, 0},    {27.5, 55, 17, 0}, {27.6, 55, 17, 0},  {54, 55, 17, 0},     {54.6, 55, 17, 1},
        {274, 55, 17, 4},  {275, 55, 17, -1}, {291, 55, 17, -1},  {291.9, 55, 17, -1}, {292, 55, 17, 5},
        {500, 55, 17, 8},  {512, 55, 17, -1}, {528, 55, 17, -1},  {529, 55, 17, 9},    {780, 55, 17, 13},
        {803, 55, 17, 13}, {804, 55, 17, 14}, {2000, 55, 17, 14}, {219, 44, 13, 4},    {220, 44, 13, -1},
        {232, 44, 13, -1}, {233, 44, 13, 5},  {409, 44, 13, -1},  {421, 44, 13, -1},   {422, 44, 13, 9},
        {-1, 55, 17, 0},   {-500, 55, 17, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chrome::bar_button_at(c.x, chrome::BarGeometry{c.u, c.g}), c.button) << c.x << " u=" << c.u;
    }
}

TEST(ChapterBarHitTest, AHalfRoundsToTheEvenNeighbour) {
    // 54.5 rounds to 54 (button 0), 164.5 to 164 (button 2), 165.5 to 166 (button 3).
    const chrome::BarGeometry wide{55, 17};
    EXPECT_EQ(chrome::bar_button_at(54.5, wide), 0);
    EXPECT_EQ(chrome::bar_button_at(164.5, wide), 2);
    EXPECT_EQ(chrome::bar_button_at(164.9, wide), 3);
}

}  // namespace
