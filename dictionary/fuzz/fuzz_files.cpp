// Fuzz target of the dictionary files' readers: the input's first two bytes give the length
// of the index, the rest after it is the entry text. The window loads (or, for files it finds
// damaged, does not open), searches, pages and shows entries; every record it lists lies inside
// the index.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dictionary/dictionary_form.h"
#include "dictionary/fuzz/fuzz_folders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& f = dictionary_fuzz::Folders::folders();
    size_t split = size >= 2 ? std::min<size_t>(size - 2, size_t(data[0]) | size_t(data[1]) << 8) : 0;
    const uint8_t* body = size >= 2 ? data + 2 : data;
    f.write("fuzz.hw", body, split);
    f.write("fuzz.dat", body + split, (size >= 2 ? size - 2 : size) - split);
    DictionaryName = "fuzz";
    DictionaryWord.clear();
    Dictionary_form& d = Dictionary();
    // Files found damaged are named and the window does not open: nothing more to try.
    if (!d.loaded()) {
        forms::release<Dictionary_form>();
        return 0;
    }
    const int32_t n = d.EntryCount;
    std::string words[] = {"", "a", "zzzz",
                           std::string(reinterpret_cast<const char*>(body), std::min<size_t>(split, 20))};
    for (const std::string& w : words) {
        int32_t e = d.FIND_ENTRY(w, false);
        if (e < 0 || e > n || (n > 0 && w.empty() && e < 1)) std::abort();
        d.txtEntry.Text = w;
        d.LookUpEntry(w, false);
        d.LookUpEntry(w, true);
        if (d.TopEntry < 1) std::abort();
    }
    for (int row = 0; row < 3; ++row) d.picEntries_MouseDown(1, 0, 1, float(row * (d.RowHeight + 2) + 1));
    forms::release<Dictionary_form>();
    return 0;
}
