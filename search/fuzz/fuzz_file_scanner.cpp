// Fuzz target of the block scanner: the input's first byte gives the text's length and
// its second the start; the text comes next and the rest is the file. The result is
// always the first occurrence at or after the start, or 0.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/runtime/text.h"
#include "search/file_scanner.h"
#include "search/fuzz/fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& f = search_fuzz::folder();
    if (size < 2) return 0;
    const size_t length = 1 + data[0] % 16;
    int32_t start = static_cast<int32_t>(data[1]) * 40 - 100;
    if (size < 2 + length) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 2), length);
    const std::string bytes(reinterpret_cast<const char*>(data + 2 + length), size - 2 - length);
    f.write("scan.txt", data + 2 + length, size - 2 - length);
    const int32_t from = start < 1 ? 1 : start;
    const int32_t got = FIND_IN_FILE(AppPath + "\\scan.txt", text, start);
    const std::string lower = rt::LCase(bytes), key = rt::LCase(text);
    size_t expect = static_cast<size_t>(from) > bytes.size() ? std::string::npos : lower.find(key, from - 1);
    if (got != (expect == std::string::npos ? 0 : static_cast<int32_t>(expect + 1))) std::abort();
    return 0;
}
