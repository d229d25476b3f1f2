#include "shell/chapter_table.h"

#include <algorithm>
#include <optional>

#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "shell/shell_state.h"

namespace {

constexpr int32_t LastRow = 50;     // chapters 0..50 (51 chapters)
constexpr int32_t LastColumn = 50;  // column 0 the chapter, 1..50 its sections

// One field as text, kept as read; false at the end of the file.
bool read_text_field(int32_t f, std::string& into) {
    bool ok = RT_SKIP(into = rt::input_field(f).text);
    return ok;
}

// A count field; nothing at the end of the file or when it does not fit 16 bits.
std::optional<int16_t> read_count(int32_t f) {
    int16_t n = 0;
    if (!RT_SKIP(rt::input_one(f, n))) return std::nullopt;
    return n;
}

}  // namespace

void LOAD_CHAPTER_TABLE() {
    RT_SKIP(rt::Close());
    int32_t f = 0;
    RT_SKIP(f = rt::FreeFile());
    bool open = RT_SKIP(rt::Open(AppPath + "\\menu.dat", rt::OpenMode::Input, f));
    ContentsNames.ReDim(0, LastRow, 0, LastColumn);
    ContentsAttributes.ReDim(0, LastRow, 0, LastColumn);
    ChapterCount = 0;
    if (!open) return;

    // Skip the head up to the line that is exactly "#"; a file without one ends here
    // with an empty table.
    bool found_separator = false;
    while (!found_separator) {
        std::string line;
        if (!RT_SKIP(rt::LineInput(f, line))) break;
        found_separator = line == "#";
    }

    if (found_separator) {
        if (auto count = read_count(f)) {
            ChapterCount = *count;
            // A count beyond the table's 51 rows (or below 0) is outside the format: the
            // chapters that fit are read and ChapterCount says how many rows were filled.
            int32_t chapters = std::clamp<int32_t>(*count, 0, LastRow + 1);
            int32_t c = 0;
            bool more = true;
            for (; c < chapters && more; ++c) {
                more =
                    read_text_field(f, ContentsNames(c, 0)) && read_text_field(f, ContentsAttributes(c, 0));
                if (!more) break;
                auto sections = read_count(f);
                if (!sections || *sections < 0 || *sections > LastColumn) {
                    // A section count outside 0..50 (or none) ends the table here.
                    more = false;
                    ++c;
                    break;
                }
                for (int32_t s = 1; s <= *sections && more; ++s)
                    more = read_text_field(f, ContentsNames(c, s)) &&
                           read_text_field(f, ContentsAttributes(c, s));
            }
            if (c != *count) ChapterCount = static_cast<int16_t>(c);
        }
    }
    RT_SKIP(rt::Close(f));
}

namespace shell {

namespace {

bool plain_text(const std::string& s) {
    return std::none_of(s.begin(), s.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; });
}

bool title_line(const std::string& s) {
    return !s.empty() && s.size() <= 255 && plain_text(s);
}

// "name.ext": a name, a dot and three characters, no folder.
bool file_name_line(const std::string& s) {
    return s.size() >= 5 && s.size() <= 255 && s[s.size() - 4] == '.' && plain_text(s) &&
           s.find_first_of("\\/:") == std::string::npos;
}

}  // namespace

MenuHead read_menu_head(std::string& program_title, std::string& program_file_name) {
    int32_t f = 0;
    RT_SKIP(f = rt::FreeFile());
    if (!RT_SKIP(rt::Open(AppPath + "\\menu.dat", rt::OpenMode::Input, f))) return MenuHead::Missing;
    std::string title, file_name;
    const bool has_title = RT_SKIP(rt::LineInput(f, title));
    const bool has_file_name = has_title && RT_SKIP(rt::LineInput(f, file_name));
    RT_SKIP(rt::Close(f));
    const bool title_sound = has_title && title_line(title);
    const bool file_name_sound = has_file_name && file_name_line(file_name);
    if (title_sound) program_title = title;
    if (file_name_sound) program_file_name = file_name;
    return title_sound && file_name_sound ? MenuHead::Read : MenuHead::Damaged;
}

}  // namespace shell
