#include "search/text_services.h"

#include <array>
#include <limits>

#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "shell/helpers.h"

std::string FOLD_ACCENTS(std::string_view text) {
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

int32_t FIND_IN_FILE(std::string_view path, std::string_view find, int32_t start) {
    if (start < 1) start = 1;
    std::string content;
    try {
        content = shell::read_file_bytes(std::string(path), std::numeric_limits<int64_t>::max());
    } catch (const rt::Error&) {
        return 0;
    }
    if (content.empty() || find.empty() || content.size() < find.size() ||
        static_cast<size_t>(start) > content.size())
        return 0;
    return rt::InStr(start, content, find, rt::vbTextCompare);
}
