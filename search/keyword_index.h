// The keyword index: smlindex.kwi (a head of 676 two-letter pair lines, then the sorted
// word list) and bigindex.kwi (one run of 5-digit topic numbers per index word), and the
// per-word topic lists that the word search fills from it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/runtime/numbers.h"
#include "search/search_state.h"

// Appends the topics of a normalised word to the list of slot 1 .. 10: the run of the
// first index word, in list order, that begins with the word; -1 when the word list does
// not hold it; nothing when the index word has no topics. Other slots append nothing.
void LOOKUP_KEYWORD(const std::string& word, rt::Integer slot);

// Sorts the entries of WordTopics1 .. WordTopics10 ascending; the spare stays.
void SORT_ARRAYS();

// Answers whether `number` is an entry of the sorted list: 1 (True) or 0 (False); 2 when
// the list has no entries, the number then having been appended to `collect`.
int16_t FIND_ARTICLE_NUMBER(const search::TopicList& list, search::TopicList& collect, int32_t number);

namespace search {

// The look-up itself, appending to any list; the index files are looked for in the
// program folder (bigindex.kwi also in the data folder).
void lookup_keyword(const std::string& word, TopicList& list);

// Sorts the entries of a list ascending through SHELL_SORT, keeping the spare element.
void sort_topic_list(TopicList& list);

}  // namespace search
