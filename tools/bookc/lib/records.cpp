#include "records.h"

#include <cstdio>
#include <stdexcept>

#include "bytes.h"
#include "text1252.h"

namespace bookc {
namespace {

std::string right(long value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) > width)
        throw std::runtime_error("number " + digits + " does not fit a field of " + std::to_string(width));
    return std::string(width - digits.size(), ' ') + digits;
}

std::string replace_all(std::string text, std::string_view find, std::string_view with) {
    size_t p = 0;
    while ((p = text.find(find, p)) != std::string::npos) {
        text.replace(p, find.size(), with);
        p += with.size();
    }
    return text;
}

}  // namespace

std::string title_record(const TitleFields& f) {
    if (f.title.size() > kTitleWidth)
        throw std::runtime_error("title longer than 100 characters: " + f.title);
    std::string r = f.title + std::string(kTitleWidth - f.title.size(), ' ');
    r += "     ";
    r += right(f.article_offset, 8);
    r += right(f.chapter, 3);
    r += right(f.section, 3);
    r += right(f.page, 5);
    r += right(f.media_offset, 7);
    r += "\r\n";
    return r;
}

std::string page_list_record(int topic_number) {
    return right(topic_number, 5) + "\r\n";
}

void append_item_record(std::string& out, int16_t media_type, int16_t chapter) {
    put16(out, static_cast<uint16_t>(media_type));
    put16(out, static_cast<uint16_t>(chapter));
}

std::string title_sort_key(std::string_view index_title) {
    std::string key = lcase(rtrim(index_title));
    if (!key.empty() && (key[0] == '\'' || key[0] == '(')) key.erase(0, 1);
    return key;
}

std::string make_element_file_name(std::string_view title) {
    std::string name(title);
    name = replace_all(name, " ", "");
    name = replace_all(name, "-", "_");
    for (const char* gone : {",", "'", "\x92", "\x91", ".", "?", ")", "(", "[", "]", ":", "\\", "/"})
        name = replace_all(name, gone, "");
    long sum = 0;
    for (size_t i = 0; i + 1 < name.size(); ++i) sum += static_cast<unsigned char>(name[i]);
    char code[8];
    std::snprintf(code, sizeof code, "%03ld", sum % 1000);
    std::string first = name.empty() ? std::string() : name.substr(0, 1);
    return first + "\\" + name.substr(0, 8) + "." + code;
}

std::string picture_path(std::string_view picture_file) {
    size_t cut = picture_file.find_last_of("\\*");
    if (cut == std::string_view::npos) return std::string(picture_file);
    std::string n(picture_file.substr(cut + 1));
    return n.substr(0, 4) + "\\" + n;
}

}  // namespace bookc
