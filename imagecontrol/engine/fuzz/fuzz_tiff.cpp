// Fuzz target of the TIFF reader.
#include "fuzz_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz_decode(qz::decode_tiff, data, size);
}
