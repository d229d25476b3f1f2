// The intrinsic controls of the run time and the 3-D controls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/canvas.h"
#include "platform/forms/control.h"

namespace forms {

// Alignment of captions and texts.
inline constexpr int16_t vbLeftJustify = 0, vbRightJustify = 1, vbCenter = 2;
// CheckBox values.
inline constexpr int16_t vbUnchecked = 0, vbChecked = 1, vbGrayed = 2;

// ---- Label -----------------------------------------------------------------------------
// Windowless: drawn by its container. Setting Caption raises Change when it changes.
class Label : public Control {
  public:
    Label(Form* form, std::string name, int16_t index = -1);
    FORMS_PROPERTY(Label, std::string, Caption);
    FORMS_PROPERTY(Label, int16_t, Alignment);
    FORMS_PROPERTY(Label, bool, AutoSize);
    FORMS_PROPERTY(Label, int16_t, BackStyle);  // 0 transparent, 1 opaque
    FORMS_PROPERTY(Label, bool, WordWrap);
    Event<> Change;

    bool windowless() const override { return true; }
    bool can_take_focus() const override { return false; }
    void paint(HDC hdc) override;
    void reset() override;
    void copy_design_from(const Control& other) override;

  protected:
    // A label that sizes itself to its text does so again in its new font.
    void on_font_changed() override;

  private:
    void fit_to_text();
    std::string caption_;
    int16_t alignment_ = vbLeftJustify;
    bool auto_size_ = false;
    int16_t back_style_ = 1;
    bool word_wrap_ = false;
};

// ---- TextBox ---------------------------------------------------------------------------
class TextBox : public Control {
  public:
    TextBox(Form* form, std::string name, int16_t index = -1);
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
    Event<> Change;

    void key_down(int16_t& key, int16_t shift) override;
    void key_press(int16_t& ascii) override;
    void mouse_down(int16_t button, int16_t shift, int px, int py) override;
    void paint(HDC hdc) override;
    void reset() override;
    void copy_design_from(const Control& other) override;

  private:
    void replace_selection(const std::string& with);
    std::string text_;
    int32_t sel_start_ = 0, sel_length_ = 0;
    bool multi_line_ = false, locked_ = false;
    int32_t max_length_ = 0;
    int16_t alignment_ = vbLeftJustify, scroll_bars_ = 0;
    std::string password_char_;
};

// ---- ListBox and ComboBox ----------------------------------------------------------------
// The item logic the two share: sorted insertion, ListIndex with Click when it changes,
// ItemData, TopIndex.
class ListItems {
  public:
    virtual ~ListItems() = default;
    void add_item(const std::string& item, int32_t index);  // index < 0: at the end / sorted
    void remove_item(int32_t index);
    void clear_items();
    int32_t count() const { return static_cast<int32_t>(items_.size()); }
    const std::string& item(int32_t i) const;  // "" out of range
    void set_item(int32_t i, const std::string& text);
    int32_t item_data(int32_t i) const;
    void set_item_data(int32_t i, int32_t data);
    int32_t list_index() const { return list_index_; }
    // Selects an entry (-1 = none); a value out of range raises 380. Raises the owner's
    // Click (through selection_changed) only when the selection changes.
    void select(int32_t index);
    int32_t top_index() const { return top_index_; }
    void set_top_index(int32_t i);
    int32_t new_index() const { return new_index_; }
    bool sorted_ = false;

  protected:
    virtual void selection_changed() = 0;
    virtual void items_changed() {}
    void reset_items();

    struct Entry {
        std::string text;
        int32_t data = 0;
        bool checked = false;
    };
    std::vector<Entry> items_;
    int32_t list_index_ = -1;
    int32_t top_index_ = 0;
    int32_t new_index_ = -1;
};

class ListBox;
class ComboBox;

// List(i) read and written like an array element.
template <class Owner>
class ListEntryRef {
  public:
    ListEntryRef(Owner* o, int32_t i) : o_(o), i_(i) {}
    operator std::string() const { return o_->item(i_); }  // NOLINT
    ListEntryRef& operator=(const std::string& s) {
        o_->set_item(i_, s);
        return *this;
    }
    friend bool operator==(const ListEntryRef& r, std::string_view s) { return r.o_->item(r.i_) == s; }

  private:
    Owner* o_;
    int32_t i_;
};
template <class Owner>
class ItemDataRef {
  public:
    ItemDataRef(Owner* o, int32_t i) : o_(o), i_(i) {}
    operator int32_t() const { return o_->item_data(i_); }  // NOLINT
    ItemDataRef& operator=(int32_t v) {
        o_->set_item_data(i_, v);
        return *this;
    }

  private:
    Owner* o_;
    int32_t i_;
};

class ListBox : public Control, public ListItems {
  public:
    ListBox(Form* form, std::string name, int16_t index = -1);
    void AddItem(const std::string& item, int32_t index = -1) { add_item(item, index); }
    void RemoveItem(int32_t index) { remove_item(index); }
    void Clear() { clear_items(); }
    ListEntryRef<ListItems> List(int32_t i) { return {this, i}; }
    ItemDataRef<ListItems> ItemData(int32_t i) { return {this, i}; }
    FORMS_READONLY(ListBox, int32_t, ListCount);
    FORMS_PROPERTY(ListBox, int32_t, ListIndex);
    FORMS_PROPERTY(ListBox, int32_t, TopIndex);
    FORMS_READONLY(ListBox, int32_t, NewIndex);
    FORMS_READONLY(ListBox, std::string, Text);
    FORMS_PROPERTY(ListBox, bool, Sorted);
    FORMS_PROPERTY(ListBox, int16_t, Style);

    void mouse_down(int16_t button, int16_t shift, int px, int py) override;
    void key_down(int16_t& key, int16_t shift) override;
    void paint(HDC hdc) override;
    void reset() override;
    void copy_design_from(const Control& other) override;
    int item_height_pixels() const;
    int visible_rows() const;

  protected:
    void selection_changed() override;
    void items_changed() override { invalidate(); }
    int16_t style_ = 0;
};

class ComboBox : public Control, public ListItems {
  public:
    ComboBox(Form* form, std::string name, int16_t index = -1);
    void AddItem(const std::string& item, int32_t index = -1) { add_item(item, index); }
    void RemoveItem(int32_t index) { remove_item(index); }
    void Clear();
    ListEntryRef<ListItems> List(int32_t i) { return {this, i}; }
    ItemDataRef<ListItems> ItemData(int32_t i) { return {this, i}; }
    FORMS_READONLY(ComboBox, int32_t, ListCount);
    FORMS_PROPERTY(ComboBox, int32_t, ListIndex);
    FORMS_PROPERTY(ComboBox, int32_t, TopIndex);
    FORMS_READONLY(ComboBox, int32_t, NewIndex);
    FORMS_PROPERTY(ComboBox, std::string, Text);
    FORMS_PROPERTY(ComboBox, bool, Sorted);
    FORMS_PROPERTY(ComboBox, int16_t, Style);  // 0 drop-down combo, 1 simple, 2 drop-down list
    Event<> Change;
    Event<> DropDown;

    void key_down(int16_t& key, int16_t shift) override;
    void key_press(int16_t& ascii) override;
    void paint(HDC hdc) override;
    void reset() override;
    void copy_design_from(const Control& other) override;

  protected:
    void selection_changed() override;
    std::string text_;
    int16_t style_ = 0;
};

// ---- PictureBox ------------------------------------------------------------------------
class PictureBox : public Control, public Canvas {
  public:
    PictureBox(Form* form, std::string name, int16_t index = -1);
    FORMS_PROPERTY(PictureBox, bool, AutoSize);
    FORMS_PROPERTY(PictureBox, int16_t, Appearance);
    Event<> Resize;
    Event<> Paint;

    bool is_container() const override { return true; }
    bool keeps_drawing() const override { return persistent_surface() != nullptr; }
    void paint(HDC hdc) override;
    const Widget& mouse_scale() const override { return *this; }
    SIZE client_pixels() const override;
    int border_pixels() const override;
    void reset() override;
    void copy_design_from(const Control& other) override;

  protected:
    void on_geometry_changed() override;
    void on_look_changed() override;
    // Setting BackColor erases the drawing to the new colour; ForeColor and the font only
    // apply to what is drawn next: the drawing stays, and nothing is repainted.
    void on_back_color_changed() override { canvas_back_color_changed(); }
    void on_fore_color_changed() override {}
    void on_font_changed() override {}
    void canvas_changed() override { invalidate(); }
    HDC window_dc() override;
    void release_window_dc(HDC) override;
    HDC own_window_dc() override;

  private:
    bool auto_size_ = false;
    int16_t appearance_ = 1;
};

// ---- Image and Shape (windowless) -------------------------------------------------------
class Image : public Control {
  public:
    Image(Form* form, std::string name, int16_t index = -1);
    FORMS_PROPERTY(Image, HBITMAP, Picture);
    FORMS_PROPERTY(Image, bool, Stretch);
    bool windowless() const override { return true; }
    bool can_take_focus() const override { return false; }
    void paint(HDC hdc) override;
    void reset() override;
    void copy_design_from(const Control& other) override;

  private:
    HBITMAP picture_ = nullptr;
    bool stretch_ = false;
};

// Shape kinds.
inline constexpr int16_t vbShapeRectangle = 0, vbShapeSquare = 1, vbShapeOval = 2, vbShapeCircle = 3,
                         vbShapeRoundedRectangle = 4, vbShapeRoundedSquare = 5;

class Shape : public Control {
  public:
    Shape(Form* form, std::string name, int16_t index = -1);
    FORMS_PROPERTY(Shape, int16_t, Kind);  // the Shape property
    FORMS_PROPERTY(Shape, COLORREF, BorderColor);
    FORMS_PROPERTY(Shape, int16_t, BorderWidth);
    FORMS_PROPERTY(Shape, COLORREF, FillColor);
    FORMS_PROPERTY(Shape, int16_t, FillStyle);
    FORMS_PROPERTY(Shape, int16_t, BackStyle);
    bool windowless() const override { return true; }
    bool takes_mouse() const override { return false; }
    bool can_take_focus() const override { return false; }
    void paint(HDC hdc) override;
    void reset() override;
    void copy_design_from(const Control& other) override;

  private:
    int16_t kind_ = vbShapeRectangle;
    COLORREF border_color_ = 0x80000008;
    int16_t border_width_ = 1;
    COLORREF fill_color_ = 0;
    int16_t fill_style_ = 1;
    int16_t back_style_ = 0;
};

// ---- Timer -----------------------------------------------------------------------------
// Ticks every Interval ms while Enabled and Interval > 0 (on the window layer's timers).
class Timer : public Control {
  public:
    Timer(Form* form, std::string name, int16_t index = -1);
    ~Timer() override;
    FORMS_PROPERTY(Timer, int32_t, Interval);
    Event<> Tick;  // the Timer event: `Timer1.Tick = [this] { Timer1_Timer(); };`

    bool invisible_at_run_time() const override { return true; }
    bool windowless() const override { return true; }
    bool can_take_focus() const override { return false; }
    void reset() override;
    void copy_design_from(const Control& other) override;
    // Runs the Timer event once (the timer service calls this). A tick that comes while
    // the handler still runs (it pumps events) is dropped, so the handler is never
    // entered twice; the interval may be changed inside the handler.
    void fire();
    bool running() const { return timer_id_ != 0; }
    bool firing() const { return firing_; }

  protected:
    void on_enabled_changed() override;

  private:
    friend class Form;
    void restart();
    void stop();
    int32_t interval_ = 0;
    uintptr_t timer_id_ = 0;
    bool firing_ = false;
};

// ---- Scroll bars -------------------------------------------------------------------------
class ScrollBar : public Control {
  public:
    ScrollBar(Form* form, std::string name, int16_t index, bool vertical);
    FORMS_PROPERTY(ScrollBar, int16_t, Min);
    FORMS_PROPERTY(ScrollBar, int16_t, Max);
    FORMS_PROPERTY(ScrollBar, int16_t, Value);
    FORMS_PROPERTY(ScrollBar, int16_t, SmallChange);
    FORMS_PROPERTY(ScrollBar, int16_t, LargeChange);
    Event<> Change;
    Event<> Scroll;

    bool vertical() const { return vertical_; }
    // The user's actions: arrows (±SmallChange), the track (±LargeChange), dragging the
    // thumb (Scroll while dragging, Change at the end). Values stay inside Min..Max.
    void step(int direction, bool large);
    void drag_to(int16_t value, bool final);
    void mouse_down(int16_t button, int16_t shift, int px, int py) override;
    void mouse_move(int16_t button, int16_t shift, int px, int py) override;
    void mouse_up(int16_t button, int16_t shift, int px, int py) override;
    void key_down(int16_t& key, int16_t shift) override;
    void paint(HDC hdc) override;
    void reset() override;
    void copy_design_from(const Control& other) override;
    // Thumb geometry in pixels along the bar: {start, length}.
    std::pair<int, int> thumb() const;

  private:
    bool in_range(int32_t v) const;
    int16_t clamp(int32_t v) const;
    void set_value_internal(int16_t v, bool scroll_event);
    int arrow_pixels() const;
    bool vertical_;
    int16_t min_ = 0, max_ = 32767, value_ = 0, small_ = 1, large_ = 1;
    bool dragging_ = false;
    int drag_offset_ = 0;
};

// The face of a scroll bar in `r` (pixels of hdc): the track, a raised button with an arrow
// at each end, `arrow` pixels long, and the raised thumb, `thumb_length` pixels long and
// `thumb_start` pixels from the bar's start (no thumb on a disabled bar).
void paint_scroll_bar_face(HDC hdc, RECT r, bool vertical, int arrow, int thumb_start, int thumb_length,
                           bool enabled);

class HScrollBar : public ScrollBar {
  public:
    HScrollBar(Form* form, std::string name, int16_t index = -1)
        : ScrollBar(form, std::move(name), index, false) {}
};
class VScrollBar : public ScrollBar {
  public:
    VScrollBar(Form* form, std::string name, int16_t index = -1)
        : ScrollBar(form, std::move(name), index, true) {}
};

// ---- Buttons ----------------------------------------------------------------------------
// A push button: a click is a press and release over it, the space bar, or Enter /
// Escape for the Default / Cancel button. SSCommand adds a face picture.
class CommandButton : public Control {
  public:
    CommandButton(Form* form, std::string name, int16_t index = -1);
    FORMS_PROPERTY(CommandButton, std::string, Caption);
    FORMS_PROPERTY(CommandButton, bool, Default);
    FORMS_PROPERTY(CommandButton, bool, Cancel);
    FORMS_PROPERTY(CommandButton, HBITMAP, Picture);
    // Setting Value True clicks the button from code.
    FORMS_PROPERTY(CommandButton, bool, Value);

    void mouse_down(int16_t button, int16_t shift, int px, int py) override;
    void mouse_up(int16_t button, int16_t shift, int px, int py) override;
    void key_press(int16_t& ascii) override;
    void paint(HDC hdc) override;
    void reset() override;
    void copy_design_from(const Control& other) override;
    bool pressed() const { return pressed_; }

  protected:
    std::string caption_;
    bool default_ = false, cancel_ = false, pressed_ = false;
    HBITMAP picture_ = nullptr;
};

class SSCommand : public CommandButton {
  public:
    SSCommand(Form* form, std::string name, int16_t index = -1);
    FORMS_PROPERTY(SSCommand, int16_t, BevelWidth);
    FORMS_PROPERTY(SSCommand, int16_t, Font3D);
    FORMS_PROPERTY(SSCommand, bool, AutoSize);
    // The latched pressed state (dispatch identifier 9): drawn sunken while True and read
    // back as set; it raises no Click, unlike Value.
    FORMS_PROPERTY(SSCommand, bool, Down);
    // The outline (dispatch identifier 8): 1 draws the raised outline, 0 none.
    FORMS_PROPERTY(SSCommand, int16_t, Outline);
    void paint(HDC hdc) override;
    void reset() override;

  private:
    int16_t bevel_width_ = 2, font3d_ = 0, outline_ = 1;
    bool auto_size_ = false, down_ = false;
};

class CheckBox : public Control {
  public:
    CheckBox(Form* form, std::string name, int16_t index = -1);
    FORMS_PROPERTY(CheckBox, std::string, Caption);
    FORMS_PROPERTY(CheckBox, int16_t, Value);  // 0, 1, 2; Click when it changes
    FORMS_PROPERTY(CheckBox, int16_t, Alignment);
    void mouse_up(int16_t button, int16_t shift, int px, int py) override;
    void key_press(int16_t& ascii) override;
    void paint(HDC hdc) override;
    void reset() override;
    void copy_design_from(const Control& other) override;

  private:
    std::string caption_;
    int16_t value_ = vbUnchecked, alignment_ = vbLeftJustify;
};

// The 3-D check box: Value is a flag and its Click event carries it.
class SSCheck : public Control {
  public:
    SSCheck(Form* form, std::string name, int16_t index = -1);
    FORMS_PROPERTY(SSCheck, std::string, Caption);
    FORMS_PROPERTY(SSCheck, bool, Value);
    FORMS_PROPERTY(SSCheck, int16_t, Font3D);
    Event<bool> ClickValue;  // Click(Value)
    void mouse_up(int16_t button, int16_t shift, int px, int py) override;
    void key_press(int16_t& ascii) override;
    void paint(HDC hdc) override;
    void reset() override;
    void copy_design_from(const Control& other) override;

  private:
    std::string caption_;
    bool value_ = false;
    int16_t font3d_ = 0;
};

// Option buttons: setting one True clears the others of the same container.
class OptionButton : public Control {
  public:
    OptionButton(Form* form, std::string name, int16_t index = -1);
    FORMS_PROPERTY(OptionButton, std::string, Caption);
    FORMS_PROPERTY(OptionButton, bool, Value);
    void mouse_up(int16_t button, int16_t shift, int px, int py) override;
    void paint(HDC hdc) override;
    void reset() override;
    void copy_design_from(const Control& other) override;

  private:
    void paint_option_mark(HDC hdc, int y, int box);
    std::string caption_;
    bool value_ = false;
};

// ---- Containers: Frame, SSFrame, SSPanel ------------------------------------------------
class Frame : public Control {
  public:
    Frame(Form* form, std::string name, int16_t index = -1);
    FORMS_PROPERTY(Frame, std::string, Caption);
    bool is_container() const override { return true; }
    bool can_take_focus() const override { return false; }
    void paint(HDC hdc) override;
    void reset() override;
    void copy_design_from(const Control& other) override;

  protected:
    std::string caption_;
};

class SSFrame : public Frame {
  public:
    SSFrame(Form* form, std::string name, int16_t index = -1) : Frame(form, std::move(name), index) {}
    FORMS_PROPERTY(SSFrame, int16_t, Font3D);
    FORMS_PROPERTY(SSFrame, int16_t, ShadowStyle);
    void paint(HDC hdc) override;

  private:
    int16_t font3d_ = 0, shadow_style_ = 0;
};

class SSPanel : public Control {
  public:
    SSPanel(Form* form, std::string name, int16_t index = -1);
    FORMS_PROPERTY(SSPanel, std::string, Caption);
    FORMS_PROPERTY(SSPanel, int16_t, BevelOuter);  // 0 none, 1 inset, 2 raised
    FORMS_PROPERTY(SSPanel, int16_t, BevelInner);
    FORMS_PROPERTY(SSPanel, int16_t, BevelWidth);
    FORMS_PROPERTY(SSPanel, int16_t, BorderWidth);
    FORMS_PROPERTY(SSPanel, int16_t, Alignment);
    FORMS_PROPERTY(SSPanel, int16_t, Font3D);
    bool is_container() const override { return true; }
    bool can_take_focus() const override { return false; }
    void paint(HDC hdc) override;
    void reset() override;
    void copy_design_from(const Control& other) override;

  private:
    std::string caption_;
    int16_t bevel_outer_ = 2, bevel_inner_ = 0, bevel_width_ = 1, border_width_ = 3;
    int16_t alignment_ = 7, font3d_ = 0;  // 7: centred
};

// ---- FileListBox ---------------------------------------------------------------------------
// The files of Path whose names match Pattern ("*.w98"; several patterns separated by
// ";"), sorted by name without regard to case; hidden files are left out.
class FileListBox : public ListBox {
  public:
    FileListBox(Form* form, std::string name, int16_t index = -1);
    FORMS_PROPERTY(FileListBox, std::string, Path);
    FORMS_PROPERTY(FileListBox, std::string, Pattern);
    FORMS_PROPERTY(FileListBox, std::string, FileName);
    // Reads the folder again.
    void Refresh();
    void reset() override;
    void copy_design_from(const Control& other) override;
    Event<> PathChange;
    Event<> PatternChange;

  private:
    void reload();
    std::string path_, pattern_ = "*.*";
};

// Whether a file name matches a pattern list ("*.w98;*.txt"), without regard to case.
bool file_pattern_match(std::string_view name, std::string_view patterns);

}  // namespace forms
