// Fuzz target of the entry formatting worked out in one scan: on any raw entry it must give
// the text that running every replace pass in turn gives. The input is read twice: as the raw
// entry itself, and as a list of pieces (a byte below the number of pieces picks one of the
// house style's pieces: an abbreviation, an opener, a stop, a code; any other byte stands for
// itself), so that the abbreviations meet each other, their openers and their stops often.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/entry_format.h"

namespace {

const std::vector<std::string>& pieces() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> p = {"\\B", "\\I", "\\C", "(",       "\\p",     " ",      ".",
                                      "\\",  "\\i", "\\b", "\\B1\\b", "\\B2\\b", "\\J",    "\\j",
                                      "\\K", "\\k", "\\X", "\\x",     "  ",      "\\p\\p", "\xE9"};
        for (const dictionary::Abbreviation& row : dictionary::kAbbreviations)
            p.emplace_back(row.abbreviation);
        return p;
    }();
    return list;
}

void compare(std::string_view raw) {
    if (dictionary::format_entry(raw, "maindict") != dictionary::format_entry_by_passes(raw, "maindict"))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    compare(raw);
    std::string built;
    for (uint8_t byte : raw) {
        if (byte < pieces().size())
            built += pieces()[byte];
        else
            built += char(byte);
    }
    compare(built);
    return 0;
}
