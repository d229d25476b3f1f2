// A set of pixels as non-overlapping rectangles: the visible part of a window and the
// area waiting to be painted.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/gdi/types.h"

namespace user {

// The small rectangle helpers are asked many times a paint: they are inline.
inline bool rect_empty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}
inline RECT rect_intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (rect_empty(r)) return RECT{};
    return r;
}
// True when a and b share a pixel.
inline bool rect_overlap(const RECT& a, const RECT& b) {
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}
RECT rect_union(const RECT& a, const RECT& b);
inline RECT rect_offset(const RECT& r, int dx, int dy) {
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}
inline bool rect_contains(const RECT& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}
// True when all of r lies inside `have`.
inline bool rect_within(const RECT& r, const RECT& have) {
    return have.left <= r.left && have.top <= r.top && have.right >= r.right && have.bottom >= r.bottom;
}

class Region {
  public:
    Region() = default;
    explicit Region(const RECT& r) { add(r); }

    bool empty() const { return rects_.empty(); }
    const std::vector<RECT>& rects() const { return rects_; }
    RECT bounds() const;

    void clear() { rects_.clear(); }
    void add(const RECT& r);
    void add(const Region& other);
    void subtract(const RECT& r);
    void intersect(const RECT& r);
    Region intersected(const Region& other) const;
    // Becomes the part of `a` inside `b` (as a.intersected(b)), in the memory it has.
    void assign_intersection(const Region& a, const Region& b);
    void swap(Region& other) noexcept { rects_.swap(other.rects_); }
    void offset(int dx, int dy);
    bool intersects(const RECT& r) const;
    // True when all of the region lies inside r.
    bool within(const RECT& r) const;
    // True when one rectangle of the region holds all of r (a quick test: false does not
    // mean that some pixel of r lies outside).
    bool holds(const RECT& r) const;
    // The same, trying first the rectangle at `hint`, and leaving there the index of the one
    // that holds r: an area asked about again and again is found at once.
    bool holds(const RECT& r, std::size_t& hint) const;

  private:
    std::vector<RECT> rects_;
};

}  // namespace user
