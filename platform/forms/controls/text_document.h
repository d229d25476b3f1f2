// The text a text box edits, apart from how the box shows it: the text, the one rule by
// which the caret and the deleting keys step over a line break, and the box's one step of
// undo.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace forms {

class TextDocument {
  public:
    // The selection runs from the anchor to the caret (either way round).
    struct Selection {
        int32_t anchor = 0, caret = 0;
    };

    const std::string& text() const { return text_; }
    int32_t size() const { return static_cast<int32_t>(text_.size()); }
    char at(int32_t i) const { return text_[static_cast<size_t>(i)]; }

    // The boundaries one step before and after `at`: a CR LF is one step, a CR or an LF
    // alone one, as every other character.
    int32_t step_back(int32_t at) const;
    int32_t step_forward(int32_t at) const;
    // Whether `at` lies between the CR and the LF of a line break (no caret stands there).
    bool inside_break(int32_t at) const;
    // The line of the text (between its line breaks) that holds `at`.
    int32_t line_start(int32_t at) const;
    int32_t line_end(int32_t at) const;
    // The word, run of blanks or run of other characters before and after `at`, as Ctrl
    // with Left and Right take them.
    int32_t word_left(int32_t at) const;
    int32_t word_right(int32_t at) const;
    // What a double click and Ctrl with the arrows take together: a word (0), a run of
    // blanks (1), one other character (2, a run for the arrows), a line break (3).
    int char_class(int32_t i) const;

    // A new text: nothing of the old one to go back to.
    void assign(std::string text);
    // Replaces `removed` bytes at `at` with `with`, in time linear in their lengths and in
    // the text after them (no more); false when that left the text as it was.
    bool replace(int32_t at, int32_t removed, std::string_view with);

    // Before an edit of the user's: the text and selection kept for undo, unless the edit
    // is `typing` that goes on a run of typing (Backspace and Delete among it), which is
    // undone as one with the text from before its first key.
    void keep_for_undo(Selection now, bool typing);
    // The caret moved or the text was set: the next key starts a run of its own.
    void end_typing() { typing_ = false; }
    bool can_undo() const { return undo_.has_value(); }
    // Back to the text before the last edit (a second undo goes forth again): the
    // selection to restore, or none when there is nothing to undo.
    std::optional<Selection> undo(Selection now);
    void forget_undo() {
        undo_.reset();
        typing_ = false;
    }

  private:
    std::string text_;
    struct Snapshot {
        std::string text;
        Selection selection;
    };
    std::optional<Snapshot> undo_;
    bool typing_ = false;
};

}  // namespace forms
