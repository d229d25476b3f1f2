// Fuzz target of the sequential readers: Input # fields, Line Input and InputChars over
// a file holding the input. Every read moves forward or reports the end of the file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/runtime/error.h"
#include "platform/runtime/files.h"

namespace {

// The file the input is written to, removed when the fuzzer ends.
struct ScratchFile {
    std::string path;
    ScratchFile() {
        const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        path = std::string(dir) + "/tolvar-input-fuzz-" + std::to_string(getpid()) + ".txt";
    }
    ~ScratchFile() { unlink(path.c_str()); }
};

const std::string& scratch_file() {
    static ScratchFile file;
    return file.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = scratch_file();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    rt::Open(path, rt::OpenMode::Input, 1);
    // The first byte picks the readers in turn.
    unsigned pick = size ? data[0] : 0;
    for (size_t round = 0; round <= size + 1; ++round) {
        if (rt::Eof(1)) break;
        int32_t before = rt::Seek(1);
        try {
            switch ((pick >> (round % 4 * 2)) & 3) {
                case 0:
                    (void)rt::input_field(1, false);
                    break;
                case 1: {
                    double d = 0;
                    rt::Input(1, d);
                    break;
                }
                case 2:
                    (void)rt::LineInput(1);
                    break;
                default:
                    (void)rt::InputChars(3, 1);
                    break;
            }
        } catch (const rt::Error& e) {
            if (e.number() != rt::errnum::InputPastEnd && e.number() != rt::errnum::Overflow) std::abort();
        }
        if (rt::Seek(1) <= before && !rt::Eof(1)) std::abort();
    }
    if (!rt::Eof(1)) std::abort();
    rt::Close(1);
    return 0;
}
