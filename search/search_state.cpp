#include "search/search_state.h"

namespace search {

namespace {
State the_state;
}  // namespace

void reset_state() {
    the_state = State{};
    for (TopicList& l : the_state.WordTopics) l = empty_topic_list();
    for (TopicList& l : the_state.PhraseTopics) l = empty_topic_list();
    the_state.QueryTopics = empty_topic_list();
    the_state.HighlightTerms.ReDim(0, 0);
}

TopicList empty_topic_list() {
    return TopicList(0, 0);
}

int32_t entry_count(const TopicList& list) {
    return list.dimensioned() ? list.UBound() : 0;
}

void append_topic(TopicList& list, int32_t number) {
    if (!list.dimensioned()) list.ReDim(0, 0);
    const int32_t k = list.UBound();
    list.ReDimPreserve(0, k + 1);
    list(k) = number;
    list(k + 1) = 0;
}

int32_t item_entry(int32_t t) {
    if (t < 0) return 0;
    if (t < 30000) return the_state.TopicInfo.contains(t) ? the_state.TopicInfo(t) : 0;
    return the_state.TopicInfoHigh.contains(t - 30000) ? the_state.TopicInfoHigh(t - 30000) : 0;
}

int32_t result_at(int32_t position) {
    if (position < 30000)
        return the_state.SearchResults.contains(position) ? the_state.SearchResults(position) : 0;
    return the_state.SearchResultsHigh.contains(position - 30000)
               ? the_state.SearchResultsHigh(position - 30000)
               : 0;
}

bool store_result(int32_t position, int32_t value) {
    rt::Array<int32_t>& a = position < 30000 ? the_state.SearchResults : the_state.SearchResultsHigh;
    const int32_t i = position < 30000 ? position : position - 30000;
    if (!a.contains(i)) return false;
    a(i) = value;
    return true;
}

}  // namespace search

rt::Integer& ChapterMenuForSearch = search::the_state.ChapterMenuForSearch;
rt::Array<int32_t>& TopicInfo = search::the_state.TopicInfo;
rt::Array<int32_t>& TopicInfoHigh = search::the_state.TopicInfoHigh;
std::string& SearchPhrase1 = search::the_state.SearchPhrase1;
std::string& SearchPhrase2 = search::the_state.SearchPhrase2;
std::string& SearchPhrase3 = search::the_state.SearchPhrase3;
rt::Integer& HighlightHits = search::the_state.HighlightHits;
rt::Integer& SearchJoin = search::the_state.SearchJoin;
rt::Integer& SearchUpdatesOnly = search::the_state.SearchUpdatesOnly;
rt::Integer& SearchBookOnly = search::the_state.SearchBookOnly;
rt::Array<std::string>& HighlightTerms = search::the_state.HighlightTerms;
std::array<search::TopicList, 11>& WordTopics = search::the_state.WordTopics;
std::array<search::TopicList, 4>& PhraseTopics = search::the_state.PhraseTopics;
search::TopicList& QueryTopics = search::the_state.QueryTopics;
rt::Array<int32_t>& SearchResults = search::the_state.SearchResults;
rt::Array<int32_t>& SearchResultsHigh = search::the_state.SearchResultsHigh;
rt::Integer& SearchWindowOpen = search::the_state.SearchWindowOpen;
std::string& DamagedIndexFile = search::the_state.DamagedIndexFile;
