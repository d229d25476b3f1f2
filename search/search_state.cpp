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
rt::Integer& HighlightHits = search::the_state.HighlightHits;
