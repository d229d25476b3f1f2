#include "platform/user/region.h"

#include <algorithm>

namespace user {

bool rect_empty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

RECT rect_intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (rect_empty(r)) return RECT{};
    return r;
}

RECT rect_union(const RECT& a, const RECT& b) {
    if (rect_empty(a)) return b;
    if (rect_empty(b)) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

RECT rect_offset(const RECT& r, int dx, int dy) {
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

bool rect_contains(const RECT& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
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
}  // namespace

RECT Region::bounds() const {
    RECT b{};
    for (const RECT& r : rects_) b = rect_union(b, r);
    return b;
}

void Region::add(const RECT& r) {
    if (rect_empty(r) || holds(r)) return;
    std::vector<RECT> pieces{r};
    for (const RECT& have : rects_) {
        std::vector<RECT> next;
        for (const RECT& p : pieces) subtract_into(p, have, next);
        pieces.swap(next);
        if (pieces.empty()) return;
    }
    rects_.insert(rects_.end(), pieces.begin(), pieces.end());
    if (rects_.size() > kMaxRects) {
        RECT b = bounds();
        rects_.assign(1, b);
    }
}

void Region::add(const Region& other) {
    for (const RECT& r : other.rects_) add(r);
}

void Region::subtract(const RECT& r) {
    if (rect_empty(r) || rects_.empty()) return;
    std::vector<RECT> next;
    next.reserve(rects_.size() + 4);
    for (const RECT& have : rects_) subtract_into(have, r, next);
    rects_.swap(next);
}

void Region::intersect(const RECT& r) {
    std::vector<RECT> next;
    for (const RECT& have : rects_) {
        RECT i = rect_intersect(have, r);
        if (!rect_empty(i)) next.push_back(i);
    }
    rects_.swap(next);
}

Region Region::intersected(const Region& other) const {
    Region out;
    for (const RECT& a : rects_)
        for (const RECT& b : other.rects_) {
            RECT i = rect_intersect(a, b);
            if (!rect_empty(i)) out.rects_.push_back(i);  // pieces of disjoint sets stay disjoint
        }
    return out;
}

void Region::offset(int dx, int dy) {
    for (RECT& r : rects_) r = rect_offset(r, dx, dy);
}

bool rect_within(const RECT& r, const RECT& have) {
    return have.left <= r.left && have.top <= r.top && have.right >= r.right && have.bottom >= r.bottom;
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
    return std::any_of(rects_.begin(), rects_.end(),
                       [&](const RECT& have) { return !rect_empty(rect_intersect(have, r)); });
}

}  // namespace user
