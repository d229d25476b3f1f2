// The text preparation: the page's marked-up text rewritten into the print codes, the shown
// table as mark-up lines, and the characters the loop walks. Texts of any length are
// prepared whole.
#include <array>
#include <cctype>

#include "charts/charts.h"
#include "charts/charts_state.h"
#include "platform/runtime/error.h"
#include "printing/page_print.h"
#include "printing/printing_state.h"
#include "projects/projects_state.h"
#include "viewer/viewer_state.h"

namespace {

// The seventeen colours of the text, in the order of the print colour letters.
constexpr std::array<const char*, 17> kColourValues = {
    "000000", "FF0000", "FFFF00", "00FF00", "FF00FF", "0000C0", "0000FF", "00FFFF", "FFFFFF",
    "800000", "808000", "008000", "800080", "000080", "008080", "808080", "C0C0C0"};
constexpr std::array<char, 17> kColourLetters = {'a', 'd', 'e', 'f', 'g', 'j', 'k', 'l', 'm',
                                                 'n', 'o', 'q', 'r', 's', 't', 'u', 'v'};

bool is_hex_digit(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// "\C" and six hexadecimal digits that are none of the seventeen colours are dropped, so
// their digits never print.
std::string drop_unknown_colours(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, 2, "\\C") == 0 && i + 8 <= text.size()) {
            const std::string value = text.substr(i + 2, 6);
            bool hex = true;
            for (char c : value) hex = hex && is_hex_digit(c);
            bool known = false;
            for (const char* v : kColourValues) known = known || value == v;
            if (hex && !known) {
                i += 8;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

// Every "\K" ... "\k" link target is dropped, as the screen hides it; an unclosed "\K" loses
// only its code.
std::string drop_link_targets(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, 2, "\\K") == 0) {
            const size_t close = text.find("\\k", i + 2);
            i = close == std::string::npos ? i + 2 : close + 2;
            continue;
        }
        out += text[i++];
    }
    return out;
}

// Keeps the first (or last) n characters when n is not negative; else the text stays.
void keep_first(std::string& text, int64_t n) {
    if (n >= 0 && static_cast<size_t>(n) <= text.size()) text.resize(static_cast<size_t>(n));
}
void keep_last(std::string& text, int64_t n) {
    if (n >= 0 && static_cast<size_t>(n) <= text.size()) text.erase(0, text.size() - static_cast<size_t>(n));
}

}  // namespace

std::string printing::replace_every(std::string_view text, std::string_view find,
                                    std::string_view replacement) {
    if (find.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    size_t from = 0;
    for (size_t at = text.find(find); at != std::string_view::npos; at = text.find(find, from)) {
        out.append(text, from, at - from).append(replacement);
        from = at + find.size();
    }
    return out.append(text.substr(from));
}

void PREPARE_PRINT_TEXT() {
    using printing::replace_every;
    std::string text = PageText;
    // The codes of in-text sub-headings go; their words stay.
    text = replace_every(text, "\\U\\B\\C0000FF", "");
    text = replace_every(text, "\\c\\u\\b", "");
    // The closing hint line and its "\p", then "\H", the heading and "\h\b\p".
    if (!PageFooter.empty()) keep_first(text, int64_t(text.size()) - int64_t(PageFooter.size()) - 2);
    keep_last(text, int64_t(text.size()) - int64_t(PageHeading.size()) - 8);
    if (ProjectPrinting == -1 && KeepTextShown == 0) {
        WorkText.clear();
        return;
    }
    // Colours: left out (0), printed in their colours (1), or underlined (2). A "\C" code of
    // another value is dropped in every mode.
    text = drop_unknown_colours(text);
    switch (PrintHighlightMode.value()) {
        case 1:
            for (size_t n = 0; n < kColourValues.size(); ++n)
                text = replace_every(text, std::string("\\C") + kColourValues[n],
                                     std::string("\\C") + kColourLetters[n]);
            break;
        case 2:
            text = replace_every(text, "\\c", std::string("\\") + printing::kUnderlineOff);
            for (const char* v : kColourValues)
                text =
                    replace_every(text, std::string("\\C") + v, std::string("\\") + printing::kUnderlineOn);
            break;
        default:
            text = replace_every(text, "\\c", "");
            for (const char* v : kColourValues) text = replace_every(text, std::string("\\C") + v, "");
            break;
    }
    // Links print in italics, headings in bold; paragraphs become line ends; the
    // non-breaking blank becomes a blank.
    text = replace_every(text, "\\J", "\\I");
    text = replace_every(text, "\\j", "\\i");
    text = replace_every(text, "\\H", "\\B");
    text = replace_every(text, "\\h", "\\b");
    text = replace_every(text, "\\p", "\r\n");
    text = replace_every(text, "\xBF", " ");
    WorkText = drop_link_targets(text);
}

void TABLE_TO_MARKUP() {
    // No table on show (the page's own could not be read): no rows, not the empty rows of
    // the last table's size.
    if (!TableCells.dimensioned()) return;
    const int32_t columns = std::clamp<int32_t>(TableColumnCount.value(), 0, 26);
    const int32_t last_row = std::clamp<int32_t>(TableRowCount.value() - 2, 0, 1000);
    std::string separators;
    for (int32_t c = 0; c + 1 < columns; ++c) separators += ", ";
    for (int32_t r = 0; r <= last_row; ++r) {
        for (int32_t c = 0; c < columns; ++c) {
            std::string cell;
            RT_SKIP(cell = TableCells(r, c));
            if (!cell.empty()) TableMarkupText += (r == 0 ? "\\B" : "") + cell + "\\b\\i\\n\\c";
            if (c != columns - 1) TableMarkupText += ", ";
        }
        if (!separators.empty() && TableMarkupText.size() >= separators.size() &&
            TableMarkupText.ends_with(separators))
            TableMarkupText.resize(TableMarkupText.size() - separators.size());
        TableMarkupText += "\r\n";
    }
}

void printing::prepare_print_characters() {
    if (!WorkText.starts_with("  ")) WorkText = "  " + WorkText;
    WorkText = replace_every(WorkText, "\\p", "\n\r  ");
    PrintCharacters.assign(WorkText.begin(), WorkText.end());
}
