// The search files of a book: the keyword index (smlindex.kwi, bigindex.kwi) over the
// words of every article's title and text, keyed by the viewer's search-word normaliser,
// and the media index dindex.dat with each title record's MediaOffset.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace bookc {

// The search key of a word, as the viewer's normaliser makes it (folded, non-alphanumeric
// characters blanked, blanks collapsed and trimmed, lower case, stop words dropped, one
// ending stripped).
std::string normalize_search_word(std::string_view word);

// Plain text of a line of ArticleMarkup: codes and hidden link targets removed.
std::string markup_words(std::string_view line);

// The index words each raw word of a text gives, kept from text to text: a book repeats its
// words, and each is normalised once.
using IndexWordCache = std::unordered_map<std::string, std::vector<std::string>>;

// The index words (keys of 3 or more characters) of a text.
std::set<std::string> index_words(std::string_view text, IndexWordCache* cache = nullptr);

// smlindex.kwi and bigindex.kwi for word -> ascending topic numbers. Words must start with
// a letter; others are left out (the look-up never finds them).
struct KeywordFiles {
    std::string small_index, big_index;
};
KeywordFiles keyword_files(const std::map<std::string, std::vector<int>>& topics_of_word);

}  // namespace bookc
