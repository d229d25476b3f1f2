// A set of pixels as non-overlapping rectangles: the visible part of a window and the
// area waiting to be painted.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/gdi/types.h"

namespace user {

bool rect_empty(const RECT& r);
RECT rect_intersect(const RECT& a, const RECT& b);
RECT rect_union(const RECT& a, const RECT& b);
RECT rect_offset(const RECT& r, int dx, int dy);
bool rect_contains(const RECT& r, int x, int y);
// True when all of r lies inside `have`.
bool rect_within(const RECT& r, const RECT& have);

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
