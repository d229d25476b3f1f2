#include "platform/runtime/pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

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

namespace {

// A mapping of whole huge pages and the buffers in it: the first at its start, later ones in
// what the earlier ones leave of its last huge page, one after the other. Memory of a buffer
// that goes is not handed out again; the mapping goes with its last buffer.
struct Mapping {
    uintptr_t base;
    size_t size;
    size_t next;  // where the room left in it begins, on a page boundary
    int buffers;
};
std::mutex& mappings_mutex() {
    static auto* m = new std::mutex;
    return *m;
}
std::vector<Mapping>& mappings() {
    static auto* v = new std::vector<Mapping>;
    return *v;
}

size_t page_size() {
    static const auto page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    return page;
}
size_t round_up(size_t n, size_t unit) {
    return (n + unit - 1) / unit * unit;
}

}  // namespace

void* map_large(size_t bytes, size_t backed, size_t& mapped) {
    constexpr size_t huge = size_t{2} << 20;
    mapped = 0;
    if (bytes == 0) return nullptr;
    const size_t extent = round_up(bytes, page_size());
    {
        // Room left in a huge page already mapped costs nothing more to back: a fresh huge
        // page costs its clearing, whether all of it is used or not.
        std::lock_guard lock(mappings_mutex());
        for (Mapping& m : mappings()) {
            const size_t at = m.next;
            if (at + extent > m.size) continue;
            m.next = at + extent;
            ++m.buffers;
            void* data = reinterpret_cast<void*>(m.base + at);
            back_pages(data, backed < bytes ? backed : bytes);
            mapped = extent;
            return data;
        }
    }
    const size_t size = round_up(bytes, huge);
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
    {
        std::lock_guard lock(mappings_mutex());
        mappings().push_back({aligned, size, extent, 1});
    }
    mapped = extent;
    return data;
}

void unmap_large(void* data, size_t mapped) {
    if (!data || !mapped) return;
    const auto at = reinterpret_cast<uintptr_t>(data);
    std::lock_guard lock(mappings_mutex());
    auto& all = mappings();
    for (auto it = all.begin(); it != all.end(); ++it) {
        if (at < it->base || at >= it->base + it->size) continue;
        if (--it->buffers == 0) {
            ::munmap(reinterpret_cast<void*>(it->base), it->size);
            all.erase(it);
        }
        return;
    }
}

}  // namespace rt
