#include "search_index.h"

#include <array>
#include <cstdio>

#include "text1252.h"

namespace bookc {

namespace {

constexpr std::array<std::string_view, 54> kStopWords = {
    "use",  "like", "any",   "you",  "can",   "our",   "one",  "than", "who",  "also", "often",
    "she",  "the",  "and",   "them", "with",  "there", "some", "from", "that", "your", "many",
    "only", "may",  "how",   "all",  "these", "does",  "will", "now",  "here", "are",  "this",
    "what", "but",  "which", "why",  "not",   "for",   "him",  "his",  "her",  "were", "was",
    "set",  "been", "way",   "yet",  "have",  "had",   "has",  "said", "its",  "more"};

bool has_vowel(std::string_view w) {
    return w.size() >= 2 && w.substr(0, w.size() - 1).find_first_of("aeiou") != std::string_view::npos;
}

bool strip(const std::string& w, std::string& out) {
    for (std::string_view s : {std::string_view("ing"), std::string_view("ed"), std::string_view("es")})
        if (w.ends_with(s)) {
            std::string stem = w.substr(0, w.size() - s.size());
            out = has_vowel(stem) && stem.size() >= 3 ? stem : w;
            return true;
        }
    return false;
}

std::string padded(long v, int width) {
    std::string s = std::to_string(v);
    return std::string(static_cast<size_t>(width) - std::min<size_t>(s.size(), width), ' ') + s;
}

}  // namespace

std::string normalize_search_word(std::string_view word) {
    std::string folded = fold_accents(word), w;
    bool blank = false;
    for (char ch : folded) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c == '(' || c == ')') continue;
        bool keep = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!keep) {
            if (blank) continue;
            blank = true;
            w += ' ';
            continue;
        }
        blank = false;
        w += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }
    w = trim(w);
    for (std::string_view s : kStopWords)
        if (w == s) return {};
    if (w.empty()) return w;
    std::string out;
    if (strip(w, out)) return out;
    if (!w.ends_with("s")) return w;
    w.pop_back();
    return strip(w, out) ? out : w;
}

std::string markup_words(std::string_view line) {
    std::string out;
    bool hidden = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
            char code = line[++i];
            if (code == 'K') hidden = true;
            if (code == 'k') hidden = false;
            out += ' ';
            continue;
        }
        if (!hidden) out += line[i];
    }
    return out;
}

namespace {

// The index words of one raw word.
std::vector<std::string> word_parts(std::string_view raw) {
    std::vector<std::string> parts;
    std::string key = normalize_search_word(raw);
    // A key with blanks ("rock and roll") is filed under each of its words.
    size_t a = 0;
    while (a <= key.size()) {
        size_t b = key.find(' ', a);
        if (b == std::string::npos) b = key.size();
        std::string part = normalize_search_word(key.substr(a, b - a));
        if (part.size() >= 3 && part[0] >= 'a' && part[0] <= 'z') parts.push_back(std::move(part));
        a = b + 1;
    }
    return parts;
}

}  // namespace

std::set<std::string> index_words(std::string_view text, IndexWordCache* cache) {
    std::set<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        size_t j = text.find_first_of(" \t\r\n", i);
        if (j == std::string_view::npos) j = text.size();
        if (j > i) {
            const std::string_view raw = text.substr(i, j - i);
            if (!cache) {
                for (std::string& part : word_parts(raw)) words.insert(std::move(part));
            } else {
                auto it = cache->find(std::string(raw));
                if (it == cache->end()) it = cache->emplace(std::string(raw), word_parts(raw)).first;
                words.insert(it->second.begin(), it->second.end());
            }
        }
        i = j + 1;
    }
    return words;
}

KeywordFiles keyword_files(const std::map<std::string, std::vector<int>>& topics_of_word) {
    KeywordFiles f;
    std::vector<std::pair<std::string, long>> entries;
    for (const auto& [word, topics] : topics_of_word) {
        if (word.empty() || word[0] < 'a' || word[0] > 'z') continue;
        const long n = static_cast<long>(f.big_index.size()) + 1;
        f.big_index += word + ", ";
        for (int t : topics) {
            char chunk[8];
            std::snprintf(chunk, sizeof chunk, "%05d", t % 100000);
            f.big_index += chunk;
        }
        f.big_index += "\r\n";
        entries.push_back({word, n});
    }
    std::string list;
    std::vector<long> starts;  // list position (from 1) of each entry
    for (const auto& [word, n] : entries) {
        starts.push_back(static_cast<long>(list.size()) + 1);
        list += word + "," + std::to_string(n) + "\r\n";
    }
    for (int a = 0; a < 26; ++a)
        for (int b = 0; b < 26; ++b) {
            const std::string pair{static_cast<char>('a' + a), static_cast<char>('a' + b)};
            size_t k = 0;
            while (k < entries.size() && entries[k].first.compare(0, 2, pair) < 0) ++k;
            const long v = k < entries.size() ? starts[k] : static_cast<long>(list.size()) + 1;
            f.small_index +=
                std::string{static_cast<char>('A' + a), static_cast<char>('A' + b)} + padded(v, 7) + "\r\n";
        }
    f.small_index += list;
    return f;
}

}  // namespace bookc
