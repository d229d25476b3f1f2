// Bounded arrays of the run time: declared lower and upper bounds, an index outside
// them raises error 9 "Subscript out of range", elements start default-initialised, and
// ReDim / ReDim Preserve resize. Storage is contiguous (whole-array Get/Put reads and
// writes data()); two-dimensional arrays keep the first index varying fastest, as the
// run time lays them out in memory and in files.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/runtime/error.h"

namespace rt {

namespace detail {
// Element count of bounds lower..upper; upper = lower - 1 is an empty array, anything
// lower raises 9.
inline size_t bounded_count(int32_t lower, int32_t upper) {
    int64_t n = int64_t{upper} - int64_t{lower} + 1;
    if (n < 0) raise(errnum::SubscriptOutOfRange);
    return static_cast<size_t>(n);
}
[[noreturn]] inline void out_of_range() {
    raise(errnum::SubscriptOutOfRange);
}
// `count` default-initialised elements in `items`; the same count keeps the storage (the
// elements are set back), so that an array dimensioned again at its size touches no new memory.
template <class T>
void fresh_items(std::vector<T>& items, size_t count) {
    if (items.size() == count) {
        for (T& item : items) item = T{};
        return;
    }
    std::vector<T> fresh(count);
    items.swap(fresh);
}
}  // namespace detail

template <class T>
class Array {
    static_assert(!std::is_same_v<T, bool>, "store Booleans as int16_t (True = -1)");

  public:
    using value_type = T;

    // Not dimensioned yet: bounds and indexes raise 9 until ReDim.
    Array() = default;
    // Dim a(upper): bounds 0..upper.
    explicit Array(int32_t upper) { ReDim(0, upper); }
    Array(int32_t lower, int32_t upper) { ReDim(lower, upper); }

    // ReDim: new bounds, every element default-initialised.
    void ReDim(int32_t upper) { ReDim(0, upper); }
    void ReDim(int32_t lower, int32_t upper) {
        detail::fresh_items(items_, detail::bounded_count(lower, upper));
        lower_ = lower;
        dimensioned_ = true;
    }
    // ReDim Preserve: new bounds keeping the elements by position from the lower bound;
    // elements beyond the old end are default-initialised.
    void ReDimPreserve(int32_t upper) { ReDimPreserve(dimensioned_ ? lower_ : 0, upper); }
    void ReDimPreserve(int32_t lower, int32_t upper) {
        items_.resize(detail::bounded_count(lower, upper));
        lower_ = lower;
        dimensioned_ = true;
    }
    // Erase: back to not dimensioned.
    void Erase() {
        items_.clear();
        items_.shrink_to_fit();
        lower_ = 0;
        dimensioned_ = false;
    }

    T& operator()(int32_t i) { return items_[slot(i)]; }
    const T& operator()(int32_t i) const { return items_[slot(i)]; }
    T& operator[](int32_t i) { return items_[slot(i)]; }
    const T& operator[](int32_t i) const { return items_[slot(i)]; }

    bool dimensioned() const { return dimensioned_; }
    int32_t LBound() const {
        if (!dimensioned_) detail::out_of_range();
        return lower_;
    }
    int32_t UBound() const {
        if (!dimensioned_) detail::out_of_range();
        return static_cast<int32_t>(lower_ + static_cast<int64_t>(items_.size()) - 1);
    }
    bool contains(int32_t i) const {
        return dimensioned_ && i >= lower_ && int64_t{i} - lower_ < static_cast<int64_t>(items_.size());
    }

    // Contiguous storage for whole-array reads and writes.
    T* data() { return items_.data(); }
    const T* data() const { return items_.data(); }
    size_t size() const { return items_.size(); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

  private:
    size_t slot(int32_t i) const {
        if (!contains(i)) detail::out_of_range();
        return static_cast<size_t>(int64_t{i} - lower_);
    }

    std::vector<T> items_;
    int32_t lower_ = 0;
    bool dimensioned_ = false;
};

template <class T>
class Array2 {
    static_assert(!std::is_same_v<T, bool>, "store Booleans as int16_t (True = -1)");

  public:
    using value_type = T;

    Array2() = default;
    // Dim a(upper1, upper2): bounds 0..upper1, 0..upper2.
    Array2(int32_t upper1, int32_t upper2) { ReDim(0, upper1, 0, upper2); }
    Array2(int32_t lower1, int32_t upper1, int32_t lower2, int32_t upper2) {
        ReDim(lower1, upper1, lower2, upper2);
    }

    void ReDim(int32_t upper1, int32_t upper2) { ReDim(0, upper1, 0, upper2); }
    void ReDim(int32_t lower1, int32_t upper1, int32_t lower2, int32_t upper2) {
        size_t n1 = detail::bounded_count(lower1, upper1);
        size_t n2 = detail::bounded_count(lower2, upper2);
        detail::fresh_items(items_, checked_product(n1, n2));
        lower1_ = lower1;
        n1_ = n1;
        lower2_ = lower2;
        n2_ = n2;
        dimensioned_ = true;
    }
    // ReDim Preserve: only the last dimension may change (its lower bound too); new
    // bounds for the first dimension raise 9, as the run time does.
    void ReDimPreserve(int32_t upper1, int32_t upper2) {
        ReDimPreserve(dimensioned_ ? lower1_ : 0, upper1, dimensioned_ ? lower2_ : 0, upper2);
    }
    void ReDimPreserve(int32_t lower1, int32_t upper1, int32_t lower2, int32_t upper2) {
        if (!dimensioned_) {
            ReDim(lower1, upper1, lower2, upper2);
            return;
        }
        size_t n1 = detail::bounded_count(lower1, upper1);
        size_t n2 = detail::bounded_count(lower2, upper2);
        if (lower1 != lower1_ || n1 != n1_) detail::out_of_range();
        items_.resize(checked_product(n1, n2));
        lower2_ = lower2;
        n2_ = n2;
    }
    void Erase() {
        items_.clear();
        items_.shrink_to_fit();
        lower1_ = lower2_ = 0;
        n1_ = n2_ = 0;
        dimensioned_ = false;
    }

    T& operator()(int32_t i, int32_t j) { return items_[slot(i, j)]; }
    const T& operator()(int32_t i, int32_t j) const { return items_[slot(i, j)]; }

    bool dimensioned() const { return dimensioned_; }
    // Bounds of dimension 1 or 2 (another dimension raises 9).
    int32_t LBound(int32_t dimension = 1) const {
        check_dimension(dimension);
        return dimension == 1 ? lower1_ : lower2_;
    }
    int32_t UBound(int32_t dimension = 1) const {
        check_dimension(dimension);
        int64_t lower = dimension == 1 ? lower1_ : lower2_;
        size_t n = dimension == 1 ? n1_ : n2_;
        return static_cast<int32_t>(lower + static_cast<int64_t>(n) - 1);
    }

    T* data() { return items_.data(); }
    const T* data() const { return items_.data(); }
    size_t size() const { return items_.size(); }

  private:
    static size_t checked_product(size_t a, size_t b) {
        if (b != 0 && a > SIZE_MAX / b) raise(errnum::OutOfMemory);
        return a * b;
    }
    void check_dimension(int32_t dimension) const {
        if (!dimensioned_ || (dimension != 1 && dimension != 2)) detail::out_of_range();
    }
    size_t slot(int32_t i, int32_t j) const {
        int64_t a = int64_t{i} - lower1_;
        int64_t b = int64_t{j} - lower2_;
        if (!dimensioned_ || a < 0 || b < 0 || a >= static_cast<int64_t>(n1_) ||
            b >= static_cast<int64_t>(n2_))
            detail::out_of_range();
        return static_cast<size_t>(a) + static_cast<size_t>(b) * n1_;
    }

    std::vector<T> items_;
    int32_t lower1_ = 0, lower2_ = 0;
    size_t n1_ = 0, n2_ = 0;
    bool dimensioned_ = false;
};

// LBound(a) / UBound(a[, dimension]) as the code writes them.
template <class T>
int32_t LBound(const Array<T>& a) {
    return a.LBound();
}
template <class T>
int32_t UBound(const Array<T>& a) {
    return a.UBound();
}
template <class T>
int32_t LBound(const Array2<T>& a, int32_t dimension = 1) {
    return a.LBound(dimension);
}
template <class T>
int32_t UBound(const Array2<T>& a, int32_t dimension = 1) {
    return a.UBound(dimension);
}

}  // namespace rt
