// STAND-IN until the search window is built (replaced by its code): the book selector's
// chapter choice and the keyword-search request, only noted.
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/numbers.h"

namespace search {
std::vector<std::string>& standin_calls();
}  // namespace search

// itemsearch.DISPLAY_CHAPTER: shows chapter row c (0: the whole work) in the book selector.
void itemsearch_DISPLAY_CHAPTER(rt::Integer c);
// itemsearch.Label2 = word: the search window's command channel.
void itemsearch_command(const std::string& word);
