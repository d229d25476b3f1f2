#include "imagecontrol/engine/tiff_library.h"

#include <dlfcn.h>

namespace qz {

std::optional<TiffLibrary> open_tiff_library(const char* soname) {
    void* handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return std::nullopt;
    TiffLibrary lib;
    bool complete = true;
#define QZ_TIFF_LOOKUP(name)                                                \
    lib.name = reinterpret_cast<decltype(&::name)>(::dlsym(handle, #name)); \
    complete = complete && lib.name;
    QZ_TIFF_FUNCTIONS(QZ_TIFF_LOOKUP)
#undef QZ_TIFF_LOOKUP
    if (!complete) {
        ::dlclose(handle);
        return std::nullopt;
    }
    return lib;
}

const TiffLibrary* tiff_library() {
    static const std::optional<TiffLibrary> lib = open_tiff_library(QZ_TIFF_SONAME);
    return lib ? &*lib : nullptr;
}

}  // namespace qz
