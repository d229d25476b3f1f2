// Rounding of scale positions to whole pixels.
#pragma once

#include <cmath>

namespace forms {

// std::lround of `v` (halves away from zero), without the library call for the values of an int.
inline long round_to_whole(double v) {
    if (!(v > -2147483648.0 && v < 2147483648.0)) return std::lround(v);
    const long whole = static_cast<long>(v);             // toward zero
    const double part = v - static_cast<double>(whole);  // exact
    return whole + (part >= 0.5) - (part <= -0.5);
}

}  // namespace forms
