// Shared state of search. Code uses the design names; each is bound to its member of the one
// State.
#pragma once

#include <cstdint>
#include <string>

#include "platform/runtime/array.h"
#include "platform/runtime/numbers.h"

namespace search {

struct State {
    rt::Integer
        ChapterMenuForSearch;  // -1 when the chapter menu was opened from the search window's chapter picker
    rt::Array<int32_t> TopicInfo;      // item table holdp1.inf: entry i describes item i
    rt::Array<int32_t> TopicInfoHigh;  // item table holdp2.inf: the items above TopicInfo's
    // Read by the page display.
    std::string SearchPhrase1;              // the first phrase of the last search
    rt::Integer HighlightHits;              // -1 when the last search asked for its words to be marked
    rt::Integer SearchUpdatesOnly;          // -1 when the last search took the update articles only
    rt::Array<std::string> HighlightTerms;  // the terms of the last search, the last slot empty
    rt::Integer SearchWindowOpen;           // 1 while the search window is loaded
};

// Back to the state the program starts with.
void reset_state();

}  // namespace search

extern rt::Integer& ChapterMenuForSearch;
extern rt::Array<int32_t>& TopicInfo;
extern rt::Array<int32_t>& TopicInfoHigh;
extern std::string& SearchPhrase1;
extern rt::Integer& HighlightHits;
extern rt::Integer& SearchUpdatesOnly;
extern rt::Array<std::string>& HighlightTerms;
extern rt::Integer& SearchWindowOpen;
