#include "platform/runtime/pages.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// Kilobytes of huge pages in the mapping that holds `p` (/proc/self/smaps); -1 when the
// system gives no huge pages on request.
long huge_kb_at(const void* p) {
    std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
    const std::string modes((std::istreambuf_iterator<char>(mode)), std::istreambuf_iterator<char>());
    if (modes.empty() || modes.find("[never]") != std::string::npos) return -1;
    std::ifstream smaps("/proc/self/smaps");
    const auto at = reinterpret_cast<uintptr_t>(p);
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        unsigned long from = 0, to = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx ", &from, &to) == 2 && line.find(':') > line.find(' '))
            inside = at >= from && at < to;
        else if (inside && line.rfind("AnonHugePages:", 0) == 0)
            return std::stol(line.substr(14));
    }
    return 0;
}

// Whether the page at `p` is mapped in this process.
bool mapped_at(const void* p) {
    const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    unsigned char resident = 0;
    return ::mincore(reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(p) & ~(page - 1)), 1, &resident) ==
           0;
}

// A large buffer that starts a mapping: cleared, aligned to 2 MB, its size rounded to whole
// pages, backed by huge pages where the system gives them (so that a screen-sized buffer's
// first writes fault a few times, not once per page).
TEST(LargeMemory, MappedInHugePagesClearedAndAligned) {
    constexpr size_t huge = size_t{2} << 20;
    const auto page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    rt::release_kept_large();
    for (const size_t bytes : {size_t{1536} << 10, size_t{1024} * 768 * 4, huge}) {
        SCOPED_TRACE(bytes);
        size_t mapped = 0;
        auto* data = static_cast<unsigned char*>(rt::map_large(bytes, bytes, mapped));
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(data) % huge, 0u);
        EXPECT_EQ(mapped, (bytes + page - 1) / page * page);
        EXPECT_TRUE(std::all_of(data, data + mapped, [](unsigned char b) { return b == 0; }));
        std::fill(data, data + bytes, 0x5A);
        if (const long kb = huge_kb_at(data); kb >= 0) EXPECT_GE(kb, 2048);
        rt::unmap_large(data, mapped);
        rt::release_kept_large();
        EXPECT_FALSE(mapped_at(data));
    }
}

// A mapping whose buffers are all gone is kept for the next: a buffer made and dropped again
// and again (a picture's working copy) takes the same memory each time, cleared unless the
// caller writes it whole, without a mapping of its own each time. The kept mappings go back
// to the system on request.
TEST(LargeMemory, EmptyMappingsAreKeptForTheNextBuffer) {
    rt::release_kept_large();
    constexpr size_t bytes = 500 * 360 * 3 + 54;
    size_t mapped = 0;
    auto* first = static_cast<unsigned char*>(rt::map_large(bytes, bytes, mapped));
    ASSERT_NE(first, nullptr);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::fill(first, first + bytes, 0x5A);
        rt::unmap_large(first, mapped);
        EXPECT_TRUE(mapped_at(first));
        auto* again = static_cast<unsigned char*>(rt::map_large(bytes, bytes, mapped));
        EXPECT_EQ(again, first);
        EXPECT_TRUE(std::all_of(again, again + mapped, [](unsigned char b) { return b == 0; }));
    }
    // Not cleared for a caller that writes every byte: what was there stays.
    std::fill(first, first + bytes, 0x77);
    rt::unmap_large(first, mapped);
    auto* unset = static_cast<unsigned char*>(rt::map_large(bytes, bytes, mapped, false));
    EXPECT_EQ(unset, first);
    EXPECT_EQ(unset[bytes - 1], 0x77);
    rt::unmap_large(unset, mapped);
    rt::release_kept_large();
    EXPECT_FALSE(mapped_at(first));
}

// At most four empty mappings of one huge page are kept: the oldest go first; a larger
// mapping goes at once.
TEST(LargeMemory, KeptMappingsAreFew) {
    rt::release_kept_large();
    constexpr size_t huge = size_t{2} << 20;
    std::vector<std::pair<unsigned char*, size_t>> buffers(5);
    for (auto& [data, mapped] : buffers) {
        data = static_cast<unsigned char*>(rt::map_large(huge, huge, mapped));
        ASSERT_NE(data, nullptr);
    }
    for (auto& [data, mapped] : buffers) rt::unmap_large(data, mapped);
    EXPECT_FALSE(mapped_at(buffers[0].first));
    for (size_t i = 1; i < buffers.size(); ++i) EXPECT_TRUE(mapped_at(buffers[i].first)) << i;
    size_t large_size = 0;
    void* large = rt::map_large(huge + huge / 2, 0, large_size);
    ASSERT_NE(large, nullptr);
    rt::unmap_large(large, large_size);
    EXPECT_FALSE(mapped_at(large));
    for (size_t i = 1; i < buffers.size(); ++i) EXPECT_TRUE(mapped_at(buffers[i].first)) << i;
    rt::release_kept_large();
    for (auto& b : buffers) EXPECT_FALSE(mapped_at(b.first));
}

// A buffer that fits in what an earlier one left of its last huge page goes there: cleared,
// page-aligned, past the earlier one's pages; the memory stays while either lives. The last
// buffer handed out gives its room back when it goes, to the next one, cleared. One that
// does not fit starts a mapping of its own.
TEST(LargeMemory, LaterBuffersShareTheRoomLeftInAHugePage) {
    constexpr size_t huge = size_t{2} << 20;
    const auto page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    rt::release_kept_large();
    size_t first_size = 0, second_size = 0, third_size = 0;
    auto* first = static_cast<unsigned char*>(rt::map_large(1080000, 1080000, first_size));
    ASSERT_NE(first, nullptr);
    std::fill(first, first + 1080000, 0x11);
    auto* second = static_cast<unsigned char*>(rt::map_large(921640, 921640, second_size));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second, first + first_size);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(second) % page, 0u);
    EXPECT_TRUE(std::all_of(second, second + second_size, [](unsigned char b) { return b == 0; }));
    std::fill(second, second + 921640, 0x22);
    // No room left for another of these: a mapping of its own.
    auto* third = static_cast<unsigned char*>(rt::map_large(921640, 921640, third_size));
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(third) % huge, 0u);
    EXPECT_NE(third, second);
    rt::unmap_large(third, third_size);
    // The second gives its room back: the next buffer takes it, cleared.
    rt::unmap_large(second, second_size);
    auto* fourth = static_cast<unsigned char*>(rt::map_large(921640, 921640, second_size));
    EXPECT_EQ(fourth, second);
    EXPECT_TRUE(std::all_of(fourth, fourth + second_size, [](unsigned char b) { return b == 0; }));
    std::fill(fourth, fourth + 921640, 0x22);
    EXPECT_TRUE(std::all_of(first, first + 1080000, [](unsigned char b) { return b == 0x11; }));
    rt::unmap_large(first, first_size);
    EXPECT_TRUE(mapped_at(first));
    EXPECT_TRUE(std::all_of(fourth, fourth + 921640, [](unsigned char b) { return b == 0x22; }));
    rt::unmap_large(fourth, second_size);
    rt::release_kept_large();
    EXPECT_FALSE(mapped_at(first));
    EXPECT_FALSE(mapped_at(third));
}

// The heap grows at once by what is asked, every page of the growth backed, and that memory
// is left free for the blocks to come. (A checking build's allocator has no heap at the
// break: nothing to see there.)
TEST(HeapMemory, GrowthBackedAndLeftFree) {
    constexpr size_t bytes = size_t{1} << 20;
    const size_t free_before = mallinfo2().fordblks;
    char* const start = static_cast<char*>(::sbrk(0));
    rt::back_heap(bytes);
    char* const end = static_cast<char*>(::sbrk(0));
    if (end == start) GTEST_SKIP() << "the allocator does not grow a heap at the break";
    ASSERT_GE(static_cast<size_t>(end - start), bytes);
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    char* const first =
        reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(start) + page - 1) & ~(page - 1));
    std::vector<unsigned char> resident(static_cast<size_t>(end - first) / page);
    ASSERT_EQ(::mincore(first, static_cast<size_t>(end - first), resident.data()), 0);
    EXPECT_EQ(std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return !(r & 1); }), 0);
    EXPECT_GE(mallinfo2().fordblks, free_before + bytes - (size_t{200} << 10));
    // Small blocks take that memory, not more of the heap.
    std::vector<void*> blocks;
    for (int i = 0; i < 100; ++i) blocks.push_back(std::malloc(1000));
    EXPECT_EQ(static_cast<char*>(::sbrk(0)), end);
    for (void* b : blocks) std::free(b);
}

}  // namespace
