// Stand-in for the two text services of the search subsystem that the topic opener
// uses, and the item tables that start-up loads for the search. The search subsystem's
// own code replaces this header with its definitions.
#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/runtime/array.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"

// Item tables: entry i of TopicInfo describes item i, entry i of TopicInfoHigh item
// 30000 + i (media type in the low 16 bits, book number in the high 16 bits).
inline rt::Array<int32_t> TopicInfo;
inline rt::Array<int32_t> TopicInfoHigh;

// The text with accented Windows-1252 letters folded to plain ones, the em and en
// dashes made "-", and blanks removed from both ends.
inline std::string FOLD_ACCENTS(std::string_view text) {
    static const std::array<const char*, 64> upper_half = [] {
        std::array<const char*, 64> t{};  // 0xC0 .. 0xFF; nullptr keeps the character
        const char* fold[64] = {
            "A",     "A", "A", "A", "A", "A", "Ae",    "C",
            "E",     "E", "E", "E", "I", "I", "I",     "I",  // C0-CF
            "D",     "N", "O", "O", "O", "O", "O",     nullptr,
            "O",     "U", "U", "U", "U", "Y", nullptr, "B",  // D0-DF
            "a",     "a", "a", "a", "a", "a", "a",     "c",
            "e",     "e", "e", "e", "i", "i", "i",     "i",  // E0-EF
            nullptr, "n", "o", "o", "o", "o", "o",     nullptr,
            "o",     "u", "u", "u", "u", "u", nullptr, "u",  // F0-FF
        };
        for (int i = 0; i < 64; ++i) t[i] = fold[i];
        return t;
    }();
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c >= 0xC0 && upper_half[c - 0xC0])
            out += upper_half[c - 0xC0];
        else if (c == 0x96 || c == 0x97)
            out += '-';
        else
            out += ch;
    }
    return rt::Trim(out);
}

// The 1-based byte position of the first occurrence of `find` (letter case ignored) at
// or after `start` in the file, or 0 when the file is missing or empty, shorter than the
// text, the start lies past its end, or the text does not occur.
inline int32_t FIND_IN_FILE(std::string_view path, std::string_view find, int32_t start) {
    if (start < 1) start = 1;
    std::string content;
    try {
        std::ifstream in(rt::map_path(path), std::ios::binary);
        if (!in) return 0;
        content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (...) {
        return 0;
    }
    if (content.empty() || find.empty() || content.size() < find.size() ||
        static_cast<size_t>(start) > content.size())
        return 0;
    return rt::InStr(start, content, find, rt::vbTextCompare);
}
