// A dictionary of headwords whose definitions are each about 24 KB of the codes that the
// entry formatting works on: every abbreviation of the table after each of its openers,
// links with hidden targets, numbered senses, removed codes, doubled blanks and line breaks.
// The dictionary bench times look-ups on it; the layout tests lay its entries out.
#pragma once

#include <string>

#include "dictionary/entry_format.h"
#include "lib/dictionary.h"

namespace test_support {

inline bookc::DictionarySet coded_dictionary(int count) {
    static const char* syllables[] = {"ka",  "lo",  "mi",  "nu",  "re",  "sa",  "ti",  "vo",  "ze",
                                      "bra", "cle", "dro", "fen", "gul", "har", "jin", "ket", "lum"};
    static const char* openers[] = {"\\B", "\\I", "\\C", "(", "\\p", " "};
    bookc::DictionarySet set{"maindict", {}};
    for (int n = 0; n < count; ++n) {
        std::string word;
        for (int v = n, k = 0; k < 3 || v > 0; ++k, v /= 18) word += syllables[v % 18];
        std::string body;
        for (size_t k = 0; body.size() < 24000; ++k) {
            const auto& row = dictionary::kAbbreviations[(k + size_t(n)) % dictionary::kAbbreviations.size()];
            const std::string a(row.abbreviation);
            body += " \\B" + std::to_string(k % 40 + 1) + "\\b\\p \\I" + a + ".\\i  " + openers[k % 6] + a +
                    ". sense " + std::to_string(k) + " of the word, " + openers[(k + 3) % 6] + a +
                    "\\I in italics\\i, see \\J" + word + "\\j\\K" + word + "\\k, \\Xa note\\x \\p\\p\\p";
        }
        set.entries.push_back(bookc::dictionary_entry("<hw>" + word + "</hw>" + body));
    }
    return set;
}

}  // namespace test_support
