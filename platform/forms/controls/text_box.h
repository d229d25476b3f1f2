// The text box: one line, or many lines word-wrapped (or not, under a horizontal scroll
// bar), scrolled to keep the caret in view, with the scroll bars its ScrollBars asks for,
// selection by mouse and keys, the clipboard keys, one step of undo and its own menu.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/forms/control.h"
#include "platform/forms/controls/alignment.h"
#include "platform/forms/controls/scroll_bar.h"
#include "platform/forms/controls/text_document.h"
#include "platform/gdi/fonts.h"

namespace forms {

class TextBox : public Control {
  public:
    TextBox(Form* form, std::string name, int16_t index = -1);
    ~TextBox() override;
    FORMS_PROPERTY(TextBox, std::string, Text);
    FORMS_PROPERTY(TextBox, int32_t, SelStart);
    FORMS_PROPERTY(TextBox, int32_t, SelLength);
    FORMS_PROPERTY(TextBox, std::string, SelText);
    FORMS_PROPERTY(TextBox, bool, MultiLine);
    FORMS_PROPERTY(TextBox, bool, Locked);
    FORMS_PROPERTY(TextBox, int32_t, MaxLength);
    FORMS_PROPERTY(TextBox, int16_t, Alignment);
    FORMS_PROPERTY(TextBox, int16_t, ScrollBars);
    FORMS_PROPERTY(TextBox, std::string, PasswordChar);
    // False: the selection shows also while the box does not have the focus.
    FORMS_PROPERTY(TextBox, bool, HideSelection);
    Event<> Change;

    void key_down(int16_t& key, int16_t shift) override;
    void key_press(int16_t& ascii) override;
    // The caret keys (PgUp, PgDn, End, Home and the arrows), Insert and Delete.
    bool edits_with(int16_t key) const override { return key >= 0x21 && key <= 0x2E && key != 0x2C; }
    // A press puts the caret at the nearest character boundary (Shift: extends the
    // selection to it) and a drag selects, scrolling while the pointer is past an edge; a
    // double click selects the word there and a third click the line. Presses on the
    // scroll bars scroll. The right button opens the box's menu on its release, unless the
    // form's own handlers opened a menu of theirs.
    void mouse_down(int16_t button, int16_t shift, int px, int py) override;
    void mouse_move(int16_t button, int16_t shift, int px, int py) override;
    void mouse_up(int16_t button, int16_t shift, int px, int py) override;
    void double_click(int16_t button, int16_t shift, int px, int py) override;
    bool mouse_wheel(int delta) override;
    void on_focus_lost() override;
    void paint(HDC hdc) override;
    void reset() override;
    void copy_design_from(const Control& other) override;

    // The editing commands of the keys and the menu. Those that change the text do nothing
    // in a Locked box; a PasswordChar box copies nothing.
    void cut();
    void copy();
    void paste();
    void undo();
    void select_all();
    void delete_selection();
    bool can_undo() const { return doc_.can_undo() && !locked_; }
    // The letters typed or pasted since the text was set that Windows-1252, the text's
    // character set, has no place for: each went in as "?". The owner tells the reader and
    // forgets them.
    int32_t letters_replaced() const { return letters_replaced_; }
    void forget_letters_replaced() { letters_replaced_ = 0; }
    // The first line shown and how far the text is scrolled to the left (pixels).
    int32_t top_line() const {
        layout();
        return top_;
    }
    int left_offset() const { return left_px_; }
    // The number of lines the text takes in the box as it is now.
    int32_t line_count() const;
    // One step of a held scroll-bar part, or of the scrolling while a drag selects past an
    // edge (the repeat timer calls it).
    void repeat();

  private:
    // The area that shows the text and where the bars lie (pixels inside the border).
    bool shows_bar(bool vertical) const;
    RECT text_area() const;
    RECT bar_rect(bool vertical) const;
    // The range, page and position of a bar's steps: lines down, pixels across.
    struct BarSteps {
        int range = 0, page = 1, pos = 0, small = 1;
    };
    BarSteps bar_steps(bool vertical) const;
    void scroll_to(bool vertical, int pos);
    void bar_press(bool vertical, int at);
    void stop_repeat();

    // Replaces the selection as the user's edit: kept for undo (a run of typing, and of
    // Backspace and Delete among it, as one), refused beyond MaxLength, the caret after the
    // new text, scrolled into view. False when nothing went in.
    bool edit(const std::string& with, bool typing = false);
    void replace_selection(const std::string& with);
    // Moves the caret; with `extend` the selection's other end stays.
    void move_caret(int32_t to, bool extend);
    // The view scrolled so that the caret shows; true when it moved (and is painted whole).
    bool scroll_to_caret();
    // Paints again the rows of the text from `first` to `last`, as far as they show: an
    // edit or a move of the caret paints only the lines it changed.
    void invalidate_rows(int32_t first, int32_t last);
    // Paints again what changed since the selection ran from `anchor` to `caret`.
    void invalidate_selection_since(int32_t anchor, int32_t caret);
    int32_t sel_start() const { return std::min(anchor_, caret_); }
    int32_t sel_end() const { return std::max(anchor_, caret_); }
    // The user selected: X programs offer the selection as the PRIMARY one.
    void offer_selection() const;
    // The lines the text shows in, kept from one query to the next: laid out again after an
    // edit from the edited line until the old lines go on unchanged. Each keeps its width,
    // and a long one the widths of its pieces of about kPiece bytes, so that a place on it
    // is measured from the piece it lies in, and an edit measures again only its piece.
    static constexpr int32_t kPiece = 512;
    struct Piece {
        int32_t length = 0;
        int width = 0;
    };
    struct Row {
        int32_t start = 0, length = 0;
        int width = 0;
        std::vector<Piece> pieces;  // none for a line of at most 2 kPiece bytes
    };
    struct Layout {
        bool valid = false;
        // What the lines were laid out for: the font, the width words wrap at (-1: one line
        // per line of the text), one line or many, the PasswordChar.
        const gdi::FontInstance* font = nullptr;
        int wrap = -1;
        bool multi_line = false;
        char secret = 0;
        std::vector<Row> rows;
        int widest = 0;
        // Changed since: the text from `from` to `to` (as it is now), `delta` bytes longer.
        bool changed = true;
        int32_t from = 0, to = 0, delta = 0;
        // The lines the last layout made anew, whether their number changed and whether
        // the widest line's width did.
        int32_t redone_first = 0, redone_last = -1;
        bool rows_moved = true, widest_changed = true;
        std::string password;  // the text as shown under a PasswordChar
    };
    // The lines as they are now, and the view settled on them.
    const Layout& layout() const;
    // The lines laid out again as far as they changed; `first_shown` the character shown
    // first when they were laid out anew (else left as it is).
    const Layout& lay_out(int32_t& first_shown) const;
    void text_changed(int32_t at, int32_t removed, int32_t inserted);
    void relayout_all();
    // The row's width and pieces; those of `old` (the row as it was, or null) that the
    // change left as they were are kept.
    void measure_row(Row& row, const Row* old) const;
    // The text as shown (PasswordChar) and where a line begins across the box (pixels
    // inside the border, before scrolling).
    std::string_view shown() const;
    int line_left(const Row& line) const;
    // Where a line `width` pixels wide begins across the box.
    int line_left_of_width(int width) const;
    // The width of a line's text before `index`.
    int width_before(const Row& line, int32_t index) const;
    int32_t row_of(int32_t index) const;
    static int32_t row_in(const std::vector<Row>& rows, int32_t index);
    int rows_shown() const;
    // The character boundary nearest a point of the box (pixels of the control), or with
    // `boundary` false the character there (the line's end past its last one).
    int32_t index_at(int px, int py, bool boundary) const;
    // The boundary in `line` nearest `x` (pixels inside the border, before scrolling).
    int32_t index_in_row(const Row& line, int x, bool boundary) const;
    int x_in_row(const Row& line, int32_t index) const;
    void select(int32_t start, int32_t end);
    void show_menu(int px, int py);
    // The last double click, so that a third press there selects the line.
    uint32_t double_click_time_ = 0;
    POINT double_click_at_{-1000, -1000};
    bool in_double_click_ = false;
    // The text, its line-break rule and its undo; the rest is the view of it.
    TextDocument doc_;
    mutable Layout layout_;
    // The selection runs from the anchor to the caret (either way round).
    int32_t anchor_ = 0, caret_ = 0;
    bool multi_line_ = false, locked_ = false, hide_selection_ = true;
    int32_t max_length_ = 0;
    int16_t alignment_ = vbLeftJustify, scroll_bars_ = 0;
    std::string password_char_;
    // The view: the first line shown and the pixels scrolled off at the left.
    // Settled on the lines each time they are laid out.
    mutable int32_t top_ = 0;
    int left_px_ = 0;
    // Up and Down keep to where the caret was across the box (-1: where it is).
    int goal_x_ = -1;
    // The mouse: selecting by a drag, or holding a part of a bar (or dragging its thumb).
    bool selecting_ = false;
    POINT pointer_{0, 0};
    int bar_held_ = 0;  // 0 none, 1 the vertical bar, 2 the horizontal one
    std::optional<ScrollBarPart> held_part_;
    int held_at_ = 0, grab_ = 0;
    bool thumb_drag_ = false;
    uintptr_t repeat_timer_ = 0;
    // The letters typed or pasted so far that went in as "?".
    int32_t letters_replaced_ = 0;
    // Menus opened by the form's handlers since the right button went down.
    unsigned menus_at_press_ = 0;
};

}  // namespace forms
