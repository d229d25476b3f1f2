// The page display's own procedures besides chapter.SHOW_PAGE: the update-article list,
// the history lists, the page's note and the page's topic number.
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/array.h"
#include "platform/runtime/numbers.h"

// The update articles: the "*.w98" files of the program folder, in name order.
std::vector<std::string> editorial_File1();
// Stores a page key at `index` and moves it on; a full list (2001 entries) drops its
// oldest entry first.
void add_history_key(rt::Array<std::string>& list, rt::Integer& index, const std::string& key);
// The title-index record of page `page` of a section, from its page list; -1 when it
// cannot be read.
int32_t READ_TOPIC_NUMBER(int32_t chapter, int32_t section, int32_t page);
