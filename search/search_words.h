// The search-word normaliser: the key under which the keyword index files a word. One
// folding of accents serves the whole program (title look-up, word clicks, page display).
#pragma once

#include <string>
#include <string_view>

// The text with accented Windows-1252 letters folded to plain ones, the em and en
// dashes made "-", and blanks removed from both ends.
std::string FOLD_ACCENTS(std::string_view text);

// The key of a typed or clicked word: folded, "(" and ")" removed, every character but
// digits and letters blanked, runs of blanks made one, trimmed, lower-cased, a stop word
// made empty and one inflection ending stripped. The key is also stored back in `word`.
std::string NORMALIZE_SEARCH_WORD(std::string& word);

// The stem of a lower-case word: at most one of "ing", "ed", "es", or a final "s" first.
std::string ProcessSuffix(const std::string& word);

// True when the word less its last character holds a, e, i, o or u (lower case).
bool HAS_VOWEL(std::string_view word);
