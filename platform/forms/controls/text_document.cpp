#include "platform/forms/controls/text_document.h"

#include <algorithm>
#include <cctype>

#include "platform/gdi/fonts.h"

namespace forms {

int32_t TextDocument::step_back(int32_t at) const {
    if (at <= 0) return 0;
    return at >= 2 && gdi::line_break_at(text_, static_cast<size_t>(at - 2)) == 2 ? at - 2 : at - 1;
}
int32_t TextDocument::step_forward(int32_t at) const {
    if (at >= size()) return size();
    return at + std::max(1, gdi::line_break_at(text_, static_cast<size_t>(at)));
}
bool TextDocument::inside_break(int32_t at) const {
    return at > 0 && at < size() && gdi::line_break_at(text_, static_cast<size_t>(at - 1)) == 2;
}
int32_t TextDocument::line_start(int32_t at) const {
    if (at <= 0) return 0;
    const size_t before = text_.find_last_of("\r\n", static_cast<size_t>(at - 1));
    return before == std::string::npos ? 0 : static_cast<int32_t>(before + 1);
}
int32_t TextDocument::line_end(int32_t at) const {
    const size_t end = text_.find_first_of("\r\n", static_cast<size_t>(std::clamp(at, 0, size())));
    return end == std::string::npos ? size() : static_cast<int32_t>(end);
}
int TextDocument::char_class(int32_t i) const {
    const auto c = static_cast<unsigned char>(text_[static_cast<size_t>(i)]);
    if (std::isalnum(c) || c == '_' || (c >= 0xC0 && c != 0xD7 && c != 0xF7)) return 0;
    if (c == ' ' || c == '\t') return 1;
    if (c == '\r' || c == '\n') return 3;
    return 2;
}
int32_t TextDocument::word_left(int32_t from) const {
    int32_t i = from;
    while (i > 0 && char_class(i - 1) == 1) --i;
    if (i > 0) {
        const int c = char_class(i - 1);
        while (i > 0 && char_class(i - 1) == c) --i;
    }
    return i;
}
int32_t TextDocument::word_right(int32_t from) const {
    const int32_t len = size();
    int32_t i = from;
    if (i < len && char_class(i) != 1) {
        const int c = char_class(i);
        while (i < len && char_class(i) == c) ++i;
    }
    while (i < len && char_class(i) == 1) ++i;
    return i;
}

void TextDocument::assign(std::string text) {
    text_ = std::move(text);
    forget_undo();
}
bool TextDocument::replace(int32_t at, int32_t removed, std::string_view with) {
    if (std::string_view(text_).substr(static_cast<size_t>(at), static_cast<size_t>(removed)) == with)
        return false;
    text_.replace(static_cast<size_t>(at), static_cast<size_t>(removed), with);
    return true;
}
void TextDocument::keep_for_undo(Selection now, bool typing) {
    if (!(typing && typing_) || !undo_) undo_ = Snapshot{text_, now};
    typing_ = typing;
}
std::optional<TextDocument::Selection> TextDocument::undo(Selection now) {
    if (!undo_) return std::nullopt;
    Snapshot back = std::move(*undo_);
    undo_ = Snapshot{std::move(text_), now};
    text_ = std::move(back.text);
    typing_ = false;
    const int32_t len = size();
    return Selection{std::min(back.selection.anchor, len), std::min(back.selection.caret, len)};
}

}  // namespace forms
