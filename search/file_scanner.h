// Finds a text in a file without reading it whole: blocks of 4096 bytes, each overlapping
// the one before by the length of the text, compared without regard to case.
#pragma once

#include <cstdint>
#include <string_view>

// The 1-based byte position of the first occurrence of `text` at or after `start`, or 0
// when the file is missing or empty, shorter than the text, the start lies past its end,
// or the text does not occur. A start below 1 is raised to 1 in the caller's variable.
int32_t FIND_IN_FILE(std::string_view path, std::string_view text, int32_t& start);

// The same, but each block is also searched for SearchPhrase2 and then SearchPhrase3 when
// they are not empty: the first of the three found in the earliest block that holds any.
int32_t FIND_TERMS_IN_FILE(std::string_view path, std::string_view text, int32_t& start);
