// Fuzz target of the title index reader and the topic opener: the input is encyc.inf.
// Every look-up ends, and every record it names lies inside the index or just past it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shell/fuzz/fuzz_folders.h"
#include "shell/title_index.h"
#include "shell/topic_opener.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& f = shell_fuzz::folders();
    f.write("program/encyc.inf", data, size);
    auto& index = shell::TitleIndex::program_index();
    int32_t n = index.count();
    // Keys taken from the input itself and a few fixed ones.
    std::string keys[] = {"", "a", "zzzz", "(x",
                          std::string(reinterpret_cast<const char*>(data), size < 40 ? size : 40)};
    for (const auto& k : keys) {
        int32_t t = index.find_title(shell::title_key(k));
        if (t < 0 || t > n) std::abort();
        std::string request = k;
        GOTO_TOPIC(request, 0);
        request = k;
        GOTO_TOPIC(request, 1);
    }
    for (int32_t i = -1; i <= n && i < 50; ++i) {
        auto r = index.record(i);
        if (r.has_value() != (i >= 0 && i < n)) std::abort();
    }
    return 0;
}
