#include "platform/runtime/pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

constexpr size_t kHuge = size_t{2} << 20;

// A mapping of whole huge pages and the buffers in it: the first at its start, later ones in
// what the earlier ones leave of its last huge page, one after the other. The last buffer
// handed out gives its room back when it goes; the memory of one that goes before the buffers
// after it is not handed out again. A mapping of one huge page whose last buffer goes is kept
// for the next large buffer (up to kKeptBytes of such mappings), so that a program that makes
// and drops buffers of the same size (a chart's working copies of its picture) neither maps,
// backs nor clears a huge page for each of them. Larger mappings go back at once: kept, they
// served buffers of other sizes and cost more in clearing than they saved (films, screen-sized
// pictures).
struct Mapping {
    uintptr_t base;
    size_t size;
    size_t next;   // where the room left in it begins, on a page boundary
    size_t dirty;  // the bytes from here on were never handed out: still cleared
    int buffers;
};
constexpr size_t kKeptBytes = size_t{8} << 20;

struct Mappings {
    std::mutex mutex;
    std::vector<Mapping> live;  // holding buffers
    std::vector<Mapping> kept;  // empty, waiting for the next buffer
    size_t kept_bytes = 0;
};
Mappings& mappings() {
    static auto* m = new Mappings;
    return *m;
}

size_t page_size() {
    static const auto page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    return page;
}
size_t round_up(size_t n, size_t unit) {
    return (n + unit - 1) / unit * unit;
}

// Hands out `extent` bytes at the room left in `m` (which has it): cleared where earlier
// buffers wrote when `cleared`, backed where they never lay.
void* hand_out(Mapping& m, size_t extent, size_t backed, bool cleared) {
    const size_t at = m.next;
    auto* data = reinterpret_cast<unsigned char*>(m.base + at);
    if (cleared && at < m.dirty) std::memset(data, 0, std::min(extent, m.dirty - at));
    m.next = at + extent;
    ++m.buffers;
    // The pages up to `dirty` were backed when they were first handed out.
    if (at + std::min(backed, extent) > m.dirty) {
        const size_t from = std::max(at, m.dirty);
        back_pages(reinterpret_cast<void*>(m.base + from), at + std::min(backed, extent) - from);
    }
    m.dirty = std::max(m.dirty, m.next);
    return data;
}

void unmap(const Mapping& m) {
    ::munmap(reinterpret_cast<void*>(m.base), m.size);
}

}  // namespace

void* map_large(size_t bytes, size_t backed, size_t& mapped, bool cleared) {
    mapped = 0;
    if (bytes == 0) return nullptr;
    const size_t extent = round_up(bytes, page_size());
    Mappings& all = mappings();
    {
        std::lock_guard lock(all.mutex);
        // Room left in a huge page already mapped costs nothing more to back: a fresh huge
        // page costs its clearing, whether all of it is used or not.
        for (Mapping& m : all.live) {
            if (m.next + extent > m.size) continue;
            mapped = extent;
            return hand_out(m, extent, backed, cleared);
        }
        // Then the smallest kept mapping it fits in.
        auto best = all.kept.end();
        for (auto it = all.kept.begin(); it != all.kept.end(); ++it)
            if (it->size >= extent && (best == all.kept.end() || it->size < best->size)) best = it;
        if (best != all.kept.end()) {
            Mapping m = *best;
            all.kept.erase(best);
            all.kept_bytes -= m.size;
            all.live.push_back(m);
            mapped = extent;
            return hand_out(all.live.back(), extent, backed, cleared);
        }
    }
    const size_t size = round_up(bytes, kHuge);
    // Mapped with a huge page's room to spare, the ends beyond the aligned part given back.
    void* raw = ::mmap(nullptr, size + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + kHuge - 1) & ~(kHuge - 1);
    if (aligned > start) ::munmap(raw, aligned - start);
    if (const size_t tail = start + size + kHuge - (aligned + size); tail > 0)
        ::munmap(reinterpret_cast<void*>(aligned + size), tail);
    void* data = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
    ::madvise(data, size, MADV_HUGEPAGE);
#endif
    back_pages(data, backed < size ? backed : size);
    {
        std::lock_guard lock(all.mutex);
        all.live.push_back({aligned, size, extent, extent, 1});
    }
    mapped = extent;
    return data;
}

void unmap_large(void* data, size_t mapped, bool keep) {
    if (!data || !mapped) return;
    const auto at = reinterpret_cast<uintptr_t>(data);
    Mappings& all = mappings();
    std::lock_guard lock(all.mutex);
    for (auto it = all.live.begin(); it != all.live.end(); ++it) {
        if (at < it->base || at >= it->base + it->size) continue;
        // The last buffer handed out gives its room back.
        if (at - it->base + mapped == it->next) it->next = at - it->base;
        if (--it->buffers > 0) return;
        Mapping m = *it;
        all.live.erase(it);
        m.next = 0;
        if (!keep || m.size > kHuge) {
            unmap(m);
            return;
        }
        // The oldest kept mappings go first to make room under the limit.
        while (!all.kept.empty() && all.kept_bytes + m.size > kKeptBytes) {
            all.kept_bytes -= all.kept.front().size;
            unmap(all.kept.front());
            all.kept.erase(all.kept.begin());
        }
        all.kept.push_back(m);
        all.kept_bytes += m.size;
        return;
    }
}

void release_kept_large() {
    Mappings& all = mappings();
    std::lock_guard lock(all.mutex);
    for (const Mapping& m : all.kept) unmap(m);
    all.kept.clear();
    all.kept_bytes = 0;
}

}  // namespace rt
