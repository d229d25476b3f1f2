// Fuzz target of the MIDI reader that times a Standard MIDI File: the input is the file.
// Reading ends with -1 (not a file it reads) or a length of at least the sound's tail.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/services/media_module/midi_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int64_t ms = services::midi_length_ms(std::string(reinterpret_cast<const char*>(data), size));
    if (ms != -1 && ms < services::midi_detail::kTailMs) std::abort();
    return 0;
}
