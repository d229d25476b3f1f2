#include "platform/gdi/surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

using gdi::Surface;

bool all_pixels(const Surface& s, uint32_t value) {
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.row(y)[x] != value) return false;
    return true;
}

void fill(Surface& s, uint32_t value) {
    s.flush();
    for (int y = 0; y < s.height(); ++y) std::fill(s.row(y), s.row(y) + s.width(), value);
    s.mark_dirty();
}

// Large surfaces take the reserved memory when it is ready and give it back when freed or
// resized; each starts transparent, as fresh memory does, whatever the one before drew.
TEST(SurfaceMemory, ReservedBlocksServeLargeSurfacesAndComeBackCleared) {
    Surface::reserve_memory(1 << 20, 1);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Surface::reserved_blocks().ready == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(Surface::reserved_blocks().ready, 1);
    Surface::reserve_memory(1 << 19, 1);  // the block there is large enough
    EXPECT_EQ(Surface::reserved_blocks().pending, 0);

    {
        Surface small(100, 100);  // below the size that takes reserved memory
        EXPECT_EQ(Surface::reserved_blocks().in_use, 0);
        auto first = Surface::create(400, 400);
        ASSERT_TRUE(first);
        EXPECT_EQ(Surface::reserved_blocks().in_use, 1);
        EXPECT_TRUE(all_pixels(*first, 0));
        fill(*first, 0xFF112233);
        // While the block is taken, another large surface gets fresh memory.
        Surface other(400, 400);
        EXPECT_TRUE(all_pixels(other, 0));
        EXPECT_EQ(Surface::reserved_blocks().in_use, 1);
    }
    EXPECT_EQ(Surface::reserved_blocks().in_use, 0);

    Surface again(300, 500);
    EXPECT_EQ(Surface::reserved_blocks().in_use, 1);
    EXPECT_TRUE(all_pixels(again, 0));
    fill(again, 0xFF445566);
    // Grown past the block: fresh memory with the pixels kept, the block given back.
    ASSERT_TRUE(again.resize(600, 600));
    EXPECT_EQ(Surface::reserved_blocks().in_use, 0);
    EXPECT_EQ(again.row(499)[299], 0xFF445566u);
    EXPECT_EQ(again.row(599)[599], 0u);
    // Shrunk into it again: the block, the kept pixels and nothing else.
    ASSERT_TRUE(again.resize(380, 380));
    EXPECT_EQ(Surface::reserved_blocks().in_use, 1);
    EXPECT_EQ(again.row(379)[299], 0xFF445566u);
    EXPECT_EQ(again.row(379)[379], 0u);
}

// Released, a free block goes at once and one in use when its surface gives it back; a new
// reservation makes new blocks.
TEST(SurfaceMemory, ReleasedBlocksGoWhenTheirSurfacesAreDone) {
    const auto wait_ready = [](int n) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Surface::reserved_blocks().ready < n && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return Surface::reserved_blocks().ready >= n;
    };
    Surface::release_reserved_memory();
    Surface::reserve_memory(1 << 20, 2);
    ASSERT_TRUE(wait_ready(2));
    {
        Surface held(400, 400);
        fill(held, 0xFF778899);
        ASSERT_EQ(Surface::reserved_blocks().in_use, 1);
        Surface::release_reserved_memory();
        EXPECT_EQ(Surface::reserved_blocks().ready, 0);
        EXPECT_EQ(Surface::reserved_blocks().in_use, 1);
        EXPECT_EQ(held.row(399)[399], 0xFF778899u);  // its pixels stay while it lives
        Surface fresh(400, 400);
        EXPECT_TRUE(all_pixels(fresh, 0));
    }
    EXPECT_EQ(Surface::reserved_blocks().in_use, 0);
    EXPECT_EQ(Surface::reserved_blocks().ready, 0);

    Surface::reserve_memory(1 << 20, 1);
    ASSERT_TRUE(wait_ready(1));
    Surface::release_reserved_memory();
    EXPECT_EQ(Surface::reserved_blocks().ready, 0);
}

}  // namespace
