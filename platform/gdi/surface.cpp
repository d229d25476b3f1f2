#include "platform/gdi/surface.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/runtime/pages.h"

namespace gdi {

namespace {
std::atomic<long> live_surfaces{0};

// Blocks of pixel memory prepared by Surface::reserve_memory, kept until
// Surface::release_reserved_memory.
struct Reserve {
    struct Block {
        unsigned char* data;
        size_t size;
        bool in_use;
        size_t used;  // bytes the surface in it covers
        bool release_when_free;
    };
    std::mutex mutex;
    std::vector<size_t> pending;      // sizes of the blocks being made
    std::vector<Block> blocks;        // the ready ones
    int generation = 0;               // counts the releases: blocks made for an earlier one are let go
    std::vector<std::thread> makers;  // the threads that make blocks, joined at the release
    std::thread::id owner;            // the thread whose surfaces take the blocks
};
Reserve& reserve() {
    static auto* r = new Reserve;
    return *r;
}

const cairo_user_data_key_t reserved_block_key{};

void give_back(void* data) {
    Reserve& r = reserve();
    std::lock_guard lock(r.mutex);
    for (auto it = r.blocks.begin(); it != r.blocks.end(); ++it) {
        if (it->data != data) continue;
        if (it->release_when_free) {
            rt::unmap_large(it->data, it->size, false);
            r.blocks.erase(it);
            return;
        }
        // Cleared now, while warm, so that the next surface starts transparent as fresh
        // memory does.
        std::memset(it->data, 0, it->used);
        it->in_use = false;
        return;
    }
}

// A surface drawing on the pixels of another (a shrunk one) keeps that one as the owner of
// its memory.
const cairo_user_data_key_t pixels_owner_key{};

void destroy_owner(void* owner) {
    cairo_surface_destroy(static_cast<cairo_surface_t*>(owner));
}

bool holds_reserved_block(cairo_surface_t* s) {
    for (; s; s = static_cast<cairo_surface_t*>(cairo_surface_get_user_data(s, &pixels_owner_key)))
        if (cairo_surface_get_user_data(s, &reserved_block_key)) return true;
    return false;
}

// The memory of a large surface outside the reserved blocks.
struct LargeBlock {
    void* data = nullptr;
    size_t mapped = 0;
};
const cairo_user_data_key_t large_block_key{};

void unmap_block(void* block) {
    auto* b = static_cast<LargeBlock*>(block);
    rt::unmap_large(b->data, b->mapped);
    delete b;
}

// A new image surface; a large one in a reserved block when one is ready, unless it is to
// be backed as it is drawn.
cairo_surface_t* new_image(int width, int height, Surface::Backing backing) {
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    const size_t bytes = static_cast<size_t>(stride) * static_cast<size_t>(height);
    const bool at_once = backing == Surface::Backing::AtOnce;
    Reserve& r = reserve();
    if (at_once && stride > 0 && bytes >= Surface::kReservedMinBytes) {
        std::lock_guard lock(r.mutex);
        Reserve::Block* best = nullptr;
        // The blocks are for the surfaces of the thread that asked for them (its windows).
        if (std::this_thread::get_id() == r.owner)
            for (Reserve::Block& b : r.blocks)
                if (!b.in_use && !b.release_when_free && b.size >= bytes && (!best || b.size < best->size))
                    best = &b;
        if (best) {
            cairo_surface_t* s =
                cairo_image_surface_create_for_data(best->data, CAIRO_FORMAT_ARGB32, width, height, stride);
            if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS &&
                cairo_surface_set_user_data(s, &reserved_block_key, best->data, give_back) ==
                    CAIRO_STATUS_SUCCESS) {
                best->in_use = true;
                best->used = bytes;
                return s;
            }
            cairo_surface_destroy(s);
        }
    }
    if (stride > 0 && bytes >= rt::kLargeBytes) {
        // A mapping of its own, backed at once rather than page by page as it is drawn (or
        // not, as asked).
        auto* block = new LargeBlock;
        block->data = rt::map_large(bytes, at_once ? bytes : 0, block->mapped);
        if (block->data) {
            cairo_surface_t* s = cairo_image_surface_create_for_data(
                static_cast<unsigned char*>(block->data), CAIRO_FORMAT_ARGB32, width, height, stride);
            if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS &&
                cairo_surface_set_user_data(s, &large_block_key, block, unmap_block) == CAIRO_STATUS_SUCCESS)
                return s;
            cairo_surface_destroy(s);
            rt::unmap_large(block->data, block->mapped);
        }
        delete block;
    }
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // A large surface's pixels are backed at once rather than page by page as it is drawn.
    if (at_once && bytes >= Surface::kReservedMinBytes && cairo_surface_status(s) == CAIRO_STATUS_SUCCESS)
        rt::back_pages(cairo_image_surface_get_data(s), bytes);
    return s;
}
}  // namespace

void Surface::reserve_memory(size_t bytes, int count) {
    if (bytes < kReservedMinBytes || count <= 0) return;
    Reserve& r = reserve();
    int generation = 0;
    {
        // Blocks already there (or being made) that are large enough count.
        std::lock_guard lock(r.mutex);
        for (const Reserve::Block& b : r.blocks)
            if (!b.release_when_free && b.size >= bytes) --count;
        for (size_t b : r.pending)
            if (b >= bytes) --count;
        if (count <= 0) return;
        r.owner = std::this_thread::get_id();
        r.pending.insert(r.pending.end(), static_cast<size_t>(count), bytes);
        generation = r.generation;
    }
    std::thread maker([bytes, count, generation] {
        Reserve& r = reserve();
        for (int i = 0; i < count; ++i) {
            // The system backs every page as it maps them, already cleared: nothing is
            // written here, and the pages are not faulted in one by one.
            size_t mapped = 0;
            void* p = rt::map_large(bytes, bytes, mapped);
            std::lock_guard lock(r.mutex);
            if (generation != r.generation) {
                // Released while it was being made.
                rt::unmap_large(p, mapped, false);
                continue;
            }
            r.pending.erase(std::find(r.pending.begin(), r.pending.end(), bytes));
            if (!p) continue;
            r.blocks.push_back({static_cast<unsigned char*>(p), mapped, false, 0, false});
        }
    });
    std::lock_guard lock(r.mutex);
    r.makers.push_back(std::move(maker));
}

void Surface::release_reserved_memory() {
    Reserve& r = reserve();
    std::vector<std::thread> makers;
    {
        // Blocks being made are let go as they are finished; their threads end here.
        std::lock_guard lock(r.mutex);
        ++r.generation;
        makers.swap(r.makers);
    }
    for (std::thread& t : makers) t.join();
    std::lock_guard lock(r.mutex);
    r.pending.clear();
    std::erase_if(r.blocks, [](Reserve::Block& b) {
        if (b.in_use) {
            b.release_when_free = true;
            return false;
        }
        rt::unmap_large(b.data, b.size, false);
        return true;
    });
}

Surface::ReservedBlocks Surface::reserved_blocks() {
    Reserve& r = reserve();
    std::lock_guard lock(r.mutex);
    ReservedBlocks counts;
    for (const Reserve::Block& b : r.blocks) ++(b.in_use ? counts.in_use : counts.ready);
    counts.pending = static_cast<int>(r.pending.size());
    return counts;
}

long Surface::live_count() {
    return live_surfaces.load(std::memory_order_relaxed);
}

bool Surface::size_ok(int64_t width, int64_t height) {
    return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide &&
           width * height <= kMaxPixels;
}

Surface::Surface(int width, int height, Backing backing)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {
    if (!size_ok(width_, height_)) {
        width_ = height_ = 1;
        valid_ = false;
    }
    surface_ = new_image(width_, height_, backing);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) valid_ = false;
    take_pixels();
    live_surfaces.fetch_add(1, std::memory_order_relaxed);
}

Surface::~Surface() {
    cairo_surface_destroy(surface_);
    live_surfaces.fetch_sub(1, std::memory_order_relaxed);
}

std::unique_ptr<Surface> Surface::create(int width, int height, Backing backing) {
    if (!size_ok(width, height)) return nullptr;
    auto s = std::make_unique<Surface>(width, height, backing);
    if (!s->valid()) return nullptr;
    return s;
}

void Surface::take_pixels() {
    data_ = cairo_image_surface_get_data(surface_);
    stride_ = cairo_image_surface_get_stride(surface_);
}

void Surface::flush() {
    cairo_surface_flush(surface_);
}
void Surface::mark_dirty() {
    cairo_surface_mark_dirty(surface_);
}

bool Surface::resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == width_ && height == height_) return true;
    if (!size_ok(width, height)) return false;
    if (width <= width_ && height <= height_ && holds_reserved_block(surface_)) {
        // Shrunk within a reserved block: the same pixels, rows as they are, so that no other
        // memory is touched (a window sized to its picture as it loads).
        cairo_surface_t* next =
            cairo_image_surface_create_for_data(data_, CAIRO_FORMAT_ARGB32, width, height, stride_);
        if (cairo_surface_status(next) != CAIRO_STATUS_SUCCESS ||
            cairo_surface_set_user_data(next, &pixels_owner_key, surface_, destroy_owner) !=
                CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(next);
            return false;
        }
        surface_ = next;
        width_ = width;
        height_ = height;
        valid_ = true;
        return true;
    }
    cairo_surface_t* next = new_image(width, height, Backing::AtOnce);
    if (cairo_surface_status(next) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(next);
        return false;
    }
    cairo_t* cr = cairo_create(next);
    cairo_set_source_surface(cr, surface_, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(surface_);
    surface_ = next;
    take_pixels();
    width_ = width;
    height_ = height;
    valid_ = true;
    return true;
}

}  // namespace gdi
