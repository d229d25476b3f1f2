// Shared state of search. Code uses the design names; each is bound to its member of the one
// State.
#pragma once

#include <string>

#include <cstdint>

#include "platform/runtime/array.h"
#include "platform/runtime/numbers.h"

namespace search {

struct State {
    rt::Integer
        ChapterMenuForSearch;  // -1 when the chapter menu was opened from the search window's chapter picker
    rt::Array<int32_t> TopicInfo;      // item table holdp1.inf: entry i describes item i
    rt::Array<int32_t> TopicInfoHigh;  // item table holdp2.inf: the items above TopicInfo's
    std::string SearchPhrase1;         // the words of the next keyword search
    std::string SearchPhrase2;
    std::string SearchPhrase3;
    rt::Integer HighlightHits;         // -1 while the search words are highlighted in the page
};

// Back to the state the program starts with.
void reset_state();

}  // namespace search

extern rt::Integer& ChapterMenuForSearch;
extern rt::Array<int32_t>& TopicInfo;
extern rt::Array<int32_t>& TopicInfoHigh;
extern std::string& SearchPhrase1;
extern std::string& SearchPhrase2;
extern std::string& SearchPhrase3;
extern rt::Integer& HighlightHits;
