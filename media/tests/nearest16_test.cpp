// The picture pane's 16-bit rounding: halves to the even neighbour, and 0 for a value that
// does not fit or is no number.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "media/picture_pane.h"

TEST(Nearest16, RoundsHalvesToEvenAndGivesZeroOutsideTheRange) {
    struct Case {
        double v;
        int16_t expected;
    };
    const Case cases[] = {
        {0.5, 0},          {1.5, 2},      {2.5, 2},         {-2.5, -2},
        {6.3636, 6},       {-17.78, -18}, {32767.4, 32767}, {32767.5, 0},
        {-32768, -32768},  {-32768.6, 0}, {96078, 0},       {std::numeric_limits<double>::infinity(), 0},
        {std::nan(""), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(media::nearest16(c.v), c.expected) << c.v;
}
