// The two text services of search that the topic opener uses: folding accents for title
// comparison and finding a text in a file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The text with accented Windows-1252 letters folded to plain ones, the em and en
// dashes made "-", and blanks removed from both ends.
std::string FOLD_ACCENTS(std::string_view text);

// The 1-based byte position of the first occurrence of `find` (letter case ignored) at
// or after `start` in the file, or 0 when the file is missing or empty, shorter than the
// text, the start lies past its end, or the text does not occur.
int32_t FIND_IN_FILE(std::string_view path, std::string_view find, int32_t start);
