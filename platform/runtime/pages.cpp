#include "platform/runtime/pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace rt {

void back_pages(void* data, size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    static const uintptr_t page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const uintptr_t from = (reinterpret_cast<uintptr_t>(data) + page - 1) & ~(page - 1);
    const uintptr_t to = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(page - 1);
    if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
    (void)data;
    (void)bytes;
#endif
}

void back_heap(size_t bytes) {
    // Blocks below the size the C library maps on their own come from the heap; the heap
    // grows at the break to make room for them.
    constexpr size_t kBlock = size_t{96} << 10;
    constexpr int kMostBlocks = 64;
    void* blocks[kMostBlocks];
    int count = 0;
    char* const start = static_cast<char*>(::sbrk(0));
    while (count < kMostBlocks) {
        void* b = std::malloc(kBlock);
        if (!b) break;
        blocks[count++] = b;
        if (static_cast<size_t>(static_cast<char*>(::sbrk(0)) - start) >= bytes) break;
    }
    char* const end = static_cast<char*>(::sbrk(0));
    if (end > start) back_pages(start, static_cast<size_t>(end - start));
    // The last block stays taken: above the others, it keeps their memory from going back to
    // the system as the top of the heap would when they are freed.
    const int kept = end > start && count > 1 ? 1 : 0;
    for (int i = 0; i < count - kept; ++i) std::free(blocks[i]);
}

void* map_large(size_t bytes, size_t backed, size_t& mapped) {
    constexpr size_t huge = size_t{2} << 20;
    mapped = 0;
    if (bytes == 0) return nullptr;
    const size_t size = (bytes + huge - 1) & ~(huge - 1);
    // Mapped with a huge page's room to spare, the ends beyond the aligned part given back.
    void* raw = ::mmap(nullptr, size + huge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + huge - 1) & ~(huge - 1);
    if (aligned > start) ::munmap(raw, aligned - start);
    if (const size_t tail = start + size + huge - (aligned + size); tail > 0)
        ::munmap(reinterpret_cast<void*>(aligned + size), tail);
    void* data = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
    ::madvise(data, size, MADV_HUGEPAGE);
#endif
    back_pages(data, backed < size ? backed : size);
    mapped = size;
    return data;
}

void unmap_large(void* data, size_t mapped) {
    if (data && mapped) ::munmap(data, mapped);
}

}  // namespace rt
