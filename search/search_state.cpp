#include "search/search_state.h"

namespace search {

namespace {
State the_state;
}  // namespace

void reset_state() {
    the_state = State{};
}

}  // namespace search

rt::Integer& ChapterMenuForSearch = search::the_state.ChapterMenuForSearch;
rt::Array<int32_t>& TopicInfo = search::the_state.TopicInfo;
rt::Array<int32_t>& TopicInfoHigh = search::the_state.TopicInfoHigh;
std::string& SearchPhrase1 = search::the_state.SearchPhrase1;
rt::Integer& HighlightHits = search::the_state.HighlightHits;
rt::Integer& SearchUpdatesOnly = search::the_state.SearchUpdatesOnly;
rt::Array<std::string>& HighlightTerms = search::the_state.HighlightTerms;
rt::Integer& SearchWindowOpen = search::the_state.SearchWindowOpen;
