#include "search/word_search.h"

#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "search/keyword_index.h"
#include "search/search_words.h"

namespace search {

namespace {

void add_highlight_term(const std::string& key) {
    if (!HighlightTerms.dimensioned()) HighlightTerms.ReDim(0, 0);
    const int32_t last = HighlightTerms.UBound();
    HighlightTerms(last) = key;
    HighlightTerms.ReDimPreserve(0, last + 1);
}

void look_up(const std::string& key, int32_t& m) {
    ++m;
    add_highlight_term(key);
    LOOKUP_KEYWORD(key, static_cast<int16_t>(m));
}

}  // namespace

int32_t phrase_topics(std::string text, TopicList& phrase, bool first_phrase) {
    if (!first_phrase)
        for (size_t s = 1; s <= 10; ++s) WordTopics[s] = empty_topic_list();
    int32_t m = 0;
    bool full = false;
    size_t blank;
    while ((blank = text.find(' ')) != std::string::npos) {
        std::string w = text.substr(0, blank);
        text = text.substr(blank + 1);
        std::string key = NORMALIZE_SEARCH_WORD(w);
        if (key.size() >= 3 && m < 10) look_up(key, m);
        if (m >= 10) {
            full = true;
            break;
        }
    }
    if (!full) {
        std::string key = NORMALIZE_SEARCH_WORD(text);
        if (key.size() >= 3)
            look_up(key, m);
        else if (first_phrase)
            return -1;
    }
    SORT_ARRAYS();
    phrase = empty_topic_list();
    if (m == 0) return 0;
    if (m == 1) {
        phrase = WordTopics[1];
        return m;
    }
    // A topic of the first word passes each later slot that lists it. A slot without
    // entries (past the phrase's last word, or a word of the index without topics) takes
    // the topic at once and ends its chain.
    const int32_t k = entry_count(WordTopics[1]);
    for (int32_t i = 0; i < k; ++i) {
        const int32_t x = WordTopics[1](i);
        int16_t answer = 1;
        for (size_t slot = 2; slot <= 10 && answer == 1; ++slot)
            answer = FIND_ARTICLE_NUMBER(WordTopics[slot], phrase, x);
        if (answer == 1) append_topic(phrase, x);
    }
    return m;
}

void combine_phrases(bool third_given) {
    QueryTopics = empty_topic_list();
    const int32_t last = third_given ? 3 : 2;
    if (SearchJoin == 2) {
        for (int32_t p = 2; p <= last; ++p) sort_topic_list(PhraseTopics[static_cast<size_t>(p)]);
        const TopicList& first = PhraseTopics[1];
        for (int32_t i = 0; i < entry_count(first); ++i) {
            const int32_t x = first(i);
            bool every = true;
            for (int32_t p = 2; p <= last && every; ++p) {
                // A later phrase without topics (no looked-up word, or words that share no
                // topic) sets no condition.
                TopicList& l = PhraseTopics[static_cast<size_t>(p)];
                TopicList unused = empty_topic_list();
                every = FIND_ARTICLE_NUMBER(l, unused, x) != 0;
            }
            if (every) append_topic(QueryTopics, x);
        }
        return;
    }
    QueryTopics = PhraseTopics[1];
    sort_topic_list(QueryTopics);
    // Entries already there are found among the sorted first ones by halving, or dropped
    // later as repeats.
    const TopicList first_sorted = QueryTopics;
    for (int32_t p = 2; p <= last; ++p) {
        const TopicList& l = PhraseTopics[static_cast<size_t>(p)];
        for (int32_t i = 0; i < entry_count(l); ++i) {
            TopicList unused = empty_topic_list();
            if (entry_count(first_sorted) > 0 && FIND_ARTICLE_NUMBER(first_sorted, unused, l(i)) == 1)
                continue;
            append_topic(QueryTopics, l(i));
        }
    }
}

int32_t store_query_results(int16_t filter_book) {
    for (size_t s = 1; s <= 10; ++s) WordTopics[s] = empty_topic_list();
    for (size_t p = 1; p <= 3; ++p) PhraseTopics[p] = empty_topic_list();
    sort_topic_list(QueryTopics);
    int32_t last = -1, n = 0;
    for (int32_t i = 0; i < entry_count(QueryTopics); ++i) {
        const int32_t x = QueryTopics(i);
        if (x == last) continue;
        if (x < 0) {
            last = x;
            continue;
        }
        if (filter_book != 0 && SearchBookOnly == -1 && chapter_number_of(item_entry(x)) != filter_book)
            continue;
        // Past 30000 the results go on in SearchResultsHigh, as the category filter's do.
        if (!store_result(n, x)) break;
        ++n;
        last = x;
    }
    return n;
}

std::string quoted_phrases(const std::string& join_word, const std::string& separator) {
    std::string s = "'" + SearchPhrase1 + "'";
    if (!SearchPhrase2.empty()) s += separator + join_word + separator + "'" + SearchPhrase2 + "'";
    if (!SearchPhrase3.empty()) s += separator + join_word + separator + "'" + SearchPhrase3 + "'";
    return s;
}

}  // namespace search
