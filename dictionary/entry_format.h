// The dictionary's entry formatting: the main dictionary's compact house style turned into
// readable mark-up (links and their hidden targets removed, blanks and line breaks tidied,
// abbreviations spelt out, part-of-speech labels on lines of their own, numbered senses
// kept on the line of their label), and the accent folding of entries and clicked words.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace dictionary {

struct Abbreviation {
    const char* abbreviation;  // as written, without its closing full stop
    const char* expansion;
};

// The abbreviations in the order they are tried: a compound before a shorter one that
// begins it.
extern const std::array<Abbreviation, 141> kAbbreviations;

// The thirteen replace passes of one abbreviation over the text; a pass that fails (an
// occurrence past the 16-bit positions) leaves the text as it was.
void expand_abbreviation(std::string& text, std::string_view abbreviation, std::string_view expansion);

// Removes every run from "\K" through the next "\k"; a "\K" without a "\k" after it
// drops the rest of the text from there.
std::string drop_link_targets(std::string_view text);

// The definition text of a raw entry for the data set `set` ("maindict" is formatted,
// any other set only gets its closing line break).
std::string format_entry(std::string_view raw, std::string_view set);

// The same text made by running every replace pass in turn over the whole text with the
// replacers: what format_entry works out faster (each group of passes in one scan where the
// text allows it), and the reference it is checked against.
std::string format_entry_by_passes(std::string_view raw, std::string_view set);

// Accent folding of Windows-1252 text: the accented letters to plain small letters ("Æ"
// to "ae"), en and em dashes to "-"; ×, ÷, Þ, þ and ß kept.
std::string fold_accents(std::string_view text);

}  // namespace dictionary
