// Fuzz target of the keyword look-up: the input's first part is smlindex.kwi, the rest
// bigindex.kwi (split at its first byte's share). Every look-up ends and adds only
// numbers of five digits, or -1.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "search/fuzz/fuzz_folder.h"
#include "search/keyword_index.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& f = search_fuzz::folder();
    const size_t split = size == 0 ? 0 : (static_cast<size_t>(data[0]) * size) / 256;
    f.write("smlindex.kwi", data, split);
    f.write("bigindex.kwi", data + split, size - split);
    const std::string words[] = {"alpha", "b52", "1945", "zz", "o neill", "pai"};
    for (const std::string& w : words) {
        search::TopicList l = search::empty_topic_list();
        search::lookup_keyword(w, l);
        for (int32_t i = 0; i < search::entry_count(l); ++i)
            if (l(i) < -1 || l(i) > 99999) std::abort();
        if (l(l.UBound()) != 0) std::abort();
    }
    return 0;
}
