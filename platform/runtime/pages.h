// Backing fresh memory before it is first written.
#pragma once

#include <cstddef>

namespace rt {

// Has the system back the whole pages of [data, data + bytes) now, in one call, so that the
// first writes to them do not fault page by page (each fault costs far more than backing
// the pages together, on a virtual machine most). Pages already backed stay as they are;
// where the system cannot do it, nothing happens and the pages are backed as they are
// written. For large pixel memory about to be filled.
void back_pages(void* data, size_t bytes);

// Has the C library's heap (where small blocks come from) grow by about `bytes` now, every
// page of the growth backed at once (back_pages), and leaves that memory free for the blocks
// to come: a start that makes many small objects then does not fault them in a page at a
// time. Where the heap does not grow at the program break (an allocator of a checking
// build), nothing is backed.
void back_heap(size_t bytes);

// Memory for a large buffer: `bytes` or more, in whole huge pages (2 MB) where the system
// gives them on request, so that its first writes fault once per huge page instead of once
// per page (several times faster on a virtual machine); elsewhere in ordinary pages. A buffer
// that fits in the room earlier buffers left in their last huge page goes there,
// page-aligned (that memory is already backed); otherwise it takes a mapping that an earlier
// buffer left empty, or starts a new one, aligned to a huge page. Cleared unless `cleared` is
// false (a caller that writes every byte itself). Its first `backed` bytes are backed at once
// (back_pages). Null when no memory could be mapped; `mapped` (its size in whole pages) is
// what unmap_large takes back. The memory of a buffer given back is kept until the other
// buffers of its mapping go (the last one handed out gives its room back at once); a mapping
// of one huge page left empty is kept for the next buffer, four of them at most, the oldest
// going first; a larger one, or any with `keep` false (memory meant to go back to the
// system), goes at once.
void* map_large(size_t bytes, size_t backed, size_t& mapped, bool cleared = true);
void unmap_large(void* data, size_t mapped, bool keep = true);
// Gives the empty mappings kept for the next buffers back to the system.
void release_kept_large();
// From this size on, large pixel buffers are worth a mapping of their own.
constexpr size_t kLargeBytes = size_t{512} << 10;

}  // namespace rt
