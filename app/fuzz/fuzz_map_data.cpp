// Fuzz target of mapdata.dat, the world map's marker positions: the input is the file, and
// the reader opens the page whose picture is the world map, which reads its position.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "app/fuzz/book_fuzz.h"
#include "viewer/viewer_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& b = book_fuzz::book();
    b.write("program/mapdata.dat", data, size);
    if (!b.open_page("World Map")) std::abort();
    return 0;
}
