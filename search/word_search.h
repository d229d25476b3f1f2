// The keyword-index side of the word search: the topics of each phrase, their "and" / "or"
// combination and the final pass into the result list. The search window's search_click
// drives these steps; they keep their state in the shared topic lists.
#pragma once

#include <cstdint>
#include <string>

#include "search/search_state.h"

namespace search {

// Looks up the words of one phrase (trimmed, lower case) into WordTopics and intersects
// them into `phrase`. Returns the number of looked-up words, or -1 when the first phrase
// is refused (its last word normalises to fewer than 3 characters).
int32_t phrase_topics(std::string text, TopicList& phrase, bool first_phrase);

// Combines PhraseTopics1 .. 3 into QueryTopics by SearchJoin. Under "and" a later phrase
// without topics sets no condition.
void combine_phrases(bool third_given);

// The final pass: sorted QueryTopics without repeats and -1, limited to FilterBook when
// SearchBookOnly is -1, stored from list position 0. Returns the count.
int32_t store_query_results(int16_t filter_book);

// The result caption's phrase part: 'p1' join 'p2' join 'p3'.
std::string quoted_phrases(const std::string& join_word, const std::string& separator);

}  // namespace search
