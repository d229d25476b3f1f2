// Dictionaries whose definitions are full of the codes that the entry formatting works on:
// every abbreviation of the table after each of its openers, links with hidden targets,
// numbered senses, removed codes, doubled blanks and line breaks. The dictionary bench times
// look-ups on them; the layout tests lay their entries out.
#pragma once

#include <string>

#include "dictionary/entry_format.h"
#include "lib/dictionary.h"

namespace test_support {

// The definition of headword `word` (the `n`th of its dictionary), about `bytes` long, full
// of codes.
inline std::string coded_definition(const std::string& word, int n, size_t bytes) {
    static const char* openers[] = {"\\B", "\\I", "\\C", "(", "\\p", " "};
    std::string body;
    for (size_t k = 0; body.size() < bytes; ++k) {
        const auto& row = dictionary::kAbbreviations[(k + size_t(n)) % dictionary::kAbbreviations.size()];
        const std::string a(row.abbreviation);
        body += " \\B" + std::to_string(k % 40 + 1) + "\\b\\p \\I" + a + ".\\i  " + openers[k % 6] + a +
                ". sense " + std::to_string(k) + " of the word, " + openers[(k + 3) % 6] + a +
                "\\I in italics\\i, see \\J" + word + "\\j\\K" + word + "\\k, \\Xa note\\x \\p\\p\\p";
    }
    return body;
}

inline bookc::DictionarySet coded_dictionary(int count) {
    static const char* syllables[] = {"ka",  "lo",  "mi",  "nu",  "re",  "sa",  "ti",  "vo",  "ze",
                                      "bra", "cle", "dro", "fen", "gul", "har", "jin", "ket", "lum"};
    bookc::DictionarySet set{"maindict", {}};
    for (int n = 0; n < count; ++n) {
        std::string word;
        for (int v = n, k = 0; k < 3 || v > 0; ++k, v /= 18) word += syllables[v % 18];
        set.entries.push_back(
            bookc::dictionary_entry("<hw>" + word + "</hw>" + coded_definition(word, n, 24000)));
    }
    return set;
}

// The generated dictionary of `count` headwords (bookc's: short plain entries, every 50th
// about 4 KB long) with every fourth entry's definition full of codes instead, 1 to 4 KB
// long, as a real dictionary's longer entries are.
inline bookc::DictionarySet mixed_dictionary(int count) {
    bookc::DictionarySet set = bookc::synthetic_dictionary(count);
    for (size_t n = 1; n < set.entries.size(); n += 4) {
        const std::string word = set.entries[n].key;
        set.entries[n] = bookc::dictionary_entry("<hw>" + word + "</hw>" +
                                                 coded_definition(word, int(n), 1000 + (n / 4 % 4) * 1000));
    }
    return set;
}

}  // namespace test_support
