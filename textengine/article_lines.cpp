#include "textengine/article_lines.h"

#include <algorithm>

#include "textengine/host.h"
#include "textengine/textengine_state.h"

namespace textengine {

LineSource article_source() {
    LineSource src;
    std::string_view text(PageText);
    src.text = text.substr(0, std::min<size_t>(text.size(), 32767));
    src.starts = &LineStarts;
    src.count = TextViewState.LineCount;
    src.last_start = facts().last_line_start;
    src.complete = facts().layout_complete;
    return src;
}

TextLook article_look() {
    return TextLook{TextFontName, TextFontSize, COLORREF(int32_t(TextColor)), COLORREF(int32_t(HeadingColor)),
                    COLORREF(int32_t(JumpColor))};
}

std::string_view source_line(const LineSource& src, int32_t k) {
    const int32_t count = src.count;
    std::string_view text = src.text;
    if (k < 0 || k > count || !src.starts) return {};
    // The line being measured has no known end yet.
    if (k == count && !src.complete) return {};
    const rt::Array<rt::Integer>& starts = *src.starts;
    auto entry = [&](int32_t i) -> int32_t { return starts.contains(i) ? int32_t(starts(i)) : -1; };
    int32_t start = k == count ? src.last_start : entry(k);
    int32_t end = k == count ? int32_t(text.size()) : k + 1 == count ? src.last_start : entry(k + 1);
    if (start < 0 || end < 0 || end <= start || size_t(start) >= text.size()) return {};
    return text.substr(size_t(start), std::min(size_t(end - start), text.size() - size_t(start)));
}

std::string_view article_line(int32_t k) {
    return source_line(article_source(), k);
}

bool apply_font_code(forms::PictureBox& pic, char code) {
    return apply_font_code(pic, code, article_look());
}

bool apply_font_code(forms::PictureBox& pic, char code, const TextLook& look) {
    const float normal = float(look.font_size);
    switch (code) {
        case 'f':
        case 'F':
            RT_SKIP(pic.Font.Name = std::string("Symbol"));
            RT_SKIP(pic.Font.Size = pic.Font.Size + 1);
            return true;
        case 'n':
            RT_SKIP(pic.Font.Name = look.font_name);
            RT_SKIP(pic.Font.Size = normal);
            return true;
        case 'H':
            RT_SKIP(pic.Font.Size = normal + 2);
            RT_SKIP(pic.Font.Bold = true);
            RT_SKIP(pic.ForeColor = look.heading);
            return true;
        case 'h':
            RT_SKIP(pic.Font.Size = normal);
            RT_SKIP(pic.Font.Bold = false);
            RT_SKIP(pic.ForeColor = look.text);
            return true;
        case 'B':
            RT_SKIP(pic.Font.Bold = true);
            return true;
        case 'b':
            RT_SKIP(pic.Font.Bold = false);
            return true;
        case 'I':
            RT_SKIP(pic.Font.Italic = true);
            return true;
        case 'i':
            RT_SKIP(pic.Font.Italic = false);
            return true;
        case 'U':
        case 'D':
            RT_SKIP(pic.Font.Size = normal - 2);
            return true;
        case 'u':
        case 'd':
            RT_SKIP(pic.Font.Size = normal);
            return true;
        default:
            return false;
    }
}

ReplayState normal_replay_state() {
    return normal_replay_state(article_look());
}

ReplayState normal_replay_state(const TextLook& look) {
    ReplayState s;
    s.font.name = look.font_name;
    s.font.size = float(look.font_size);
    s.fore = look.text;
    return s;
}

void replay_lines(ReplayState& s, int32_t upto, bool links_and_colours) {
    replay_lines(s, article_source(), article_look(), upto, links_and_colours);
}

void replay_lines(ReplayState& s, const LineSource& source, const TextLook& look, int32_t upto,
                  bool links_and_colours) {
    const float normal = float(look.font_size);
    for (int32_t i = 0; i < upto; ++i) {
        std::string_view line = source_line(source, i);
        bool no_code = true;
        size_t at = 0;
        for (;;) {
            size_t b = line.find('\\', at);
            if (b == std::string_view::npos || b + 1 >= line.size()) break;  // a lone backslash ends the line
            no_code = false;
            char c = line[b + 1];
            s.last_code = c;
            at = b + 2;
            switch (c) {
                case 'f':
                case 'F':
                    s.font.name = "Symbol";
                    s.font.size = normal + 1;
                    s.symbol = true;
                    break;
                case 'n':
                    s.font.name = look.font_name;
                    s.font.size = normal;
                    s.symbol = false;
                    break;
                case 'H':
                    s.font.size = normal + 2;
                    s.font.bold = true;
                    s.fore = look.heading;
                    break;
                case 'h':
                    s.font.size = normal;
                    s.font.bold = false;
                    s.fore = look.text;
                    break;
                case 'B':
                    s.font.bold = true;
                    break;
                case 'b':
                    s.font.bold = false;
                    break;
                case 'I':
                    s.font.italic = true;
                    break;
                case 'i':
                    s.font.italic = false;
                    break;
                case 'U':
                    s.font.size = normal - 2;
                    s.superscript = true;
                    break;
                case 'u':
                    s.font.size = normal;
                    s.superscript = false;
                    break;
                case 'D':
                    s.font.size = normal - 2;
                    s.subscript = true;
                    break;
                case 'd':
                    s.font.size = normal;
                    s.subscript = false;
                    break;
                default:
                    if (!links_and_colours) break;
                    if (c == '1' || c == '2')
                        s.fore = 0x0000FF;
                    else if (c == 'c' || c == '0')
                        s.fore = look.text;
                    else if (c == 'J') {
                        s.fore = look.jump;
                        s.font.underline = true;
                        // A link that does not close on its line carries its words on.
                        if (line.find("\\j", at) == std::string_view::npos)
                            s.link_text = std::string(line.substr(at));
                    } else if (c == 'j') {
                        s.fore = look.text;
                        s.font.underline = false;
                        s.link_text.clear();
                    }
                    break;
            }
        }
        if (links_and_colours && no_code && !s.link_text.empty()) s.link_text += line;
    }
}

}  // namespace textengine
