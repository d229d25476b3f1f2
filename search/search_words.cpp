#include "search/search_words.h"

#include <array>
#include <string_view>

namespace {

// Replacements of the codes 192 to 255; nullptr keeps the character.
constexpr std::array<const char*, 64> kFold = {
    "A",     "A", "A", "A", "A", "A", "Ae", "C",     "E", "E", "E", "E", "I", "I", "I",     "I",  // C0-CF
    "D",     "N", "O", "O", "O", "O", "O",  nullptr, "O", "U", "U", "U", "U", "Y", nullptr, "B",  // D0-DF
    "a",     "a", "a", "a", "a", "a", "a",  "c",     "e", "e", "e", "e", "i", "i", "i",     "i",  // E0-EF
    nullptr, "n", "o", "o", "o", "o", "o",  nullptr, "o", "u", "u", "u", "u", "u", nullptr, "u",  // F0-FF
};

constexpr std::array<std::string_view, 54> kStopWords = {
    "use",  "like", "any",   "you",  "can",   "our",   "one",  "than", "who",  "also", "often",
    "she",  "the",  "and",   "them", "with",  "there", "some", "from", "that", "your", "many",
    "only", "may",  "how",   "all",  "these", "does",  "will", "now",  "here", "are",  "this",
    "what", "but",  "which", "why",  "not",   "for",   "him",  "his",  "her",  "were", "was",
    "set",  "been", "way",   "yet",  "have",  "had",   "has",  "said", "its",  "more"};

bool keeps(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ';
}

// One pass over the three endings: the stem when one matches and is accepted, the word
// when one matches and is refused, nothing when none matches.
bool strip_ending(const std::string& w, std::string& result) {
    for (std::string_view suffix :
         {std::string_view("ing"), std::string_view("ed"), std::string_view("es")}) {
        if (!w.ends_with(suffix)) continue;
        std::string stem = w.substr(0, w.size() - suffix.size());
        result = (HAS_VOWEL(stem) && stem.size() >= 3) ? stem : w;
        return true;
    }
    return false;
}

}  // namespace

std::string FOLD_ACCENTS(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c >= 0xC0 && kFold[c - 0xC0])
            out += kFold[c - 0xC0];
        else if (c == 0x96 || c == 0x97)
            out += '-';
        else
            out += ch;
    }
    size_t end = out.find_last_not_of(' ');
    if (end == std::string::npos) return {};
    size_t begin = out.find_first_not_of(' ');
    return out.substr(begin, end - begin + 1);
}

std::string NORMALIZE_SEARCH_WORD(std::string& word) {
    std::string folded = FOLD_ACCENTS(word);
    std::string w;
    w.reserve(folded.size());
    bool blank = false;
    for (char ch : folded) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c == '(' || c == ')') continue;
        if (!keeps(c)) c = ' ';
        if (c == ' ') {
            if (blank) continue;
            blank = true;
        } else {
            blank = false;
        }
        w += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }
    size_t end = w.find_last_not_of(' ');
    w = end == std::string::npos ? std::string()
                                 : w.substr(w.find_first_not_of(' '), end - w.find_first_not_of(' ') + 1);
    for (std::string_view stop : kStopWords)
        if (w == stop) w.clear();
    if (!w.empty()) w = ProcessSuffix(w);
    word = w;
    return w;
}

std::string ProcessSuffix(const std::string& word) {
    std::string result;
    if (strip_ending(word, result)) return result;
    if (!word.ends_with("s")) return word;
    std::string shorter = word.substr(0, word.size() - 1);
    if (strip_ending(shorter, result)) return result;
    return shorter;
}

bool HAS_VOWEL(std::string_view word) {
    if (word.size() < 2) return false;
    return word.substr(0, word.size() - 1).find_first_of("aeiou") != std::string_view::npos;
}
