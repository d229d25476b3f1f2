// Shared state of search: the item table, the query of the word search, the topic lists
// and the result list. Code uses the design names; each is bound to its member of the one
// State.
#pragma once

#include <string>

#include <array>
#include <cstdint>
#include <string>

#include "platform/runtime/array.h"
#include "platform/runtime/numbers.h"

namespace search {

// A topic list: k entries at 0 .. k - 1 and one spare last element 0; the empty list is
// the single element 0; -1 stands for a word missing from the keyword index.
using TopicList = rt::Array<int32_t>;

struct State {
    rt::Integer
        ChapterMenuForSearch;  // -1 when the chapter menu was opened from the search window's chapter picker
    rt::Array<int32_t> TopicInfo;      // item table holdp1.inf: entry i describes item i
    rt::Array<int32_t> TopicInfoHigh;  // item table holdp2.inf: the items above TopicInfo's
    std::string SearchPhrase1;         // the words of the next keyword search
    std::string SearchPhrase2;
    std::string SearchPhrase3;
    rt::Integer HighlightHits;  // -1 while the search words are highlighted in the page

    // The query of the word search.
    rt::Integer SearchJoin;                 // 1 "or", 2 "and", 0 at start and after Cancel
    rt::Integer SearchUpdatesOnly;          // -1: the list holds update articles
    rt::Integer SearchBookOnly;             // -1: keep only topics of the selected book
    rt::Array<std::string> HighlightTerms;  // terms the page display marks; last element spare

    // The topic lists of the word search; WordTopics[1] .. WordTopics[10] are the design's
    // WordTopics1 .. WordTopics10 (element 0 unused).
    std::array<TopicList, 11> WordTopics;
    std::array<TopicList, 4> PhraseTopics;  // PhraseTopics1 .. PhraseTopics3 at 1 .. 3
    TopicList QueryTopics;

    // The result list: positions below 30000 in SearchResults, from 30000 in
    // SearchResultsHigh at position - 30000.
    rt::Array<int32_t> SearchResults;
    rt::Array<int32_t> SearchResultsHigh;
    rt::Integer SearchWindowOpen;  // 1 while the search window is loaded
    std::string DamagedIndexFile;  // a keyword index file the last look-ups found damaged ("" none)
    // Read by the page display.
};

// Back to the state the program starts with.
void reset_state();

// An empty topic list (the single spare element 0).
TopicList empty_topic_list();
// The number of entries of a topic list.
int32_t entry_count(const TopicList& list);
// Appends a number: the list grows by one element, the number goes into the former spare.
void append_topic(TopicList& list, int32_t number);

// The item table entry of item t: TopicInfo(t) below 30000, else TopicInfoHigh(t - 30000);
// 0 when the table does not hold it.
int32_t item_entry(int32_t t);
inline int16_t media_type_of(int32_t entry) {
    return static_cast<int16_t>(entry & 0xFFFF);
}
inline int16_t chapter_number_of(int32_t entry) {
    return static_cast<int16_t>((entry >> 16) & 0xFFFF);
}

// The result at a list position: SearchResults below 30000, else SearchResultsHigh.
int32_t result_at(int32_t position);
// Stores a result at a list position; false when the arrays do not reach it.
bool store_result(int32_t position, int32_t value);

}  // namespace search

extern rt::Integer& ChapterMenuForSearch;
extern rt::Array<int32_t>& TopicInfo;
extern rt::Array<int32_t>& TopicInfoHigh;
extern std::string& SearchPhrase1;
extern std::string& SearchPhrase2;
extern std::string& SearchPhrase3;
extern rt::Integer& HighlightHits;
extern rt::Integer& SearchJoin;
extern rt::Integer& SearchUpdatesOnly;
extern rt::Integer& SearchBookOnly;
extern rt::Array<std::string>& HighlightTerms;
extern std::array<search::TopicList, 11>& WordTopics;
extern std::array<search::TopicList, 4>& PhraseTopics;
extern search::TopicList& QueryTopics;
extern rt::Array<int32_t>& SearchResults;
extern rt::Array<int32_t>& SearchResultsHigh;
extern rt::Integer& SearchWindowOpen;
extern std::string& DamagedIndexFile;
