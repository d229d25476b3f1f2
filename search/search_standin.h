// Stand-in until search is built: the flag the chapter menu reads when it was opened from
// the search window's chapter picker.
#pragma once

#include "platform/runtime/numbers.h"

namespace search {
inline rt::Integer ChapterMenuForSearch;
}  // namespace search
