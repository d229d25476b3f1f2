// What the drawing layer's fuzz targets share: a broken promise stops the run.
#pragma once

#include <cstdlib>

namespace gdi_fuzz {

inline void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace gdi_fuzz
