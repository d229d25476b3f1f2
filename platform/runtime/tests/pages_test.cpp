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

// Large buffers get memory of their own in whole huge pages: cleared, aligned to 2 MB, at
// least as large as asked, and backed by huge pages where the system gives them (so that a
// screen-sized buffer's first writes fault a few times, not once per page).
TEST(LargeMemory, MappedInHugePagesClearedAndAligned) {
    constexpr size_t huge = size_t{2} << 20;
    for (const size_t bytes : {size_t{600} << 10, size_t{1024} * 768 * 4, huge}) {
        SCOPED_TRACE(bytes);
        size_t mapped = 0;
        auto* data = static_cast<unsigned char*>(rt::map_large(bytes, bytes, mapped));
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(data) % huge, 0u);
        EXPECT_GE(mapped, bytes);
        EXPECT_EQ(mapped % huge, 0u);
        EXPECT_TRUE(std::all_of(data, data + mapped, [](unsigned char b) { return b == 0; }));
        std::fill(data, data + bytes, 0x5A);
        if (const long kb = huge_kb_at(data); kb >= 0) EXPECT_GE(kb, 2048);
        rt::unmap_large(data, mapped);
    }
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
