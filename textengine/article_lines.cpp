#include "textengine/article_lines.h"

#include <algorithm>

#include "textengine/host.h"
#include "textengine/textengine_state.h"

namespace textengine {

std::string_view article_line(int32_t k) {
    int32_t count = TextViewState.LineCount;
    std::string_view text(PageText);
    text = text.substr(0, std::min<size_t>(text.size(), 32767));
    if (k < 0 || k > count) return {};
    // The line being measured has no known end yet.
    if (k == count && !facts().layout_complete) return {};
    auto entry = [](int32_t i) -> int32_t { return LineStarts.contains(i) ? int32_t(LineStarts(i)) : -1; };
    int32_t start = k == count ? facts().last_line_start : entry(k);
    int32_t end = k == count ? int32_t(text.size()) : k + 1 == count ? facts().last_line_start : entry(k + 1);
    if (start < 0 || end < 0 || end <= start || size_t(start) >= text.size()) return {};
    return text.substr(size_t(start), size_t(end - start));
}

bool apply_font_code(forms::PictureBox& pic, char code) {
    const float normal = float(TextFontSize);
    switch (code) {
        case 'f':
        case 'F':
            RT_SKIP(pic.Font.Name = std::string("Symbol"));
            RT_SKIP(pic.Font.Size = pic.Font.Size + 1);
            return true;
        case 'n':
            RT_SKIP(pic.Font.Name = TextFontName);
            RT_SKIP(pic.Font.Size = normal);
            return true;
        case 'H':
            RT_SKIP(pic.Font.Size = normal + 2);
            RT_SKIP(pic.Font.Bold = true);
            RT_SKIP(pic.ForeColor = COLORREF(int32_t(HeadingColor)));
            return true;
        case 'h':
            RT_SKIP(pic.Font.Size = normal);
            RT_SKIP(pic.Font.Bold = false);
            RT_SKIP(pic.ForeColor = COLORREF(int32_t(TextColor)));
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
    ReplayState s;
    s.font.name = TextFontName;
    s.font.size = float(TextFontSize);
    s.fore = COLORREF(int32_t(TextColor));
    return s;
}

void replay_lines(ReplayState& s, int32_t upto, bool links_and_colours) {
    const float normal = float(TextFontSize);
    for (int32_t i = 0; i < upto; ++i) {
        std::string_view line = article_line(i);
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
                    s.font.name = TextFontName;
                    s.font.size = normal;
                    s.symbol = false;
                    break;
                case 'H':
                    s.font.size = normal + 2;
                    s.font.bold = true;
                    s.fore = COLORREF(int32_t(HeadingColor));
                    break;
                case 'h':
                    s.font.size = normal;
                    s.font.bold = false;
                    s.fore = COLORREF(int32_t(TextColor));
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
                        s.fore = COLORREF(int32_t(TextColor));
                    else if (c == 'J') {
                        s.fore = COLORREF(int32_t(JumpColor));
                        s.font.underline = true;
                        // A link that does not close on its line carries its words on.
                        if (line.find("\\j", at) == std::string_view::npos)
                            s.link_text = std::string(line.substr(at));
                    } else if (c == 'j') {
                        s.fore = COLORREF(int32_t(TextColor));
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
