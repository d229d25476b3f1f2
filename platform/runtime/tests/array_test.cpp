#include "platform/runtime/array.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "platform/runtime/error.h"
#include "platform/runtime/tests/raised.h"

namespace {

using rt_test::raised;

TEST(RuntimeArray, BoundsAndDefaultElements) {
    rt::Array<std::string> pages(2000);
    EXPECT_EQ(rt::LBound(pages), 0);
    EXPECT_EQ(rt::UBound(pages), 2000);
    EXPECT_EQ(pages(2000), "");
    pages(5) = "x";
    EXPECT_EQ(pages[5], "x");

    rt::Array<int16_t> counts(1, 50);
    EXPECT_EQ(counts.size(), 50u);
    EXPECT_EQ(counts(50), 0);

    rt::Array<int32_t> negative(-3, 3);
    negative(-3) = 7;
    EXPECT_EQ(negative.data()[0], 7);
}

TEST(RuntimeArray, OutsideTheBoundsRaises9) {
    rt::Array<int32_t> a(1, 3);
    rt::Array<int32_t> none;
    std::function<void()> calls[] = {
        [&] { a(0); },
        [&] { a(4); },
        [&] { a(-2147483647 - 1); },
        [&] { none(0); },
        [&] { rt::UBound(none); },
        [&] { rt::Array<int32_t> bad(5, 3); },
        [&] { a.ReDim(2, 0); },
        [&] { a.ReDimPreserve(-2); },
    };
    for (auto& call : calls) EXPECT_EQ(raised(call), 9);
    EXPECT_EQ(rt::UBound(a), 3);  // a failed ReDim leaves the array as it was

    rt::Array<int32_t> empty(5, 4);
    EXPECT_EQ(empty.size(), 0u);
    EXPECT_EQ(rt::UBound(empty), 4);
}

TEST(RuntimeArray, ReDimClearsAndPreserveKeeps) {
    rt::Array<int32_t> a(1, 3);
    a(1) = 10;
    a(3) = 30;
    a.ReDimPreserve(5);
    EXPECT_EQ(a(1), 10);
    EXPECT_EQ(a(3), 30);
    EXPECT_EQ(a(5), 0);
    a.ReDimPreserve(1, 1);
    EXPECT_EQ(a(1), 10);
    EXPECT_EQ(raised([&] { a(2); }), 9);
    a.ReDim(1, 4);
    EXPECT_EQ(a(1), 0);

    rt::Array<int32_t> fresh;
    fresh.ReDimPreserve(2);
    EXPECT_EQ(rt::LBound(fresh), 0);
    fresh.Erase();
    EXPECT_FALSE(fresh.dimensioned());
}

// ReDim to as many elements as the array holds (its bounds moved or not) clears them all,
// as to any other count.
TEST(RuntimeArray, ReDimToTheSameCountClears) {
    rt::Array<std::string> names(1, 3);
    names(1) = "first";
    names(3) = std::string(100, 'x');
    names.ReDim(0, 2);
    EXPECT_EQ(rt::LBound(names), 0);
    for (int32_t i = 0; i <= 2; ++i) EXPECT_EQ(names(i), "") << i;
    names(2) = "again";
    names.ReDim(0, 2);
    EXPECT_EQ(names(2), "");

    rt::Array2<int32_t> grid(2, 3);
    grid(2, 3) = 7;
    grid(0, 1) = 5;
    grid.ReDim(1, 3, 0, 3);  // 3 x 4 either way
    EXPECT_EQ(rt::LBound(grid, 1), 1);
    for (int32_t i = 1; i <= 3; ++i)
        for (int32_t j = 0; j <= 3; ++j) EXPECT_EQ(grid(i, j), 0) << i << "," << j;
    EXPECT_EQ(raised([&] { grid(0, 0); }), 9);
}

TEST(RuntimeArray, TwoDimensionsLayFirstIndexFastest) {
    rt::Array2<int16_t> grid(1, 3, 0, 1);
    grid(2, 0) = 5;
    grid(1, 1) = 7;
    EXPECT_EQ(grid.data()[1], 5);
    EXPECT_EQ(grid.data()[3], 7);
    EXPECT_EQ(rt::LBound(grid, 1), 1);
    EXPECT_EQ(rt::UBound(grid, 2), 1);
    EXPECT_EQ(raised([&] { grid(0, 0); }), 9);
    EXPECT_EQ(raised([&] { grid(1, 2); }), 9);
    EXPECT_EQ(raised([&] { rt::UBound(grid, 3); }), 9);

    grid.ReDimPreserve(1, 3, 0, 4);
    EXPECT_EQ(grid(2, 0), 5);
    EXPECT_EQ(grid(1, 1), 7);
    EXPECT_EQ(grid(3, 4), 0);
    EXPECT_EQ(raised([&] { grid.ReDimPreserve(1, 4, 0, 4); }), 9);
    EXPECT_EQ(grid(2, 0), 5);  // unchanged after the refused resize
}

}  // namespace
