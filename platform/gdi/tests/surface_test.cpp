#include "platform/gdi/surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>
#include <utility>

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

// Waits (up to 10 s) until `n` reserved blocks are ready; true when they are.
bool wait_ready(int n) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Surface::reserved_blocks().ready < n && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return Surface::reserved_blocks().ready >= n;
}

// Large surfaces take the reserved memory when it is ready and give it back when freed or
// resized; each starts transparent, as fresh memory does, whatever the one before drew.
TEST(SurfaceMemory, ReservedBlocksServeLargeSurfacesAndComeBackCleared) {
    Surface::reserve_memory(1 << 20, 1);
    wait_ready(1);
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

// A surface shrunk within its reserved block keeps the block and its pixels in place (no
// other memory is touched), drawn on as before; the block comes back when it goes.
TEST(SurfaceMemory, ShrunkSurfaceKeepsItsReservedBlock) {
    Surface::release_reserved_memory();
    Surface::reserve_memory(1 << 20, 1);
    wait_ready(1);
    ASSERT_EQ(Surface::reserved_blocks().ready, 1);
    {
        Surface s(500, 450);
        fill(s, 0xFF102030);
        const uint32_t* pixels = s.row(0);
        for (const auto& [w, h] : {std::pair{482, 302}, std::pair{400, 302}, std::pair{400, 1}}) {
            ASSERT_TRUE(s.resize(w, h));
            EXPECT_EQ(s.row(0), pixels) << w << "x" << h;
            EXPECT_EQ(Surface::reserved_blocks().in_use, 1) << w << "x" << h;
            EXPECT_EQ(s.width(), w);
            EXPECT_EQ(s.height(), h);
            EXPECT_TRUE(all_pixels(s, 0xFF102030)) << w << "x" << h;
        }
        // Drawn through cairo at its new size.
        cairo_t* cr = cairo_create(s.cairo());
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_destroy(cr);
        s.flush();
        EXPECT_TRUE(all_pixels(s, 0xFFFFFFFF));
    }
    EXPECT_EQ(Surface::reserved_blocks().in_use, 0);
    EXPECT_EQ(Surface::reserved_blocks().ready, 1);
    Surface::release_reserved_memory();
}

// A screen-sized surface lies in memory mapped in huge pages (rt::map_large: aligned to
// 2 MB), in fresh memory and in a reserved block alike.
TEST(SurfaceMemory, ScreenSizedSurfacesLieInHugePages) {
    Surface::release_reserved_memory();
    for (const bool reserved : {false, true}) {
        SCOPED_TRACE(reserved ? "reserved block" : "fresh memory");
        if (reserved) {
            Surface::reserve_memory(1024 * 768 * 4, 1);
            wait_ready(1);
        }
        Surface s(1024, 768);
        EXPECT_EQ(Surface::reserved_blocks().in_use, reserved ? 1 : 0);
        fill(s, 0xFF203040);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(s.row(0)) % (2 << 20), 0u);
        EXPECT_TRUE(all_pixels(s, 0xFF203040));
    }
    Surface::release_reserved_memory();
}

// Released, a free block goes at once and one in use when its surface gives it back; a new
// reservation makes new blocks.
TEST(SurfaceMemory, ReleasedBlocksGoWhenTheirSurfacesAreDone) {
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

// The blocks serve the surfaces of the thread that asked for them (its windows): a large
// surface made on another thread (a picture read ahead) gets fresh memory and leaves the
// block for them.
TEST(SurfaceMemory, BlocksServeTheThreadThatAskedForThem) {
    Surface::release_reserved_memory();
    Surface::reserve_memory(1 << 20, 1);
    wait_ready(1);
    ASSERT_EQ(Surface::reserved_blocks().ready, 1);
    int in_use_there = -1;
    bool cleared_there = false;
    std::thread([&] {
        Surface picture(400, 400);
        in_use_there = Surface::reserved_blocks().in_use;
        cleared_there = all_pixels(picture, 0);
    }).join();
    EXPECT_EQ(in_use_there, 0);
    EXPECT_TRUE(cleared_there);
    Surface window(400, 400);
    EXPECT_EQ(Surface::reserved_blocks().in_use, 1);
    Surface::release_reserved_memory();
}

}  // namespace
