// libtiff opened at run time, on the first TIFF read: it brings a dozen codec libraries
// along and TIFF pictures are rare, so the image control does not link it. The reader
// calls libtiff only through these pointers.
#pragma once

#include <tiffio.h>

#include <optional>

// The libtiff functions the TIFF reader uses: X(name) for each.
#define QZ_TIFF_FUNCTIONS(X)                \
    X(TIFFOpenOptionsAlloc)                 \
    X(TIFFOpenOptionsFree)                  \
    X(TIFFOpenOptionsSetErrorHandlerExtR)   \
    X(TIFFOpenOptionsSetWarningHandlerExtR) \
    X(TIFFOpenOptionsSetMaxSingleMemAlloc)  \
    X(TIFFClientOpenExt)                    \
    X(TIFFClose)                            \
    X(TIFFGetField)                         \
    X(TIFFGetFieldDefaulted)                \
    X(TIFFSetField)                         \
    X(TIFFIsTiled)                          \
    X(TIFFScanlineSize)                     \
    X(TIFFReadScanline)                     \
    X(TIFFRGBAImageOK)                      \
    X(TIFFReadRGBAImageOriented)

namespace qz {

struct TiffLibrary {
#define QZ_TIFF_POINTER(name) decltype(&::name) name = nullptr;
    QZ_TIFF_FUNCTIONS(QZ_TIFF_POINTER)
#undef QZ_TIFF_POINTER
};

// Opens the library file `soname` and looks up every function; nothing when the file
// cannot be loaded or lacks one of them. The library stays loaded.
std::optional<TiffLibrary> open_tiff_library(const char* soname);

// libtiff as the build found it, opened on the first call; null when it cannot be
// loaded (a TIFF read then fails as a file of the wrong type).
const TiffLibrary* tiff_library();

}  // namespace qz
