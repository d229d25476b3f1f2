// Fuzz target of the PCX reader.
#include "fuzz_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz_decode(qz::decode_pcx, data, size);
}
