#include "platform/user/region.h"

#include <algorithm>

namespace user {

RECT rect_union(const RECT& a, const RECT& b) {
    if (rect_empty(a)) return b;
    if (rect_empty(b)) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

namespace {
// Up to four pieces of `a` outside `b`.
void subtract_into(const RECT& a, const RECT& b, std::vector<RECT>& out) {
    RECT i = rect_intersect(a, b);
    if (rect_empty(i)) {
        out.push_back(a);
        return;
    }
    if (a.top < i.top) out.push_back(RECT{a.left, a.top, a.right, i.top});
    if (i.bottom < a.bottom) out.push_back(RECT{a.left, i.bottom, a.right, a.bottom});
    if (a.left < i.left) out.push_back(RECT{a.left, i.top, i.left, i.bottom});
    if (i.right < a.right) out.push_back(RECT{i.right, i.top, a.right, i.bottom});
}
// Regions that grow past this are kept as their bounding box: over-painting is
// harmless for an update area.
constexpr size_t kMaxRects = 256;
// Working lists of the region operations (of the window layer's thread), kept with their
// memory from call to call: an operation of a paint then allocates nothing. Never
// destroyed: windows destroyed while the program ends still use them.
std::vector<RECT>& region_scratch(int which) {
    static auto* const lists = new std::vector<RECT>[2];
    return lists[which];
}
}  // namespace

RECT Region::bounds() const {
    RECT b{};
    for (const RECT& r : rects_) b = rect_union(b, r);
    return b;
}

void Region::add(const RECT& r) {
    if (rect_empty(r)) return;
    // The rectangles before the first that r meets leave r whole; the rectangles are
    // disjoint, so when that one holds r no other meets it, and when none meets r it is
    // added as it is.
    std::size_t first = 0;
    while (first < rects_.size() && !rect_overlap(rects_[first], r)) ++first;
    if (first == rects_.size()) {
        rects_.push_back(r);
    } else {
        if (rect_within(r, rects_[first])) return;
        std::vector<RECT>& pieces = region_scratch(0);
        std::vector<RECT>& next = region_scratch(1);
        pieces.assign(1, r);
        for (std::size_t k = first; k < rects_.size() && !pieces.empty(); ++k) {
            next.clear();
            for (const RECT& p : pieces) subtract_into(p, rects_[k], next);
            pieces.swap(next);
        }
        if (pieces.empty()) return;
        rects_.insert(rects_.end(), pieces.begin(), pieces.end());
    }
    if (rects_.size() > kMaxRects) {
        RECT b = bounds();
        rects_.assign(1, b);
    }
}

void Region::add(const Region& other) {
    for (const RECT& r : other.rects_) add(r);
}

void Region::subtract(const RECT& r) {
    if (rect_empty(r) || !intersects(r)) return;
    // The rectangles change places with the working list, which keeps the old memory.
    std::vector<RECT>& next = region_scratch(0);
    next.clear();
    for (const RECT& have : rects_) subtract_into(have, r, next);
    rects_.swap(next);
}

void Region::intersect(const RECT& r) {
    // In place: each rectangle's part inside r, the empty ones dropped, the order kept.
    std::size_t kept = 0;
    for (const RECT& have : rects_) {
        RECT i = rect_intersect(have, r);
        if (!rect_empty(i)) rects_[kept++] = i;
    }
    rects_.resize(kept);
}

Region Region::intersected(const Region& other) const {
    Region out;
    out.assign_intersection(*this, other);
    return out;
}

void Region::assign_intersection(const Region& a, const Region& b) {
    if (&a == this || &b == this) {
        *this = a.intersected(b);
        return;
    }
    rects_.clear();
    for (const RECT& ra : a.rects_)
        for (const RECT& rb : b.rects_) {
            RECT i = rect_intersect(ra, rb);
            if (!rect_empty(i)) rects_.push_back(i);  // pieces of disjoint sets stay disjoint
        }
}

void Region::offset(int dx, int dy) {
    for (RECT& r : rects_) r = rect_offset(r, dx, dy);
}

bool Region::holds(const RECT& r) const {
    return std::any_of(rects_.begin(), rects_.end(), [&](const RECT& have) { return rect_within(r, have); });
}

bool Region::within(const RECT& r) const {
    return std::all_of(rects_.begin(), rects_.end(), [&](const RECT& have) { return rect_within(have, r); });
}

bool Region::holds(const RECT& r, std::size_t& hint) const {
    if (hint < rects_.size() && rect_within(r, rects_[hint])) return true;
    const auto it =
        std::find_if(rects_.begin(), rects_.end(), [&](const RECT& have) { return rect_within(r, have); });
    if (it == rects_.end()) return false;
    hint = static_cast<std::size_t>(it - rects_.begin());
    return true;
}

bool Region::intersects(const RECT& r) const {
    return std::any_of(rects_.begin(), rects_.end(), [&](const RECT& have) { return rect_overlap(have, r); });
}

}  // namespace user
