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
std::string& SearchPhrase2 = search::the_state.SearchPhrase2;
std::string& SearchPhrase3 = search::the_state.SearchPhrase3;
rt::Integer& HighlightHits = search::the_state.HighlightHits;
